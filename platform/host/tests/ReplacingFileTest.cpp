/*
 * These tests check how ReplacingFile replaces a target file through the stdio stream it hands
 * out. A Commit must install the new bytes and keep the target's mode, owner, group and special
 * bits. Abandoning the object must leave the target alone. FailNextAt injects a failure at one
 * step of the next Commit; a failure before the rename keeps the old contents, and a failure after
 * it keeps the new ones. In every case the folder must hold no more entries than the target, so no
 * temporary file is left behind.
 */
#include "ReplacingFile.h"
#include "HostErrors.h"
#include "TemporaryFolder.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

using namespace standin;

namespace {

// Reads the file in binary so the bytes come back unchanged; a file that cannot be opened reads as
// an empty string.
std::string Contents(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Counts every entry, hidden ones included, so a leftover temporary file beside the target makes
// the count too high.
int EntryCount(const std::string& folder) {
    int count = 0;
    for (const auto& entry : std::filesystem::directory_iterator(folder)) {
        (void)entry;
        ++count;
    }
    return count;
}

TEST(ReplacingFile, AFailureAtAnyStepKeepsTheOldFileAndLeavesNothingBehind) {
    for (ReplacingFile::Step step :
         {ReplacingFile::Step::kFlush, ReplacingFile::Step::kSync, ReplacingFile::Step::kClose}) {
        // Tags each failure with the step's number, since all three steps share one test.
        SCOPED_TRACE(static_cast<int>(step));
        TemporaryFolder folder;
        const std::string target = folder.File("doc.pdf");
        std::ofstream(target) << "old";
        // Set before the object is built, so the Commit below fails at that step; the injected
        // failure reports running out of space, which the message check below relies on.
        ReplacingFile::FailNextAt(step);
        ReplacingFile file(target);
        std::fputs("new contents", file.Stream());
        try {
            file.Commit();
            ADD_FAILURE() << "committed";
        } catch (const HostError& e) {
            EXPECT_EQ(e.Error(), kHostErrorCannotWriteFile);
            EXPECT_NE(std::string(e.what()).find("No space left on device"), std::string::npos)
                << e.what();
        }
        EXPECT_EQ(Contents(target), "old");
        // Only the target remains, so the partly written file was removed.
        EXPECT_EQ(EntryCount(folder.Path()), 1);
    }
}

TEST(ReplacingFile, ACommitReplacesTheFileAndKeepsItsPermissions) {
    TemporaryFolder folder;
    const std::string target = folder.File("doc.pdf");
    std::ofstream(target) << "old";
    // An uncommon mode, so that a match afterwards shows the mode was carried over from the
    // target.
    ASSERT_EQ(chmod(target.c_str(), 0604), 0);
    {
        ReplacingFile file(target);
        std::fputs("new", file.Stream());
        file.Commit();
    }
    EXPECT_EQ(Contents(target), "new");
    struct stat written {};
    ASSERT_EQ(stat(target.c_str(), &written), 0);
    // Drops the file-type bits and keeps permissions plus setuid, setgid and sticky.
    EXPECT_EQ(written.st_mode & 07777, 0604u);
    EXPECT_EQ(EntryCount(folder.Path()), 1);
}

// Without Commit the written bytes are dropped: the target never appears and the folder stays
// empty.
TEST(ReplacingFile, AnAbandonedFileLeavesTheTargetAlone) {
    TemporaryFolder folder;
    const std::string target = folder.File("doc.pdf");
    {
        ReplacingFile file(target);
        std::fputs("half", file.Stream());
    }
    EXPECT_FALSE(std::filesystem::exists(target));
    EXPECT_EQ(EntryCount(folder.Path()), 0);
}

// A case is refused only when no write bit is set at all: 0464 has just the group's write bit and
// is still replaced. The check goes by the mode, so a run as superuser refuses too.
TEST(ReplacingFile, ATargetMarkedReadOnlyIsRefusedEvenForTheSuperuser) {
    const struct {
        mode_t mode;
        bool refused;
    } kCases[] = {{0444, true}, {0400, true}, {0000, true}, {0644, false}, {0464, false}};
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.mode);
        TemporaryFolder folder;
        const std::string target = folder.File("doc.pdf");
        std::ofstream(target) << "old";
        ASSERT_EQ(chmod(target.c_str(), c.mode), 0);
        try {
            ReplacingFile file(target);
            std::fputs("new", file.Stream());
            file.Commit();
            EXPECT_FALSE(c.refused);
            EXPECT_EQ(Contents(target), "new");
        } catch (const HostError& e) {
            EXPECT_TRUE(c.refused) << e.what();
            EXPECT_NE(std::string(e.what()).find("is marked read-only (mode 0"), std::string::npos)
                << e.what();
            EXPECT_EQ(Contents(target), "old");
        }
        // Refused or not, exactly one entry remains.
        EXPECT_EQ(EntryCount(folder.Path()), 1);
    }
}

TEST(ReplacingFile, TheNewFileKeepsTheTargetsOwnerGroupAndSpecialBits) {
    // Giving a file to another owner needs the superuser, so other runs skip.
    if (geteuid() != 0) {
        GTEST_SKIP() << "only the superuser gives files to others";
    }
    TemporaryFolder folder;
    const std::string target = folder.File("doc.pdf");
    std::ofstream(target) << "old";
    ASSERT_EQ(chown(target.c_str(), 4321, 8765), 0);
    // 02660 sets setgid, which the 07777 mask below keeps in the comparison.
    ASSERT_EQ(chmod(target.c_str(), 02660), 0);
    {
        ReplacingFile file(target);
        std::fputs("new", file.Stream());
        file.Commit();
    }
    struct stat written {};
    ASSERT_EQ(stat(target.c_str(), &written), 0);
    EXPECT_EQ(written.st_uid, 4321u);
    EXPECT_EQ(written.st_gid, 8765u);
    EXPECT_EQ(written.st_mode & 07777, 02660u);
    EXPECT_EQ(Contents(target), "new");
}

TEST(ReplacingFile, ANameOfTheLongestLegalLengthCanBeReplaced) {
    TemporaryFolder folder;
    // 251 + 4 = 255 bytes, the usual longest file-name component, so the replacement must work
    // even though no longer name would fit.
    const std::string target = folder.File(std::string(251, 'n') + ".pdf");
    std::ofstream(target) << "old";
    ASSERT_EQ(Contents(target), "old");
    {
        ReplacingFile file(target);
        std::fputs("new", file.Stream());
        file.Commit();
    }
    EXPECT_EQ(Contents(target), "new");
    EXPECT_EQ(EntryCount(folder.Path()), 1);
}

TEST(ReplacingFile, AFolderThatCannotBeStoredIsReportedAfterTheRename) {
    TemporaryFolder folder;
    const std::string target = folder.File("doc.pdf");
    std::ofstream(target) << "old";
    // This failure comes after the rename, so Commit throws yet the new contents are already in
    // place.
    ReplacingFile::FailNextAt(ReplacingFile::Step::kSyncFolder);
    ReplacingFile file(target);
    std::fputs("new", file.Stream());
    try {
        file.Commit();
        ADD_FAILURE() << "committed";
    } catch (const HostError& e) {
        EXPECT_NE(std::string(e.what()).find("its folder could not be stored"), std::string::npos)
            << e.what();
    }
    EXPECT_EQ(Contents(target), "new");
    EXPECT_EQ(EntryCount(folder.Path()), 1);
}

} // namespace
