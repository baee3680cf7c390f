/*
 * Tests the CCITT fax decoder on strips libtiff writes, on data from GhostscriptEncode, on bit
 * streams built by hand with BitWriter, and on damaged or random input. MakeDecoder calls Reset
 * with a DecodeParams, and Decode, ErrorOf and DecodeOutcome run that decoder whole, expecting an
 * error, or fed in pieces. The checks compare rows and errors under every way of splitting the
 * input, and cover what the decoder does with bytes after the image and the warnings it logs and
 * puts in Message. They also cover refused parameters, strips that go on from a saved reference
 * line, and the padding bits past Columns.
 */
#include "FILT_CCITTCodes.h"
#include "FILT_CCITTFaxDecode.h"
#include "FILT_CCITTTestSupport.h"
#include "FILT_FilterBuffer.h"
#include "GLIB_Exception.h"
#include "GLIB_String.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

namespace ccitt_fax_decode_tests {

// The defaults are Group 4 (k = -1) ended by end of block, with rows = 0, 1728 columns and
// BlackIs1 true. Tests often fill the fields by position, in the order k, endOfLine, byteAlign,
// endOfBlock, blackIs1, rows, columns.
struct DecodeParams {
    int k = -1;
    bool endOfLine = false;
    bool byteAlign = false;
    bool endOfBlock = true;
    bool blackIs1 = true;
    int rows = 0;
    int columns = 1728;
};

// The arguments after columns are the ones most tests here use; a refused Reset fails the test and
// shows Message, but the decoder is still returned.
std::unique_ptr<FILT_CCITTFaxDecode> MakeDecoder(const DecodeParams& p) {
    auto decoder = std::make_unique<FILT_CCITTFaxDecode>();
    EXPECT_TRUE(decoder->Reset(p.k, p.endOfLine, p.byteAlign, p.endOfBlock, p.blackIs1, p.rows,
                               p.columns, true, false, 0, 0, true))
        << decoder->Message();
    return decoder;
}

Bytes Decode(const DecodeParams& p, const Bytes& data, size_t inSize = 16384,
             size_t outSize = 16384) {
    auto decoder = MakeDecoder(p);
    return RunFilter(*decoder, data, inSize, outSize);
}

// Returns the exception's text after checking its code is 1130008, or "" when decoding ends
// without an exception. Callers search this text, so an empty result fails their EXPECT_NE.
std::string ErrorOf(const DecodeParams& p, const Bytes& data) {
    try {
        Decode(p, data);
    } catch (const GLIB_Exception& e) {
        EXPECT_EQ(e.code(), 1130008u);
        return e.NMessage();
    }
    return "";
}

// Builds fax data from code strings, most significant bit first; the last byte is padded with 0.
class BitWriter {
public:
    // m_used counts the bits written. A new zero byte is appended at each multiple of 8, and a '1'
    // sets bit 0x80 >> (m_used % 8), so bits go in most significant first; any other character
    // writes a 0.
    BitWriter& Put(const char* bits) {
        for (const char* p = bits; *p != '\0'; ++p) {
            if (m_used % 8 == 0) {
                m_bytes.push_back(0);
            }
            if (*p == '1') {
                m_bytes.back() |= static_cast<unsigned char>(0x80 >> (m_used % 8));
            }
            ++m_used;
        }
        return *this;
    }
    // White is colour 1 and Black colour 0 in RunCode's numbering.
    BitWriter& White(int run) { return Run(1, run); }
    BitWriter& Black(int run) { return Run(0, run); }
    BitWriter& Eol() { return Put(FILT_CCITTCodes::kEol); }
    BitWriter& ZeroBytes(int count) {
        for (int i = 0; i < count; ++i) {
            Put("00000000");
        }
        return *this;
    }
    Bytes Data() const { return m_bytes; }

private:
    // Runs of 64 or more are written first as make-up codes, each a multiple of 64 and at most
    // 2560, then a terminating code for the rest below 64. Example: 2600 gives a 2560 make-up at
    // index 63 + 40 = 103, then the code for 40; 200 gives 192 at index 66, then 8. Make-up
    // indices therefore start at 64, right after the terminating codes 0 to 63.
    BitWriter& Run(int color, int run) {
        while (run >= 64) {
            const int makeUp = run >= 2560 ? 2560 : run / 64 * 64;
            Put(FILT_CCITTCodes::RunCode(color, 63 + makeUp / 64));
            run -= makeUp;
        }
        return Put(FILT_CCITTCodes::RunCode(color, run));
    }

