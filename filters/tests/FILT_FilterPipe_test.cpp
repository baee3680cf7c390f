/*
 * Tests FILT_FilterPipe, which chains filters so that each filter's output feeds the next. An
 * empty pipe copies its input straight through. The tests check how the caller's input comes back,
 * resuming when the output is short, identical bytes for any buffer sizes, the output room the
 * pipe needs, ownership of its filters, and joining filters with FILT_ConcatFilters. Data goes in
 * through Put and comes out through Take, or through RunFilter, which loops the calls.
 */
#include "FILT_ASCIIHexDecode.h"
#include "FILT_ASCIIHexEncode.h"
#include "FILT_FilterBuffer.h"
#include "FILT_FilterPipe.h"
#include "FILT_FlateDecode.h"
#include "FILT_FlateEncode.h"
#include "FILT_RunLengthDecode.h"
#include "FILT_RunLengthEncode.h"
#include "FILT_TestHarness.h"
#include "FILT_Utils.h"
#include "GLIB_Exception.h"
#include "GLIB_String.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

// Consumes what it returns, so the next Take sees only new output.
std::string Take(FILT_FilterBuffer& buffer) {
    std::string text(reinterpret_cast<char*>(buffer.GetPtr()), buffer.DataAvailable());
    buffer.Consume(buffer.DataAvailable());
    return text;
}

// Wraps a filter and counts its deletion, so that ownership can be checked.
class Counted : public FILT_Filter {
public:
    Counted(FILT_Filter* inner, int* deletions) : m_inner(inner), m_deletions(deletions) {}
    // Deletes the wrapped filter and counts once per Counted, so the test can see that the pipe
    // deletes each filter it holds exactly once.
    ~Counted() override {
        delete m_inner;
        ++*m_deletions;
    }
    const char* Name() const override { return m_inner->Name(); }
    void ProcessBytes(FILT_FilterBuffer& inBuf, FILT_FilterBuffer& outBuf) override {
        m_inner->ProcessBytes(inBuf, outBuf);
    }

private:
    FILT_Filter* m_inner;
    int* m_deletions;
};

// Six bytes go into four bytes of room. The first call gives "abcd" without end of data because 2
// bytes remain; the second call gives "ef" and sets the end.
TEST(FILT_FilterPipe, WithoutFiltersCopiesAndPassesTheEndOnlyWhenAllIsCopied) {
    FILT_FilterPipe pipe(0);
    FILT_FilterBuffer in(8), out(4);
    Put(in, "abcdef");
    in.SetEOD(true);
    pipe.ProcessBytes(in, out);
    EXPECT_EQ(Take(out), "abcd");
    EXPECT_FALSE(out.IsEOD());
    out.Empty();
    pipe.ProcessBytes(in, out);
    EXPECT_EQ(Take(out), "ef");
    EXPECT_TRUE(out.IsEOD());
}

// Four hex digits are read. The buffer comes back empty with its pointer at the start and base
// offset 4, so the caller can refill it in place.
TEST(FILT_FilterPipe, HandsTheInputBackEmptiedWithItsOffsetAdvanced) {
    FILT_FilterPipe pipe(0);
    pipe.AddToTail(new FILT_ASCIIHexDecode);
    pipe.AddToTail(new FILT_ASCIIHexEncode);
    FILT_FilterBuffer in(8), out(64);
    Put(in, "4142");
    pipe.ProcessBytes(in, out);
    EXPECT_EQ(in.DataAvailable(), 0u);
    EXPECT_EQ(in.GetPtr(), in.m_start) << "the caller refills from the start";
    EXPECT_EQ(in.m_baseOffset, 4u);

    Put(in, "43G");
    try {
        pipe.ProcessBytes(in, out);
        FAIL() << "an illegal character must throw";
    } catch (const GLIB_Exception& error) {
        // The error offset is 7: the 4 bytes of the first call plus the 3 new ones. This shows the
        // base offset carries over between calls.
        EXPECT_EQ(error.code(), 1130002u);
        EXPECT_NE(error.NMessage().find("offset = 7"), std::string::npos) << error.NMessage();
    }
}

// Nine encoded bytes must pass through four bytes of room. The loop carries end of data across
// Empty the way the driver does, and the result is whole only if the pipe resumes the last
// filter's pending output instead of running the chain again.
TEST(FILT_FilterPipe, ResumesWithTheLastFilterWhenTheOutputFilledUp) {
    FILT_FilterPipe pipe(0);
    pipe.AddToTail(new FILT_ASCIIHexDecode);
    pipe.AddToTail(new FILT_ASCIIHexEncode);
    FILT_FilterBuffer in(64), out(4);
    Put(in, "0a0b0c0d>");
    in.SetEOD(true);
    std::string all;
    for (int call = 0; call < 20 && !out.IsEOD(); ++call) {
        pipe.ProcessBytes(in, out);
        all += Take(out);
        const bool eod = out.IsEOD();
        out.Empty();
        out.SetEOD(eod);
    }
    EXPECT_EQ(all, "0a0b0c0d>");
    EXPECT_TRUE(out.IsEOD());
}

