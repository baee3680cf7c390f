// The colours of a picture and its colour key: each page box whose colour the picture outlines,
// named in its colour (full or half, as the plug-in draws it) on a band under the window, in box
// order.
#pragma once

#include "AcroViewTypes.h"

#include <cstdint>
#include <vector>

namespace standin {

constexpr int32_t kKeyHeight = 24;

struct PictureRgb {
    uint8_t r, g, b;

    bool operator==(const PictureRgb& other) const {
        return r == other.r && g == other.g && b == other.b;
    }
};

// A host colour as the picture shows it (gray, RGB or CMYK).
PictureRgb PictureColourOf(const PDColorValueRec& color);

// The band's RGB pixels, `width` by kKeyHeight, naming the boxes of the colours drawn.
std::vector<uint8_t> DrawColourKey(int32_t width, const std::vector<PictureRgb>& drawn);

} // namespace standin
