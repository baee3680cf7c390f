/*
 * Checks how the tuple reader and writer behave at buffer boundaries. One test has the reader
 * gather a tuple that straddles two input buffers through its spanning tuple. Another covers a
 * short last tuple at end of data, with and without partial tuples. The last has the writer spill
 * a tuple that does not fit the room left in a buffer and deliver the rest, with end of data, into
 * the next buffer. Each test assigns buffers by hand and then reads the objects' members.
 */
#include "FILT_FilterBuffer.h"
#include "FILT_TestHarness.h"
#include "FILT_TupleBufferR.h"
#include "FILT_TupleBufferW.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

namespace {

// The size bytes at p as a string, so tuple contents compare as text.
std::string Tuple(const unsigned char* p, unsigned int size) {
    return std::string(reinterpret_cast<const char*>(p), size);
}

TEST(FILT_TupleBufferR, GathersATupleThatStraddlesTwoBuffers) {
    FILT_TupleBufferR reader;
    reader.Reset(4);
    FILT_FilterBuffer first(16), second(16);
    Put(first, "abcdef");
    reader.AssignNextBuffer(&first);
    ASSERT_EQ(reader.ContigTuplesAvailable(), 1u);
    EXPECT_EQ(Tuple(reader.GetPtr(), 4), "abcd");
    // Removing "abcd" leaves "ef", less than a tuple of 4, so the reader moves those bytes into
    // its spanning tuple: the buffer reads empty and m_spanCount holds 2.
    reader.RemoveTuples(1);
    EXPECT_EQ(first.DataAvailable(), 0u) << "the short rest moves into the spanning tuple";
    EXPECT_EQ(reader.m_spanCount, 2u);
    EXPECT_EQ(reader.ContigTuplesAvailable(), 0u);
    EXPECT_EQ(reader.GetPtr(), nullptr);

    Put(second, "ghijklmn");
    // The next buffer's "gh" completes the spanning tuple as "efgh"; after it is removed, "ijklmn"
    // gives one contiguous tuple "ijkl" and leaves "mn".
    reader.AssignNextBuffer(&second);
    ASSERT_EQ(reader.ContigTuplesAvailable(), 1u);
    EXPECT_EQ(Tuple(reader.GetPtr(), 4), "efgh");
    reader.RemoveTuples(1);
    ASSERT_EQ(reader.ContigTuplesAvailable(), 1u);
    EXPECT_EQ(Tuple(reader.GetPtr(), 4), "ijkl");
}

TEST(FILT_TupleBufferR, ShortLastTupleIsDroppedUnlessPartialsAreAllowed) {
    for (bool allowPartial : {false, true}) {
        FILT_TupleBufferR reader;
        reader.Reset(4);
        reader.m_allowPartial = allowPartial;
        FILT_FilterBuffer in(16);
        Put(in, "abcdef");
        in.SetEOD(true);
        reader.AssignNextBuffer(&in);
        // At end of data "ef" can never grow into a tuple: without partials the reader is
        // exhausted and gives no pointer, and with them it gives the two bytes and stays open.
        reader.RemoveTuples(1);
        EXPECT_EQ(reader.ContigTuplesAvailable(), 0u);
        if (allowPartial) {
            ASSERT_NE(reader.GetPtr(), nullptr);
            EXPECT_EQ(Tuple(reader.GetPtr(), 2), "ef");
            EXPECT_FALSE(reader.m_exhausted);
        } else {
            EXPECT_EQ(reader.GetPtr(), nullptr);
            EXPECT_TRUE(reader.m_exhausted);
        }
    }
}

TEST(FILT_TupleBufferW, SpillsATupleThatDoesNotFitIntoTheNextBuffer) {
    FILT_TupleBufferW writer;
    writer.Reset(4);
    FILT_FilterBuffer first(6), second(16);
    // A 6-byte buffer holds one 4-byte tuple in place and leaves 2 bytes, too few for the next
    // tuple.
    writer.AssignNextBuffer(&first);
    ASSERT_EQ(writer.ContigTuplesRemaining(), 1u);
    EXPECT_FALSE(writer.UseSpanningTupleBuffer());
    std::memcpy(writer.PutPtr(), "abcd", 4);
    writer.AddTuples(1);

    EXPECT_TRUE(writer.UseSpanningTupleBuffer()) << "two bytes of room are less than a tuple";
    ASSERT_EQ(writer.ContigTuplesRemaining(), 1u);
    EXPECT_EQ(writer.PutPtr(), writer.m_spanTuple);
    std::memcpy(writer.PutPtr(), "efgh", 4);
    // Adding the spanning tuple copies "ef" into the first buffer's last two bytes and keeps "gh"
    // pending for the next buffer.
    writer.AddTuples(1);
    EXPECT_EQ(Tuple(first.GetPtr(), 6), "abcdef");
    EXPECT_EQ(writer.m_spanPending, 2u);
    EXPECT_EQ(writer.ContigTuplesRemaining(), 0u);

    // With m_eodAfterFlush set, assigning the next buffer writes the 2 pending bytes and marks end
    // of data.
    writer.m_eodAfterFlush = true;
    writer.AssignNextBuffer(&second);
    EXPECT_EQ(Tuple(second.GetPtr(), second.DataAvailable()), "gh");
    EXPECT_TRUE(second.IsEOD()) << "end of data comes with the last pending byte";
}

} // namespace
