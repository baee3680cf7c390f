/*
 * Writes Windows BMP and CUR files from an Image. Both formats use the 40-byte bitmap info header
 * with little-endian fields from Put16 and Put32, and both write rows bottom-up, padded to 4
 * bytes. MakeBmpFile stores 4-bit pixels against the 16-colour Palette. MakeCurFile stores a
 * black-and-white colour plane followed by a transparency mask.
 */
#include "ResImageFormats.h"

namespace resart {

namespace {

void Put16(std::vector<uint8_t>& out, uint32_t value) {
    out.push_back(static_cast<uint8_t>(value));
    out.push_back(static_cast<uint8_t>(value >> 8));
}

void Put32(std::vector<uint8_t>& out, uint32_t value) {
    Put16(out, value & 0xFFFF);
    Put16(out, value >> 16);
}

// The fields in order are: header size 40, width, height, one plane, bits per pixel, no
// compression, image size, two zero resolutions, colours used and zero important colours.
void PutInfoHeader(std::vector<uint8_t>& out, int width, int height, int bitCount, int colours,
                   uint32_t imageSize) {
    Put32(out, 40);
    Put32(out, static_cast<uint32_t>(width));
    Put32(out, static_cast<uint32_t>(height));
    Put16(out, 1);
    Put16(out, static_cast<uint32_t>(bitCount));
    Put32(out, 0);
    Put32(out, imageSize);
    Put32(out, 0);
    Put32(out, 0);
    Put32(out, static_cast<uint32_t>(colours));
    Put32(out, 0);
}

// Rounds each row's bits up to whole 32-bit words, so width 3 at 4 bits is 12 bits and gives 4
// bytes.
uint32_t RowBytes(int width, int bitCount) {
    return static_cast<uint32_t>((width * bitCount + 31) / 32 * 4);
}

// One-bit rows, bottom-up, each padded to 4 bytes; bit set where `isSet` says so.
template <typename Predicate>
void PutMonochromeRows(std::vector<uint8_t>& out, const Image& image, Predicate isSet) {
    const uint32_t rowBytes = RowBytes(image.width, 1);
    for (int y = image.height - 1; y >= 0; --y) {
        std::vector<uint8_t> row(rowBytes, 0);
        for (int x = 0; x < image.width; ++x) {
            if (isSet(x, y))
                row[x / 8] |= static_cast<uint8_t>(0x80 >> (x % 8));
        }
        out.insert(out.end(), row.begin(), row.end());
    }
}

} // namespace

std::vector<uint8_t> MakeBmpFile(const Image& image) {
    const uint32_t rowBytes = RowBytes(image.width, 4);
    const uint32_t pixelBytes = rowBytes * static_cast<uint32_t>(image.height);
    // The 14-byte file header, the 40-byte info header and 16 palette entries of 4 bytes put the
    // pixels at offset 118.
    const uint32_t pixelOffset = 14 + 40 + 16 * 4;
    std::vector<uint8_t> out;
    out.push_back('B');
    out.push_back('M');
    Put32(out, pixelOffset + pixelBytes);
    Put32(out, 0);
    Put32(out, pixelOffset);
    PutInfoHeader(out, image.width, image.height, 4, 16, pixelBytes);
    // Palette entries are stored blue, green, red, then a zero byte.
    for (const Rgb& colour : Palette()) {
        out.push_back(colour.blue);
        out.push_back(colour.green);
        out.push_back(colour.red);
        out.push_back(0);
    }
    for (int y = image.height - 1; y >= 0; --y) {
        std::vector<uint8_t> row(rowBytes, 0);
        for (int x = 0; x < image.width; ++x) {
            // Two pixels share a byte with the even x in the high nibble, so indexes 1 and 15 at x
            // 0 and 1 give 0x1F.
            int shift = (x % 2 == 0) ? 4 : 0;
            row[x / 2] |= static_cast<uint8_t>(image.ColourIndex(x, y) << shift);
        }
        out.insert(out.end(), row.begin(), row.end());
    }
    return out;
}

// The file starts with a reserved 0, type 2 for a cursor, and a count of one image. In the
// directory entry, the two 16-bit fields after width, height and two zero bytes carry the hot
// spot. The image data starts at 22, after the 6-byte header and the 16-byte entry.
std::vector<uint8_t> MakeCurFile(const Image& image) {
    const uint32_t maskBytes = RowBytes(image.width, 1) * static_cast<uint32_t>(image.height);
    const uint32_t imageBytes = 40 + 2 * 4 + 2 * maskBytes;
    std::vector<uint8_t> out;
    Put16(out, 0);
    Put16(out, 2);
    Put16(out, 1);
    out.push_back(static_cast<uint8_t>(image.width));
    out.push_back(static_cast<uint8_t>(image.height));
    out.push_back(0);
    out.push_back(0);
    Put16(out, static_cast<uint32_t>(image.hotX));
    Put16(out, static_cast<uint32_t>(image.hotY));
    Put32(out, imageBytes);
    Put32(out, 6 + 16);
    // The height is doubled because the colour plane and the mask plane are stacked in one bitmap.
    PutInfoHeader(out, image.width, image.height * 2, 1, 2, 2 * maskBytes);
    const uint8_t blackThenWhite[] = {0, 0, 0, 0, 255, 255, 255, 0};
    out.insert(out.end(), blackThenWhite, blackThenWhite + sizeof blackThenWhite);
    // Colour plane: white where opaque and light; mask plane: set where transparent.
    PutMonochromeRows(out, image,
                      [&](int x, int y) { return image.IsOpaque(x, y) && !image.IsDark(x, y); });
    // A pixel with its mask bit set and colour bit 0 lets the screen show through. Opaque pixels
    // have mask 0 and draw black or white from the two-entry palette.
    PutMonochromeRows(out, image, [&](int x, int y) { return !image.IsOpaque(x, y); });
    return out;
}

} // namespace resart
