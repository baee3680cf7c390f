// The object model runs on one thread. In a checked build a second thread that uses the
// process-wide memory document (as every clone and decoded read does) stops the process with a
// message instead of corrupting it.
#include "GLOB_Doc.h"
#include "GLOB_Memory_Impl.h"
#include "GLOB_Object.h"

#include <gtest/gtest.h>

#include <thread>

namespace {

TEST(GLOB_ThreadDeathTest, ASecondThreadStopsTheProcessInCheckedBuilds) {
#if GEOMETRY_CHECKED
    const auto secondThread = [] {
        std::thread other([] {
            GLOB_Doc doc = GLOB_Memory_NewDoc();
            GLOB_Object array = doc.NewArray(1, GLOB_Object::DIRECT);
            array.Clone();
        });
        other.join();
    };
    EXPECT_DEATH(secondThread(), "used on a second thread");
#else
    GTEST_SKIP() << "only checked builds check the thread";
#endif
}

} // namespace