TEST(FILT_FilterPipe, ChainsGiveTheSameBytesWhateverTheBufferSizes) {
    const Bytes input = Runs(40000);
    for (const BufferSizePair& sizes : BufferSizes()) {
        FILT_FilterPipe encode(0);
        encode.AddToTail(new FILT_RunLengthEncode);
        encode.AddToTail(new FILT_FlateEncode);
        encode.AddToTail(new FILT_ASCIIHexEncode);
        const Bytes encoded = RunFilter(encode, input, sizes.in, sizes.out);

        // AddToHead puts each new filter in front, so the order is hex decode, Flate decode,
        // run-length decode, which reverses the encode chain.
        FILT_FilterPipe decode(0);
        decode.AddToHead(new FILT_RunLengthDecode);
        decode.AddToHead(new FILT_FlateDecode);
        decode.AddToHead(new FILT_ASCIIHexDecode);
        EXPECT_EQ(RunFilter(decode, encoded, sizes.in, sizes.out), input) << sizes;
    }
}

// An empty pipe needs no room. Otherwise the pipe needs the room of its tail filter, and adding a
// filter at the head does not change it.
TEST(FILT_FilterPipe, NeedsTheOutputRoomOfItsLastFilter) {
    FILT_FilterPipe pipe(0);
    EXPECT_EQ(pipe.MinOutputBufferSize(), 0u);
    pipe.AddToTail(new FILT_RunLengthEncode);
    pipe.AddToTail(new FILT_ASCIIHexEncode);
    EXPECT_EQ(pipe.MinOutputBufferSize(), FILT_ASCIIHexEncode().MinOutputBufferSize());
    pipe.AddToHead(new FILT_ASCIIHexDecode);
    EXPECT_EQ(pipe.MinOutputBufferSize(), FILT_ASCIIHexEncode().MinOutputBufferSize());
}

TEST(FILT_FilterPipe, InsertAtPlacesFiltersAndTheDestructorDeletesThem) {
    int deletions = 0;
    {
        FILT_FilterPipe pipe(0);
        // Inserting at 0 twice puts hex decode before hex encode, and index 1 puts run-length
        // encode between them. Index 5 is past the end, so that insert is refused.
        EXPECT_TRUE(pipe.InsertAt(0, new Counted(new FILT_ASCIIHexEncode, &deletions)));
        EXPECT_TRUE(pipe.InsertAt(0, new Counted(new FILT_ASCIIHexDecode, &deletions)));
        EXPECT_TRUE(pipe.InsertAt(1, new Counted(new FILT_RunLengthEncode, &deletions)));
        EXPECT_FALSE(pipe.InsertAt(5, nullptr));
        ASSERT_EQ(pipe.FilterCount(), 3);
        // Hex decode, run-length encode, hex encode: "aaa" is one run.
        EXPECT_EQ(ToString(RunFilter(pipe, ToBytes("616161>"))), "fe6180>");
    }
    // The pipe's destructor deleted the three filters it took, each one once.
    EXPECT_EQ(deletions, 3);
}

// A null on either side returns the other filter unchanged. Two plain filters give a new pipe, and
// an existing pipe grows in place, giving four filters.
TEST(FILT_ConcatFilters, JoinsIntoOnePipe) {
    FILT_Filter* hex = new FILT_ASCIIHexEncode;
    EXPECT_EQ(FILT_ConcatFilters(nullptr, hex), hex);
    EXPECT_EQ(FILT_ConcatFilters(hex, nullptr), hex);
    EXPECT_EQ(FILT_ConcatFilters(nullptr, nullptr), nullptr);

    FILT_Filter* chain = FILT_ConcatFilters(new FILT_RunLengthEncode, hex);
    ASSERT_STREQ(chain->Name(), "FILT_FilterPipe");
    EXPECT_EQ(static_cast<FILT_FilterPipe*>(chain)->FilterCount(), 2);

    FILT_Filter* appended = FILT_ConcatFilters(chain, new FILT_ASCIIHexEncode);
    EXPECT_EQ(appended, chain) << "a pipe on the left is appended to";
    FILT_Filter* prepended = FILT_ConcatFilters(new FILT_ASCIIHexDecode, chain);
    EXPECT_EQ(prepended, chain) << "a pipe on the right is prepended to";
    EXPECT_EQ(static_cast<FILT_FilterPipe*>(chain)->FilterCount(), 4);

    // hex-decode, run-length encode, hex encode, hex encode.
    std::unique_ptr<FILT_Filter> owner(chain);
    // The owner deletes the chain and, through the pipe, its four filters.
    const Bytes output = RunFilter(*chain, ToBytes("616161>"));
    // The second hex encoder writes the digits of the first encoder's text "fe6180>" and adds its
    // own end marker.
    EXPECT_EQ(ToString(output), "6665363138303e>");
}

} // namespace
