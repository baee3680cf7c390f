// Windows image files made from pixel art, for windres to put into the plug-in's resources.
#pragma once

#include "ResArt.h"

#include <cstdint>
#include <vector>

namespace resart {

// A bitmap file of 16 colours (4 bits a pixel), bottom-up rows, the palette of Palette().
std::vector<uint8_t> MakeBmpFile(const Image& image);

// A cursor file with one monochrome image (colour and transparency mask) and the image's hot spot.
std::vector<uint8_t> MakeCurFile(const Image& image);

} // namespace resart
