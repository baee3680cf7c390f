// Pixel art for the plug-in's images: a text file of named pictures, each drawn as rows of
// characters, read once and turned into the platforms' image formats by the resource tools.
#pragma once

#include <cstdint>
#include <map>
#include <stdexcept>
#include <string>
#include <vector>

namespace resart {

struct ArtError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// One picture. Characters: '.' transparent, 'o' opaque white, '#' black, and the colour letters
// of PaletteChars(); every character but '.', 'o' and 'l' (light grey) is dark in one-bit forms.
struct Image {
    std::string name;
    int width = 0;
    int height = 0;
    int hotX = 0;
    int hotY = 0;
    bool hasHotSpot = false;
    std::vector<std::string> rows;

    char At(int x, int y) const { return rows[y][x]; }
    bool IsOpaque(int x, int y) const { return At(x, y) != '.'; }
    bool IsDark(int x, int y) const;
    // Index of the pixel's colour in the 16-colour palette.
    int ColourIndex(int x, int y) const;
    // A copy with every pixel repeated factor times across and down (hot spot scaled too).
    Image Scaled(int factor) const;
    // A copy grown by `margin` transparent pixels on each side (hot spot moved along).
    Image Padded(int margin) const;
};

struct Rgb {
    uint8_t red, green, blue;
};

// The 16-colour palette of the bitmaps; index i belongs to character PaletteChars()[i].
const std::vector<Rgb>& Palette();
const std::string& PaletteChars();

// Reads a picture file:
//   image NAME WIDTH HEIGHT [hotspot X Y]
//   <HEIGHT rows of WIDTH characters>
//   end
// Lines starting with '#' outside a picture are comments.
std::map<std::string, Image> ParseArt(const std::string& text);
std::map<std::string, Image> ReadArtFile(const std::string& path);

// One-bit forms, rows of (width + 15) / 16 * 2 bytes, most significant bit first (Mac bitmaps).
std::vector<uint8_t> PackBits(const Image& image, bool mask);

} // namespace resart
