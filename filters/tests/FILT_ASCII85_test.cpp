/*
 * Tests the ASCII85 decoder and encoder through fixed tables of decoded and rejected inputs, and
 * through how end of data and output room shape single ProcessBytes calls. It also checks where
 * line breaks fall, that the filters agree with Python's base64 a85 functions both ways, and that
 * output does not change with the buffer sizes RunFilter is given. Decode and Encode build a fresh
 * filter for each call, so no state carries from one case to the next. SampleInputs supplies the
 * inputs shared by the cross-checks.
 */
#include "FILT_ASCII85Decode.h"
#include "FILT_ASCII85Encode.h"
#include "FILT_FilterBuffer.h"
#include "FILT_TestHarness.h"

#include <gtest/gtest.h>

namespace ascii85_tests {

// A new decoder on every call; RunFilter feeds the text through input and output buffers of the
// given sizes and returns every byte written.
std::string Decode(const std::string& text, BufferSizePair sizes = {16384, 16384}) {
    FILT_ASCII85Decode decoder;
    return ToString(RunFilter(decoder, ToBytes(text), sizes.in, sizes.out));
}

std::string Encode(const Bytes& input, BufferSizePair sizes = {16384, 16384}) {
    FILT_ASCII85Encode encoder;
    return ToString(RunFilter(encoder, input, sizes.in, sizes.out));
}

// The inputs cover edge cases: empty input, one byte (a partial group), three zero bytes (a short
// zero group) and eight (two whole zero groups), every byte value, long runs, and 100001 bytes,
// which is 25000 groups plus one byte over. Text-like data and seven 0xFF bytes end in partial
// groups.
std::vector<Bytes> SampleInputs() {
    return {Bytes{},
            Bytes{0x41},
            Bytes(3, 0),
            Bytes(8, 0),
            EveryByteValue(),
            Runs(5000),
            PseudoRandom(100001, 1),
            TextLike(3333),
            Bytes(7, 0xFF)};
}

struct DecodeCase {
    const char* name;
    std::string input;
    std::string expected;
};

TEST(FILT_ASCII85Decode, DecodesTheTable) {
    const DecodeCase cases[] = {
        {"marked group", "FCfN8~>", "test"},
        {"z group", "z", std::string(4, '\0')},
        {"zeros in digits then z", "!!!!!z", std::string(8, '\0')},
        {"white space inside a group", "FC\b\t\n\v\f\r fN8~>", "test"},
        {"single last digit dropped", "FCfN8F~>", "test"},
        {"two last digits", "FCfN8Ao~>", "testf"},
        {"no end marker", "FCfN8", "test"},
        {"partial group without marker", "FCfN8Ao", "testf"},
        {"empty", "", ""},
        {"bytes after the marker stay unread", "FCfN8~>garbage\x01", "test"},
    };
    // Each case runs twice, with large buffers and one byte at a time, so a group split across
    // calls must give the same bytes as a whole one.
    for (const DecodeCase& c : cases) {
        EXPECT_EQ(Decode(c.input), c.expected) << c.name;
        EXPECT_EQ(Decode(c.input, {1, 1}), c.expected) << c.name << ", one byte at a time";
    }
}

TEST(FILT_ASCII85Decode, PartialGroupsGiveOneByteLessThanTheirDigits) {
    // "abc" encodes as "@:E^" and "ab" as "@:B".
    EXPECT_EQ(Decode("@:E^~>"), "abc");
    // A last group of n digits gives n-1 bytes: four digits give 3 bytes, three give 2, and two
    // give 1.
    EXPECT_EQ(Decode("@:B~>"), "ab");
    EXPECT_EQ(Decode("@/~>"), "a");
}

struct ErrorCase {
    const char* name;
    std::string input;
    const char* message;
};

TEST(FILT_ASCII85Decode, RejectsBadInputWithTheOffsetPastTheByte) {
    const ErrorCase cases[] = {
        {"z inside a group", "!z",
         "ASCII85Decode: Encountered a 'z' in the middle of a tuple, offset = 2"},
        {"blank between ~ and >", "FCfN8~ >",
         "ASCII85Decode: Encountered a '~' not followed by '>', offset = 7"},
        {"NUL byte", std::string("FC\0fN8", 6),
         "ASCII85Decode: Encountered an illegal character: 0x0, offset = 3"},
        {"byte above u", "FCfN8v",
         "ASCII85Decode: Encountered an illegal character: 0x76, offset = 6"},
        {"high byte", "\xff", "ASCII85Decode: Encountered an illegal character: 0xff, offset = 1"},
        {"data ends after ~", "FCfN8~",
         "ASCII85Decode: Encountered a '~' not followed by '>', offset = 6"},
    };
    // Each case runs with 1-byte and 16384-byte buffers. The offset counts the bytes read up to
    // and including the bad one: 'v' as the sixth byte of "FCfN8v" gives offset = 6, and the blank
    // after '~' in "FCfN8~ >" gives 7.
    for (const ErrorCase& c : cases) {
        for (size_t size : {size_t(1), size_t(16384)}) {
            FILT_ASCII85Decode decoder;
            const FilterError error =
                RunFilterExpectingError(decoder, ToBytes(c.input), size, size);
            EXPECT_EQ(error.code, 1130004u) << c.name;
            EXPECT_NE(error.message.find(c.message), std::string::npos)
                << c.name << ": " << error.message;

            // After an error, the same decoder refuses any further call with the same code and
            // reports the Error state instead of resuming.
            const FilterError again = RunFilterExpectingError(decoder, Bytes{'!'});
            EXPECT_EQ(again.code, 1130004u);
            EXPECT_NE(again.message.find("called while in the Error state"), std::string::npos);
        }
    }
}

// A complete last group sets EOD in the same call. After the partial group "Ao", the first call
// gives only the 4 bytes of "FCfN8" and no EOD; the fifth byte and EOD come in a second call, so a
// caller has to call again.
TEST(FILT_ASCII85Decode, EndOfDataComesWithTheCallAfterAPartialGroup) {
    FILT_ASCII85Decode decoder;
    FILT_FilterBuffer in(16), out(16);
    Put(in, "FCfN8");
    in.SetEOD(true);
    decoder.ProcessBytes(in, out);
    EXPECT_EQ(out.DataAvailable(), 4u);
    EXPECT_TRUE(out.IsEOD()) << "after a complete last group in the same call";

    FILT_ASCII85Decode partial;
    FILT_FilterBuffer in2(16), out2(16);
    Put(in2, "FCfN8Ao");
    in2.SetEOD(true);
    partial.ProcessBytes(in2, out2);
    EXPECT_EQ(out2.DataAvailable(), 4u);
    EXPECT_FALSE(out2.IsEOD());
    partial.ProcessBytes(in2, out2);
    EXPECT_EQ(out2.DataAvailable(), 5u);
    EXPECT_TRUE(out2.IsEOD());
}

// Three bytes of room are fewer than the 4 a full group writes, so the decoder reads none of the 5
// input bytes rather than part of a group.
TEST(FILT_ASCII85Decode, TakesNothingWithoutRoomForAGroup) {
    FILT_ASCII85Decode decoder;
    FILT_FilterBuffer in(16), out(3);
    Put(in, "FCfN8");
    decoder.ProcessBytes(in, out);
    EXPECT_EQ(in.DataAvailable(), 5u);
    EXPECT_EQ(out.DataAvailable(), 0u);
}

TEST(FILT_ASCII85Encode, EncodesTheTable) {
    EXPECT_EQ(Encode(ToBytes("test")), "FCfN8~>");
    EXPECT_EQ(Encode(ToBytes("abc")), "@:E^~>");
    // Empty input still gets the end marker.
    EXPECT_EQ(Encode(Bytes{}), "~>");
    EXPECT_EQ(Encode(Bytes(4, 0)), "z~>");
    EXPECT_EQ(Encode(Bytes(6, 0)), "z!!!~>") << "a short zero group is written in digits";
}

// Groups are five digits long and a break comes only between groups once a line reaches 64
// characters, so each line holds 64 to 68. The 7-byte buffers make the breaks fall across calls,
// and the "\r" end of line means no '\n' may appear anywhere.
TEST(FILT_ASCII85Encode, BreaksLinesBetweenGroupsOnly) {
    FILT_ASCII85Encode encoder;
    encoder.SetLineLength(64);
    encoder.SetEOL("\r");
    const std::string text = ToString(RunFilter(encoder, PseudoRandom(1000, 3), 7, 7));
    size_t start = 0;
    std::vector<size_t> lengths;
    for (size_t end; (end = text.find('\r', start)) != std::string::npos; start = end + 1) {
        lengths.push_back(end - start);
    }
    ASSERT_GT(lengths.size(), 5u);
    for (size_t length : lengths) {
        EXPECT_GE(length, 64u);
        EXPECT_LE(length, 68u);
    }
    EXPECT_EQ(text.substr(text.size() - 2), "~>");
    EXPECT_EQ(text.find('\n'), std::string::npos);
}

TEST(FILT_ASCII85Encode, LineBreakComesBeforeTheMarkerWhenTheLastLineIsFull) {
    FILT_ASCII85Encode encoder;
    encoder.SetLineLength(10);
    // Two groups fill the 10-character line exactly, so the default "\r\n" comes before the marker
    // and not after it.
    EXPECT_EQ(ToString(RunFilter(encoder, ToBytes("testtest"))), "FCfN8FCfN8\r\n~>");
}

// Three checks per input: our decoder reads Python's encoding, our encoding with line breaks
// removed equals Python's, and Python decodes our encoding with its line breaks kept.
TEST(FILT_ASCII85, AgreesWithPythonBase64BothWays) {
    TempFolder folder;
    const std::vector<Bytes> inputs = SampleInputs();
    const std::vector<Bytes> python =
        RunPythonOverEach(folder, "base64.a85encode(x, adobe=True)", inputs);
    ASSERT_EQ(python.size(), inputs.size());
    std::vector<Bytes> ours;
    for (size_t i = 0; i < inputs.size(); ++i) {
        // Python writes "<~" first and no line breaks.
        const Bytes theirs(python[i].begin() + 2, python[i].end());
        FILT_ASCII85Decode decoder;
        EXPECT_EQ(RunFilter(decoder, theirs), inputs[i]) << "input " << i;

        const std::string encoded = Encode(inputs[i]);
        std::string unbroken;
        for (char c : encoded) {
            if (c != '\r' && c != '\n') {
                unbroken += c;
            }
        }
        EXPECT_EQ(ToBytes(unbroken), theirs) << "input " << i;
        ours.push_back(ToBytes(encoded));
    }
    EXPECT_EQ(RunPythonOverEach(folder, "base64.a85decode(x, adobe=True)", ours), inputs);
}

// For each sample and each size pair, the encoding must equal the large-buffer reference and
// decoding that reference must give the input back; ASSERT stops at the first mismatch.
TEST(FILT_ASCII85, OutputDoesNotDependOnBufferSizes) {
    for (const Bytes& input : SampleInputs()) {
        const std::string reference = Encode(input);
        for (const BufferSizePair& sizes : BufferSizes()) {
            ASSERT_EQ(Encode(input, sizes), reference) << "encoding, " << sizes;
            ASSERT_EQ(ToBytes(Decode(reference, sizes)), input) << "decoding, " << sizes;
        }
    }
}

} // namespace ascii85_tests
