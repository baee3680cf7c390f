// Bilevel test images and libtiff's fax codec as the independent peer of the CCITT filters.
#pragma once

#include "FILT_TestHarness.h"

#include <cstdint>
#include <stdexcept>
#include <string>
#include <tiffio.h>

// Rows of (width + 7) / 8 bytes, first pixel in the high bit; a 1 bit is black (libtiff's fax
// convention, and the filters' with BlackIs1).
struct BilevelImage {
    int width = 0;
    int height = 0;
    Bytes bits;

    int RowBytes() const { return (width + 7) / 8; }
    bool Black(int x, int y) const {
        return (bits[static_cast<size_t>(y) * RowBytes() + x / 8] >> (7 - x % 8)) & 1;
    }
    void SetBlack(int x, int y) {
        bits[static_cast<size_t>(y) * RowBytes() + x / 8] |=
            static_cast<unsigned char>(0x80 >> (x % 8));
    }
    // The same image with 0 for black: the filters' raster with BlackIs1 false.
    Bytes Inverted() const {
        Bytes inverted = bits;
        for (auto& byte : inverted) {
            byte = static_cast<unsigned char>(~byte);
        }
        return inverted;
    }
    // Bits past the width cleared (the filters write them in the colour of the last run).
    Bytes Masked(const Bytes& raster) const {
        Bytes masked = raster;
        const int spare = RowBytes() * 8 - width;
        for (int y = 0; y < height && spare > 0; ++y) {
            masked[static_cast<size_t>(y) * RowBytes() + RowBytes() - 1] &=
                static_cast<unsigned char>(0xFF << spare);
        }
        return masked;
    }
};

// A page-like image: white rows, black rows, a row that changes colour at every pixel (starting
// with black: width + 1 runs), text-like strokes drifting from row to row (vertical modes), long
// runs and noise. libtiff's one-dimensional reader has room for only width runs when the width is
// a multiple of 32: for it the alternating row starts with white.
inline BilevelImage MakeTestImage(int width, int height, unsigned int seed,
                                  bool alternateFromBlack = true) {
    BilevelImage image;
    image.width = width;
    image.height = height;
    image.bits.assign(static_cast<size_t>(image.RowBytes()) * height, 0);
    const Bytes noise = PseudoRandom(static_cast<size_t>(width) * height + 64, seed);
    size_t n = 0;
    for (int y = 0; y < height; ++y) {
        switch (y % 8) {
        case 0: // white
            break;
        case 1: // black
            for (int x = 0; x < width; ++x) {
                image.SetBlack(x, y);
            }
            break;
        case 2: // alternating, starting black
            for (int x = alternateFromBlack ? 0 : 1; x < width; x += 2) {
                image.SetBlack(x, y);
            }
            break;
        case 3:
        case 4:
        case 5: { // strokes that move by up to three pixels per row
            for (int x = 0; x < width; ++x) {
                const int phase = (x + y * ((seed % 3) + 1)) % 37;
                if (phase < 5 || (phase > 20 && phase < 23)) {
                    image.SetBlack(x, y);
                }
            }
            break;
        }
        case 6: // noise
            for (int x = 0; x < width; ++x) {
                if ((noise[n++ % noise.size()] & 3) == 0) {
                    image.SetBlack(x, y);
                }
            }
            break;
        default: // one black run in the middle
            for (int x = width / 3; x < 2 * width / 3; ++x) {
                image.SetBlack(x, y);
            }
            break;
        }
    }
    return image;
}

struct TiffFax {
    uint16_t compression;   // COMPRESSION_CCITTFAX3, COMPRESSION_CCITTFAX4, COMPRESSION_CCITTRLE
    uint32_t group3Options; // GROUP3OPT_2DENCODING, GROUP3OPT_FILLBITS
    int faxMode;            // FAXMODE_BYTEALIGN, ...
    float yResolution;      // decides libtiff's K for 2-D Group 3: 2 up to 150 dpi, else 4
};

namespace ccitt_test_detail {

inline void SetFields(TIFF* tiff, const BilevelImage& image, const TiffFax& fax) {
    TIFFSetField(tiff, TIFFTAG_IMAGEWIDTH, static_cast<uint32_t>(image.width));
    TIFFSetField(tiff, TIFFTAG_IMAGELENGTH, static_cast<uint32_t>(image.height));
    TIFFSetField(tiff, TIFFTAG_BITSPERSAMPLE, 1);
    TIFFSetField(tiff, TIFFTAG_SAMPLESPERPIXEL, 1);
    TIFFSetField(tiff, TIFFTAG_PHOTOMETRIC, PHOTOMETRIC_MINISWHITE);
    TIFFSetField(tiff, TIFFTAG_ROWSPERSTRIP, static_cast<uint32_t>(image.height));
    TIFFSetField(tiff, TIFFTAG_RESOLUTIONUNIT, RESUNIT_INCH);
    TIFFSetField(tiff, TIFFTAG_XRESOLUTION, 204.0f);
    TIFFSetField(tiff, TIFFTAG_YRESOLUTION, fax.yResolution);
    TIFFSetField(tiff, TIFFTAG_COMPRESSION, fax.compression);
    if (fax.compression == COMPRESSION_CCITTFAX3) {
        TIFFSetField(tiff, TIFFTAG_GROUP3OPTIONS, fax.group3Options);
    }
    if (fax.faxMode != 0) {
        TIFFSetField(tiff, TIFFTAG_FAXMODE, fax.faxMode);
    }
}

} // namespace ccitt_test_detail

