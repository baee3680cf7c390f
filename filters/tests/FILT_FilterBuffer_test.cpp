/*
 * Checks FILT_FilterBuffer's bookkeeping by reading its fields directly: the counters, the base
 * offset that keeps GetOffset counting across Empty and EmptyNoReset, copies that share memory,
 * allocation in SetBuffer, the seeks, ShiftData, and CopyInto and CopyFrom.
 */
#include "FILT_FilterBuffer.h"
#include "FILT_TestHarness.h"

#include <gtest/gtest.h>

namespace {

// The counters hold only the latest kind of activity. Two Consume calls add up to 3, and the Put
// that follows clears m_consumed and records just its 2 bytes. Of the 8 bytes written, 3 were
// read, which leaves 5 available and 16 - 8 = 8 of room.
TEST(FILT_FilterBuffer, CountersDescribeTheLastActivity) {
    FILT_FilterBuffer buffer(16);
    Put(buffer, "abcdef");
    buffer.Consume(2);
    buffer.Consume(1);
    EXPECT_EQ(buffer.m_consumed, 3u);
    EXPECT_EQ(buffer.m_produced, 0u);
    Put(buffer, "gh");
    EXPECT_EQ(buffer.m_consumed, 0u);
    EXPECT_EQ(buffer.m_produced, 2u);
    EXPECT_EQ(buffer.DataAvailable(), 5u);
    EXPECT_EQ(buffer.SpaceRemaining(), 8u);
}

// EmptyNoReset clears end of data but keeps the counters and offset 5. Putting and consuming 2
// more brings the offset to 7, which Empty keeps while it zeroes the counters.
TEST(FILT_FilterBuffer, OffsetsKeepCountingAcrossRefills) {
    FILT_FilterBuffer buffer(8);
    Put(buffer, "abcdefgh");
    buffer.Consume(5);
    EXPECT_EQ(buffer.GetOffset(), 5u);
    buffer.SetEOD(true);
    buffer.EmptyNoReset();
    EXPECT_FALSE(buffer.IsEOD());
    EXPECT_EQ(buffer.m_consumed, 5u) << "EmptyNoReset keeps the counters";
    EXPECT_EQ(buffer.GetOffset(), 5u);
    Put(buffer, "ij");
    buffer.Consume(2);
    buffer.Empty();
    EXPECT_EQ(buffer.GetOffset(), 7u);
    EXPECT_EQ(buffer.m_consumed, 0u);
}

// Copying and assigning differ only in the base offset: the copy starts at 0, while the assigned
// buffer keeps the owner's 1. Both point into the owner's memory as borrowed, and self-assignment
// must leave the pointer in place.
TEST(FILT_FilterBuffer, CopiesShareMemoryAndNeverOwnIt) {
    FILT_FilterBuffer owner(8);
    Put(owner, "abcd");
    owner.Consume(1);
    owner.EmptyNoReset(); // base offset 1
    Put(owner, "xy");
    owner.SetEOD(true);

    FILT_FilterBuffer copy(owner);
    EXPECT_EQ(copy.m_start, owner.m_start);
    EXPECT_EQ(copy.m_owner, FILT_FilterBuffer::BUFFER_BORROWED);
    EXPECT_EQ(copy.m_baseOffset, 0u) << "the copy constructor starts the offsets at 0";
    EXPECT_TRUE(copy.IsEOD());

    FILT_FilterBuffer assigned(4);
    assigned = owner;
    EXPECT_EQ(assigned.m_baseOffset, 1u) << "assignment keeps the base offset";
    EXPECT_EQ(assigned.m_owner, FILT_FilterBuffer::BUFFER_BORROWED);
    EXPECT_EQ(assigned.DataAvailable(), 2u);
    FILT_FilterBuffer& same = assigned;
    assigned = same;
    EXPECT_EQ(assigned.m_start, owner.m_start);
}

// Given a null pointer, SetBuffer allocates the size and marks the memory owned, even when
// borrowing was asked for.
TEST(FILT_FilterBuffer, SetBufferAllocatesWhenGivenNoMemory) {
    FILT_FilterBuffer buffer(0u);
    EXPECT_EQ(buffer.m_start, nullptr);
    EXPECT_EQ(buffer.SpaceRemaining(), 0u);
    buffer.SetBuffer(nullptr, 32, FILT_FilterBuffer::BUFFER_BORROWED);
    EXPECT_EQ(buffer.m_owner, FILT_FilterBuffer::BUFFER_OWNED);
    EXPECT_EQ(buffer.SpaceRemaining(), 32u);

    unsigned char memory[4];
    buffer.SetBuffer(memory, sizeof memory, FILT_FilterBuffer::BUFFER_BORROWED);
    EXPECT_EQ(buffer.m_start, memory);
    buffer.ReleaseBuffer();
    EXPECT_EQ(buffer.m_start, memory) << "borrowed memory stays referenced";
}

// With base offset 8 and four more bytes, writing stands at offset 12. SeekG(14) drags the write
// position to 14, and SeekP(9) drags reading back to 9. Offset 1000 is clamped to m_end, and
// offset 3, which is below base 8, to m_start.
TEST(FILT_FilterBuffer, SeeksMoveTheOtherPositionAlong) {
    FILT_FilterBuffer buffer(16);
    Put(buffer, "abcdefgh");
    buffer.Consume(8);
    buffer.EmptyNoReset(); // base offset 8
    Put(buffer, "ijkl");

    buffer.SeekG(14);
    EXPECT_EQ(buffer.GetOffset(), 14u);
    EXPECT_EQ(buffer.PutPtr(), buffer.GetPtr()) << "SeekG past the data moves the write position";

    buffer.SeekP(9);
    EXPECT_EQ(buffer.GetOffset(), 9u) << "SeekP before the read position moves it back";
    EXPECT_EQ(buffer.DataAvailable(), 0u);

    buffer.SeekG(1000);
    EXPECT_EQ(buffer.GetPtr(), buffer.m_end) << "offsets beyond the memory are clamped";
    buffer.SeekP(3);
    EXPECT_EQ(buffer.PutPtr(), buffer.m_start);
}

// After ShiftData(-5) the unread "fgh" starts at m_start and the offset is still 5, so the base
// offset took up the shift.
TEST(FILT_FilterBuffer, ShiftDataKeepsEveryByteAtItsOffset) {
    FILT_FilterBuffer buffer(16);
    Put(buffer, "abcdefgh");
    buffer.Consume(5);
    const unsigned int offset = buffer.GetOffset();
    buffer.ShiftData(-5);
    EXPECT_EQ(buffer.GetPtr(), buffer.m_start);
    EXPECT_EQ(buffer.GetOffset(), offset);
    EXPECT_EQ(std::string(reinterpret_cast<char*>(buffer.GetPtr()), 3), "fgh");
    buffer.ShiftData(2);
    EXPECT_EQ(buffer.GetOffset(), offset);
    EXPECT_EQ(buffer.GetPtr()[0], 'f');
}

// CopyInto moves min(6 available, 4 room) = 4 bytes and leaves 2 in the source.
TEST(FILT_FilterBuffer, CopyIntoMovesWhatFits) {
    FILT_FilterBuffer source(16);
    FILT_FilterBuffer target(4);
    Put(source, "abcdef");
    EXPECT_EQ(source.CopyInto(target), 4u);
    EXPECT_EQ(source.DataAvailable(), 2u);
    EXPECT_EQ(target.m_produced, 4u);
    EXPECT_EQ(target.CopyFrom(source), 0u) << "a full target takes nothing";
    target.Empty();
    EXPECT_EQ(target.CopyFrom(source), 2u);
    EXPECT_EQ(std::string(reinterpret_cast<char*>(target.GetPtr()), 2), "ef");
}

} // namespace
