#include "ReplacingFile.h"
#include "HostErrors.h"
#include "TemporaryFolder.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

using namespace standin;

namespace {

std::string Contents(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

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
        SCOPED_TRACE(static_cast<int>(step));
        TemporaryFolder folder;
        const std::string target = folder.File("doc.pdf");
        std::ofstream(target) << "old";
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
        EXPECT_EQ(EntryCount(folder.Path()), 1);
    }
}

TEST(ReplacingFile, ACommitReplacesTheFileAndKeepsItsPermissions) {
    TemporaryFolder folder;
    const std::string target = folder.File("doc.pdf");
    std::ofstream(target) << "old";
    ASSERT_EQ(chmod(target.c_str(), 0604), 0);
    {
        ReplacingFile file(target);
        std::fputs("new", file.Stream());
        file.Commit();
    }
    EXPECT_EQ(Contents(target), "new");
    struct stat written {};
    ASSERT_EQ(stat(target.c_str(), &written), 0);
    EXPECT_EQ(written.st_mode & 07777, 0604u);
    EXPECT_EQ(EntryCount(folder.Path()), 1);
}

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

} // namespace
