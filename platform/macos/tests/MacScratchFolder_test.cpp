/*
 * Checks that standin::MacWritableFolder returns the first candidate in which a file can be
 * created, passing over missing paths, plain files, empty names and /proc, and returns an empty
 * string when no candidate qualifies. The fixture gives each test a fresh temporary folder holding
 * one file, plain. The final count shows that the probes leave nothing behind.
 */
#include "MacScratchFolder.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

namespace {

class MacScratchFolderTest : public ::testing::Test {
protected:
    void SetUp() override {
        char pattern[] = "/tmp/scratch_testXXXXXX";
        // mkdtemp replaces the XXXXXX in place, so pattern then holds the created path; a failed
        // ASSERT here stops the test before it runs.
        ASSERT_NE(mkdtemp(pattern), nullptr);
        root = pattern;
        // The file serves as the candidate that exists but is not a folder, and it is the single
        // entry the final count expects.
        std::ofstream(root + "/plain") << "x";
    }
    void TearDown() override { std::filesystem::remove_all(root); }

    std::string root;
};

TEST_F(MacScratchFolderTest, TheFirstFolderThatTakesAFileIsChosenAndKeepsNoProbe) {
    const std::string missing = root + "/missing";
    const std::string plain = root + "/plain";
    // /proc takes no new files, not even from the superuser.
    const std::string refusing = "/proc";
    const struct {
        const char* what;
        std::vector<std::string> candidates;
        std::string chosen;
    } cases[] = {
        {"the first takes files", {root, missing}, root},
        {"a missing folder is passed over", {missing, root}, root},
        {"a file is no folder", {plain, root}, root},
        {"a folder that refuses files is passed over", {refusing, root}, root},
        {"an empty name is passed over", {"", root}, root},
        {"none takes files", {missing, plain, refusing}, ""},
    };
    for (const auto& c : cases) {
        // Labels any failure inside the loop with the case's description.
        SCOPED_TRACE(c.what);
        EXPECT_EQ(standin::MacWritableFolder(c.candidates), c.chosen);
    }
    // After all six calls, root must still hold only plain; a probe file left by any call would
    // raise the count to two or more.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(root),
                            std::filesystem::directory_iterator()),
              1);
}

} // namespace
