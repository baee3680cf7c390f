/*
 * Converts host colours to the RGB bytes a picture shows, matches such bytes back to a page box by
 * the full or half shade of that box's fixed colour, and builds and draws the colour key.
 * ColourKeyLabels turns a ShownBoxes record into name plates in box order. DrawColourKey paints
 * those plates left to right onto a grey band kKeyHeight rows high, through the private Band
 * class, which clips every fill to the band. The key's plate colours and KeyBoxOfColour both come
 * from the same colour table and the same 16.16 rounding, so a plate's full shade always equals
 * one of the two shades KeyBoxOfColour tests for its box.
 */
#include "ViewerPictureKey.h"

#include <algorithm>

namespace standin {
namespace {

constexpr PictureRgb kBand{0xC0, 0xC0, 0xC0}; // the desk's grey
// Each name stands on a plate that its colour reads well on.
constexpr PictureRgb kLightPlate{0xFF, 0xFF, 0xFF};
constexpr PictureRgb kDarkPlate{0x20, 0x20, 0x20};
constexpr int32_t kScale = 2;      // pixels per dot of the font
constexpr int32_t kGlyphWidth = 5; // dots; 7 high
// Pixels between a plate's edge and its swatch or text, and part of the gap between plates.
constexpr int32_t kMargin = 6;
// Side in pixels of the square colour sample at the start of each plate.
constexpr int32_t kSwatch = 12;

// The plug-in's box colours (its "PDCL" resources: RGB components 0 to 255), in box order.
struct KeyEntry {
    const char* name;
    int components[3];
};
// Indexed by box number 0 to kKeyBoxes - 1; KeyBoxOfColour, ColourKeyLabels and FirstShownOf use
// that same number to index both this table and the ShownBoxes arrays.
constexpr KeyEntry kEntries[] = {
    {"MediaBox", {255, 0, 0}}, {"CropBox", {0, 255, 0}},    {"TrimBox", {0, 0, 255}},
    {"ArtBox", {255, 0, 255}}, {"BleedBox", {0, 255, 255}},
};

// A 5 by 7 font of the letters of the box names and the equals sign; a space is left blank.
struct Glyph {
    char letter;
    const char* rows[7];
};
// Text looks letters up here by exact character. A character that is not listed, space included,
// draws nothing but still moves the pen one cell.
constexpr Glyph kFont[] = {
    {'A', {".XXX.", "X...X", "X...X", "XXXXX", "X...X", "X...X", "X...X"}},
    {'B', {"XXXX.", "X...X", "X...X", "XXXX.", "X...X", "X...X", "XXXX."}},
    {'C', {".XXX.", "X...X", "X....", "X....", "X....", "X...X", ".XXX."}},
    {'M', {"X...X", "XX.XX", "X.X.X", "X.X.X", "X...X", "X...X", "X...X"}},
    {'T', {"XXXXX", "..X..", "..X..", "..X..", "..X..", "..X..", "..X.."}},
    {'a', {".....", ".....", ".XXX.", "....X", ".XXXX", "X...X", ".XXXX"}},
    {'d', {"....X", "....X", ".XXXX", "X...X", "X...X", "X...X", ".XXXX"}},
    {'e', {".....", ".....", ".XXX.", "X...X", "XXXXX", "X....", ".XXX."}},
    {'i', {"..X..", ".....", ".XX..", "..X..", "..X..", "..X..", ".XXX."}},
    {'l', {".XX..", "..X..", "..X..", "..X..", "..X..", "..X..", ".XXX."}},
    {'m', {".....", ".....", "XX.X.", "X.X.X", "X.X.X", "X.X.X", "X.X.X"}},
    {'o', {".....", ".....", ".XXX.", "X...X", "X...X", "X...X", ".XXX."}},
    {'p', {".....", ".....", "XXXX.", "X...X", "XXXX.", "X....", "X...."}},
    {'r', {".....", ".....", "X.XX.", "XX..X", "X....", "X....", "X...."}},
    {'t', {".X...", ".X...", "XXX..", ".X...", ".X...", ".X..X", "..XX."}},
    {'x', {".....", ".....", "X...X", ".X.X.", "..X..", ".X.X.", "X...X"}},
    {'=', {".....", ".....", "XXXXX", ".....", "XXXXX", ".....", "....."}},
};

// Clamps to 0..1, then rounds half up: 0.5 gives 127.5 + 0.5, so 128.
uint8_t Channel(double value) {
    return static_cast<uint8_t>(std::clamp(value, 0.0, 1.0) * 255.0 + 0.5);
}

// A component 0 to 255 as the plug-in loads it: v / 255 as a 16.16 number, rounded.
int32_t Loaded(int component) {
    // Adding 127 before the integer division rounds to nearest: 255 gives (16711680 + 127) / 255 =
    // 65536, and 128 gives 8388735 / 255 = 32897.
    return (component * 0x10000 + 127) / 255;
}

PictureRgb PlateFor(PictureRgb colour) {
    // Weighted luminance on 0..255 channels. Anything above 40% of full gets the dark plate: pure
    // green scores 182.4 and takes the dark plate, while pure red scores 54.2 and takes the light
    // one.
    const double luminance = 0.2126 * colour.r + 0.7152 * colour.g + 0.0722 * colour.b;
    return luminance > 0.4 * 255 ? kDarkPlate : kLightPlate;
}

// Each component is loaded as 16.16, integer-divided by `divisor` (1 for the full shade, 2 for the
// half), then turned into a byte. For component 255 and divisor 2: 65536 / 2 = 32768, and 32768 /
// 65536 = 0.5, which Channel makes 128.
PictureRgb Shown(const int components[3], int32_t divisor) {
    return {Channel(Loaded(components[0]) / divisor / 65536.0),
            Channel(Loaded(components[1]) / divisor / 65536.0),
            Channel(Loaded(components[2]) / divisor / 65536.0)};
}

// An RGB raster kKeyHeight rows by width columns, three bytes a pixel, row after row. The
// constructor fills it with the band grey, and a negative width gives an empty raster.
class Band {
public:
    explicit Band(int32_t width)
        : m_width(std::max(width, 0)), m_pixels(static_cast<size_t>(m_width) * kKeyHeight * 3) {
        for (size_t at = 0; at < m_pixels.size(); at += 3) {
            Put(at, kBand);
        }
    }

