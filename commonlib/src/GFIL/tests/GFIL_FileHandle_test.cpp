/*
 * Drives GFIL_FileSpec, GFIL_FileHandle and GFIL_DataBuffer against FakeFileSystem objects whose
 * FakeRecord lives in the test, so counts, destruction, written bytes and read positions stay
 * checkable after the object is gone. The fixture gives every spec the shared record, and tests
 * that need a second file make their own. The tests pin reference and open-handle counting, close
 * and remove-on-close on the last handle, and buffer splitting on writes and reads. They also
 * check that failures during cleanup are logged rather than thrown.
 */
#include "GFIL_FakeFileSystem.h"
#include "GFIL_FileHandle.h"
#include "GFIL_FileSystem.h"
#include "GFIL_TestSupport.h"
#include "GFIL_Utils.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

namespace {

using gfil_test::CapturedLog;
using gfil_test::FakeFileSystem;
using gfil_test::FakeRecord;

class FileHandleTest : public ::testing::Test {
protected:
    GFIL_FileSpec MakeSpec() { return GFIL_FileSpec(new FakeFileSystem(&record)); }

    FakeRecord record;
};

// A spec, its copy and two handles make 4 references, and only the two handles count as open; the
// object goes only when the outer spec does.
TEST_F(FileHandleTest, SpecsAndHandlesCountTheirShareAndTheLastOneDeletesTheObject) {
    {
        GFIL_FileSpec spec = MakeSpec();
        GFIL_FileSystem* object = spec.FileSystem();
        EXPECT_EQ(1, object->ReferenceCount());
        {
            GFIL_FileSpec copy = spec;
            GFIL_FileHandle handle(spec);
            GFIL_FileHandle second = handle;
            EXPECT_EQ(4, object->ReferenceCount());
            EXPECT_EQ(2, object->OpenHandleCount());
        }
        EXPECT_EQ(1, object->ReferenceCount());
        EXPECT_EQ(0, object->OpenHandleCount());
        EXPECT_FALSE(record.destroyed);
    }
    EXPECT_TRUE(record.destroyed);
}

TEST_F(FileHandleTest, WriteSendsWholeBuffersAndAdvancesThePosition) {
    // At the default 32768 bytes per buffer, 70000 bytes go as two full buffers and 4464 left
    // over; an empty write sends nothing.
    const struct {
        uint32_t length;
        std::vector<uint32_t> sends;
    } cases[] = {
        {70000, {32768, 32768, 4464}},
        {32768, {32768}},
        {1, {1}},
        {0, {}},
    };
    for (const auto& c : cases) {
        FakeRecord fresh;
        GFIL_FileHandle handle(GFIL_FileSpec(new FakeFileSystem(&fresh)));
        handle->Create(GFIL_OpenWrite);
        std::vector<uint8_t> source(c.length);
        for (size_t i = 0; i < source.size(); ++i) {
            source[i] = static_cast<uint8_t>(i * 7);
        }
        uint32_t length = c.length;
        // Write takes the length by reference and writes back how many bytes went out.
        handle.Write(source.data(), length);
        EXPECT_EQ(c.length, length);
        EXPECT_EQ(c.sends, fresh.writeSizes) << c.length;
        EXPECT_EQ(static_cast<int64_t>(c.length), handle.Position());
        EXPECT_EQ(std::string(source.begin(), source.end()), fresh.bytes);
    }
}

TEST_F(FileHandleTest, ReadBufferAtOrPastTheEndIsEmptyWithEndOfFileAndKeepsThePosition) {
    record.bytes = std::string(100, 'x');
    GFIL_FileHandle handle(MakeSpec());
    // Reading at the size or far beyond it gives an empty buffer and leaves the position; from 40,
    // the 60 remaining bytes move the position to 100.
    for (int64_t position : {100, 5000}) {
        handle.SetPosition(position);
        GFIL_DataBuffer buffer = handle.ReadBuffer();
        EXPECT_EQ(0u, buffer.DataSize());
        EXPECT_TRUE(buffer.EndOfFile());
        EXPECT_EQ(position, handle.Position());
    }
    handle.SetPosition(40);
    GFIL_DataBuffer buffer = handle.ReadBuffer();
    EXPECT_EQ(60u, buffer.DataSize());
    EXPECT_EQ(100, handle.Position());
}

TEST_F(FileHandleTest, ACopyStartsAtZeroAndAssignmentKeepsTheTargetsPosition) {
    record.bytes = std::string(2000, 'a');
    GFIL_FileHandle original(MakeSpec());
    original.SetPosition(1000);
    // A copied handle does not take the position, so its first read asks the object for position
    // 0, not 1000.
    GFIL_FileHandle copy(original);
    EXPECT_EQ(0, copy.Position());
    copy.ReadBuffer();
    EXPECT_EQ(std::vector<int64_t>{0}, record.readPositions);

    FakeRecord otherRecord;
    GFIL_FileHandle other(GFIL_FileSpec(new FakeFileSystem(&otherRecord)));
    other.SetPosition(7);
    // Assignment takes the other object but keeps this handle's position of 7, and drops the last
    // reference to its old object.
    other = original;
    EXPECT_EQ(7, other.Position());
    EXPECT_EQ(original.FileSystem(), other.FileSystem());
    EXPECT_TRUE(otherRecord.destroyed);
}

TEST_F(FileHandleTest, TheLastHandleClosesTheFileWhileSpecsRemain) {
    GFIL_FileSpec spec = MakeSpec();
    {
        GFIL_FileHandle handle(spec);
        handle->Open(GFIL_OpenRead);
        // The second handle never opens the file. The one close comes when the last handle goes,
        // with no removal since GFIL_RemoveOnClose was not given.
        GFIL_FileHandle second(spec);
    }
    EXPECT_EQ(1, record.closes);
    EXPECT_FALSE(spec->IsOpen());
    EXPECT_TRUE(spec.FileSpecExists());
    EXPECT_EQ(0, record.removes);
}

TEST_F(FileHandleTest, AFileCreatedToBeRemovedGoesWithItsLastHandle) {
    GFIL_FileSpec spec = MakeSpec();
    {
        GFIL_FileHandle handle(spec);
        handle->Create(GFIL_OpenWrite | GFIL_RemoveOnClose);
        // StateWord keeps the create flags, and the test then checks that the last handle removed
        // the file.
        EXPECT_EQ(uint32_t(GFIL_OpenWrite | GFIL_RemoveOnClose), spec->StateWord());
    }
    EXPECT_EQ(1, record.removes);
    EXPECT_FALSE(spec.FileSpecExists());
}

TEST_F(FileHandleTest, SetFileSpecOfTheSameItemClosesAndRemovesThenHoldsItAgain) {
    GFIL_FileSpec spec = MakeSpec();
    GFIL_FileHandle handle(spec);
    handle->Create(GFIL_OpenWrite | GFIL_RemoveOnClose);
    handle.SetPosition(12);
    // Setting the same spec first releases the handle's hold, which closes and removes the file.
    // The handle then holds the spec again with its position kept at 12.
    handle.SetFileSpec(spec);
    EXPECT_EQ(1, record.closes);
    EXPECT_EQ(1, record.removes);
    EXPECT_FALSE(spec->IsOpen());
    EXPECT_EQ(1, spec->OpenHandleCount());
    EXPECT_EQ(12, handle.Position());
}

TEST_F(FileHandleTest, AFailingRemovalOfTheLastHandleIsLoggedNotThrown) {
    record.removeFails = true;
    CapturedLog log;
    GFIL_FileSpec spec = MakeSpec();
    FakeRecord otherRecord;
    GFIL_FileHandle other(GFIL_FileSpec(new FakeFileSystem(&otherRecord)));
    {
        GFIL_FileHandle handle(spec);
        handle->Create(GFIL_OpenWrite | GFIL_RemoveOnClose);
        // Assigning away the only handle runs the remove-on-close cleanup, and its failure is
        // logged. The other object now has two open handles.
        EXPECT_NO_THROW(handle = other);
        EXPECT_EQ(2, other->OpenHandleCount());
        EXPECT_EQ(0, spec->OpenHandleCount());
        EXPECT_EQ(1, spec->ReferenceCount());
    }
    {
        GFIL_FileHandle handle(spec);
        // The same failure from a destructor is logged too, giving two entries and two removal
        // attempts.
        handle->Create(GFIL_OpenWrite | GFIL_RemoveOnClose);
    }
    EXPECT_EQ(2, record.removes);
    ASSERT_EQ(2u, log.Entries().size());
    EXPECT_EQ(GLIB_ERROR, log.Entries()[0].severity);
    EXPECT_EQ(L"cannot remove", log.Entries()[0].message);
}

TEST_F(FileHandleTest, AFailedOpenLeavesTheCountsAndTheOpenFlag) {
    record.openFails = true;
    GFIL_FileHandle handle(MakeSpec());
    // The failed open leaves the handle's counts as they were and the file not open.
    EXPECT_THROW(handle->Open(GFIL_OpenRead), GFIL_Exception);
    EXPECT_EQ(1, handle->ReferenceCount());
    EXPECT_EQ(1, handle->OpenHandleCount());
    EXPECT_FALSE(handle->IsOpen());
}

TEST_F(FileHandleTest, BuffersMoveTheirMemoryAndOwnerAndAnEmptySourceIsSafe) {
    GFIL_FileSpec spec = MakeSpec();
    GFIL_FileSystem* object = spec.FileSystem();
    GFIL_DataBuffer target;
    {
        // A buffer holds one reference to its object, so with the spec the count is 2.
        GFIL_DataBuffer source = object->AcquireWriteBuffer();
        uint8_t* memory = source.Memory();
        EXPECT_EQ(2, object->ReferenceCount());
        target = std::move(source);
        EXPECT_EQ(nullptr, source.Memory());
        EXPECT_EQ(nullptr, source.Owner());
        EXPECT_EQ(memory, target.Memory());
        EXPECT_EQ(2, object->ReferenceCount());
    }
    EXPECT_EQ(2, object->ReferenceCount());
    GFIL_DataBuffer empty;
    // Moving an empty buffer in drops the target's reference, bringing the count back to 1; moving
    // in another empty one leaves no owner.
    target = std::move(empty);
    EXPECT_EQ(nullptr, target.Memory());
    EXPECT_EQ(1, object->ReferenceCount());
    GFIL_DataBuffer alsoEmpty;
    target = std::move(alsoEmpty);
    EXPECT_EQ(nullptr, target.Owner());
}

TEST_F(FileHandleTest, ABufferKeepsItsOwnerAliveThroughTheWriteThatReleasesIt) {
    GFIL_DataBuffer buffer;
    {
        GFIL_FileHandle handle(MakeSpec());
        handle->Create(GFIL_OpenWrite);
        buffer = handle.AcquireWriteBuffer();
    }
    EXPECT_FALSE(record.destroyed);
    buffer.Memory()[0] = 'z';
    buffer.SetDataSize(1);
    // The buffer outlives its handle and keeps the object alive. The write releases it, which is
    // the last reference, so the object goes once the write returns.
    buffer.Owner()->WriteBuffer(buffer, 3);
    EXPECT_TRUE(record.destroyed);
    EXPECT_EQ(std::vector<uint32_t>{1}, record.writeSizes);
    EXPECT_EQ(std::string("\0\0\0z", 4), record.bytes);
    EXPECT_EQ(nullptr, buffer.Memory());
}

#if GEOMETRY_FLAVOUR_WIN
TEST_F(FileHandleTest, ReadCopiesAcrossBuffersAndLeavesThePositionAfterTheBytesTaken) {
    for (size_t i = 0; i < 70000; ++i) {
        record.bytes += static_cast<char>(i % 251);
    }
    GFIL_FileHandle handle(MakeSpec());
    handle.SetPosition(100);
    std::string first(40000, '\0');
    uint32_t length = 40000;
    // 40000 bytes from position 100 span two 32768-byte reads. The next request for 50000 gets the
    // 29900 bytes left, and a read at the end gets 0.
    handle.Read(&first[0], length);
    EXPECT_EQ(40000u, length);
    EXPECT_EQ(40100, handle.Position());
    EXPECT_EQ(record.bytes.substr(100, 40000), first);

    std::string rest(50000, '\0');
    length = 50000;
    handle.Read(&rest[0], length);
    EXPECT_EQ(29900u, length);
    EXPECT_EQ(70000, handle.Position());
    EXPECT_EQ(record.bytes.substr(40100), rest.substr(0, length));

    length = 10;
    handle.Read(&rest[0], length);
    EXPECT_EQ(0u, length);
}

TEST_F(FileHandleTest, TheBufferSizeCanBeChangedButNotToZero) {
    // The default size is shared by every object. A zero is ignored, and the value is put back to
    // 32768 before the check; at size 16, 40 bytes go as 16, 16 and 8.
    GFIL_FileSystem::SetDefaultDataBufferSize(0);
    EXPECT_EQ(32768u, GFIL_FileSystem::DefaultDataBufferSize());
    GFIL_FileSystem::SetDefaultDataBufferSize(16);
    GFIL_FileHandle handle(MakeSpec());
    handle->Create(GFIL_OpenWrite);
    uint32_t length = 40;
    handle.Write(std::string(40, 'w').data(), length);
    GFIL_FileSystem::SetDefaultDataBufferSize(32768);
    EXPECT_EQ((std::vector<uint32_t>{16, 16, 8}), record.writeSizes);
}
#endif

TEST(FileSpecTest, AnEmptySpecAnswersEveryQueryWithFalseAndGivesEmptyResults) {
    GFIL_FileSpec empty;
    EXPECT_FALSE(empty.HasFileSpec());
    EXPECT_FALSE(empty.FileSpecExists());
    EXPECT_FALSE(empty.FileSpecIsAFolder());
    EXPECT_FALSE(empty.FileSpecIsAFile());
    EXPECT_FALSE(empty.FileSpecIsTheRoot());
    EXPECT_EQ(L"", empty.Name());
    EXPECT_EQ(nullptr, empty.Parent().FileSystem());
    // Going through -> on an empty spec raises, while the spec's own queries just answer false.
    gfil_test::ExpectFileError([&] { empty->FileSpecExists(); }, GFIL_InvalidSpecError,
                               "The file spec is empty.");
    GFIL_FileHandle handle(empty);
    EXPECT_EQ(nullptr, handle.FileSpec().FileSystem());
    uint32_t length = 4;
    gfil_test::ExpectFileError([&] { handle.Write("abcd", length); }, GFIL_InvalidSpecError,
                               "The file handle has no file.");
}

TEST(FileSpecTest, ASpecWithoutAPathPrintsAndConvertsToAnEmptyString) {
    FakeRecord record;
    record.hasFileSpec = false;
    // An empty spec and an object with no path both convert and print as empty strings.
    for (const GFIL_FileSpec& spec :
         {GFIL_FileSpec(), GFIL_FileSpec(new FakeFileSystem(&record))}) {
        EXPECT_EQ(L"", GFIL_PlatformPathFromSpec(spec));
        std::ostringstream printed;
        printed << spec;
        EXPECT_EQ("", printed.str());
    }
}

TEST(FileSpecTest, TheOpenModesCarryTheObjectModelsNames) {
    EXPECT_EQ(0x10000u, GFIL_FileSystem::OPEN_READABLE);
    EXPECT_EQ(0x100000u, GFIL_FileSystem::OPEN_SHARED);
    EXPECT_EQ(0x30000u, GFIL_FileSystem::OPEN_READWRITE);
}

TEST(FileSpecTest, AssignmentSharesTheOtherObjectAndSelfAssignmentChangesNothing) {
    FakeRecord first;
    FakeRecord second;
    GFIL_FileSpec a(new FakeFileSystem(&first));
    GFIL_FileSpec b(new FakeFileSystem(&second));
    // Self-assignment through a reference must not drop the only reference, so the count stays 1.
    GFIL_FileSpec& alias = a;
    a = alias;
    EXPECT_EQ(1, a->ReferenceCount());
    // Taking b's object drops the last reference to the first object, which deletes it.
    a = b;
    EXPECT_TRUE(first.destroyed);
    EXPECT_EQ(2, b->ReferenceCount());
    EXPECT_EQ(b.FileSystem(), a.FileSystem());
}

} // namespace