    Bytes m_bytes;
    size_t m_used = 0;
};

// Pairs libtiff's coding options with the decoder parameters that read them; name becomes the
// suffix of the test's name.
struct LibtiffCase {
    const char* name;
    TiffFax fax;
    DecodeParams params;
};

class CCITTFaxDecodeLibtiff : public ::testing::TestWithParam<LibtiffCase> {};

// libtiff encodes, we decode; both polarities and the awkward widths.
TEST_P(CCITTFaxDecodeLibtiff, DecodesLibtiffStrips) {
    // Widths 1 and 7 fit in one byte, 10 crosses a byte boundary, 1728 is the default width, and
    // 2481 and 6000 are long and not multiples of 8. The seed is the width, so each width gets its
    // own image.
    for (int width : {1, 7, 10, 1728, 2481, 6000}) {
        const BilevelImage image = MakeTestImage(width, 40, static_cast<unsigned int>(width));
        const Bytes strip = TiffEncode(image, GetParam().fax);
        // The same strip is read with both polarities; with BlackIs1 false the expected raster is
        // the inverted image.
        for (bool blackIs1 : {true, false}) {
            DecodeParams params = GetParam().params;
            params.columns = width;
            params.rows = image.height;
            params.blackIs1 = blackIs1;
            LogCapture log;
            auto decoder = MakeDecoder(params);
            const Bytes raster = RunFilter(*decoder, strip);
            ASSERT_EQ(raster.size(), image.bits.size()) << "width " << width;
            // A sound strip must leave Message empty and log no warnings.
            EXPECT_STREQ(decoder->Message(), "") << "width " << width;
            EXPECT_EQ(log.Count(GLIB_WARNING), 0) << log.Texts();
            const Bytes expected = blackIs1 ? image.bits : image.Inverted();
            // Masked compares only the image's columns, so the padding bits in the last byte of
            // each row do not count.
            EXPECT_EQ(image.Masked(raster), image.Masked(expected))
                << "width " << width << " BlackIs1 " << blackIs1;
        }
    }
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(
    Variants, CCITTFaxDecodeLibtiff,
    ::testing::Values(
        LibtiffCase{"Group4", {COMPRESSION_CCITTFAX4, 0, 0, 98}, {-1, false, false, true}},
        LibtiffCase{"Group4WithoutEndOfBlock", {COMPRESSION_CCITTFAX4, 0, 0, 98},
                    {-1, false, false, false}},
        LibtiffCase{"Group3OneD", {COMPRESSION_CCITTFAX3, 0, 0, 98}, {0, true, false, true}},
        LibtiffCase{"Group3OneDFillBits", {COMPRESSION_CCITTFAX3, GROUP3OPT_FILLBITS, 0, 98},
                    {0, true, true, true}},
        LibtiffCase{"Group3TwoDK2", {COMPRESSION_CCITTFAX3, GROUP3OPT_2DENCODING, 0, 98},
                    {2, true, false, true}},
        LibtiffCase{"Group3TwoDK4", {COMPRESSION_CCITTFAX3, GROUP3OPT_2DENCODING, 0, 196},
                    {4, true, false, true}},
        LibtiffCase{"Group3TwoDFillBits",
                    {COMPRESSION_CCITTFAX3, GROUP3OPT_2DENCODING | GROUP3OPT_FILLBITS, 0, 196},
                    {4, true, true, true}},
        LibtiffCase{"ModifiedHuffmanByteAligned", {COMPRESSION_CCITTRLE, 0, 0, 98},
                    {0, false, true, false}}),
    [](const ::testing::TestParamInfo<LibtiffCase>& info) { return info.param.name; });
// clang-format on

TEST(CCITTFaxDecode, SameRasterWhateverTheBufferSizes) {
    // A width of 53 leaves 3 padding bits per row. The large-buffer decoding is the reference, and
    // every small input and output size must give it back byte for byte, padding included.
    const BilevelImage image = MakeTestImage(53, 24, 5);
    for (const TiffFax& fax : {TiffFax{COMPRESSION_CCITTFAX4, 0, 0, 98},
                               TiffFax{COMPRESSION_CCITTFAX3, GROUP3OPT_2DENCODING, 0, 196}}) {
        const Bytes strip = TiffEncode(image, fax);
        DecodeParams params;
        // Group 4 uses k = -1; the 2-D Group 3 strip uses k = 4, which needs EndOfLine.
        params.k = fax.compression == COMPRESSION_CCITTFAX4 ? -1 : 4;
        params.endOfLine = params.k > 0;
        params.columns = image.width;
        const Bytes whole = Decode(params, strip);
        ASSERT_EQ(image.Masked(whole), image.bits);
        for (size_t inSize : {1, 2, 3, 5}) {
            for (size_t outSize : {4, 5, 7, 16384}) {
                EXPECT_EQ(Decode(params, strip, inSize, outSize), whole)
                    << "in " << inSize << " out " << outSize;
            }
        }
        // Two calls split at every byte boundary.
        for (size_t split = 0; split <= strip.size(); ++split) {
            auto decoder = MakeDecoder(params);
            // The input buffer holds the whole strip. The first call must consume every byte it is
            // given, which leaves room for the rest in the same buffer; out is large enough for
            // every row, and end of data comes only with the second part.
            FILT_FilterBuffer in(static_cast<unsigned int>(strip.size()));
            FILT_FilterBuffer out(static_cast<unsigned int>(whole.size() + 16));
            std::memcpy(in.PutPtr(), strip.data(), split);
            in.Produce(static_cast<unsigned int>(split));
            decoder->ProcessBytes(in, out);
            ASSERT_EQ(in.DataAvailable(), 0u) << "the decoder takes all its input";
            std::memcpy(in.PutPtr(), strip.data() + split, strip.size() - split);
            in.Produce(static_cast<unsigned int>(strip.size() - split));
            in.SetEOD(true);
            decoder->ProcessBytes(in, out);
            ASSERT_TRUE(out.IsEOD());
            EXPECT_EQ(Bytes(out.GetPtr(), out.PutPtr()), whole) << "split " << split;
        }
    }
}

// The rows written and the error met (its text without the offset), input fed in pieces.
struct Outcome {
    // Equal when both the rows and the error text match.
    Bytes rows;
    std::string error;
    bool operator==(const Outcome& other) const {
        return rows == other.rows && error == other.error;
    }
};

// Feeds data in pieces of inSize, refilling only when the input is drained, and marks end of data
// with the last piece (with an empty piece when data is empty). Rows still in out when an
// exception comes are kept. The 100000-call bound ends a decoder that stops making progress.
Outcome DecodeOutcome(const DecodeParams& p, const Bytes& data, size_t inSize) {
    auto decoder = MakeDecoder(p);
    Outcome outcome;
    FILT_FilterBuffer in(static_cast<unsigned int>(inSize));
    FILT_FilterBuffer out(16384);
    size_t fed = 0;
    try {
        for (int call = 0; call < 100000 && !out.IsEOD(); ++call) {
            if (in.DataAvailable() == 0 && !in.IsEOD()) {
                in.Empty();
                const size_t n = std::min(inSize, data.size() - fed);
                // Skips memcpy when there is nothing to copy, as for empty data.
                if (n > 0) {
                    std::memcpy(in.PutPtr(), data.data() + fed, n);
                }
                in.Produce(static_cast<unsigned int>(n));
                fed += n;
                in.SetEOD(fed == data.size());
            }
            decoder->ProcessBytes(in, out);
            outcome.rows.insert(outcome.rows.end(), out.GetPtr(), out.PutPtr());
            const bool ended = out.IsEOD();
            // Empty loses the EOD flag, so it is set again for the loop test.
            out.Empty();
            out.SetEOD(ended);
        }
    } catch (const GLIB_Exception& e) {
        outcome.rows.insert(outcome.rows.end(), out.GetPtr(), out.PutPtr());
        outcome.error = e.NMessage().substr(0, e.NMessage().find(", offset"));
    }
    return outcome;
}

// Long input is read a code at a time from a 64-bit window, input a byte at a time code by code
// through the trees: on damaged data both give the same rows and then the same error.
TEST(CCITTFaxDecode, WholeAndByteWiseReadingsAgreeOnDamagedData) {
    const BilevelImage image = MakeTestImage(300, 40, 9);
    struct Coding {
        TiffFax fax;
        int k;
    };
    for (const Coding& coding :
         {Coding{{COMPRESSION_CCITTFAX4, 0, 0, 98}, -1},
          Coding{{COMPRESSION_CCITTFAX3, GROUP3OPT_2DENCODING, 0, 196}, 4}}) {
        const Bytes strip = TiffEncode(image, coding.fax);
        const DecodeParams params{coding.k, coding.k > 0, false, true, true, 0, image.width};
        // Damage starts at a tenth of the strip and moves on by a seventh each time, which gives
        // about seven positions.
        for (size_t at = strip.size() / 10; at < strip.size(); at += strip.size() / 7) {
            Bytes zeros = strip;   // EOL and invalid codes
            Bytes ones = strip;    // V0 codes past the end of a line
            Bytes flipped = strip; // anything
            zeros[at] = 0;
            // Sets two bytes to 0xFF, or only the last byte when at is the final one.
            ones[at] = ones[at + 1 < ones.size() ? at + 1 : at] = 0xFF;
            flipped[at] ^= 0x5A;
            // cut ends the strip just before the damage position.
            const Bytes cut(strip.begin(), strip.begin() + static_cast<long>(at));
            for (const Bytes& data : {zeros, ones, flipped, cut}) {
                // Reference: the whole input in one piece. It must equal the outcome of feeding
                // one byte per call.
                const Outcome whole = DecodeOutcome(params, data, data.size());
                EXPECT_TRUE(whole == DecodeOutcome(params, data, 1))
                    << "K " << coding.k << " damage at " << at << ": " << whole.error;
            }
        }
    }
}

// Widths around byte and word edges, where lines end exactly at the end of a 64-bit word or one
// column short of or past it, read in pieces of any size: the same rows as libtiff on sound data,
// and on damaged data (flipped bits, runs of zeros or ones, input ending mid-code) the same rows
// and error whether the window has eight bytes ahead or the input comes a byte at a time.
TEST(CCITTFaxDecode, PieceSizesAgreeAtWordEdgesAndOnDamage) {
    struct Coding {
        TiffFax fax;
        int k;
    };
    const Coding codings[] = {{{COMPRESSION_CCITTFAX4, 0, 0, 98}, -1},
                              {{COMPRESSION_CCITTFAX3, GROUP3OPT_2DENCODING, 0, 196}, 4}};
    // Widths 63, 64 and 65 and their neighbours at 128 and 192 put line ends at, one short of and
    // one past 64-bit word boundaries; 1729 is one past the default width.
    for (int width : {1, 7, 8, 9, 63, 64, 65, 127, 128, 129, 191, 1729}) {
        const BilevelImage image = MakeTestImage(width, 24, static_cast<unsigned int>(width));
        for (const Coding& coding : codings) {
            const Bytes strip = TiffEncode(image, coding.fax);
            const DecodeParams params{coding.k, coding.k > 0, false, true, true, 0, width};
            // Sound data first: our raster must match libtiff's own decoding of the strip.
            ASSERT_EQ(image.Masked(Decode(params, strip)),
                      image.Masked(TiffDecode(strip, width, image.height, coding.fax)))
                << "width " << width << " K " << coding.k;
            std::vector<Bytes> inputs{strip};
            // A linear congruential generator seeded from the width makes the 64 damages the same
            // on every run; next(below) takes the seed's bits above the lowest eight, modulo
            // below.
            unsigned int seed = static_cast<unsigned int>(width) * 7919u + 1;
            auto next = [&seed](size_t below) {
                seed = seed * 1103515245u + 12345u;
                return static_cast<size_t>(seed >> 8) % below;
            };
            for (int damage = 0; damage < 64; ++damage) {
                Bytes data = strip;
                const size_t at = next(data.size());
                // span is 1 to 3 bytes, cut short at the end of the data.
                const size_t span = std::min(data.size() - at, 1 + next(3));
                // damage % 4 takes turns: flip one bit, zero span bytes, set span bytes to 0xFF,
                // or cut the data at at.
                switch (damage % 4) {
                case 0:
                    data[at] ^= static_cast<unsigned char>(1u << next(8));
                    break;
                case 1:
                    std::fill_n(data.begin() + static_cast<long>(at), span, 0x00);
                    break;
                case 2:
                    std::fill_n(data.begin() + static_cast<long>(at), span, 0xFF);
                    break;
                default:
                    data.resize(at);
                    break;
                }
                inputs.push_back(data);
            }
            for (const Bytes& data : inputs) {
                // The byte-at-a-time outcome is the reference. Pieces of 9 to 17 bytes land just
                // past eight-byte boundaries, and 64 and 4096 let long stretches be read at once.
                const Outcome bytewise = DecodeOutcome(params, data, 1);
                for (size_t inSize : {9, 10, 11, 13, 17, 64, 4096}) {
                    EXPECT_TRUE(DecodeOutcome(params, data, inSize) == bytewise)
                        << "width " << width << " K " << coding.k << " pieces of " << inSize << ": "
                        << bytewise.error;
                }
            }
        }
    }
}

// The Group 4 coding of the image (ended by its end of block) followed by `after`, all in one input
// buffer, decoded in one call; end of data comes with the data or, when it ended no image, in a
// second call. The raster of the first call, the bytes left in the input and the message.
struct Group4Decoded {
    Bytes raster;
    Bytes left;
    bool ended;
    std::string message;
};
// The input buffer is exactly the data's size, and out's 4096 bytes hold the small images used
// here, so one call can decode the whole image; left is what the decoder did not read. When end of
// data was withheld and the image had not ended, a second call with EOD set lets it end. message
// is read after both calls.
Group4Decoded DecodeGroup4FollowedBy(const BilevelImage& image, const Bytes& after,
                                     bool endWithData) {
    Bytes data = TiffEncode(image, {COMPRESSION_CCITTFAX4, 0, 0, 98});
    data.insert(data.end(), after.begin(), after.end());
    DecodeParams params;
    params.columns = image.width;
    auto decoder = MakeDecoder(params);
    FILT_FilterBuffer in(static_cast<unsigned int>(data.size()));
    FILT_FilterBuffer out(4096);
    std::memcpy(in.PutPtr(), data.data(), data.size());
    in.Produce(static_cast<unsigned int>(data.size()));
    in.SetEOD(endWithData);
    decoder->ProcessBytes(in, out);
    Group4Decoded decoded{Bytes(out.GetPtr(), out.PutPtr()), Bytes(in.GetPtr(), in.PutPtr()),
                          out.IsEOD(), ""};
    if (!decoded.ended) {
        in.SetEOD(true);
        decoder->ProcessBytes(in, out);
        decoded.ended = out.IsEOD();
    }
    decoded.message = decoder->Message();
    return decoded;
}

// Nine bytes of text follow Group 4's end of block with no end of data. The image must end in the
// first call, the nine bytes stay unread in the input, and Message counts them.
TEST(CCITTFaxDecode, EndOfBlockLeavesFollowingBytesInInput) {
    LogCapture log;
    const BilevelImage image = MakeTestImage(64, 9, 3);
    const Bytes trailer = {'e', 'n', 'd', 's', 't', 'r', 'e', 'a', 'm'};
    const Group4Decoded decoded = DecodeGroup4FollowedBy(image, trailer, false);
    EXPECT_TRUE(decoded.ended);
    EXPECT_EQ(decoded.raster, image.bits);
    EXPECT_EQ(decoded.left, trailer);
    EXPECT_NE(decoded.message.find("coded data left over (9 bytes unread)"), std::string::npos)
        << decoded.message;
}

// The line end of the file after the end of block passes quietly, whether the end of data comes
// with it or in a later call (as an upstream filter of a chain may pass it on).
TEST(CCITTFaxDecode, TheFilesLineEndPassesQuietlyWhenTheEndOfDataComesLater) {
    const BilevelImage image = MakeTestImage(64, 9, 3);
    // For each common file line end, with end of data coming with it or later, the image must end
    // with the right raster and no warning.
    for (const Bytes& lineEnd : {Bytes{'\r', '\n'}, Bytes{'\n'}, Bytes{'\r'}}) {
        for (bool endWithData : {true, false}) {
            const std::string name = std::to_string(lineEnd.size()) +
                                     " byte line end, end of data " +
                                     (endWithData ? "with it" : "later");
            LogCapture log;
            const Group4Decoded decoded = DecodeGroup4FollowedBy(image, lineEnd, endWithData);
            EXPECT_TRUE(decoded.ended) << name;
            EXPECT_EQ(decoded.raster, image.bits) << name;
            EXPECT_EQ(log.Count(GLIB_WARNING), 0) << name << ": " << log.Texts();
        }
    }
}

// What follows the end of an image: fill, EOLs and the end-of-block code pass quietly; anything
// else is coded data left over, warned of in the message and the log.
TEST(CCITTFaxDecode, CodedDataLeftOverAtTheEndIsWarnedOf) {
    // Appends six EOLs, each followed by a tag bit 1 when tagBits is set, as mixed coding needs.
    auto returnToControl = [](BitWriter& data, bool tagBits) -> BitWriter& {
        for (int i = 0; i < 6; ++i) {
            data.Eol().Put(tagBits ? "1" : "");
        }
        return data;
    };
    BitWriter oneRow;
    // Every case codes the same 10-column row, white 3 then black 7. With BlackIs1 false this
    // packs to 0xE0 0x3F: 11100000, then 00 and six padding ones.
    oneRow.White(3).Black(7);
    BitWriter twoRows = oneRow;
    // A second row after an image of Rows 1 is coded data left over.
    twoRows.White(10);
    BitWriter rowAndRtc = oneRow;
    returnToControl(rowAndRtc, false).ZeroBytes(3);
    BitWriter mixedRowAndRtc;
    mixedRowAndRtc.Eol().Put("1").White(3).Black(7);
    returnToControl(mixedRowAndRtc, true);
    BitWriter mixedTwoRows = mixedRowAndRtc;
    mixedTwoRows.Eol().Put("1").White(10);
    BitWriter rtcEndedBlock;
    rtcEndedBlock.Eol().White(3).Black(7);
    // Fill bits after the return to control, which the first case below must pass over quietly.
    returnToControl(rtcEndedBlock, false).Put("0000").ZeroBytes(2);
    BitWriter eofbEndedBlock;
    eofbEndedBlock.Put("001").White(3).Black(7).Eol().Eol(); // horizontal mode, then EOFB
    BitWriter afterEofb = eofbEndedBlock;
    afterEofb.Put("1");
    // The file's "\r\n" after the return to control and its fill.
    Bytes lineEnd = rowAndRtc.Data();
    lineEnd.push_back('\r');
    lineEnd.push_back('\n');

    struct Case {
        const char* name;
        DecodeParams params;
        Bytes data;
        bool warns;
    };
    // Both ask for one row with no end of block, so Rows ends the image. oneRowMixed uses k = 2
    // with EOLs, where the tag bit after each EOL says how the row is coded.
    const DecodeParams oneRowOneD{0, false, false, false, false, 1, 10};
    const DecodeParams oneRowMixed{2, true, false, false, false, 1, 10};
    const Case cases[] = {
        {"row only", oneRowOneD, oneRow.Data(), false},
        {"a second row", oneRowOneD, twoRows.Data(), true},
        {"return to control and fill", oneRowOneD, rowAndRtc.Data(), false},
        {"file line end", oneRowOneD, lineEnd, false},
        {"tagged return to control", oneRowMixed, mixedRowAndRtc.Data(), false},
        {"tagged second row", oneRowMixed, mixedTwoRows.Data(), true},
        {"after the end of block",
         {0, true, false, true, false, 0, 10},
         rtcEndedBlock.Data(),
         false},
        {"after the Group 4 end of block",
         {-1, false, false, true, false, 0, 10},
         eofbEndedBlock.Data(),
         false},
        {"a code after the Group 4 end of block",
         {-1, false, false, true, false, 0, 10},
         afterEofb.Data(),
         true},
    };
    for (const Case& c : cases) {
        LogCapture log;
        auto decoder = MakeDecoder(c.params);
        // Every case must give the one row. Only cases marked warns may put "coded data left over"
        // in Message, and they must log exactly one warning.
        EXPECT_EQ(RunFilter(*decoder, c.data), (Bytes{0xE0, 0x3F})) << c.name;
        const bool warned =
            std::string(decoder->Message()).find("coded data left over") != std::string::npos;
        EXPECT_EQ(warned, c.warns) << c.name << ": " << decoder->Message();
        EXPECT_EQ(log.Count(GLIB_WARNING), c.warns ? 1 : 0) << c.name << ": " << log.Texts();
    }
}

// What follows the image is judged as it arrives: the same rows and the same warning, counting
// every byte after the image, whatever the pieces the input comes in and whether the end of data
// comes with the last piece or in a call of its own. The file's line end after the image is not
// counted and alone passes quietly, also when it comes in a later piece.
TEST(CCITTFaxDecode, LeftOverDataIsWarnedOfWhateverThePieces) {
    // 53 columns and 12 rows; the expected message below names the 12.
    const BilevelImage image = MakeTestImage(53, 12, 7);
    // libtiff's strips end after the last row; the return to control is added here, each EOL
    // after fill zeros up to a byte boundary (and with mixed coding its tag bit 1).
    const Bytes returnToControl = {0x00, 0x01, 0x00, 0x01, 0x00, 0x01,
                                   0x00, 0x01, 0x00, 0x01, 0x00, 0x01};
    const Bytes taggedReturnToControl = {0x00, 0x03, 0x00, 0x03, 0x00, 0x03,
                                         0x00, 0x03, 0x00, 0x03, 0x00, 0x03};
    // end: the codes added after the strip; unreadEnd: bytes of the coding after the image's last
    // byte that the decoder leaves unread (Group 4's end of block when the Rows end the image).
    struct Coding {
        const char* name;
        TiffFax fax;
        DecodeParams params;
        Bytes end;
        int unreadEnd;
    };
    const int rows = image.height;
    // One entry for each way an image can end. Group 4 by Rows leaves the strip's own end of
    // block, 3 bytes, unread, and these 3 are added to the count.
    const Coding codings[] = {
        {"K = 0 by Rows",
         {COMPRESSION_CCITTFAX3, 0, FAXMODE_NORTC, 98},
         {0, true, false, false, true, rows, image.width},
         {},
         0},
        {"K = 0 byte-aligned by Rows",
         {COMPRESSION_CCITTRLE, 0, 0, 98},
         {0, false, true, false, true, rows, image.width},
         {},
         0},
        {"K = 0 by return to control",
         {COMPRESSION_CCITTFAX3, 0, FAXMODE_NORTC, 98},
         {0, true, false, true, true, 0, image.width},
         returnToControl,
         0},
        {"K > 0 by Rows",
         {COMPRESSION_CCITTFAX3, GROUP3OPT_2DENCODING, FAXMODE_NORTC, 196},
         {4, true, false, false, true, rows, image.width},
         {},
         0},
        {"K > 0 by return to control",
         {COMPRESSION_CCITTFAX3, GROUP3OPT_2DENCODING, FAXMODE_NORTC, 196},
         {4, true, false, true, true, 0, image.width},
         taggedReturnToControl,
         0},
        {"Group 4 by Rows",
         {COMPRESSION_CCITTFAX4, 0, 0, 98},
         {-1, false, false, false, true, rows, image.width},
         {},
         3},
        {"Group 4 by end of block",
         {COMPRESSION_CCITTFAX4, 0, 0, 98},
         {-1, false, false, true, true, 0, image.width},
         {},
         0},
    };
    // What follows the coding, and the bytes counted as unread when it holds coded data (-1: it
    // does not).
    struct After {
        std::string bytes;
        int unread;
    };
    // other is 16 bytes, the count the warning gives. Three NULs before it raise the count to 19,
    // so zero bytes in front of text count too, and a line end after it is not counted. NULs
    // followed only by a line end, or a line end alone, pass quietly.
    const std::string other = "endstream\nendobj";
    const After afters[] = {
        {other, 16},
        {other + "\r\n", 16},
        {std::string(3, '\0') + other, 19},
        {std::string(2, '\0') + "\r\n", -1},
        {"\r\n", -1},
        {"\n", -1},
        {"\r", -1},
        {"", -1},
    };
    for (const Coding& coding : codings) {
        const Bytes strip = TiffEncode(image, coding.fax);
        const Bytes expected =
            image.Masked(TiffDecode(strip, image.width, image.height, coding.fax));
        ASSERT_EQ(expected, image.bits) << coding.name;
        for (const After& after : afters) {
            Bytes data = strip;
            data.insert(data.end(), coding.end.begin(), coding.end.end());
            data.insert(data.end(), after.bytes.begin(), after.bytes.end());
            // Empty when nothing after the image is coded data. Otherwise the count is the bytes
            // after the coding plus those the coding leaves: 16 + 3 = 19 for Group 4 by Rows
            // followed by other.
            const std::string message =
                after.unread < 0
                    ? ""
                    : "The image ends after 12 rows with coded data left over (" +
                          std::to_string(after.unread + coding.unreadEnd) + " bytes unread)";
            for (size_t piece = 1; piece <= 65; ++piece) {
                // Pieces of 1 to 64 bytes, then a 65th pass with the whole data in one piece.
                const size_t inSize = piece <= 64 ? piece : data.size();
                for (bool endOfDataApart : {false, true}) {
                    std::string name = std::string(coding.name) + ", " +
                                       std::to_string(after.bytes.size()) +
                                       " bytes after, pieces of " + std::to_string(inSize) +
                                       (endOfDataApart ? ", end of data apart" : "");
                    LogCapture log;
                    auto decoder = MakeDecoder(coding.params);
                    FILT_FilterBuffer in(static_cast<unsigned int>(inSize));
                    FILT_FilterBuffer out(16384);
                    Bytes raster;
                    size_t fed = 0;
                    for (int call = 0; call < 10000 && !out.IsEOD(); ++call) {
                        if (in.DataAvailable() == 0 && !in.IsEOD()) {
                            in.Empty();
                            const size_t n = std::min(inSize, data.size() - fed);
                            std::memcpy(in.PutPtr(), data.data() + fed, n);
                            in.Produce(static_cast<unsigned int>(n));
                            fed += n;
                            // With endOfDataApart, the last piece comes without EOD, and the next
                            // refill, which is empty, sets it, so end of data arrives in a call of
                            // its own.
                            in.SetEOD(fed == data.size() && (n == 0 || !endOfDataApart));
                        }
                        decoder->ProcessBytes(in, out);
                        raster.insert(raster.end(), out.GetPtr(), out.PutPtr());
                        const bool ended = out.IsEOD();
                        out.Empty();
                        out.SetEOD(ended);
                    }
                    ASSERT_TRUE(out.IsEOD()) << name;
                    EXPECT_EQ(image.Masked(raster), expected) << name;
                    EXPECT_EQ(decoder->Message(), message) << name;
                    // Exactly one warning when a message is expected, none otherwise.
                    EXPECT_EQ(log.Count(GLIB_WARNING), message.empty() ? 0 : 1)
                        << name << ": " << log.Texts();
                }
            }
        }
    }
}

// Ghostscript writes mixed coding without EndOfLine as bare rows, without EOLs and tag bits; read
// by the tag bits, such data decode to wrong rows, which is warned of when coded data are left.
// With EndOfLine its data are read right and quietly.
TEST(CCITTFaxDecode, GhostscriptMixedCodingWithoutTagBitsIsWarnedOf) {
    std::vector<BilevelImage> images;
    // images is filled before any address is taken, so the pointers kept in faxes stay valid.
    for (int width : {64, 300, 1728}) {
        images.push_back(MakeTestImage(width, 40, static_cast<unsigned int>(width)));
    }
    std::vector<GhostscriptFax> faxes;
    for (int k : {2, 4}) {
        for (bool endOfLine : {false, true}) {
            for (const BilevelImage& image : images) {
                faxes.push_back({&image, k, endOfLine, false});
            }
        }
    }
    // All faxes are encoded in one GhostscriptEncode call, and its results are read back by index,
    // one for each fax.
    const std::vector<Bytes> encoded = GhostscriptEncode(faxes);
    for (size_t i = 0; i < faxes.size(); ++i) {
        const GhostscriptFax& fax = faxes[i];
        const BilevelImage& image = *fax.image;
        // Rows given and EndOfBlock off, so Rows ends the image.
        const DecodeParams params{fax.k, fax.endOfLine, false,      false,
                                  true,  image.height,  image.width};
        LogCapture log;
        const Outcome outcome = DecodeOutcome(params, encoded[i], encoded[i].size());
        const bool right =
            outcome.error.empty() && image.Masked(outcome.rows) == image.Masked(image.bits);
        const bool warned = log.Texts().find("coded data left over") != std::string::npos;
        // With EndOfLine the rows must be right and no warning logged. Without it the rows must
        // come out wrong, and the decoder must either warn of data left over or throw.
        if (fax.endOfLine) {
            EXPECT_TRUE(right && log.Count(GLIB_WARNING) == 0)
                << "K " << fax.k << " width " << image.width << ": " << outcome.error
                << log.Texts();
        } else {
            EXPECT_FALSE(right) << "K " << fax.k << " width " << image.width;
            EXPECT_TRUE(warned || !outcome.error.empty())
                << "K " << fax.k << " width " << image.width;
        }
    }
}

TEST(CCITTFaxDecode, ReturnToControlEndsGroup3AndDoubleEolNeedsEndOfBlock) {
    BitWriter data;
    // Two rows: white 10, then white 0 and black 10. The six EOLs after them form the return to
    // control that ends the image when EndOfBlock is set.
    data.Eol().White(10).Eol().White(0).Black(10);
    for (int i = 0; i < 6; ++i) {
        data.Eol();
    }
    data.Put("1111111111111111"); // never read
    DecodeParams params{0, true, false, true, false, 0, 10};
    // With BlackIs1 false, white 10 packs to 0xFF 0xC0 and black 10 to 0x00 0x3F, each padded in
    // the other colour.
    EXPECT_EQ(Decode(params, data.Data()), (Bytes{0xFF, 0xC0, 0x00, 0x3F}));

    BitWriter doubled;
    // Without EndOfBlock and with 2 Rows, an EOL directly after an EOL must be an error, not an
    // end.
    doubled.Eol().White(10).Eol().Eol().White(10);
    params.endOfBlock = false;
    params.rows = 2;
    EXPECT_NE(ErrorOf(params, doubled.Data()).find("Unexpected EOL encountered"),
              std::string::npos);
}

TEST(CCITTFaxDecode, FillZerosBeforeEolAreAbsorbed) {
    // From 0 to 19 zero bytes of fill, plus a stray zero bit before the second EOL: every EOL must
    // still be found, and the rows decode to white 3 then black 7, black 10, and white 10.
    for (int fill = 0; fill < 20; ++fill) {
        BitWriter data;
        data.Put("0000").Eol().White(3).Black(7);
        data.ZeroBytes(fill).Put("0").Eol().White(0).Black(10);
        data.ZeroBytes(fill).Eol().White(10);
        const DecodeParams params{0, true, false, false, false, 3, 10};
        EXPECT_EQ(Decode(params, data.Data()), (Bytes{0xE0, 0x3F, 0x00, 0x3F, 0xFF, 0xC0}))
            << fill << " fill bytes";
    }
}

TEST(CCITTFaxDecode, InvalidCodesAreReported) {
    // After white 3, eight to ten zeros and then a one form no valid 1-D code.
    for (const char* zeros : {"00000000", "000000000", "0000000000"}) {
        BitWriter run;
        run.White(3).Put(zeros).Put("1").ZeroBytes(2);
        EXPECT_NE(ErrorOf({0, false, false, false, true, 1, 10}, run.Data())
                      .find("Invalid Horizontal G3 code encountered"),
                  std::string::npos)
            << zeros;
    }
    // In Group 4, after the one-bit "1", six to ten zeros and then a one form no valid mode code.
    for (const char* zeros : {"000000", "0000000", "00000000", "000000000", "0000000000"}) {
        BitWriter mode;
        mode.Put("1").Put(zeros).Put("1").ZeroBytes(2);
        EXPECT_NE(ErrorOf({-1, false, false, true, true, 0, 10}, mode.Data())
                      .find("FILT_CCittFaxDecode error : Invalid G4 code encountered"),
                  std::string::npos)
            << zeros;
    }
}

TEST(CCITTFaxDecode, ErrorsNameTheOffsetAndLaterCallsThrowAgain) {
    BitWriter data;
    // "1" followed by "0000001" reaches an invalid code in the first byte, so the message names
    // offset = 1.
    data.Put("1").Put("0000001").ZeroBytes(3);
    auto decoder = MakeDecoder({-1, false, false, true, true, 0, 10});
    FILT_FilterBuffer in(16);
    FILT_FilterBuffer out(64);
    const Bytes bytes = data.Data();
    std::memcpy(in.PutPtr(), bytes.data(), bytes.size());
    in.Produce(static_cast<unsigned int>(bytes.size()));
    try {
        decoder->ProcessBytes(in, out);
        FAIL() << "no error";
    } catch (const GLIB_Exception& e) {
        EXPECT_NE(e.NMessage().find("offset = 1"), std::string::npos) << e.NMessage();
    }
    // The failed decoder throws again on the next call instead of resuming.
    EXPECT_THROW(decoder->ProcessBytes(in, out), GLIB_Exception);
}

TEST(CCITTFaxDecode, PaddingBitsTakeTheColourAfterTheLastChange) {
    BitWriter data;
    data.White(4).Black(6); // ends at column 10: bits 10 to 15 follow in white
    data.White(10);
    data.White(0).Black(10); // ends black: padding white
    // BlackIs1 false, so white is 1 and black 0; three rows of 10 columns, 2 bytes each.
    const Bytes raster = Decode({0, false, false, false, false, 3, 10}, data.Data());
    EXPECT_EQ(raster, (Bytes{0xF0, 0x3F, 0xFF, 0xC0, 0x00, 0x3F}));
}

TEST(CCITTFaxDecode, RowsCountOnlyWithoutEndOfBlock) {
    // 16 columns make 2 bytes a row. With EndOfBlock the Rows of 5 are passed over and all 7 rows
    // come out; without it decoding stops after 5.
    const BilevelImage image = MakeTestImage(16, 7, 1);
    const Bytes strip = TiffEncode(image, {COMPRESSION_CCITTFAX4, 0, 0, 98});
    EXPECT_EQ(Decode({-1, false, false, true, true, 5, 16}, strip).size(), 7u * 2);
    LogCapture log;
    auto decoder = MakeDecoder({-1, false, false, false, true, 5, 16});
    const Bytes five = RunFilter(*decoder, strip);
    EXPECT_EQ(five, Bytes(image.bits.begin(), image.bits.begin() + 5 * 2));
    // The two rows not read are coded data left over.
    EXPECT_EQ(log.Count(GLIB_WARNING), 1);
    EXPECT_NE(std::string(decoder->Message()).find("after 5 rows with coded data left over"),
              std::string::npos)
        << decoder->Message();
}

TEST(CCITTFaxDecode, RefusedParametersReachTheCaller) {
    struct Refusal {
        int rows;
        bool endOfBlock;
        int columns;
        const char* text;
    };
    // Rows 0 without EndOfBlock is refused, and so are Columns of 0, -5 and 1 << 30. Reset returns
    // false with the reason in Message, and any later ProcessBytes throws.
    for (const Refusal& r : {Refusal{0, false, 1728, "Must specify positive Rows or EndOfBlock"},
                             Refusal{10, true, 0, "Columns"}, Refusal{10, true, -5, "Columns"},
                             Refusal{10, true, 1 << 30, "Columns"}}) {
        FILT_CCITTFaxDecode decoder;
        EXPECT_FALSE(decoder.Reset(-1, false, false, r.endOfBlock, false, r.rows, r.columns, true,
                                   false, 0, 0, true));
        EXPECT_NE(std::string(decoder.Message()).find(r.text), std::string::npos);
        FILT_FilterBuffer in(8);
        FILT_FilterBuffer out(64);
        in.Produce(8);
        EXPECT_THROW(decoder.ProcessBytes(in, out), GLIB_Exception) << r.text;
    }
    // Reset also refuses the strip arguments 2 and 2, with "strip number out of range" in Message.
    FILT_CCITTFaxDecode strips;
    EXPECT_FALSE(strips.Reset(-1, false, false, true, false, 0, 64, true, true, 2, 2, true));
    EXPECT_NE(std::string(strips.Message()).find("strip number out of range"), std::string::npos);
}

// Real K = 1 streams with consecutive 2-D lines: the tag bits decide, the K limit only warns.
TEST(CCITTFaxDecode, MoreThanKMinusOneTwoDimensionalLinesFollowTheTagBits) {
    // Three rows: a 1-D white 10, then two 2-D rows in a row, each with tag bit 0. K = 1 allows no
    // 2-D row and K = 2 allows one, so both go past the limit, yet the rows decode by their tags
    // and only Message warns.
    BitWriter data;
    data.Eol().Put("1").White(10); // one-dimensional
    data.Eol().Put("0").Put("1");  // V0 on the all-white reference
    data.Eol()
        .Put("0")
        .Put("001")
        .White(2)
        .Black(3)  // horizontal: white 2, black 3
        .Put("1"); // V0: a1 = b1 = 10
    for (int k : {1, 2}) {
        auto decoder = MakeDecoder({k, true, false, false, true, 3, 10});
        // Rows 1 and 2 are all white (0x00 0x3F with BlackIs1 true). Row 3 is 0x38: white 2, black
        // 3, then white to column 10 from the V0.
        EXPECT_EQ(RunFilter(*decoder, data.Data()), (Bytes{0x00, 0x3F, 0x00, 0x3F, 0x38, 0x3F}))
            << "K " << k;
        EXPECT_NE(std::string(decoder->Message()).find("More than K-1 consecutive 2-D lines"),
                  std::string::npos)
            << decoder->Message();
    }

    BitWriter allowed;
    // Here the 2-D row is followed by a 1-D row, so K = 2 holds and Message stays empty.
    allowed.Eol().Put("1").White(10).Eol().Put("0").Put("1").Eol().Put("1").White(0).Black(10);
    auto decoder = MakeDecoder({2, true, false, false, true, 3, 10});
    EXPECT_EQ(RunFilter(*decoder, allowed.Data()), (Bytes{0x00, 0x3F, 0x00, 0x3F, 0xFF, 0xC0}));
    EXPECT_STREQ(decoder->Message(), "");
}

TEST(CCITTFaxDecode, TrailingCarriageReturnIsNotData) {
    const BilevelImage image = MakeTestImage(30, 6, 2);
    // A carriage return after a Group 4 strip written without a return to control must not be read
    // as codes.
    Bytes strip = TiffEncode(image, {COMPRESSION_CCITTFAX4, 0, FAXMODE_NORTC, 98});
    strip.push_back('\r');
    const Bytes raster = Decode({-1, false, false, true, true, 0, 30}, strip);
    EXPECT_EQ(image.Masked(raster), image.bits);

    // Horizontal mode (white 3, black 2), then eleven zeros and a one inside the line: an error
    // found on a last byte that is a carriage return, which may be the file's line end.
    const Bytes data = {0x31, 0x80, '\r'};
    const DecodeParams params{-1, false, false, true, true, 0, 10};
    // Given in one call with end of data, the bad code on the last byte raises no error.
    EXPECT_NO_THROW(Decode(params, data));

    auto decoder = MakeDecoder(params);
    FILT_FilterBuffer in(8);
    FILT_FilterBuffer out(64);
    std::memcpy(in.PutPtr(), data.data(), data.size());
    in.Produce(3);
    EXPECT_NO_THROW(decoder->ProcessBytes(in, out)); // held back while more may come
    in.Empty();
    in.SetEOD(true);
    EXPECT_NO_THROW(decoder->ProcessBytes(in, out)); // the data ended there: no error
    EXPECT_TRUE(out.IsEOD());

    // The same three bytes followed by one more byte show the error was only held back: once the
    // data go on past the carriage return, the decoder throws.
    auto continued = MakeDecoder(params);
    in.Empty();
    std::memcpy(in.PutPtr(), data.data(), data.size());
    in.Produce(3);
    out.Empty();
    continued->ProcessBytes(in, out);
    in.Empty();
    in.PutPtr()[0] = 0x80;
    in.Produce(1);
    EXPECT_THROW(continued->ProcessBytes(in, out), GLIB_Exception); // more data: it was an error
}

TEST(CCITTFaxDecode, WithoutRasterNothingIsWritten) {
    const BilevelImage image = MakeTestImage(100, 12, 4);
    const Bytes strip = TiffEncode(image, {COMPRESSION_CCITTFAX4, 0, 0, 98});
    FILT_CCITTFaxDecode decoder;
    // With the eighth Reset argument false, the decoder writes nothing but still counts the 12
    // rows, as RowCount shows.
    ASSERT_TRUE(decoder.Reset(-1, false, false, true, true, 0, 100, false, false, 0, 0, true));
    EXPECT_TRUE(RunFilter(decoder, strip).empty());
    EXPECT_EQ(decoder.RowCount(), 12);
}

TEST(CCITTFaxDecode, EndOfInputFinishesTheImage) {
    const BilevelImage image = MakeTestImage(80, 20, 6);
    const Bytes strip = TiffEncode(image, {COMPRESSION_CCITTFAX4, 0, 0, 98});
    // Half the strip: rows come out whole (80 columns give 10 bytes a row) and match the image's
    // first rows.
    const Bytes cut(strip.begin(), strip.begin() + static_cast<long>(strip.size() / 2));
    for (bool endOfBlock : {true, false}) {
        auto decoder = MakeDecoder({-1, false, false, endOfBlock, true, 20, 80});
        const Bytes raster = RunFilter(*decoder, cut);
        EXPECT_LT(raster.size(), image.bits.size());
        EXPECT_EQ(raster.size() % 10, 0u);
        EXPECT_EQ(raster, Bytes(image.bits.begin(), image.bits.begin() + raster.size()));
        // Without EndOfBlock the Rows say how many lines were due.
        const std::string expected =
            "The data end after " + std::to_string(raster.size() / 10) + " of 20 rows";
        // Only without EndOfBlock is the shortfall reported, since Rows is what says how many rows
        // were due.
        EXPECT_EQ(decoder->Message(), endOfBlock ? std::string() : expected);
    }
    // The whole strip without EndOfBlock ends at its 20 rows with an empty Message.
    auto whole = MakeDecoder({-1, false, false, false, true, 20, 80});
    EXPECT_EQ(RunFilter(*whole, strip), image.bits);
    EXPECT_STREQ(whole->Message(), "");
}

TEST(CCITTFaxDecode, WaitingForOutputRoomDoesNotEndTheImage) {
    const BilevelImage image = MakeTestImage(64, 3, 8);
    const Bytes strip = TiffEncode(image, {COMPRESSION_CCITTFAX4, 0, 0, 98});
    auto decoder = MakeDecoder({-1, false, false, true, true, 0, 64});
    FILT_FilterBuffer in(static_cast<unsigned int>(strip.size()));
    std::memcpy(in.PutPtr(), strip.data(), strip.size());
    in.Produce(static_cast<unsigned int>(strip.size()));
    in.SetEOD(true);
    // out has 11 bytes with 8 already used, so only 3 remain; the first call must not end the
    // image even though the input is complete and at end of data.
    FILT_FilterBuffer out(8 + 3);
    out.Produce(8); // room for 3 bytes only: too little for the writer
    decoder->ProcessBytes(in, out);
    EXPECT_FALSE(out.IsEOD());
    Bytes raster;
    for (int call = 0; call < 10 && !out.IsEOD(); ++call) {
        // The first call's output is thrown away here, so raster can equal the image only if that
        // call wrote nothing; the 3 rows of 8 bytes come in the later calls.
        out.Empty();
        decoder->ProcessBytes(in, out);
        raster.insert(raster.end(), out.GetPtr(), out.PutPtr());
    }
    EXPECT_TRUE(out.IsEOD());
    EXPECT_EQ(raster, image.bits);
}

TEST(CCITTFaxDecode, StripsGoOnFromTheSavedReferenceLine) {
    const BilevelImage image = MakeTestImage(120, 16, 9);
    const Bytes strip = TiffEncode(image, {COMPRESSION_CCITTFAX4, 0, 0, 98});
    FILT_CCITTFaxDecode decoder;
    // First strip: 7 rows without EndOfBlock, strip arguments 0 and 2.
    ASSERT_TRUE(decoder.Reset(-1, false, false, false, true, 7, 120, true, true, 0, 2, true));
    FILT_FilterBuffer in(static_cast<unsigned int>(strip.size()));
    std::memcpy(in.PutPtr(), strip.data(), strip.size());
    in.Produce(static_cast<unsigned int>(strip.size()));
    FILT_FilterBuffer out(4096);
    decoder.ProcessBytes(in, out);
    ASSERT_TRUE(out.IsEOD());
    Bytes raster(out.GetPtr(), out.PutPtr());
    // Second strip: 9 rows, strip arguments 1 and 2, last argument false. It reads on from the
    // same input buffer and must go on from the first strip's last row, so that 7 + 9 rows make up
    // the 16-row image.
    ASSERT_TRUE(decoder.Reset(-1, false, false, false, true, 9, 120, true, true, 1, 2, false));
    out.Empty();
    decoder.ProcessBytes(in, out);
    ASSERT_TRUE(out.IsEOD());
    raster.insert(raster.end(), out.GetPtr(), out.PutPtr());
    EXPECT_EQ(raster, image.bits);
}

// Corrupt data of every kind ends in the decoder's error or the image's end, never a crash.
TEST(CCITTFaxDecode, SurvivesGarbage) {
    for (unsigned int seed = 0; seed < 200; ++seed) {
        // 200 seeds give lengths of 64 to 113 bytes, k from -1 to 2 and columns from 1 to 37, and
        // switch EndOfLine and byteAlign on for some seeds. Every third input has every third byte
        // set to zero.
        Bytes data = PseudoRandom(64 + seed % 50, seed);
        if (seed % 3 == 0) {
            for (size_t i = 0; i < data.size(); i += 3) {
                data[i] = 0; // many zero runs: EOL and invalid codes
            }
        }
        const int k = static_cast<int>(seed % 4) - 1;
        const int columns = 1 + static_cast<int>(seed % 37);
        for (bool endOfBlock : {true, false}) {
            try {
                Decode({k, seed % 5 == 0, seed % 7 == 0, endOfBlock, false, 30, columns}, data);
            } catch (const GLIB_Exception& e) {
                // Any exception must carry the decoder's own code 1130008.
                EXPECT_EQ(e.code(), 1130008u) << e.NMessage();
            }
        }
    }
}

} // namespace ccitt_fax_decode_tests
