/*
 * Tests the ASCIIHex decoder and encoder. On the decoding side it covers tables under many buffer
 * splits, rejected characters with their offsets, and white space at random places checked against
 * a digit-at-a-time reference. On the encoding side it covers line layout and its limits, the
 * output room each step needs, agreement with Python's binascii, and output that does not depend
 * on buffer sizes. Every helper builds a fresh filter, so no case sees another's state;
 * ReferenceDecode and Lines build the expected results.
 */
#include "FILT_ASCIIHexDecode.h"
#include "FILT_ASCIIHexEncode.h"
#include "FILT_FilterBuffer.h"
#include "FILT_TestHarness.h"
#include "GLIB_String.h"

#include <gtest/gtest.h>

#include <cstring>

namespace ascii_hex_tests {

// Separate input and output sizes let the tables shrink one side alone.
std::string Decode(const std::string& text, size_t inSize = 16384, size_t outSize = 16384) {
    FILT_ASCIIHexDecode decoder;
    return ToString(RunFilter(decoder, ToBytes(text), inSize, outSize));
}

std::string Encode(const Bytes& input, BufferSizePair sizes = {16384, 16384}) {
    FILT_ASCIIHexEncode encoder;
    return ToString(RunFilter(encoder, input, sizes.in, sizes.out));
}

// The inputs are empty, one byte, every byte value, runs, an odd-length random block and text-like
// data.
std::vector<Bytes> SampleInputs() {
    return {Bytes{},      Bytes{0x7F}, EveryByteValue(), Runs(3000), PseudoRandom(50001, 2),
            TextLike(777)};
}

TEST(FILT_ASCIIHexDecode, DecodesTheTable) {
    const struct {
        const char* name;
        std::string input;
        std::string expected;
    } cases[] = {
        {"marked", "48656c6c6f>", "Hello"},
        {"blanks and capitals, no marker", "48 65 6C 6C 6F", "Hello"},
        {"single digit before the marker", "4>", "\x40"},
        {"single digit at the end of data", "414", "A\x40"},
        {"bytes after the marker stay unread", "41>zz", "A"},
        {"white space inside a pair", "4\r\n1", "A"},
        {"empty", "", ""},
    };
    // Each case runs with both buffers, only the output, or only the input shrunk to 1, 2 or 16384
    // bytes. A digit pair split between calls, and an odd last digit that has to wait for end of
    // data, must still decode alike; "414" gives 'A' and then 0x40, the lone 4 paired with 0.
    for (const auto& c : cases) {
        for (size_t size : {size_t(1), size_t(2), size_t(16384)}) {
            EXPECT_EQ(Decode(c.input, size, size), c.expected)
                << c.name << ", buffer size " << size;
            EXPECT_EQ(Decode(c.input, 16384, size), c.expected) << c.name << ", output " << size;
            EXPECT_EQ(Decode(c.input, size, 16384), c.expected) << c.name << ", input " << size;
        }
    }
}

TEST(FILT_ASCIIHexDecode, RejectsIllegalCharacters) {
    // The bad character is the last of each input, so the expected offset is the input's length
    // and its value is printed in hex: "41 :" gives 0x3a at offset = 4.
    for (const char* input : {"G", "4g", "41 :"}) {
        FILT_ASCIIHexDecode decoder;
        const FilterError error = RunFilterExpectingError(decoder, ToBytes(input));
        EXPECT_EQ(error.code, 1130002u) << input;
        GLIB_OStringStream expected;
        expected << "ASCIIHexDecode: Encountered an illegal character: 0x" << std::hex
                 << static_cast<int>(input[std::strlen(input) - 1]) << ", offset = " << std::dec
                 << std::strlen(input);
        EXPECT_NE(error.message.find(expected.str()), std::string::npos) << error.message;

        // An illegal character uses code 1130002, but any later call on the failed decoder gives
        // 1130004 with the Error-state text.
        const FilterError again = RunFilterExpectingError(decoder, ToBytes("41"));
        EXPECT_EQ(again.code, 1130004u);
        EXPECT_NE(again.message.find("ProcessBytes called while in the Error state"),
                  std::string::npos);
    }
}

// Digits read one at a time, white space anywhere: what the decoder must give, however it
// takes the digits in bulk.
Bytes ReferenceDecode(const std::string& text) {
    // m_digitVal maps a byte to its digit value and to a negative number for anything else. This
    // reference skips every negative entry, so it only fits text made of digits and white space,
    // as the test below builds it.
    Bytes out;
    int pending = -1;
    for (char c : text) {
        const int digit = FILT_ASCIIHexDecode::m_digitVal[static_cast<unsigned char>(c)];
        if (digit < 0) {
            continue;
        }
        // pending holds the first digit of a pair, or -1 when none is waiting.
        if (pending < 0) {
            pending = digit;
        } else {
            out.push_back(static_cast<unsigned char>(pending * 16 + digit));
            pending = -1;
        }
    }
    // An odd last digit is paired with 0: a final '4' gives 0x40.
    if (pending >= 0) {
        out.push_back(static_cast<unsigned char>(pending * 16));
    }
    return out;
}

// Long runs of digits in both cases broken by white space at random places, inside pairs too.
TEST(FILT_ASCIIHexDecode, WhiteSpaceAnywhereInLongRuns) {
    // Each noise byte picks one of the 22 digit characters with b % 22. The 8 values above 247
    // also add one of six white-space bytes, so white space lands inside pairs as well as between
    // them.
    const Bytes noise = PseudoRandom(20000, 9);
    std::string text;
    for (size_t i = 0; i < noise.size(); ++i) {
        const unsigned char b = noise[i];
        text += "0123456789abcdefABCDEF"[b % 22];
        if (b > 247) {
            text += " \t\r\n\f\b"[b % 6];
        }
    }
    const Bytes expected = ReferenceDecode(text);
    for (const BufferSizePair& sizes : BufferSizes()) {
        // Every size pair must match the reference, which shows that however the decoder takes
        // digits in bulk, it handles white space at any place.
        ASSERT_EQ(ToBytes(Decode(text, sizes.in, sizes.out)), expected) << sizes;
    }
}

// An illegal character is found, with its offset, wherever it sits in a long run of digits.
TEST(FILT_ASCIIHexDecode, IllegalCharacterAnywhereInALongRun) {
    // An 'x' (0x78) is put in turn at each of 100 positions; the expected offset is at + 1, the
    // count of bytes read through the bad one.
    const std::string digits(100, '7');
    for (size_t at = 0; at < digits.size(); ++at) {
        std::string text = digits;
        text[at] = 'x';
        FILT_ASCIIHexDecode decoder;
        const FilterError error = RunFilterExpectingError(decoder, ToBytes(text));
        EXPECT_EQ(error.code, 1130002u);
        EXPECT_NE(error.message.find("0x78, offset = " + std::to_string(at + 1)), std::string::npos)
            << error.message;
    }
}

// Lines of lineLength bytes ("ab" each) joined by eol, as the encoder should write them.
std::string Lines(int bytes, int lineLength, const std::string& eol) {
    // i counts input bytes, each written as "ab", so eol follows every lineLength bytes (2 *
    // lineLength characters). When bytes is a multiple of lineLength, the text ends with eol.
    std::string text;
    for (int i = 1; i <= bytes; ++i) {
        text += "ab";
        if (i % lineLength == 0) {
            text += eol;
        }
    }
    return text;
}

TEST(FILT_ASCIIHexEncode, WritesLinesAndTheMarker) {
    EXPECT_EQ(Encode(Bytes{}), ">");
    EXPECT_EQ(Encode(ToBytes("Hello")), "48656c6c6f>");
    // The default is 40 bytes (80 digits) a line, ended by "\r\n": 100 bytes give two full lines
    // and a 20-byte last line with no line end.
    EXPECT_EQ(Encode(Bytes(100, 0xAB)), Lines(100, 40, "\r\n") + ">");
    EXPECT_EQ(Encode(Bytes(40, 0xAB)), Lines(40, 40, "\r\n") + ">")
        << "a full last line is followed by its line end, then the marker";

    FILT_ASCIIHexEncode encoder;
    encoder.SetLineLength(32);
    encoder.SetEOL("\r");
    // With 5-byte buffers, line ends must still fall every 32 bytes.
    EXPECT_EQ(ToString(RunFilter(encoder, Bytes(70, 0xAB), 5, 5)), Lines(70, 32, "\r") + ">");
}

// The line settings at their limits: a line length of 0, no end-of-line text, and one longer than
// the nine characters kept. The room needed follows the end-of-line text kept.
TEST(FILT_ASCIIHexEncode, LineSettingsAtTheirLimits) {
    const struct {
        const char* name;
        unsigned int lineLength;
        const char* eol;
        std::string expected;
        unsigned int minOutput;
    } cases[] = {
        {"line length 0 is 1", 0, "\n", "01\n02\n03\n>", 3},
        {"no end-of-line text", 1, nullptr, "010203>", 2},
        {"end-of-line text cut to nine", 2, "<123456789>",
         "0102<12345678"
         "03>",
         11},
    };
    for (const auto& c : cases) {
        FILT_ASCIIHexEncode encoder;
        encoder.SetLineLength(c.lineLength);
        encoder.SetEOL(c.eol);
        EXPECT_EQ(encoder.MinOutputBufferSize(), c.minOutput) << c.name;
        EXPECT_EQ(ToString(RunFilter(encoder, Bytes{1, 2, 3}, 1, c.minOutput)), c.expected)
            << c.name;
    }
}

TEST(FILT_ASCIIHexEncode, NeedsRoomForTwoDigitsButOnlyOneByteForTheMarker) {
    FILT_ASCIIHexEncode encoder;
    FILT_FilterBuffer in(4), out(1);
    // Writes 0x12 into the input by hand and marks one byte as produced.
    in.m_put[0] = 0x12;
    in.Produce(1);
    // One byte of room cannot take the two digits "12", so the byte stays in the input.
    encoder.ProcessBytes(in, out);
    EXPECT_EQ(out.DataAvailable(), 0u);
    EXPECT_EQ(in.DataAvailable(), 1u);

    FILT_FilterBuffer wide(2);
    // A 2-byte buffer takes the pair.
    encoder.ProcessBytes(in, wide);
    EXPECT_EQ(std::string(reinterpret_cast<char*>(wide.GetPtr()), 2), "12");
    in.SetEOD(true);
    // With the input empty and at end of data, one byte of room is enough for '>' and EOD.
    encoder.ProcessBytes(in, out);
    EXPECT_EQ(out.GetPtr()[0], '>');
    EXPECT_TRUE(out.IsEOD());
}

TEST(FILT_ASCIIHex, AgreesWithPythonBinascii) {
    TempFolder folder;
    const std::vector<Bytes> inputs = SampleInputs();
    // hexlify writes lowercase digits with no line breaks or marker.
    const std::vector<Bytes> theirs = RunPythonOverEach(folder, "binascii.hexlify(x)", inputs);
    ASSERT_EQ(theirs.size(), inputs.size());
    std::vector<Bytes> ours;
    for (size_t i = 0; i < inputs.size(); ++i) {
        FILT_ASCIIHexDecode decoder;
        EXPECT_EQ(RunFilter(decoder, theirs[i]), inputs[i]) << "input " << i;
        std::string encoded = Encode(inputs[i]);
        std::string digits;
        for (char c : encoded) {
            // Line ends and the marker are stripped, so what remains is compared digit for digit
            // with hexlify's output and passed to unhexlify.
            if (c != '\r' && c != '\n' && c != '>') {
                digits += c;
            }
        }
        EXPECT_EQ(ToBytes(digits), theirs[i]) << "input " << i;
        ours.push_back(ToBytes(digits));
    }
    EXPECT_EQ(RunPythonOverEach(folder, "binascii.unhexlify(x)", ours), inputs);
}

TEST(FILT_ASCIIHex, OutputDoesNotDependOnBufferSizes) {
    for (const Bytes& input : SampleInputs()) {
        const std::string reference = Encode(input);
        // ASSERT stops at the first size pair whose encoding differs from the large-buffer
        // reference or whose decoding differs from the input.
        for (const BufferSizePair& sizes : BufferSizes()) {
            ASSERT_EQ(Encode(input, sizes), reference) << "encoding, " << sizes;
            ASSERT_EQ(ToBytes(Decode(reference, sizes.in, sizes.out)), input)
                << "decoding, " << sizes;
        }
    }
}

} // namespace ascii_hex_tests
