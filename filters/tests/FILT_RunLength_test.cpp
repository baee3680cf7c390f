#include "FILT_FilterBuffer.h"
#include "FILT_RunLengthDecode.h"
#include "FILT_RunLengthEncode.h"
#include "FILT_TestHarness.h"

#include <gtest/gtest.h>

namespace {

Bytes Decode(const Bytes& input, BufferSizePair sizes = {16384, 16384}) {
    FILT_RunLengthDecode decoder;
    return RunFilter(decoder, input, sizes.in, sizes.out);
}

Bytes Encode(const Bytes& input, BufferSizePair sizes = {16384, 16384}) {
    FILT_RunLengthEncode encoder;
    return RunFilter(encoder, input, sizes.in, sizes.out);
}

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

TEST(FILT_RunLength, RoundTripsWhateverTheBufferSizes) {
    for (const Bytes& input : SampleInputs()) {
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

} // namespace
