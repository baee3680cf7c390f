// The colours of a picture and its colour key: each page box whose outlines show, named in its
// colour (full or half, as the plug-in draws it) on a band under the window, in box order, with
// the boxes whose outlines lie exactly under its own ("CropBox = ArtBox = BleedBox").
#pragma once

#include "AcroViewTypes.h"

#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace standin {

constexpr int32_t kKeyHeight = 24;
constexpr int kKeyBoxes = 5; // MediaBox, CropBox, TrimBox, ArtBox, BleedBox

struct PictureRgb {
    uint8_t r, g, b;

    bool operator==(const PictureRgb& other) const {
        return r == other.r && g == other.g && b == other.b;
    }
};

// A host colour as the picture shows it (gray, RGB or CMYK).
PictureRgb PictureColourOf(const PDColorValueRec& color);

// The box (0 to kKeyBoxes - 1) whose colour, full or half, this is; -1 for none.
int KeyBoxOfColour(PictureRgb colour);

// What the picture shows of each box's outlines.
struct ShownBoxes {
    // The bit of a box in `under`.
    static unsigned Bit(int box) { return 1u << box; }

    // Whether a pixel of the box's outlines keeps the box's colour.
    std::array<bool, kKeyBoxes> shows{};
    // The other boxes whose outlines lie on every pixel of the box's outlines in the window, a bit
    // for each.
    std::array<unsigned, kKeyBoxes> under{};
};

// One name plate of the key.
struct KeyLabel {
    std::string text;
    PictureRgb colour;
};

// The key's plates: each box that shows, in box order, with the boxes that show nothing of their
// own and whose outlines lie wholly under its outlines (a box under several that show goes with
// the first of them).
std::vector<KeyLabel> ColourKeyLabels(const ShownBoxes& boxes);

// The band's RGB pixels, `width` by kKeyHeight, with the plates.
std::vector<uint8_t> DrawColourKey(int32_t width, const std::vector<KeyLabel>& labels);

} // namespace standin
