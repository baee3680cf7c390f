// The main of every GoogleTest program. It exits with kAllSkipped only when the tests it ran were
// all skipped or disabled (none failed, none passed), which ctest reports as a skipped test
// (SKIP_RETURN_CODE); any failure exits 1 as usual. A program that ends before its tests are done
// (a test calls exit, whatever the status) fails, and so does a run in which no test ran.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <unistd.h>

namespace {

constexpr int kAllSkipped = GEOMETRY_TEST_ALL_SKIPPED;
constexpr int kFailed = 1;

// The process in which RUN_ALL_TESTS runs, while it runs; 0 before and after.
pid_t g_runningIn = 0;
// Whether RUN_ALL_TESTS got as far as running tests: it does not when it lists them or gives help.
bool g_testsStarted = false;

class TestsStartedListener : public testing::EmptyTestEventListener {
    void OnTestProgramStart(const testing::UnitTest&) override { g_testsStarted = true; }
};

// At exit: the end of the program while its tests run fails it. The children that a test forks
// and those of death tests end as they choose.
void FailAnExitWhileTestsRun() {
    if (g_runningIn != getpid() || testing::internal::InDeathTestChild()) {
        return;
    }
    std::fflush(nullptr);
    if (const testing::TestInfo* test = testing::UnitTest::GetInstance()->current_test_info()) {
        std::fprintf(stderr, "\n%s.%s ended the program before its tests were done: it fails.\n",
                     test->test_suite_name(), test->name());
    } else {
        std::fprintf(stderr, "\nThe program ended before its tests were done: it fails.\n");
    }
    std::_Exit(kFailed);
}

bool AllSkipped(const testing::UnitTest& run) {
    return run.failed_test_count() == 0 && run.successful_test_count() == 0 &&
           run.skipped_test_count() + run.reportable_disabled_test_count() > 0 &&
           !run.ad_hoc_test_result().Failed();
}

bool NoneRan(const testing::UnitTest& run) {
    const int counted = run.failed_test_count() + run.successful_test_count() +
                        run.skipped_test_count() + run.reportable_disabled_test_count();
    return counted == 0;
}

} // namespace

int main(int argc, char** argv) {
    testing::InitGoogleMock(&argc, argv);
    testing::UnitTest& run = *testing::UnitTest::GetInstance();
    run.listeners().Append(new TestsStartedListener);
    std::atexit(FailAnExitWhileTestsRun);
    std::at_quick_exit(FailAnExitWhileTestsRun);
    g_runningIn = getpid();
    const int result = RUN_ALL_TESTS();
    g_runningIn = 0;
    if (result == 0 && g_testsStarted && NoneRan(run)) {
        std::fprintf(stderr, "No test ran and none was skipped: the filter matches no test.\n");
        return kFailed;
    }
    if (result == 0 && AllSkipped(run)) {
        return kAllSkipped;
    }
    return result;
}
