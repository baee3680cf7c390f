#include "FILT_DCTDecode.h"
#include "FILT_DCTTestSupport.h"
#include "FILT_FilterBuffer.h"
#include "FILT_JpegEndFinder.h"
#include "GLIB_Exception.h"
#include "GLIB_String.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <vector>

namespace dct_decode_tests {

Bytes Decode(const Bytes& jpeg, int colorTransform = -1, size_t inSize = 16384,
             size_t outSize = 16384) {
    FILT_DCTDecode decoder;
    decoder.SetColorTransform(colorTransform);
    return RunFilter(decoder, jpeg, inSize, outSize);
}

Bytes WithoutSegment(const Bytes& jpeg, int marker) {
    for (const JpegSegment& segment : HeaderSegments(jpeg)) {
        if (segment.marker == marker) {
            Bytes stripped(jpeg.begin(), jpeg.begin() + static_cast<long>(segment.offset));
            stripped.insert(stripped.end(),
                            jpeg.begin() + static_cast<long>(segment.offset + 4 + segment.length),
                            jpeg.end());
            return stripped;
        }
    }
    return jpeg;
}

// Numbers the components 1, 2, 3 in the frame header, as an encoder without a colour-space hint
// would.
Bytes WithNumberedComponents(Bytes jpeg) {
    for (const JpegSegment& segment : HeaderSegments(jpeg)) {
        if (segment.marker == 0xC0 || segment.marker == 0xC2) {
            const size_t components = jpeg[segment.offset + 9];
            for (size_t i = 0; i < components; ++i) {
                jpeg[segment.offset + 10 + 3 * i] = static_cast<unsigned char>(i + 1);
            }
        }
        if (segment.marker == 0xDA) {
            const size_t components = jpeg[segment.offset + 4];
            for (size_t i = 0; i < components; ++i) {
                jpeg[segment.offset + 5 + 2 * i] = static_cast<unsigned char>(i + 1);
            }
        }
    }
    return jpeg;
}

struct CjpegCase {
    const char* name;
    int width;
    int height;
    int components;
    const char* options;
};

class DCTDecodeCjpeg : public ::testing::TestWithParam<CjpegCase> {};

// Same library, same settings: our lines equal djpeg's exactly, however the data arrive.
TEST_P(DCTDecodeCjpeg, EqualsDjpeg) {
    const CjpegCase& c = GetParam();
    const Bytes jpeg = Cjpeg(MakeSampleImage(c.width, c.height, c.components), c.options);
    const Bytes expected = Djpeg(jpeg);
    ASSERT_EQ(expected.size(), size_t(c.width) * c.height * c.components);
    EXPECT_EQ(Decode(jpeg), expected);
    EXPECT_EQ(Decode(jpeg, -1, 1, 1024), expected) << "one byte per call";
    EXPECT_EQ(Decode(jpeg, -1, 777, 1031), expected) << "odd buffers";
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(
    Variants, DCTDecodeCjpeg,
    ::testing::Values(CjpegCase{"Gray", 61, 37, 1, "-grayscale"},
                      CjpegCase{"Rgb420", 120, 80, 3, ""},
                      CjpegCase{"Rgb444", 33, 17, 3, "-sample 1x1"},
                      CjpegCase{"Rgb422Restarts", 64, 50, 3, "-sample 2x1 -restart 1"},
                      CjpegCase{"RgbWithoutTransform", 40, 24, 3, "-rgb"},
                      CjpegCase{"Progressive", 90, 70, 3, "-progressive"},
                      CjpegCase{"Optimized", 50, 50, 1, "-grayscale -optimize -quality 95"},
                      CjpegCase{"OnePixel", 1, 1, 3, ""},
                      CjpegCase{"Wide", 1500, 9, 3, "-quality 30"},
                      CjpegCase{"ArithmeticGray", 61, 37, 1, "-grayscale -arithmetic"},
                      CjpegCase{"ArithmeticRgb", 120, 80, 3, "-arithmetic"},
                      CjpegCase{"ArithmeticRestarts", 64, 50, 3, "-arithmetic -restart 1"},
                      CjpegCase{"ArithmeticProgressive", 90, 70, 3, "-arithmetic -progressive"},
                      CjpegCase{"ArithmeticProgressiveGray", 45, 33, 1,
                                "-grayscale -arithmetic -progressive"}),
    [](const ::testing::TestParamInfo<CjpegCase>& info) { return info.param.name; });
// clang-format on

// Output windows of every size across two lines: a line wider than the room left, made aside and
// copied out as room comes, comes out as djpeg's wherever it falls in the pairs of lines that 2:1
// vertical sampling makes, and so do lines narrow enough to fill more than one read.
TEST(DCTDecode, EveryOutputWindowAcrossTwoLinesGivesDjpegsLines) {
    struct Case {
        int width;
        int components;
        const char* options;
    };
    for (const Case& c : {Case{50, 3, ""}, Case{50, 3, "-sample 2x1"}, Case{50, 3, "-sample 1x2"},
                          Case{50, 3, "-sample 1x1"}, Case{50, 3, "-progressive"},
                          Case{50, 1, "-grayscale"}, Case{13, 1, "-grayscale"}, Case{11, 3, ""}}) {
        const Bytes jpeg = Cjpeg(MakeSampleImage(c.width, 40, c.components), c.options);
        const Bytes expected = Djpeg(jpeg);
        const size_t line = size_t(c.width) * size_t(c.components);
        for (size_t window = 1024; window <= 1024 + 2 * line; ++window) {
            ASSERT_EQ(Decode(jpeg, -1, jpeg.size(), window), expected)
                << c.width << " wide, " << c.options << ", windows of " << window;
        }
    }
}

// Once a whole line fits, a call ends on a line's end, and where libjpeg makes lines in pairs
// (2:1 vertical sampling) on a pair's end: a line that straddles the window's end would be made
// aside and copied.
TEST(DCTDecode, CallsEndOnWholeLinesOrPairs) {
    struct Case {
        const char* options;
        int components;
        size_t linesPerCall; // what a window of three lines and a bit takes before the last lines
    };
    constexpr int kWidth = 200;
    for (const Case& c : {Case{"", 3, 2}, Case{"-sample 2x1", 3, 3}, Case{"-sample 1x1", 3, 3},
                          Case{"-grayscale", 1, 3}, Case{"-progressive", 3, 2}}) {
        const Bytes jpeg = Cjpeg(MakeSampleImage(kWidth, 41, c.components), c.options);
        const Bytes expected = Djpeg(jpeg);
        const size_t line = size_t(kWidth) * size_t(c.components);
        FILT_DCTDecode decoder;
        FILT_FilterBuffer in(const_cast<unsigned char*>(jpeg.data()),
                             static_cast<unsigned int>(jpeg.size()),
                             FILT_FilterBuffer::BUFFER_BORROWED);
        in.Produce(static_cast<unsigned int>(jpeg.size()));
        in.SetEOD(true);
        FILT_FilterBuffer out(static_cast<unsigned int>(3 * line + 100));
        Bytes lines;
        for (int call = 0; call < 1000 && !out.IsEOD(); ++call) {
            out.Empty();
            decoder.ProcessBytes(in, out);
            const size_t left = expected.size() - lines.size();
            const size_t wanted = left <= 3 * line ? left : c.linesPerCall * line;
            EXPECT_EQ(out.DataAvailable(), wanted) << c.options << ", call " << call;
            lines.insert(lines.end(), out.GetPtr(), out.PutPtr());
        }
        EXPECT_TRUE(out.IsEOD()) << c.options;
        EXPECT_EQ(lines, expected) << c.options;
    }
}

TEST(DCTDecode, TruncatedEntropyDataGivesAllLinesAndOneWarning) {
    for (const char* options : {"", "-arithmetic", "-arithmetic -progressive"}) {
        const Bytes jpeg = Cjpeg(MakeSampleImage(96, 96, 3), options);
        const Bytes cut(jpeg.begin(), jpeg.begin() + static_cast<long>(jpeg.size() * 2 / 3));
        const Bytes expected = Djpeg(cut);
        // Read in place from the caller's buffer, or from a copy of what an earlier call left.
        for (size_t inSize : {size_t(1), size_t(7), size_t(1000), cut.size()}) {
            LogCapture log;
            const Bytes lines = Decode(cut, -1, inSize);
            EXPECT_EQ(lines, expected) << options << " pieces of " << inSize;
            EXPECT_EQ(log.Count(GLIB_WARNING), 1) << options << " pieces of " << inSize;
        }
    }
}

// Between calls the caller moves the unread input to the front of its buffer and writes over the
// rest: libjpeg, reading in place, holds nothing of the buffer from one call to the next.
TEST(DCTDecode, CallerMayMoveAndReuseItsInputBetweenCalls) {
    const SampleImage image = MakeSampleImage(120, 80, 3);
    for (const char* options : {"", "-progressive", "-arithmetic", "-restart 1"}) {
        const Bytes jpeg = Cjpeg(image, options);
        FILT_DCTDecode decoder;
        FILT_FilterBuffer in(3000);
        FILT_FilterBuffer out(120 * 3 * 2 + 7); // two lines a call, with room left over
        Bytes lines;
        size_t fed = 0;
        for (int call = 0; call < 10000 && !out.IsEOD(); ++call) {
            in.ShiftData(-static_cast<int>(in.GetPtr() - in.m_start));
            std::memset(in.PutPtr(), 0xA5, in.SpaceRemaining());
            const size_t n = std::min<size_t>(in.SpaceRemaining() / 2, jpeg.size() - fed);
            std::memcpy(in.PutPtr(), jpeg.data() + fed, n);
            in.Produce(static_cast<unsigned int>(n));
            fed += n;
            in.SetEOD(fed == jpeg.size());
            decoder.ProcessBytes(in, out);
            lines.insert(lines.end(), out.GetPtr(), out.PutPtr());
            const bool ended = out.IsEOD();
            out.Empty();
            out.SetEOD(ended);
        }
        EXPECT_TRUE(out.IsEOD()) << options;
        EXPECT_EQ(lines, Djpeg(jpeg)) << options;
    }
}

TEST(DCTDecode, DamagedDataThrows) {
    const Bytes jpeg = Cjpeg(MakeSampleImage(32, 32, 3), "");
    struct Damage {
        const char* name;
        Bytes data;
    };
    Bytes emptyFrame = jpeg;
    for (const JpegSegment& segment : HeaderSegments(jpeg)) {
        if (segment.marker == 0xC0) {
            std::memset(emptyFrame.data() + segment.offset + 5, 0, 4); // height and width 0
        }
    }
    const std::vector<Damage> damages = {
        {"not a JPEG", ToBytes("this is no image data at all")},
        {"cut inside the header", Bytes(jpeg.begin(), jpeg.begin() + 100)},
        {"empty frame", emptyFrame},
        {"empty", Bytes()},
    };
    for (const Damage& damage : damages) {
        FILT_DCTDecode decoder;
        try {
            RunFilter(decoder, damage.data);
            ADD_FAILURE() << damage.name << ": no exception";
        } catch (const GLIB_Exception& e) {
            EXPECT_EQ(e.code(), 1130009u) << damage.name;
        }
        FILT_FilterBuffer in(16);
        FILT_FilterBuffer out(1024);
        in.SetEOD(true);
        EXPECT_THROW(decoder.ProcessBytes(in, out), GLIB_Exception) << damage.name;
    }
}

// A frame header that declares a huge image; the entropy data stay those of the small one.
Bytes WithFrameSize(Bytes jpeg, int marker, unsigned int width, unsigned int height) {
    for (const JpegSegment& segment : HeaderSegments(jpeg)) {
        if (segment.marker == marker) {
            jpeg[segment.offset + 5] = static_cast<unsigned char>(height >> 8);
            jpeg[segment.offset + 6] = static_cast<unsigned char>(height);
            jpeg[segment.offset + 7] = static_cast<unsigned char>(width >> 8);
            jpeg[segment.offset + 8] = static_cast<unsigned char>(width);
        }
    }
    return jpeg;
}

// A few hundred bytes of progressive JPEG that declare 40000 x 40000 would make libjpeg hold
// gigabytes of coefficients: refused before anything is allocated.
TEST(DCTDecode, HugeMultiScanFramesAreRefused) {
    const Bytes small = Cjpeg(MakeSampleImage(8, 8, 3), "-progressive");
    const struct {
        const char* name;
        Bytes jpeg;
    } cases[] = {
        {"progressive", WithFrameSize(small, 0xC2, 40000, 40000)},
        {"progressive gray",
         WithFrameSize(Cjpeg(MakeSampleImage(8, 8, 1), "-grayscale -progressive"), 0xC2, 65500,
                       60000)},
    };
    for (const auto& c : cases) {
        ASSERT_LT(c.jpeg.size(), 1000u);
        FILT_DCTDecode decoder;
        const FilterError error = RunFilterExpectingError(decoder, c.jpeg, 16384, 1024);
        EXPECT_EQ(error.code, 1130009u) << c.name;
        EXPECT_NE(error.message.find("bytes of coefficients"), std::string::npos)
            << c.name << ": " << error.message;
    }
    // Within the cap the same header decodes as before.
    const Bytes fits = WithFrameSize(small, 0xC2, 64, 40);
    EXPECT_EQ(Decode(fits).size(), 64u * 40 * 3);
}

// An arithmetic-coded stream is held whole before it is decoded: one longer than the decoder
// holds is refused as it comes in, before the image is decoded.
TEST(DCTDecode, ArithmeticStreamLongerThanTheCapIsRefused) {
    const Bytes jpeg = Cjpeg(MakeSampleImage(16, 16, 3), "-arithmetic");
    const auto segments = HeaderSegments(jpeg);
    ASSERT_EQ(segments.back().marker, 0xDA);
    const size_t header = segments.back().offset + 4 + segments.back().length;
    FILT_DCTDecode decoder;
    const unsigned int piece = 1u << 20;
    FILT_FilterBuffer in(piece);
    FILT_FilterBuffer out(4096);
    std::memcpy(in.PutPtr(), jpeg.data(), header);
    in.Produce(static_cast<unsigned int>(header));
    try {
        for (size_t fed = 0; fed <= FILT_DCTDecode::kMaxWholeStream + piece; fed += piece) {
            decoder.ProcessBytes(in, out);
            ASSERT_EQ(out.DataAvailable(), 0u);
            in.Empty();
            std::memset(in.PutPtr(), 0x5A, piece); // entropy-coded-looking bytes, no marker
            in.Produce(piece);
        }
        FAIL() << "no exception";
    } catch (const GLIB_Exception& e) {
        EXPECT_EQ(e.code(), 1130009u);
        EXPECT_NE(std::string(e.NMessage()).find("decoded whole"), std::string::npos);
    }
}

TEST(DCTDecode, ColorTransformFollowsPdfNotTheGuess) {
    // YCbCr data without the JFIF marker: libjpeg's guess is YCbCr as well.
    const Bytes ycc = Cjpeg(MakeSampleImage(32, 24, 3), "-sample 1x1");
    const Bytes yccBare = WithoutSegment(ycc, 0xE0);
    EXPECT_EQ(Decode(yccBare, 1), Djpeg(ycc));
    EXPECT_EQ(Decode(yccBare, -1), Djpeg(ycc));

    // RGB data without the Adobe marker and with components numbered 1 to 3: libjpeg would
    // guess YCbCr; ColorTransform 0 says no transform.
    const Bytes rgb = Cjpeg(MakeSampleImage(32, 24, 3), "-rgb");
    const Bytes rgbBare = WithNumberedComponents(WithoutSegment(rgb, 0xEE));
    EXPECT_EQ(Decode(rgbBare, 0), Djpeg(rgb));
    EXPECT_NE(Decode(rgbBare, -1), Djpeg(rgb));

    // With an Adobe marker the marker decides.
    EXPECT_EQ(Decode(rgb, 1), Djpeg(rgb));
}

TEST(DCTDecode, MarkerSegmentLargerThanTheInputBuffer) {
    const Bytes jpeg = Cjpeg(MakeSampleImage(40, 40, 1), "-grayscale");
    // One DHT segment that repeats the same table until it is almost 64 KB long.
    const auto segments = HeaderSegments(jpeg);
    Bytes table;
    size_t insertAt = 0;
    for (const JpegSegment& segment : segments) {
        if (segment.marker == 0xC4 && table.empty()) {
            table.assign(jpeg.begin() + static_cast<long>(segment.offset + 4),
                         jpeg.begin() + static_cast<long>(segment.offset + 4 + segment.length));
            insertAt = segment.offset;
        }
    }
    ASSERT_FALSE(table.empty());
    Bytes body;
    while (body.size() + table.size() + 2 < 65535) {
        body.insert(body.end(), table.begin(), table.end());
    }
    const size_t length = body.size() + 2;
    Bytes big = {0xFF, 0xC4, static_cast<unsigned char>(length >> 8),
                 static_cast<unsigned char>(length)};
    big.insert(big.end(), body.begin(), body.end());
    Bytes data(jpeg.begin(), jpeg.begin() + static_cast<long>(insertAt));
    data.insert(data.end(), big.begin(), big.end());
    data.insert(data.end(), jpeg.begin() + static_cast<long>(insertAt), jpeg.end());
    EXPECT_EQ(Decode(data), Djpeg(jpeg));
    EXPECT_EQ(Decode(data, -1, 4096, 1024), Djpeg(jpeg));
}

TEST(DCTDecode, BytesAfterTheImageStayInTheInput) {
    const Bytes jpeg = Cjpeg(MakeSampleImage(16, 16, 1), "-grayscale");
    Bytes data = jpeg;
    const Bytes trailer = ToBytes("\nendstream");
    data.insert(data.end(), trailer.begin(), trailer.end());
    FILT_DCTDecode decoder;
    FILT_FilterBuffer in(static_cast<unsigned int>(data.size()));
    FILT_FilterBuffer out(4096);
    std::memcpy(in.PutPtr(), data.data(), data.size());
    in.Produce(static_cast<unsigned int>(data.size()));
    decoder.ProcessBytes(in, out);
    EXPECT_TRUE(out.IsEOD());
    EXPECT_EQ(Bytes(out.GetPtr(), out.PutPtr()), Djpeg(jpeg));
    EXPECT_EQ(Bytes(in.GetPtr(), in.PutPtr()), trailer);
}

// Feeds the data in pieces (end of data with the last) until the decoder ends the image; its
// lines, and the bytes it left: those still in the input buffer and those never fed.
struct DecodedWithRest {
    Bytes lines;
    Bytes rest;
};
DecodedWithRest DecodeLeavingRest(const Bytes& data, size_t piece) {
    FILT_DCTDecode decoder;
    FILT_FilterBuffer in(static_cast<unsigned int>(std::max<size_t>(piece, 1)));
    FILT_FilterBuffer out(4096);
    DecodedWithRest result;
    size_t fed = 0;
    for (int call = 0; call < 100000 && !out.IsEOD(); ++call) {
        if (in.DataAvailable() == 0 && !in.IsEOD()) {
            in.Empty();
            const size_t n = std::min(piece, data.size() - fed);
            std::memcpy(in.PutPtr(), data.data() + fed, n);
            in.Produce(static_cast<unsigned int>(n));
            fed += n;
            in.SetEOD(fed == data.size());
        }
        decoder.ProcessBytes(in, out);
        result.lines.insert(result.lines.end(), out.GetPtr(), out.PutPtr());
        const bool ended = out.IsEOD();
        out.Empty();
        out.SetEOD(ended);
    }
    result.rest.assign(in.GetPtr(), in.PutPtr());
    result.rest.insert(result.rest.end(), data.begin() + static_cast<long>(fed), data.end());
    return result;
}

bool HasStuffedByte(const Bytes& jpeg) {
    for (size_t i = 0; i + 1 < jpeg.size(); ++i) {
        if (jpeg[i] == 0xFF && jpeg[i + 1] == 0x00) {
            return true;
        }
    }
    return false;
}

// The bytes after the end-of-image marker stay in the input, whatever the coding and however the
// data arrive: the end is found by walking the data's structure, past stuffed bytes, restart
// markers and a comment whose text holds 0xFF 0xD9, whole or split across pieces. A large image
// has stuffed bytes in its scans; the scans of a small one arrive together with the end of its
// header in pieces of 100 bytes.
TEST(DCTDecode, BytesAfterTheImageStayInTheInputForEveryCoding) {
    const struct {
        SampleImage image;
        bool stuffed;
    } images[] = {{MakeSampleImage(120, 80, 3), true}, {MakeSampleImage(16, 8, 1), false}};
    const Bytes comment = {0xFF, 0xFE, 0x00, 0x08, 'a', 0xFF, 0xD9, 0xFF, 0x00, 'b'};
    const Bytes trailer = {'\n', 0xFF, 0xD9, 0xFF, 0xD8, 'e', 'n',
                           'd',  's',  't',  'r',  'e',  'a', 'm'};
    for (const auto& sample : images) {
        for (const char* options :
             {"", "-arithmetic", "-arithmetic -restart 1", "-arithmetic -progressive"}) {
            const Bytes jpeg = Cjpeg(sample.image, options);
            ASSERT_TRUE(!sample.stuffed || HasStuffedByte(jpeg)) << options;
            // The comment goes after the last scan, just before the end of image.
            Bytes data(jpeg.begin(), jpeg.end() - 2);
            data.insert(data.end(), comment.begin(), comment.end());
            data.insert(data.end(), jpeg.end() - 2, jpeg.end());
            data.insert(data.end(), trailer.begin(), trailer.end());
            const Bytes expected = Djpeg(jpeg);
            for (size_t piece :
                 {size_t(1), size_t(2), size_t(7), size_t(100), size_t(777), data.size()}) {
                const DecodedWithRest decoded = DecodeLeavingRest(data, piece);
                EXPECT_EQ(decoded.lines, expected)
                    << options << ", " << jpeg.size() << " bytes in pieces of " << piece;
                EXPECT_EQ(decoded.rest, trailer)
                    << options << ", " << jpeg.size() << " bytes in pieces of " << piece;
            }
        }
    }
}

// The end-of-image marker found by walking the structure, whole, split anywhere or a byte at a
// time: the bytes through the marker, or all of them (-1) when there is none.
TEST(DCTDecode, EndFinderWalksTheStructure) {
    const struct {
        const char* name;
        Bytes data;
        int end;
    } cases[] = {
        {"stuffed byte and restart marker",
         {0x12, 0xFF, 0x00, 0x34, 0xFF, 0xD0, 0x56, 0xFF, 0xD9, 0xAA},
         9},
        {"fill bytes before the marker", {0x12, 0xFF, 0xFF, 0xFF, 0xD9, 0xAA}, 5},
        {"a comment holding the marker",
         {0x12, 0xFF, 0xFE, 0x00, 0x06, 0xFF, 0xD9, 0xFF, 0xD9, 0xFF, 0xD9, 0x01},
         11},
        {"the next scan's header and data",
         {0x12, 0xFF, 0xDA, 0x00, 0x04, 0xFF, 0xD9, 0x34, 0xFF, 0x00, 0xFF, 0xD9},
         12},
        {"a length below its own two bytes", {0xFF, 0xFE, 0x00, 0x01, 0xFF, 0xD9, 0x00}, 6},
        {"no end", {0x12, 0xFF, 0x00, 0xFF, 0xE1, 0x00, 0x08, 0xFF, 0xD9}, -1},
    };
    for (const auto& c : cases) {
        const size_t expected = c.end < 0 ? c.data.size() : static_cast<size_t>(c.end);
        for (size_t piece = 1; piece <= c.data.size(); ++piece) {
            for (size_t split = 0; split <= c.data.size(); ++split) {
                FILT_JpegEndFinder finder;
                size_t taken = finder.Walk(c.data.data(), split);
                for (size_t at = split; at < c.data.size() && !finder.Found(); at += piece) {
                    taken += finder.Walk(c.data.data() + at, std::min(piece, c.data.size() - at));
                }
                EXPECT_EQ(finder.Found(), c.end >= 0) << c.name;
                EXPECT_EQ(taken, expected)
                    << c.name << ", split at " << split << " then pieces of " << piece;
            }
        }
    }
}

// An arithmetic-coded image followed by more bytes than the decoder gathers at most decodes as a
// Huffman-coded one does: nothing after its end is gathered.
TEST(DCTDecode, ArithmeticImageFollowedByMoreThanTheCapDecodes) {
    const Bytes jpeg = Cjpeg(MakeSampleImage(300, 200, 3), "-arithmetic -quality 95");
    const unsigned int piece = 1u << 20;
    FILT_DCTDecode decoder;
    FILT_FilterBuffer in(piece);
    FILT_FilterBuffer out(1u << 20);
    std::memcpy(in.PutPtr(), jpeg.data(), jpeg.size());
    std::memset(in.PutPtr() + jpeg.size(), 0x5A, piece - jpeg.size());
    in.Produce(piece);
    Bytes lines;
    size_t trailerFed = piece - jpeg.size();
    bool ended = false;
    for (int call = 0; call < 100 && !ended; ++call) {
        if (in.DataAvailable() == 0) {
            ASSERT_LE(trailerFed, FILT_DCTDecode::kMaxWholeStream + piece) << "never ended";
            in.Empty();
            std::memset(in.PutPtr(), 0x5A, piece); // the rest of the stream, more and more of it
            in.Produce(piece);
            trailerFed += piece;
        }
        decoder.ProcessBytes(in, out);
        lines.insert(lines.end(), out.GetPtr(), out.PutPtr());
        ended = out.IsEOD();
        out.Empty();
    }
    EXPECT_TRUE(ended);
    EXPECT_EQ(lines, Djpeg(jpeg));
    EXPECT_EQ(trailerFed, piece - jpeg.size()) << "only the first piece was needed";
    EXPECT_EQ(in.DataAvailable(), piece - jpeg.size());
}

TEST(DCTDecode, FullOutputHandsUnusedInputBack) {
    const Bytes jpeg = Cjpeg(MakeSampleImage(64, 64, 1), "-grayscale");
    FILT_DCTDecode decoder;
    FILT_FilterBuffer in(static_cast<unsigned int>(jpeg.size()));
    std::memcpy(in.PutPtr(), jpeg.data(), jpeg.size());
    in.Produce(static_cast<unsigned int>(jpeg.size()));
    in.SetEOD(true);
    FILT_FilterBuffer out(64 * 3);
    decoder.ProcessBytes(in, out);
    EXPECT_EQ(out.DataAvailable(), 64u * 3);
    EXPECT_GT(in.DataAvailable(), 0u) << "what libjpeg did not use goes back to the input";
    Bytes lines(out.GetPtr(), out.PutPtr());
    for (int call = 0; call < 100 && !out.IsEOD(); ++call) {
        out.Empty();
        decoder.ProcessBytes(in, out);
        lines.insert(lines.end(), out.GetPtr(), out.PutPtr());
    }
    EXPECT_EQ(lines, Djpeg(jpeg));
}

} // namespace dct_decode_tests
