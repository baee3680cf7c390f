/*
 * Tests the PDF RunLength filters. In that format, a length byte 0 to 127 copies that many plus
 * one literal bytes, 129 to 255 repeats the next byte 257 minus n times, and 128 ends the data.
 * Hand tables pin down exact decoding and encoding. One test feeds every block length followed by
 * bytes after the end marker, which must stay unread. Round trips run over the harness's
 * buffer-size pairs, and qpdf must decode what the encoder writes.
 */
#include "FILT_FilterBuffer.h"
#include "FILT_RunLengthDecode.h"
#include "FILT_RunLengthEncode.h"
#include "FILT_TestHarness.h"

#include <gtest/gtest.h>

#include <cstring>

namespace run_length_tests {

Bytes Decode(const Bytes& input, BufferSizePair sizes = {16384, 16384}) {
    FILT_RunLengthDecode decoder;
    return RunFilter(decoder, input, sizes.in, sizes.out);
}

Bytes Encode(const Bytes& input, BufferSizePair sizes = {16384, 16384}) {
    FILT_RunLengthEncode encoder;
    return RunFilter(encoder, input, sizes.in, sizes.out);
}

// i * 7 mod 256 with 7 odd gives up to 256 bytes that are all different, so the encoder finds no
// run to use.
Bytes Distinct(size_t count) {
    Bytes bytes(count);
    for (size_t i = 0; i < count; ++i) {
        bytes[i] = static_cast<unsigned char>(i * 7);
    }
    return bytes;
}

Bytes Concat(std::initializer_list<Bytes> parts) {
    Bytes all;
    for (const Bytes& part : parts) {
        all.insert(all.end(), part.begin(), part.end());
    }
    return all;
}

// The last two inputs sit just past the 128-byte literal limit: 129 distinct bytes then a pair,
// and 128 distinct bytes then a pair and one more byte.
std::vector<Bytes> SampleInputs() {
    return {Bytes{},
            Bytes{9},
            EveryByteValue(),
            Runs(20000),
            PseudoRandom(30000, 4),
            TextLike(4000),
            Bytes(1000, 0),
            Concat({Distinct(129), Bytes(2, 5), Distinct(3)}),
            Concat({Distinct(128), Bytes(2, 0), Bytes{1}})};
}

// For example, {2,'a','b','c',254,'x',128} gives 3 literals, then 257 - 254 = 3 x's, then the end.
// Cut inputs keep whatever whole bytes were decoded.
TEST(FILT_RunLengthDecode, DecodesTheTable) {
    const struct {
        const char* name;
        Bytes input;
        Bytes expected;
    } cases[] = {
        {"literal, run, end", Bytes{2, 'a', 'b', 'c', 254, 'x', 128}, ToBytes("abcxxx")},
        {"stops at the end byte", Bytes{0, 'a', 128, 0, 'b'}, ToBytes("a")},
        {"no end byte", Bytes{1, 'a', 'b', 255, 'c'}, ToBytes("abcc")},
        {"longest run", Bytes{129, 'z'}, Bytes(128, 'z')},
        {"cut after a run's length byte", Bytes{0, 'a', 200}, ToBytes("a")},
        {"cut inside a literal block", Bytes{0, 'a', 5, 'b', 'c'}, ToBytes("abc")},
        {"empty", Bytes{}, Bytes{}},
    };
    for (const auto& c : cases) {
        for (size_t size : {size_t(1), size_t(2), size_t(16384)}) {
            EXPECT_EQ(Decode(c.input, {size, size}), c.expected) << c.name << ", size " << size;
        }
    }
}

// Two equal bytes stay literal and three make a run. 200 q's become 129 (128 copies) and 185 (72
// copies). 130 distinct bytes become literal blocks of 128 and 2, with length bytes 127 and 1.
// Even empty input gets the end byte 128.
TEST(FILT_RunLengthEncode, EncodesTheTable) {
    const struct {
        const char* name;
        Bytes input;
        Bytes expected;
    } cases[] = {
        {"two equal bytes stay literal", ToBytes("aab"), Bytes{2, 'a', 'a', 'b', 128}},
        {"three make a run", ToBytes("aaab"), Bytes{254, 'a', 0, 'b', 128}},
        {"literal before a run", ToBytes("xyaaaa"), Bytes{1, 'x', 'y', 253, 'a', 128}},
        {"200 equal bytes", Bytes(200, 'q'), Bytes{129, 'q', 185, 'q', 128}},
        {"empty", Bytes{}, Bytes{128}},
        {"130 distinct bytes", Distinct(130),
         Concat({Bytes{127}, Distinct(128), Bytes{1}, Bytes{Distinct(130)[128], Distinct(130)[129]},
                 Bytes{128}})},
    };
    for (const auto& c : cases) {
        for (size_t size : {size_t(1), size_t(16384)}) {
            EXPECT_EQ(Encode(c.input, {size, size}), c.expected) << c.name << ", size " << size;
        }
    }
}

// Blocks of every length of both kinds, then the end byte and bytes that must stay unread,
// through output buffers around the longest block.
TEST(FILT_RunLengthDecode, EveryBlockLengthThenTheEnd) {
    Bytes encoded;
    Bytes expected;
    const Bytes literal = PseudoRandom(128, 3);
    // When count is 1, 257 - 1 = 256 wraps to 0, a one-byte literal, which still yields the single
    // byte 1.
    for (int count = 1; count <= 128; ++count) {
        encoded.push_back(static_cast<unsigned char>(count - 1));
        encoded.insert(encoded.end(), literal.begin(), literal.begin() + count);
        expected.insert(expected.end(), literal.begin(), literal.begin() + count);
        encoded.push_back(static_cast<unsigned char>(257 - count));
        encoded.push_back(static_cast<unsigned char>(count));
        expected.insert(expected.end(), size_t(count), static_cast<unsigned char>(count));
    }
    encoded.push_back(128);
    const Bytes after(300, 0x41);
    encoded.insert(encoded.end(), after.begin(), after.end());
    // Output sizes of 127, 128 and 129 bracket the 128-byte longest block; input sizes of 129 and
    // 130 bracket the largest literal block with its length byte.
    for (size_t out : {size_t(127), size_t(128), size_t(129), size_t(16384)}) {
        for (size_t in : {size_t(129), size_t(130), size_t(encoded.size())}) {
            ASSERT_EQ(Decode(encoded, {in, out}), expected) << "in " << in << ", out " << out;
        }
    }
    // One direct ProcessBytes call with an output exactly the decoded size must reach end of data
    // and leave the 300 bytes after the end byte unconsumed in the input buffer.
    FILT_RunLengthDecode decoder;
    FILT_FilterBuffer in(static_cast<unsigned int>(encoded.size()));
    std::memcpy(in.PutPtr(), encoded.data(), encoded.size());
    in.Produce(static_cast<unsigned int>(encoded.size()));
    FILT_FilterBuffer out(static_cast<unsigned int>(expected.size()));
    decoder.ProcessBytes(in, out);
    EXPECT_TRUE(out.IsEOD());
    EXPECT_EQ(Bytes(out.GetPtr(), out.PutPtr()), expected);
    EXPECT_EQ(Bytes(in.GetPtr(), in.PutPtr()), after);
}

TEST(FILT_RunLength, RoundTripsWhateverTheBufferSizes) {
    for (const Bytes& input : SampleInputs()) {
        // The reference uses default sizes; every pair of sizes must produce exactly the same
        // encoding.
        const Bytes reference = Encode(input);
        for (const BufferSizePair& sizes : BufferSizes()) {
            ASSERT_EQ(Encode(input, sizes), reference) << "encoding, " << sizes;
            ASSERT_EQ(Decode(reference, sizes), input) << "decoding, " << sizes;
        }
    }
}

TEST(FILT_RunLength, QpdfDecodesWhatWeEncode) {
    TempFolder folder;
    int index = 0;
    for (const Bytes& input : SampleInputs()) {
        const std::string pdf = folder.Path("runlength" + std::to_string(index++) + ".pdf");
        WritePdfWithStream(pdf, "/Filter /RunLengthDecode", Encode(input));
        EXPECT_EQ(QpdfFilteredStream(pdf), input) << pdf;
    }
}

} // namespace run_length_tests