// libtiff's encoding of the image: the one strip's raw bytes.
inline Bytes TiffEncode(const BilevelImage& image, const TiffFax& fax) {
    TempFolder folder;
    const std::string path = folder.Path("fax.tif");
    TIFF* tiff = TIFFOpen(path.c_str(), "w");
    if (tiff == nullptr) {
        throw std::runtime_error("TIFFOpen failed");
    }
    ccitt_test_detail::SetFields(tiff, image, fax);
    Bytes row(static_cast<size_t>(image.RowBytes()));
    for (int y = 0; y < image.height; ++y) {
        std::copy(image.bits.begin() + static_cast<long>(y) * image.RowBytes(),
                  image.bits.begin() + static_cast<long>(y + 1) * image.RowBytes(), row.begin());
        if (TIFFWriteScanline(tiff, row.data(), static_cast<uint32_t>(y), 0) < 0) {
            TIFFClose(tiff);
            throw std::runtime_error("TIFFWriteScanline failed");
        }
    }
    TIFFClose(tiff);
    tiff = TIFFOpen(path.c_str(), "r");
    const tmsize_t size = TIFFRawStripSize(tiff, 0);
    Bytes strip(static_cast<size_t>(size));
    TIFFReadRawStrip(tiff, 0, strip.data(), size);
    TIFFClose(tiff);
    return strip;
}

// libtiff's decoding of fax data into rows of the image's layout (1 = black).
inline Bytes TiffDecode(const Bytes& data, int width, int height, const TiffFax& fax) {
    TempFolder folder;
    const std::string path = folder.Path("fax.tif");
    BilevelImage shape;
    shape.width = width;
    shape.height = height;
    TIFF* tiff = TIFFOpen(path.c_str(), "w");
    ccitt_test_detail::SetFields(tiff, shape, fax);
    TIFFWriteRawStrip(tiff, 0, const_cast<unsigned char*>(data.data()),
                      static_cast<tmsize_t>(data.size()));
    TIFFClose(tiff);
    tiff = TIFFOpen(path.c_str(), "r");
    Bytes rows(static_cast<size_t>(shape.RowBytes()) * height);
    for (int y = 0; y < height; ++y) {
        if (TIFFReadScanline(tiff, rows.data() + static_cast<size_t>(y) * shape.RowBytes(),
                             static_cast<uint32_t>(y), 0) < 0) {
            TIFFClose(tiff);
            throw std::runtime_error("libtiff could not decode row " + std::to_string(y));
        }
    }
    TIFFClose(tiff);
    return rows;
}

// One image for Ghostscript's CCITTFaxEncode filter, with BlackIs1 (1 = black, as in the image).
struct GhostscriptFax {
    const BilevelImage* image;
    int k;
    bool endOfLine;
    bool endOfBlock;
};

// Ghostscript's encoding of each image, in one run.
inline std::vector<Bytes> GhostscriptEncode(const std::vector<GhostscriptFax>& faxes) {
    TempFolder folder;
    std::string program;
    auto flag = [](bool value) { return value ? std::string("true") : std::string("false"); };
    for (size_t i = 0; i < faxes.size(); ++i) {
        const GhostscriptFax& fax = faxes[i];
        const std::string in = folder.Path("in" + std::to_string(i));
        WriteFile(in, fax.image->bits);
        program += "(" + in + ") (r) file (" + folder.Path("out" + std::to_string(i)) +
                   ") (w) file dup << /K " + std::to_string(fax.k) + " /Columns " +
                   std::to_string(fax.image->width) + " /Rows " +
                   std::to_string(fax.image->height) + " /EndOfLine " + flag(fax.endOfLine) +
                   " /EndOfBlock " + flag(fax.endOfBlock) +
                   " /BlackIs1 true >> /CCITTFaxEncode filter\n"
                   "{ 2 index 65536 string readstring exch 2 index exch writestring not "
                   "{ exit } if } loop closefile closefile pop\n";
    }
    const std::string script = folder.Path("encode.ps");
    WriteFile(script, ToBytes(program));
    RunCommand("gs -q -dNOSAFER -dBATCH -dNOPAUSE -dNODISPLAY '" + script + "' 2>&1");
    std::vector<Bytes> encoded;
    for (size_t i = 0; i < faxes.size(); ++i) {
        encoded.push_back(ReadFile(folder.Path("out" + std::to_string(i))));
    }
    return encoded;
}
