// Suites that end processes: the program's own exit before its tests are done fails it, whatever
// the exit status; the exits of the processes its tests start are theirs. The names say the
// outcome, as in KnownOutcomes.cpp.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <sys/wait.h>
#include <unistd.h>

TEST(FailedByAnExitBeforeAFailure, FailedByExitingWithZero) {
    std::exit(0);
}

TEST(FailedByAnExitBeforeAFailure, Failed) {
    FAIL() << "fails on purpose";
}

TEST(PassedWithChildrenThatExit, PassedWithAForkedChild) {
    std::fflush(nullptr);
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        std::exit(0);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "status " << status;
}

TEST(PassedWithChildrenThatExit, PassedWithADeathTest) {
    EXPECT_EXIT(std::exit(0), testing::ExitedWithCode(0), "");
}

TEST(PassedWithChildrenThatExit, PassedWithAThreadsafeDeathTest) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(std::exit(0), testing::ExitedWithCode(0), "");
}
