/*
 * Tests for the DCT encode filter. Each test sets up a FILT_DCTEncode with a sample image's size
 * and colours through Configure, runs the samples through it with RunFilter, and inspects the
 * JPEG's header segments with HeaderSegments. Round trips check that djpeg and FILT_DCTDecode read
 * the output back within a small error. Other tests cover where the resolution marker sits, use of
 * given tables, identical bytes whatever the buffer sizes, waiting for output room, and that bad
 * settings or short input throw GLIB_Exception with code 1130010.
 */
#include "FILT_DCTDecode.h"
#include "FILT_DCTEncode.h"
#include "FILT_DCTTestSupport.h"
#include "FILT_FilterBuffer.h"
#include "GLIB_Exception.h"
#include "GLIB_String.h"

#include <gtest/gtest.h>

#include <cstring>

namespace dct_encode_tests {

// A colorTransform of -1 is passed on as is, leaving the choice to the encoder. The round trips
// show it gives YCbCr with a JFIF marker for three components.
struct EncodeSettings {
    int colorTransform = -1;
    bool resolution = false;
};

// Must run before the first ProcessBytes: the "unset" test shows ProcessBytes throws when Colors,
// Columns and Rows were never given.
void Configure(FILT_DCTEncode& encoder, const SampleImage& image, const EncodeSettings& s) {
    encoder.SetColors(image.components);
    encoder.SetColumns(image.width);
    encoder.SetRows(image.height);
    encoder.SetColorTransform(s.colorTransform);
    if (s.resolution) {
        encoder.SetResolution(300.0f, 150.5f);
    }
}

// The output size comes before the input size here, so a single size argument sets the output
// buffer.
Bytes Encode(const SampleImage& image, const EncodeSettings& s = {}, size_t outSize = 16384,
             size_t inSize = 16384) {
    FILT_DCTEncode encoder;
    Configure(encoder, image, s);
    return RunFilter(encoder, image.samples, inSize, outSize);
}

// Returns the first segment with that marker, or nullptr. The pointer points into the vector, so
// it is valid only while the vector lives.
const JpegSegment* Find(const std::vector<JpegSegment>& segments, int marker) {
    for (const JpegSegment& segment : segments) {
        if (segment.marker == marker) {
            return &segment;
        }
    }
    return nullptr;
}

struct RoundTrip {
    const char* name;
    int components;
    int colorTransform;
    int jfifOrAdobe;    // the marker that tells the colour space: 0xE0 JFIF or 0xEE Adobe
    int adobeTransform; // the Adobe marker's transform byte, or -1
};

class DCTEncodeRoundTrip : public ::testing::TestWithParam<RoundTrip> {};

// We encode; djpeg and our decoder read it back within the error JPEG allows.
TEST_P(DCTEncodeRoundTrip, DecodesCloseToTheInput) {
    const RoundTrip& r = GetParam();
    const SampleImage image = MakeSampleImage(83, 45, r.components);
    // Braces fill EncodeSettings in order: the row's transform, and no resolution marker.
    const Bytes jpeg = Encode(image, {r.colorTransform, false});
    const auto segments = HeaderSegments(jpeg);
    const JpegSegment* marker = Find(segments, r.jfifOrAdobe);
    ASSERT_NE(marker, nullptr);
    if (r.adobeTransform >= 0) {
        // Skipping the 4 marker and length bytes, the Adobe payload is "Adobe" (5), version (2),
        // flags0 (2) and flags1 (2), so the transform byte sits at 5+2+2+2 = 11.
        EXPECT_EQ(jpeg[marker->offset + 4 + 11], r.adobeTransform);
    }
    // Only one- and three-component images are compared with djpeg and with a decoder left at its
    // default. Four-component ones are checked only through a decoder given the same transform.
    if (r.components != 4) {
        const Bytes viaDjpeg = Djpeg(jpeg);
        EXPECT_LT(MeanDifference(viaDjpeg, image.samples), 4.0);
        // A decoder with the default ColorTransform must match djpeg byte for byte, not just come
        // close.
        EXPECT_EQ(RunFilter(*std::make_unique<FILT_DCTDecode>(), jpeg), viaDjpeg);
    }
    FILT_DCTDecode decoder;
    decoder.SetColorTransform(r.colorTransform);
    const Bytes ours = RunFilter(decoder, jpeg);
    EXPECT_LT(MeanDifference(ours, image.samples), 4.0);
    EXPECT_LT(MaxDifference(ours, image.samples), 100);
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(
    Variants, DCTEncodeRoundTrip,
    ::testing::Values(RoundTrip{"Gray", 1, -1, 0xE0, -1},
                      RoundTrip{"RgbDefaultIsYCbCr", 3, -1, 0xE0, -1},
                      RoundTrip{"RgbTransform1", 3, 1, 0xE0, -1},
                      RoundTrip{"RgbTransform0", 3, 0, 0xEE, 0},
                      RoundTrip{"Cmyk", 4, -1, 0xEE, 0},
                      RoundTrip{"Ycck", 4, 1, 0xEE, 2}),
    [](const ::testing::TestParamInfo<RoundTrip>& info) { return info.param.name; });
// clang-format on

TEST(DCTEncode, ResolutionMarkerSitsBetweenTheFirstMarkersAndTheTables) {
    const SampleImage image = MakeSampleImage(16, 16, 3);
    const Bytes jpeg = Encode(image, {-1, true});
    const auto segments = HeaderSegments(jpeg);
    ASSERT_GE(segments.size(), 4u);
    EXPECT_EQ(segments[0].marker, 0xD8);
    EXPECT_EQ(segments[1].marker, 0xE0);
    EXPECT_EQ(segments[2].marker, 0xE1);
    EXPECT_EQ(segments[3].marker, 0xDB);
    int app1 = 0;
    for (const JpegSegment& segment : segments) {
        app1 += segment.marker == 0xE1 ? 1 : 0;
    }
    EXPECT_EQ(app1, 1);
    const JpegSegment& marker = segments[2];
    // 32 payload bytes: a 24-byte NUL-padded identifier, then two 4-byte floats for x and y.
    ASSERT_EQ(marker.length, 32u);
    const unsigned char* data = jpeg.data() + marker.offset + 4;
    EXPECT_EQ(Bytes(data, data + 24), ToBytes(std::string("TalvDunmir:resolution\0\0\0", 24)));
    EXPECT_EQ(Bytes(data + 24, data + 32),
              (Bytes{0x43, 0x96, 0x00, 0x00, 0x43, 0x16, 0x80, 0x00})); // 300.0, 150.5

    // Read back through libjpeg with APP1 saving switched on.
    jpeg_decompress_struct cinfo;
    jpeg_error_mgr err;
    cinfo.err = jpeg_std_error(&err);
    jpeg_create_decompress(&cinfo);
    jpeg_mem_src(&cinfo, jpeg.data(), static_cast<unsigned long>(jpeg.size()));
    // Without saving APP1 markers libjpeg skips them, and the reader would find no resolution.
    jpeg_save_markers(&cinfo, JPEG_APP0 + 1, 0xFFFF);
    jpeg_read_header(&cinfo, TRUE);
    float x = 0;
    float y = 0;
    EXPECT_TRUE(FILT_DCTEncode::read_TalvDunmir_resolution_marker(&cinfo, &x, &y));
    EXPECT_EQ(x, 300.0f);
    EXPECT_EQ(y, 150.5f);
    jpeg_destroy_decompress(&cinfo);

    // Without a resolution setting no APP1 segment is written at all.
    const auto plain = HeaderSegments(Encode(image));
    EXPECT_EQ(Find(plain, 0xE1), nullptr);
}

TEST(DCTEncode, FewerLinesThanRowsThrows) {
    const SampleImage image = MakeSampleImage(20, 10, 1);
    FILT_DCTEncode encoder;
    Configure(encoder, image, {});
    // Four whole 20-byte lines plus 7 bytes of a fifth: the partial line is not counted, so the
    // message says 4.
    const Bytes fourLines(image.samples.begin(), image.samples.begin() + 4 * 20 + 7);
    try {
        RunFilter(encoder, fourLines);
        FAIL() << "no exception";
    } catch (const GLIB_Exception& e) {
        EXPECT_EQ(e.code(), 1130010u);
        EXPECT_NE(e.NMessage().find("Expecting 10 lines, received 4"), std::string::npos)
            << e.NMessage();
    }
}

TEST(DCTEncode, WaitsForEnoughOutputRoom) {
    const SampleImage image = MakeSampleImage(8, 8, 1);
    FILT_DCTEncode encoder;
    Configure(encoder, image, {});
    FILT_FilterBuffer in(64);
    std::memcpy(in.PutPtr(), image.samples.data(), 64);
    in.Produce(64);
    in.SetEOD(true);
    FILT_FilterBuffer out(FILT_DCTEncode::kMinOutputRoom + 100);
    // 101 bytes already fill the output, leaving one byte less than kMinOutputRoom. The encoder
    // must then write nothing and take no input.
    out.Produce(101);
    encoder.ProcessBytes(in, out);
    EXPECT_EQ(out.DataAvailable(), 101u);
    EXPECT_EQ(in.DataAvailable(), 64u);
    EXPECT_EQ(encoder.MinOutputBufferSize(), FILT_DCTEncode::kMinOutputRoom);
}

TEST(DCTEncode, SameBytesWhateverTheBufferSizes) {
    const SampleImage image = MakeSampleImage(200, 120, 3);
    const Bytes whole = Encode(image, {}, 1 << 20);
    // The smallest output buffer the encoder accepts, and a larger one; every pairing must give
    // the bytes of one large call.
    for (size_t outSize : {size_t(FILT_DCTEncode::kMinOutputRoom), size_t(9000)}) {
        for (size_t inSize : {size_t(1), size_t(599), size_t(16384)}) {
            EXPECT_EQ(Encode(image, {}, outSize, inSize), whole)
                << "out " << outSize << " in " << inSize;
        }
    }
}

TEST(DCTEncode, GivenTablesAreUsed) {
    const SampleImage image = MakeSampleImage(32, 32, 1);
    FILT_DCTEncode encoder;
    Configure(encoder, image, {});
    FILT_DCTBase::QuantTableStruct quant;
    for (int k = 0; k < 64; ++k) {
        // Entries 1 to 64 with a QFactor of 2 come out as 2, 4, … 128, so the factor multiplies
        // each entry.
        quant.values[k] = static_cast<float>(k + 1);
    }
    encoder.SetQFactor(2.0f);
    encoder.SetQuantTable(0, quant);
    const Bytes jpeg = RunFilter(encoder, image.samples);
    const auto segments = HeaderSegments(jpeg);
    const JpegSegment* dqt = Find(segments, 0xDB);
    ASSERT_NE(dqt, nullptr);
    const unsigned char* table = jpeg.data() + dqt->offset + 4;
    // The high nibble 0 marks 8-bit precision and the low nibble 0 is table id 0.
    EXPECT_EQ(table[0], 0); // 8-bit table 0
    for (int k = 0; k < 64; ++k) {
        EXPECT_EQ(table[1 + k], 2 * (k + 1)) << "zig-zag entry " << k; // stored in zig-zag order
    }
    EXPECT_LT(MeanDifference(Djpeg(jpeg), image.samples), 6.0);
}

TEST(DCTEncode, RefusesMoreComponentsOrTablesThanItHas) {
    FILT_DCTEncode encoder;
    EXPECT_THROW(encoder.SetColors(5), GLIB_Exception);
    EXPECT_THROW(encoder.SetQuantTable(4, FILT_DCTBase::QuantTableStruct()), GLIB_Exception);
    EXPECT_THROW(encoder.SetACHuffTable(-1, FILT_DCTBase::HuffTable()), GLIB_Exception);

    FILT_DCTEncode unset; // Columns, Rows and Colors never given
    FILT_FilterBuffer in(16);
    FILT_FilterBuffer out(FILT_DCTEncode::kMinOutputRoom);
    EXPECT_THROW(unset.ProcessBytes(in, out), GLIB_Exception);
}

TEST(DCTEncode, LibjpegErrorsBecomeExceptions) {
    const SampleImage image = MakeSampleImage(16, 16, 3);
    FILT_DCTEncode encoder;
    Configure(encoder, image, {});
    const int badSampling[3] = {5, 1, 1}; // libjpeg allows 1 to 4
    encoder.SetHSamples(badSampling);
    try {
        RunFilter(encoder, image.samples);
        FAIL() << "no exception";
    } catch (const GLIB_Exception& e) {
        EXPECT_EQ(e.code(), 1130010u);
        EXPECT_NE(e.NMessage().find("sampling factors"), std::string::npos) << e.NMessage();
    }
    // After the libjpeg error, the next call on the same encoder throws as well.
    FILT_FilterBuffer in(16);
    FILT_FilterBuffer out(FILT_DCTEncode::kMinOutputRoom);
    EXPECT_THROW(encoder.ProcessBytes(in, out), GLIB_Exception);
}

} // namespace dct_encode_tests
