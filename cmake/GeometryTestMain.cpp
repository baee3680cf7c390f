// The main of every GoogleTest program. It exits with kAllSkipped only when the tests it ran were
// all skipped (none failed, none passed), which ctest reports as a skipped test
// (SKIP_RETURN_CODE); any failure exits 1 as usual.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace {

constexpr int kAllSkipped = GEOMETRY_TEST_ALL_SKIPPED;

bool AllSkipped(const testing::UnitTest& run) {
    return run.failed_test_count() == 0 && run.successful_test_count() == 0 &&
           run.skipped_test_count() > 0 && !run.ad_hoc_test_result().Failed();
}

} // namespace

int main(int argc, char** argv) {
    testing::InitGoogleMock(&argc, argv);
    const int result = RUN_ALL_TESTS();
    if (result == 0 && AllSkipped(*testing::UnitTest::GetInstance())) {
        return kAllSkipped;
    }
    return result;
}