    // Clips the rectangle to the band, so the parts past any edge draw nothing, and so does a zero
    // or negative size.
    void Fill(int32_t left, int32_t top, int32_t width, int32_t height, PictureRgb colour) {
        for (int32_t y = std::max(top, 0); y < std::min(top + height, kKeyHeight); ++y) {
            for (int32_t x = std::max(left, 0); x < std::min(left + width, m_width); ++x) {
                Put((static_cast<size_t>(y) * static_cast<size_t>(m_width) + x) * 3, colour);
            }
        }
    }

    // Draws each set dot as a kScale by kScale square.
    void Text(int32_t left, int32_t top, const char* text, PictureRgb colour) {
        for (; *text; ++text) {
            const Glyph* glyph = std::find_if(std::begin(kFont), std::end(kFont),
                                              [&](const Glyph& g) { return g.letter == *text; });
            // The glyph test sits in the loop condition, so an unknown character skips drawing but
            // still reaches the advance below.
            for (int row = 0; glyph != std::end(kFont) && row < 7; ++row) {
                for (int dot = 0; dot < kGlyphWidth; ++dot) {
                    if (glyph->rows[row][dot] == 'X') {
                        Fill(left + dot * kScale, top + row * kScale, kScale, kScale, colour);
                    }
                }
            }
            // One glyph width plus a one-dot gap, which is 12 pixels at kScale 2.
            left += (kGlyphWidth + 1) * kScale;
        }
    }

    // Callable only on an rvalue, so the pixels are handed over once, as DrawColourKey does with
    // std::move.
    std::vector<uint8_t> Pixels() && { return std::move(m_pixels); }

private:
    void Put(size_t at, PictureRgb colour) {
        m_pixels[at] = colour.r;
        m_pixels[at + 1] = colour.g;
        m_pixels[at + 2] = colour.b;
    }

