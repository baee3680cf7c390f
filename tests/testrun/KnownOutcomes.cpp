// Suites whose outcomes are known: each suite's name says what ctest must report for it when it
// runs as one test, and each test's name what ctest must report when it runs alone.
#include <gtest/gtest.h>

TEST(FailedOneTest, Failed) {
    FAIL() << "fails on purpose";
}

TEST(FailedEveryTest, Failed) {
    FAIL() << "fails on purpose";
}

TEST(FailedEveryTest, FailedBeforeItsSkip) {
    ADD_FAILURE() << "fails on purpose";
    GTEST_SKIP() << "skipped after the failure";
}

TEST(FailedOneOfMixed, Passed) {}

TEST(FailedOneOfMixed, Skipped) {
    GTEST_SKIP() << "skipped on purpose";
}

TEST(FailedOneOfMixed, Failed) {
    EXPECT_EQ(1, 2) << "fails on purpose";
}

TEST(SkippedEveryTest, Skipped) {
    GTEST_SKIP() << "skipped on purpose";
}

TEST(SkippedEveryTest, SkippedToo) {
    GTEST_SKIP() << "skipped on purpose";
}

TEST(PassedWithSkipped, Passed) {}

TEST(PassedWithSkipped, Skipped) {
    GTEST_SKIP() << "skipped on purpose";
}
