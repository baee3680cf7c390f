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

// A disabled test does not run; the run reports it as skipped.
TEST(PassedWithSkipped, DISABLED_Skipped) {
    FAIL() << "a disabled test ran";
}

TEST(SkippedEveryTestDisabled, DISABLED_Skipped) {
    FAIL() << "a disabled test ran";
}

// GoogleTest skips every test of a suite whose SetUpTestSuite fails; the failure still fails it.
class FailedInSetUpTestSuite : public testing::Test {
protected:
    static void SetUpTestSuite() { ADD_FAILURE() << "fails on purpose"; }
};

TEST_F(FailedInSetUpTestSuite, FailedBySetUpTestSuite) {}

TEST_F(FailedInSetUpTestSuite, FailedBySetUpTestSuiteThenSkipped) {
    GTEST_SKIP() << "skipped after the failure";
}
