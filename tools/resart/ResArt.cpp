/*
 * Reads the pixel-art text format into named Image records and derives other forms from them:
 * colour indexes into a fixed 16-entry palette, scaled and padded copies, and packed one-bit
 * planes. ParseArt checks every row's width and characters as it reads, so the accessors and
 * PackBits index rows without further checks. ReadArtFile only loads a file and hands its text to
 * ParseArt.
 */
#include "ResArt.h"

#include <fstream>
#include <sstream>

namespace resart {

namespace {

// Strips trailing spaces, tabs and carriage returns, so rows from a file with CRLF line ends still
// match their width. Leading blanks stay and count as characters.
std::string Trimmed(const std::string& line) {
    size_t end = line.find_last_not_of(" \t\r");
    return end == std::string::npos ? std::string() : line.substr(0, end + 1);
}

} // namespace

// A character's position here is its palette index: '#' is 0 and 'o' is 15, in the same order as
// Palette().
const std::string& PaletteChars() {
    static const std::string chars = "#RGYBMCldrgybmco";
    return chars;
}

const std::vector<Rgb>& Palette() {
    // The classic 16 colours; lower-case letters are the bright ones, 'o' and '.' white.
    static const std::vector<Rgb> colours = {
        {0, 0, 0},     {128, 0, 0},     {0, 128, 0},     {128, 128, 0},  {0, 0, 128}, {128, 0, 128},
        {0, 128, 128}, {192, 192, 192}, {128, 128, 128}, {255, 0, 0},    {0, 255, 0}, {255, 255, 0},
        {0, 0, 255},   {255, 0, 255},   {0, 255, 255},   {255, 255, 255}};
    return colours;
}

bool Image::IsDark(int x, int y) const {
    char c = At(x, y);
    return c != '.' && c != 'o' && c != 'l';
}

// '.' is not in PaletteChars, so it is mapped to 15, the white entry, directly; any other
// character missing from the string falls back to 0.
int Image::ColourIndex(int x, int y) const {
    char c = At(x, y);
    if (c == '.')
        return 15;
    size_t index = PaletteChars().find(c);
    return index == std::string::npos ? 0 : static_cast<int>(index);
}

// Each character is repeated factor times within its row, and each widened row factor times. A
// 3-by-2 picture scaled by 2 becomes 6 by 4, and a hot spot at (1, 0) moves to (2, 0).
Image Image::Scaled(int factor) const {
    Image out = *this;
    out.width = width * factor;
    out.height = height * factor;
    out.hotX = hotX * factor;
    out.hotY = hotY * factor;
    out.rows.clear();
    for (const std::string& row : rows) {
        std::string wide;
        for (char c : row)
            wide.append(factor, c);
        for (int i = 0; i < factor; ++i)
            out.rows.push_back(wide);
    }
    return out;
}

// A margin of 1 turns a 3-by-2 picture into 5 by 4, with a blank row above and below and a '.' on
// each side of every row.
Image Image::Padded(int margin) const {
    Image out = *this;
    out.width = width + 2 * margin;
    out.height = height + 2 * margin;
    out.hotX = hotX + margin;
    out.hotY = hotY + margin;
    std::string blank(out.width, '.');
    out.rows.assign(margin, blank);
    for (const std::string& row : rows)
        out.rows.push_back(std::string(margin, '.') + row + std::string(margin, '.'));
    out.rows.insert(out.rows.end(), margin, blank);
    return out;
}

// The header is read as words, so a missing or non-numeric size leaves the stream failed and is
// refused. Comment lines are skipped only between pictures: inside one, the next HEIGHT lines are
// rows whatever they start with, so a row beginning with '#' is black pixels. lineNumber grows
// with every line read, including rows and 'end', so messages name the line at fault.
std::map<std::string, Image> ParseArt(const std::string& text) {
    std::map<std::string, Image> images;
    std::istringstream lines(text);
    std::string line;
    int lineNumber = 0;
    auto fail = [&lineNumber](const std::string& what) {
        throw ArtError("line " + std::to_string(lineNumber) + ": " + what);
    };
    while (std::getline(lines, line)) {
        ++lineNumber;
        line = Trimmed(line);
        if (line.empty() || line[0] == '#')
            continue;
        std::istringstream words(line);
        std::string keyword, extra;
        Image image;
        words >> keyword >> image.name >> image.width >> image.height;
        if (keyword != "image" || !words || image.width <= 0 || image.height <= 0)
            fail("expected 'image NAME WIDTH HEIGHT'");
        if (words >> extra) {
            if (extra != "hotspot" || !(words >> image.hotX >> image.hotY))
                fail("expected 'hotspot X Y'");
            image.hasHotSpot = true;
        }
        for (int y = 0; y < image.height; ++y) {
            ++lineNumber;
            if (!std::getline(lines, line))
                fail("picture " + image.name + " ends early");
            line = Trimmed(line);
            if (static_cast<int>(line.size()) != image.width)
                fail("row of " + std::to_string(line.size()) + " characters in " + image.name);
            for (char c : line) {
                if (c != '.' && PaletteChars().find(c) == std::string::npos)
                    fail(std::string("unknown colour '") + c + "' in " + image.name);
            }
            image.rows.push_back(line);
        }
        ++lineNumber;
        if (!std::getline(lines, line) || Trimmed(line) != "end")
            fail("picture " + image.name + " has no 'end'");
        // emplace keeps the first picture of a name and returns false for a second one, which is
        // refused.
        if (!images.emplace(image.name, image).second)
            fail("second picture named " + image.name);
    }
    return images;
}

std::map<std::string, Image> ReadArtFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in)
        throw ArtError("cannot read " + path);
    std::ostringstream text;
    text << in.rdbuf();
    return ParseArt(text.str());
}

// Rows are rounded up to whole 16-bit words, so width 3 gives 2 bytes and width 17 gives 4. Pixel
// x sets bit 0x80 >> (x % 8) of byte x / 8, so x 1 sets 0x40.
std::vector<uint8_t> PackBits(const Image& image, bool mask) {
    const int rowBytes = (image.width + 15) / 16 * 2;
    std::vector<uint8_t> bits(static_cast<size_t>(rowBytes) * image.height, 0);
    for (int y = 0; y < image.height; ++y) {
        for (int x = 0; x < image.width; ++x) {
            bool set = mask ? image.IsOpaque(x, y) : image.IsDark(x, y);
            if (set)
                bits[y * rowBytes + x / 8] |= static_cast<uint8_t>(0x80 >> (x % 8));
        }
    }
    return bits;
}

} // namespace resart