    int32_t m_width;
    std::vector<uint8_t> m_pixels;
};

// The first box of `bits` that shows; -1 for none.
int FirstShownOf(const ShownBoxes& boxes, unsigned bits) {
    // Scans in box order, so when several boxes qualify, the lowest-numbered showing box wins;
    // this is how a hidden box under several showing boxes is placed with the first of them.
    for (int box = 0; box < kKeyBoxes; ++box) {
        if ((bits & ShownBoxes::Bit(box)) != 0 && boxes.shows[box]) {
            return box;
        }
    }
    return -1;
}

} // namespace

PictureRgb PictureColourOf(const PDColorValueRec& color) {
    // Each 16.16 component is taken as a fraction of one.
    const double c0 = color.value[0] / 65536.0;
    const double c1 = color.value[1] / 65536.0;
    const double c2 = color.value[2] / 65536.0;
    const double c3 = color.value[3] / 65536.0;
    // Space 1 uses three components directly. Space 2 multiplies the complement of each of the
    // first three by the complement of the fourth: 0.5, 0, 0, 0.5 gives red 0.25, which becomes
    // 64, and green and blue 0.5, which become 128. Any other space repeats the first component on
    // all three channels.
    switch (color.space) {
    case 1:
        return {Channel(c0), Channel(c1), Channel(c2)};
    case 2:
        return {Channel((1 - c0) * (1 - c3)), Channel((1 - c1) * (1 - c3)),
                Channel((1 - c2) * (1 - c3))};
    default:
        return {Channel(c0), Channel(c0), Channel(c0)};
    }
}

int KeyBoxOfColour(PictureRgb colour) {
    for (int box = 0; box < kKeyBoxes; ++box) {
        const KeyEntry& entry = kEntries[box];
        // Either shade matches, and boxes are tried in order, so the first box matching either
        // shade wins.
        if (colour == Shown(entry.components, 1) || colour == Shown(entry.components, 2)) {
            return box;
        }
    }
    return -1;
}

std::vector<KeyLabel> ColourKeyLabels(const ShownBoxes& boxes) {
    std::vector<KeyLabel> labels;
    for (int box = 0; box < kKeyBoxes; ++box) {
        if (!boxes.shows[box]) {
            continue;
        }
        // A plate is named and coloured after its box's full shade.
        KeyLabel label{kEntries[box].name, Shown(kEntries[box].components, 1)};
        for (int under = 0; under < kKeyBoxes; ++under) {
            // Each hidden box whose first showing box beneath it is this one is appended in box
            // order. With CropBox showing, ArtBox hidden and ArtBox's `under` holding CropBox's
            // bit, the plate reads "CropBox = ArtBox". A hidden box with no showing box under it
            // gets no plate.
            if (!boxes.shows[under] && FirstShownOf(boxes, boxes.under[under]) == box) {
                label.text += std::string(" = ") + kEntries[under].name;
            }
        }
        labels.push_back(label);
    }
    return labels;
}

std::vector<uint8_t> DrawColourKey(int32_t width, const std::vector<KeyLabel>& labels) {
    Band band(width);
    int32_t left = kMargin;
    for (const KeyLabel& label : labels) {
        // (24 - 12) / 2 = 6 centres the swatch vertically.
        const int32_t top = (kKeyHeight - kSwatch) / 2;
        // With 12-pixel cells, "MediaBox" is 8 * 12 = 96 pixels wide.
        const int32_t textWidth =
            static_cast<int32_t>(label.text.size()) * (kGlyphWidth + 1) * kScale;
        // The plate starts at `left` and spans the swatch, the text and two margins (120 pixels
        // for "MediaBox"), leaving 2 rows of band above and below.
        band.Fill(left, 2, kSwatch + textWidth + 2 * kMargin, kKeyHeight - 4,
                  PlateFor(label.colour));
        // The swatch starts half a margin into the plate.
        band.Fill(left + kMargin / 2, top, kSwatch, kSwatch, label.colour);
        // (24 - 14) / 2 = 5 centres the 7 rows of dots.
        band.Text(left + kSwatch + kMargin, (kKeyHeight - 7 * kScale) / 2, label.text.c_str(),
                  label.colour);
        // The next plate starts one margin past this one: 126 pixels on for "MediaBox". Plates
        // past the right edge are clipped by Band, not dropped.
        left += kSwatch + textWidth + 3 * kMargin;
    }
    return std::move(band).Pixels();
}

} // namespace standin
