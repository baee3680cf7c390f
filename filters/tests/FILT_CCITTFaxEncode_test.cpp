/*
 * Checks the CCITT fax encoder by encoding generated bilevel images under many K, EndOfLine,
 * EncodedByteAlign, EndOfBlock and BlackIs1 settings. The result is either compared with exact bit
 * strings or handed to independent readers: our own decoder, libtiff, poppler's pdfimages and
 * Ghostscript. Encode and DecodeOurs wrap the two filters around RunFilter, and Bits spells bytes
 * out as '0'/'1' text so that exact code words can be compared. The external-tool helpers put
 * every stream into one temporary folder and one process run. They then read the outputs back by
 * index, with empty bytes where a tool wrote nothing, so their result vectors stay aligned with
 * the params, images and streams vectors.
 */
#include "FILT_CCITTFaxDecode.h"
#include "FILT_CCITTFaxEncode.h"
#include "FILT_CCITTFaxEncodeTables.h"
#include "FILT_CCITTTestSupport.h"
#include "FILT_FilterBuffer.h"
#include "GLIB_Exception.h"
#include "GLIB_String.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <fstream>
#include <string>
#include <utility>
#include <vector>

namespace ccitt_fax_encode_tests {

// Fields in the order Reset takes them, so brace lists elsewhere read {k, endOfLine, byteAlign,
// endOfBlock, blackIs1}; a four-value list leaves blackIs1 true. The defaults are pure
// two-dimensional coding (K -1) with EndOfBlock.
struct EncodeParams {
    int k = -1;
    bool endOfLine = false;
    bool byteAlign = false;
    bool endOfBlock = true;
    bool blackIs1 = true;
};

// The rows must already be in the filter's raster convention: 1 is black only when blackIs1 is
// set. The two sizes are passed to RunFilter so that a test can vary the buffer sizes.
Bytes Encode(const EncodeParams& p, const BilevelImage& image, const Bytes& rows,
             size_t outSize = 16384, size_t inSize = 16384) {
    FILT_CCITTFaxEncode encoder;
    encoder.Reset(p.k, p.endOfLine, p.byteAlign, p.endOfBlock, p.blackIs1, image.height,
                  image.width);
    return RunFilter(encoder, rows, inSize, outSize);
}

// Uses the same parameters the stream was encoded with. EXPECT_TRUE records a failed Reset but
// still runs the decoder, so a refusal also shows up as a data mismatch.
Bytes DecodeOurs(const EncodeParams& p, const BilevelImage& image, const Bytes& data) {
    FILT_CCITTFaxDecode decoder;
    EXPECT_TRUE(decoder.Reset(p.k, p.endOfLine, p.byteAlign, p.endOfBlock, p.blackIs1, image.height,
                              image.width, true, false, 0, 0, true));
    return RunFilter(decoder, data);
}

// Each byte is written high bit first, which is the order the code words are emitted in; for
// example 0x35 gives "00110101".
std::string Bits(const Bytes& bytes) {
    std::string bits;
    for (unsigned char byte : bytes) {
        for (int bit = 7; bit >= 0; --bit) {
            bits += ((byte >> bit) & 1) != 0 ? '1' : '0';
        }
    }
    return bits;
}

// name becomes the gtest parameter name. params drives our encoder, and fax describes a TIFF that
// libtiff will read the same stream from. A yResolution of 98 or 196 sets libtiff's K to 2 or 4,
// so it matches the K of each 2-D case.
struct LibtiffCase {
    const char* name;
    EncodeParams params;
    TiffFax fax;
};

class CCITTFaxEncodeLibtiff : public ::testing::TestWithParam<LibtiffCase> {};

// We encode, libtiff and our decoder decode.
TEST_P(CCITTFaxEncodeLibtiff, LibtiffDecodesOurCodes) {
    // Width 1 and 7 are narrower than a byte, 10 leaves pad bits, and 1728 is the standard fax
    // width. 6000 needs more than one 2560 make-up code per run.
    for (int width : {1, 7, 10, 1728, 2481, 6000}) {
        const unsigned int seed = static_cast<unsigned int>(width) + 1;
        for (bool blackIs1 : {true, false}) {
            EncodeParams params = GetParam().params;
            params.blackIs1 = blackIs1;
            // The default alternating row starts black and so has width + 1 runs. Only our decoder
            // checks it, because libtiff's one-dimensional reader cannot hold that many runs at
            // some widths.
            const BilevelImage busiest = MakeTestImage(width, 40, seed);
            // With BlackIs1 false the filter expects 0 for black, so the inverted raster is fed
            // in. Our decoder returns the same convention, which is why the comparison uses
            // busiestRows.
            const Bytes busiestRows = blackIs1 ? busiest.bits : busiest.Inverted();
            EXPECT_EQ(
                busiest.Masked(DecodeOurs(params, busiest, Encode(params, busiest, busiestRows))),
                busiest.Masked(busiestRows))
                << "width " << width << " BlackIs1 " << blackIs1;

            // This image's alternating row starts white so that libtiff can read every row.
            const BilevelImage image = MakeTestImage(width, 40, seed, false);
            const Bytes data = Encode(params, image, blackIs1 ? image.bits : image.Inverted());
            // libtiff always returns 1 for black (MINISWHITE), so the expected rows are image.bits
            // whatever blackIs1 was.
            EXPECT_EQ(TiffDecode(data, width, image.height, GetParam().fax), image.bits)
                << "width " << width << " BlackIs1 " << blackIs1;
        }
    }
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(
    Variants, CCITTFaxEncodeLibtiff,
    ::testing::Values(
        LibtiffCase{"Group4", {-1, false, false, true}, {COMPRESSION_CCITTFAX4, 0, 0, 98}},
        LibtiffCase{"Group4WithoutEndOfBlock", {-1, false, false, false},
                    {COMPRESSION_CCITTFAX4, 0, 0, 98}},
        LibtiffCase{"Group3OneD", {0, true, true, true}, {COMPRESSION_CCITTFAX3, 0, 0, 98}},
        LibtiffCase{"Group3OneDFillBits", {0, true, true, false},
                    {COMPRESSION_CCITTFAX3, GROUP3OPT_FILLBITS, 0, 98}},
        LibtiffCase{"Group3TwoDK2", {2, true, false, true},
                    {COMPRESSION_CCITTFAX3, GROUP3OPT_2DENCODING, 0, 98}},
        LibtiffCase{"Group3TwoDK4", {4, true, false, true},
                    {COMPRESSION_CCITTFAX3, GROUP3OPT_2DENCODING, 0, 196}},
        LibtiffCase{"Group3TwoDFillBits", {4, true, true, true},
                    {COMPRESSION_CCITTFAX3, GROUP3OPT_2DENCODING | GROUP3OPT_FILLBITS, 0, 196},
                    },
        LibtiffCase{"ModifiedHuffmanByteAligned", {0, false, true, false},
                    {COMPRESSION_CCITTRLE, 0, 0, 98}}),
    [](const ::testing::TestParamInfo<LibtiffCase>& info) { return info.param.name; });
// clang-format on

// poppler's pdfimages as the reader of each stream, in one run: the images as P4 bitmaps
// (1 = black), empty where poppler wrote no image of the right size.
std::vector<Bytes> PdfimagesBitmaps(const std::vector<EncodeParams>& params,
                                    const std::vector<BilevelImage>& images,
                                    const std::vector<Bytes>& streams) {
    // Every stream becomes one image of a single PDF, so pdfimages runs only once per call.
    TempFolder folder;
    const std::string pdf = folder.Path("fax.pdf");
    std::vector<std::pair<std::string, Bytes>> entries;
    for (size_t i = 0; i < streams.size(); ++i) {
        const EncodeParams& p = params[i];
        const BilevelImage& image = images[i];
        GLIB_OStringStream text;
        // The dictionary names no BlackIs1, so readers take false, and DeviceGray shows 0 bits as
        // black. Callers therefore encode the inverted raster with blackIs1 false.
        text << "/Width " << image.width << " /Height " << image.height
             << " /ColorSpace /DeviceGray /BitsPerComponent 1 /Filter /CCITTFaxDecode "
             << "/DecodeParms << /K " << p.k << " /Columns " << image.width << " /Rows "
             << image.height << " /EndOfLine " << (p.endOfLine ? "true" : "false")
             << " /EncodedByteAlign " << (p.byteAlign ? "true" : "false") << " /EndOfBlock "
             << (p.endOfBlock ? "true" : "false") << " >>";
        entries.emplace_back(text.str(), streams[i]);
    }
    WritePdfWithImages(pdf, entries);
    // The result of the command is not checked. A stream poppler could not read simply leaves its
    // file missing or malformed, and the size check below catches that.
    RunCommand("pdfimages '" + pdf + "' '" + folder.Path("image") + "' 2>&1");
    std::vector<Bytes> bitmaps;
    for (size_t i = 0; i < streams.size(); ++i) {
        char name[32];
        // Output files are looked up by stream index, as image-000.pbm, image-001.pbm and so on.
        std::snprintf(name, sizeof name, "image-%03zu.pbm", i);
        const std::string path = folder.Path(name);
        const Bytes pbm = std::ifstream(path).good() ? ReadFile(path) : Bytes();
        const std::string header = "P4\n" + std::to_string(images[i].width) + " " +
                                   std::to_string(images[i].height) + "\n";
        // For width 10 and height 24 the header is "P4\n10 24\n" (9 bytes), followed by 2 × 24
        // raster bytes. A missing file or a header for any other size gives an empty bitmap.
        const bool fits =
            pbm.size() >= header.size() &&
            ToString(Bytes(pbm.begin(), pbm.begin() + static_cast<long>(header.size()))) == header;
        bitmaps.push_back(fits ? Bytes(pbm.begin() + static_cast<long>(header.size()), pbm.end())
                               : Bytes());
    }
    return bitmaps;
}

// Our codes as they stand, read by poppler: with and without EOLs, with and without tag bits.
TEST(CCITTFaxEncode, PopplerReadsOurCodes) {
    // blackIs1 is false throughout, to match the dictionary built above. The list mixes EOL and no
    // EOL, byte-aligned and not, and with and without EndOfBlock, across K < 0, 0 and > 0.
    const EncodeParams variants[] = {
        {-1, false, false, true, false}, {-1, true, false, true, false},
        {0, false, false, true, false},  {0, true, false, true, false},
        {0, true, true, false, false},   {2, false, false, true, false},
        {2, true, false, true, false},   {4, false, true, false, false},
        {4, true, true, true, false}};
    std::vector<EncodeParams> params;
    std::vector<BilevelImage> images;
    std::vector<Bytes> streams;
    for (const EncodeParams& variant : variants) {
        for (int width : {10, 1728}) {
            params.push_back(variant);
            // Height 24 covers three full cycles of the eight row kinds of MakeTestImage.
            images.push_back(MakeTestImage(width, 24, 5, false));
            streams.push_back(Encode(variant, images.back(), images.back().Inverted()));
        }
    }
    const std::vector<Bytes> bitmaps = PdfimagesBitmaps(params, images, streams);
    for (size_t i = 0; i < streams.size(); ++i) {
        const EncodeParams& p = params[i];
        const BilevelImage& image = images[i];
        // The size test comes first, and && then keeps Masked from indexing past an empty or short
        // bitmap.
        const bool complete = bitmaps[i].size() == image.bits.size();
        EXPECT_TRUE(complete && image.Masked(bitmaps[i]) == image.Masked(image.bits))
            << "K " << p.k << " EOL " << p.endOfLine << " align " << p.byteAlign << " EOB "
            << p.endOfBlock << " width " << image.width;
    }
}

// Ghostscript's CCITTFaxDecode filter over each stream, in one run: the decoded bytes of each,
// empty when Ghostscript refused a stream.
std::vector<Bytes> GhostscriptDecode(const std::vector<EncodeParams>& params,
                                     const std::vector<BilevelImage>& images,
                                     const std::vector<Bytes>& streams) {
    TempFolder folder;
    GLIB_OStringStream program;
    // decode takes an input path, an output path and a parameter dictionary. It copies the
    // CCITTFaxDecode output in 64 KB pieces until readstring returns false on a short final read,
    // then closes the output.
    program << "/decode { /params exch def /out exch (w) file def\n"
               "  /in exch (r) file params /CCITTFaxDecode filter def /buf 65536 string def\n"
               "  { in buf readstring exch out exch writestring not { exit } if } loop\n"
               "  out closefile } def\n";
    for (size_t i = 0; i < streams.size(); ++i) {
        const EncodeParams& p = params[i];
        const std::string in = folder.Path("in" + std::to_string(i));
        WriteFile(in, streams[i]);
        auto flag = [](bool value) { return value ? "true" : "false"; };
        // Each stream gets its own input and output file, named by its index so the results line
        // up.
        program << "{ (" << in << ") (" << folder.Path("out" + std::to_string(i)) << ") << /K "
                << p.k << " /Columns " << images[i].width << " /Rows " << images[i].height
                << " /EndOfLine " << flag(p.endOfLine) << " /EncodedByteAlign " << flag(p.byteAlign)
                << " /EndOfBlock " << flag(p.endOfBlock) << " /BlackIs1 " << flag(p.blackIs1)
                << " >> decode } stopped pop\n";
    }
    const std::string script = folder.Path("decode.ps");
    WriteFile(script, ToBytes(program.str()));
    // -dNOSAFER is needed because the script opens files for both reading and writing.
    RunCommand("gs -q -dNOSAFER -dBATCH -dNOPAUSE -dNODISPLAY '" + script + "' 2>&1");
    std::vector<Bytes> decoded;
    for (size_t i = 0; i < streams.size(); ++i) {
        const std::string out = folder.Path("out" + std::to_string(i));
        decoded.push_back(std::ifstream(out).good() ? ReadFile(out) : Bytes());
    }
    return decoded;
}

// Mixed coding as it stands, with and without EndOfLine: Ghostscript and poppler read every row.
TEST(CCITTFaxEncode, GhostscriptAndPopplerReadMixedCodes) {
    std::vector<EncodeParams> params;
    std::vector<BilevelImage> images;
    std::vector<Bytes> streams;
    // K of 1, 2 and 4 mix one- and two-dimensional rows in different proportions, and K 1 makes
    // every row after an EOL one-dimensional.
    for (int k : {1, 2, 4}) {
        for (const EncodeParams& variant :
             {EncodeParams{k, false, false, true, false},
              EncodeParams{k, false, true, false, false}, EncodeParams{k, false, true, true, false},
              EncodeParams{k, true, false, true, false},
              EncodeParams{k, true, true, false, false}}) {
            for (int width : {1, 10, 64, 1728, 2481}) {
                params.push_back(variant);
                // The width doubles as the seed, so each width gets different noise.
                images.push_back(MakeTestImage(width, 20, static_cast<unsigned int>(width), false));
                streams.push_back(Encode(variant, images.back(), images.back().Inverted()));
            }
        }
    }
    const std::vector<Bytes> ghostscript = GhostscriptDecode(params, images, streams);
    const std::vector<Bytes> bitmaps = PdfimagesBitmaps(params, images, streams);
    for (size_t i = 0; i < streams.size(); ++i) {
        const EncodeParams& p = params[i];
        const BilevelImage& image = images[i];
        // Ghostscript decodes with the given BlackIs1 (false here) and returns 0 for black, so its
        // expected output is the inverted raster. poppler's P4 output uses 1 for black and is
        // compared with image.bits.
        const Bytes expected = image.Masked(image.Inverted());
        const Bytes& gs = ghostscript[i];
        EXPECT_TRUE(gs.size() == expected.size() && image.Masked(gs) == expected)
            << "Ghostscript: K " << p.k << " EOL " << p.endOfLine << " align " << p.byteAlign
            << " EOB " << p.endOfBlock << " width " << image.width << ", " << gs.size() << " bytes";
        const Bytes& poppler = bitmaps[i];
        EXPECT_TRUE(poppler.size() == image.bits.size() &&
                    image.Masked(poppler) == image.Masked(image.bits))
            << "poppler: K " << p.k << " EOL " << p.endOfLine << " align " << p.byteAlign << " EOB "
            << p.endOfBlock << " width " << image.width;
    }
}

// Without EndOfBlock, Ghostscript's reader drops a last row whose codes end too near the end of
// the data (a long black run code at the end of it, as on real pages); with two zero bytes of fill
// after the last row it reads every row, and so do we, quietly.
TEST(CCITTFaxEncode, GhostscriptReadsTheLastRowWithoutEndOfBlock) {
    std::vector<EncodeParams> params;
    std::vector<BilevelImage> images;
    std::vector<Bytes> streams;
    // The streams are encoded from image.bits, which is correct because every parameter set below
    // has blackIs1 true.
    auto add = [&](const EncodeParams& p, const BilevelImage& image) {
        params.push_back(p);
        images.push_back(image);
        streams.push_back(Encode(p, image, image.bits));
    };
    // Every parameter set has EndOfBlock false, which is the case where the data ends directly
    // after the last row's codes.
    for (const EncodeParams& p :
         {EncodeParams{-1, false, false, false, true}, EncodeParams{0, false, false, false, true},
          EncodeParams{0, true, false, false, true}, EncodeParams{2, false, false, false, true},
          EncodeParams{4, true, true, false, true}}) {
        // Rows ending in a black run of 13 to 15 after a white run of 2 to 8.
        for (int white = 2; white <= 8; white += 3) {
            for (int black = 13; black <= 15; ++black) {
                BilevelImage image;
                // For example, white 2 and black 13 give width 15: a two-byte row of 0x3F 0xFE,
                // with the final pad bit left clear.
                image.width = white + black;
                image.height = 1;
                image.bits.assign(static_cast<size_t>(image.RowBytes()), 0);
                for (int x = white; x < image.width; ++x) {
                    image.SetBlack(x, 0);
                }
                add(p, image);
            }
        }
        // Page-like images whose last row is each of the kinds of row.
        for (int height = 17; height <= 24; ++height) {
            add(p, MakeTestImage(300, height, static_cast<unsigned int>(height)));
        }
    }
    const std::vector<Bytes> ghostscript = GhostscriptDecode(params, images, streams);
    for (size_t i = 0; i < streams.size(); ++i) {
        const EncodeParams& p = params[i];
        const BilevelImage& image = images[i];
        const Bytes& gs = ghostscript[i];
        const std::string name =
            "K " + std::to_string(p.k) + " EOL " + std::to_string(p.endOfLine) + " width " +
            std::to_string(image.width) + " height " + std::to_string(image.height);
        EXPECT_TRUE(gs.size() == image.bits.size() && image.Masked(gs) == image.Masked(image.bits))
            << "Ghostscript: " << name << ", " << gs.size() << " bytes";
        // The capture collects only what is logged while it is alive, so the count below covers
        // our decoding of this one stream.
        LogCapture log;
        EXPECT_EQ(image.Masked(DecodeOurs(p, image, streams[i])), image.Masked(image.bits)) << name;
        EXPECT_EQ(log.Count(GLIB_WARNING), 0) << name << ": " << log.Texts();
    }
}

// Combinations libtiff has no reader for: our decoder reads them back.
TEST(CCITTFaxEncode, RoundTripsThroughOurDecoder) {
    // Four values each, so blackIs1 stays true. The list includes K < 0 with EOLs, byte alignment
    // without EOLs, an odd K of 3, and K 1.
    const EncodeParams variants[] = {
        {-1, true, false, true},  {-1, false, true, true}, {-1, true, true, false},
        {0, false, false, false}, {0, true, false, false}, {3, false, false, true},
        {2, true, false, false},  {1, false, true, false}, {2, false, true, true}};
    for (const EncodeParams& params : variants) {
        for (int width : {1, 9, 300}) {
            const BilevelImage image = MakeTestImage(width, 24, 7);
            EXPECT_EQ(image.Masked(DecodeOurs(params, image, Encode(params, image, image.bits))),
                      image.Masked(image.bits))
                << "K " << params.k << " EOL " << params.endOfLine << " align " << params.byteAlign
                << " EOB " << params.endOfBlock << " width " << width;
        }
    }
}

TEST(CCITTFaxEncode, RunCodesOfAWhiteRow) {
    BilevelImage image;
    image.width = 1728;
    image.height = 1;
    // 1728 white pixels take 216 bytes of zeros.
    image.bits.assign(216, 0x00);
    // White makeup 1728, white 0, the byte completed with zeros, then two zero bytes of fill.
    EXPECT_EQ(Bits(Encode({0, false, false, false, true}, image, image.bits)),
              "010011011"
              "00110101"
              "0000000" +
                  std::string(16, '0'));

    // The codes are then white 0 ("00110101") followed by black run 1 ("010"); only those first 11
    // bits are checked.
    image.bits[0] = 0x80; // the row starts with black: white run 0 first
    EXPECT_EQ(Bits(Encode({0, false, false, false, true}, image, image.bits)).substr(0, 8 + 3),
              "00110101"
              "010");
}

TEST(CCITTFaxEncode, LongRunsUseRepeatedMakeUpCodes) {
    BilevelImage image;
    image.width = 6000;
    image.height = 1;
    image.bits.assign(750, 0x00);
    // 2560 + 2560 + 832 + 48 = 6000: two 2560 make-up codes, then the 832 make-up code and the 48
    // terminating code.
    const std::string expected =
        std::string("000000011111") + "000000011111" + "011010010" /* 832 */ + "00001011" /* 48 */;
    const std::string bits = Bits(Encode({0, false, false, false, true}, image, image.bits));
    EXPECT_EQ(bits.substr(0, expected.size()), expected);
}

TEST(CCITTFaxEncode, BitsPastTheWidthHaveNoEffect) {
    BilevelImage image;
    image.width = 10;
    image.height = 2;
    // Width 10 uses only the top two bits of each row's second byte. 0x3F and 0x00 agree there
    // (00), and so do 0xD5 and 0xC0 (11), so only pad bits differ.
    const Bytes clean = {0xF0, 0x00, 0x0F, 0xC0};
    const Bytes noisy = {0xF0, 0x3F, 0x0F, 0xD5};
    // Both K < 0 with BlackIs1 and K 0 with BlackIs1 false must ignore the pad bits.
    EXPECT_EQ(Encode({-1, false, false, true, true}, image, clean),
              Encode({-1, false, false, true, true}, image, noisy));
    EXPECT_EQ(Encode({0, true, false, true, false}, image, clean),
              Encode({0, true, false, true, false}, image, noisy));
}

TEST(CCITTFaxEncode, RowEndsAndEndOfBlock) {
    BilevelImage image;
    image.width = 8;
    image.height = 2;
    const Bytes white = {0x00, 0x00};
    const std::string eol = "000000000001";
    // The 8-pixel white terminating code.
    const std::string white8 = "10011";
    // K = 0: EOL, row, EOL, row, EOL, six EOLs, zeros to the byte's end.
    std::string expected = eol + white8 + eol + white8 + eol;
    for (int i = 0; i < 6; ++i) {
        expected += eol;
    }
    // Worked length: 12 + 5 + 12 + 5 + 12 + 6 × 12 = 118 bits, padded with 2 zeros to 120.
    expected += std::string((8 - expected.size() % 8) % 8, '0');
    EXPECT_EQ(Bits(Encode({0, true, false, true, true}, image, white)), expected);

    // K < 0: the rows' codes (V0 each) and two EOLs; with EndOfLine an EOL before every row too.
    expected = "1"
               "1" +
               eol + eol;
    expected += std::string((8 - expected.size() % 8) % 8, '0');
    EXPECT_EQ(Bits(Encode({-1, false, false, true, true}, image, white)), expected);
    // 5 × 12 + 2 = 62 bits, padded to 64.
    expected = eol + "1" + eol + "1" + eol + eol + eol;
    expected += std::string((8 - expected.size() % 8) % 8, '0');
    EXPECT_EQ(Bits(Encode({-1, true, false, true, true}, image, white)), expected);

    // K = 2: EOL and tag 1 before the first row, tag 0 for the two-dimensional second row, no EOL
    // after the last row, then six EOLs each with tag 1.
    expected = eol + "1" + white8 + eol + "0" + "1";
    for (int i = 0; i < 6; ++i) {
        expected += eol + "1";
    }
    expected += std::string((8 - expected.size() % 8) % 8, '0');
    EXPECT_EQ(Bits(Encode({2, true, false, true, true}, image, white)), expected);

    // Without EndOfLine the same EOLs and tag bits: readers find the tag bits by the EOLs.
    // Without EndOfBlock two zero bytes of fill follow the last row.
    expected = eol + "1" + white8 + eol + "0" + "1";
    // Here the codes end at exactly 32 bits, so no padding is added before the 16 fill bits.
    expected += std::string((8 - expected.size() % 8) % 8, '0') + std::string(16, '0');
    EXPECT_EQ(Bits(Encode({2, false, false, false, true}, image, white)), expected);
}

TEST(CCITTFaxEncode, ByteAlignedEolsEndOnByteBoundaries) {
    const BilevelImage image = MakeTestImage(50, 12, 3);
    for (int k : {0, 2}) {
        // EncodedByteAlign with EndOfLine and no EndOfBlock, over twelve rows of every kind.
        const Bytes data = Encode({k, true, true, false, true}, image, image.bits);
        const std::string bits = Bits(data);
        int eols = 0;
        int zeros = 0;
        // Fill zeros placed before an aligned EOL make the zero run longer than 11. That is why
        // the scan accepts 11 or more zeros followed by a 1.
        for (size_t i = 0; i < bits.size(); ++i) {
            if (bits[i] == '0') {
                ++zeros;
                continue;
            }
            if (zeros >= 11) { // the one bit of an EOL, then the tag bit when K > 0
                // With K > 0 the EOL is followed by its tag bit, so that bit must end the byte;
                // for example, a 1 at bit 38 plus the tag at 39 gives 40 % 8 == 0.
                const size_t last = i + (k > 0 ? 1 : 0);
                EXPECT_EQ((last + 1) % 8, 0u) << "K " << k << " EOL ending at bit " << last;
                ++eols;
            }
            zeros = 0;
        }
        // An EOL before every row; with K = 0 the last row is followed by one too.
        EXPECT_EQ(eols, k == 0 ? 13 : 12) << "K " << k;
    }
}

TEST(CCITTFaxEncode, RefusedParametersThrowOnFirstCall) {
    struct Refusal {
        int rows;
        int columns;
        const char* text;
    };
    // 1 << 30 is 1073741824 columns. Every refusal must carry the same error code and a message
    // containing the given text.
    for (const Refusal& r : {Refusal{0, 1728, "Must specify positive Rows"},
                             Refusal{-3, 1728, "Must specify positive Rows"},
                             Refusal{5, 0, "Columns"}, Refusal{5, 1 << 30, "Columns"}}) {
        FILT_CCITTFaxEncode encoder;
        // Reset accepts the values; the error appears only on the first ProcessBytes, with an
        // empty input buffer.
        encoder.Reset(-1, false, false, true, false, r.rows, r.columns);
        FILT_FilterBuffer in(8);
        FILT_FilterBuffer out(64);
        try {
            encoder.ProcessBytes(in, out);
            ADD_FAILURE() << "no exception for " << r.text;
        } catch (const GLIB_Exception& e) {
            EXPECT_EQ(e.code(), 1130007u);
            EXPECT_NE(e.NMessage().find(r.text), std::string::npos) << e.NMessage();
        }
    }
}

TEST(CCITTFaxEncode, StopsAfterRowsAndLeavesTheRest) {
    BilevelImage image;
    image.width = 16;
    image.height = 2;
    FILT_CCITTFaxEncode encoder;
    encoder.Reset(-1, false, false, true, false, 2, 16);
    FILT_FilterBuffer in(16);
    FILT_FilterBuffer out(64);
    // Two 16-pixel rows take 4 bytes: 0xFF 0xFF is all black, and 0xF0 0x0F is the second row. The
    // three letters follow the image.
    const Bytes input = {0xFF, 0xFF, 0xF0, 0x0F, 'x', 'y', 'z'};
    std::memcpy(in.PutPtr(), input.data(), input.size());
    in.Produce(static_cast<unsigned int>(input.size()));
    encoder.ProcessBytes(in, out);
    EXPECT_TRUE(out.IsEOD());
    // The encoder consumes exactly Rows × row bytes, signals EOD and leaves the bytes that follow
    // in the input.
    EXPECT_EQ(Bytes(in.GetPtr(), in.PutPtr()), (Bytes{'x', 'y', 'z'}));
}

TEST(CCITTFaxEncode, TooFewRowsAtEndOfDataThrows) {
    BilevelImage image;
    image.width = 16;
    image.height = 5;
    try {
        // With 2 bytes per row, 5 bytes are two whole rows plus one byte, and the partial third
        // row is not counted as received.
        Encode({-1, false, false, true, false}, image, Bytes(5, 0xFF));
        FAIL() << "no exception";
    } catch (const GLIB_Exception& e) {
        EXPECT_EQ(e.code(), 1130007u);
        EXPECT_NE(e.NMessage().find("Expecting 5 rows, received 2"), std::string::npos)
            << e.NMessage();
    }
}

TEST(CCITTFaxEncode, SameCodesWhateverTheBufferSizes) {
    const BilevelImage image = MakeTestImage(2481, 16, 11);
    for (const EncodeParams& params :
         {EncodeParams{2, true, true, true, false}, EncodeParams{-1, true, false, true, true},
          EncodeParams{0, true, false, true, false}, EncodeParams{-1, false, false, false, true},
          EncodeParams{2, false, false, false, false}}) {
        const Bytes whole = Encode(params, image, image.bits);
        // Output sizes 7, 8 and 9 sit at or just above the minimum checked below, and an input
        // size of 1 feeds one byte per call. Every split must give the bytes of the one-shot
        // encoding.
        for (size_t outSize : {7, 8, 9, 4096}) {
            for (size_t inSize : {1, 3, 16384}) {
                EXPECT_EQ(Encode(params, image, image.bits, outSize, inSize), whole)
                    << "K " << params.k << " out " << outSize << " in " << inSize;
            }
        }
    }
    FILT_CCITTFaxEncode encoder;
    EXPECT_EQ(encoder.MinOutputBufferSize(), 7u);
}

TEST(CCITTFaxEncode, TooLittleOutputRoomChangesNothing) {
    FILT_CCITTFaxEncode encoder;
    encoder.Reset(0, false, false, false, false, 1, 8);
    FILT_FilterBuffer in(4);
    // 6 bytes is one less than the minimum output size of 7.
    FILT_FilterBuffer out(6);
    in.PutPtr()[0] = 0xFF;
    in.Produce(1);
    encoder.ProcessBytes(in, out);
    // The call must consume nothing, write nothing and not finish, so a retry with more room
    // starts from the same state.
    EXPECT_EQ(in.DataAvailable(), 1u);
    EXPECT_EQ(out.DataAvailable(), 0u);
    EXPECT_FALSE(out.IsEOD());
}

// The code words are stored least significant byte first and put in output order at load; a
// second swapping object reverses them and restores them when it goes.
TEST(CCITTFaxEncode, LoadTimeSwapPutsCodeWordsInOutputOrder) {
    // After loading, the first byte of a word is the first output byte: V0 (code "1") reads 0x80 0
    // 0 0.
    const FILT_CCITTEncodeEntry& v0 = g4EncodeTable.entries[0][G4E_V0];
    const FILT_CCITTEncodeEntry& eolAt5 = g3WhiteEncodeTable.entries[5][104];
    EXPECT_EQ(Bytes(v0.word, v0.word + 4), (Bytes{0x80, 0x00, 0x00, 0x00}));
    EXPECT_EQ(Bytes(eolAt5.word, eolAt5.word + 4), (Bytes{0x00, 0x00, 0x80, 0x00}));
    EXPECT_EQ(eolAt5.bytes, 2);
    {
        // A second object swaps the words back for as long as this block lasts. Its destructor at
        // the closing brace swaps them again, so the check after the block finds output order
        // restored.
        FILT_EncodeTableCode again;
        EXPECT_EQ(Bytes(v0.word, v0.word + 4), (Bytes{0x00, 0x00, 0x00, 0x80}));
    }
    EXPECT_EQ(Bytes(v0.word, v0.word + 4), (Bytes{0x80, 0x00, 0x00, 0x00}));
}

} // namespace ccitt_fax_encode_tests
