// The object model runs on one thread. In a checked build a second thread that uses the
// process-wide memory document (as every clone and decoded read does) stops the process with a
// message instead of corrupting it.
#include "GLIB_Exception.h"
#include "GLOB_Doc.h"
#include "GLOB_Memory_Impl.h"
#include "GLOB_Object.h"

#include <gtest/gtest.h>

#include <thread>
#include <utility>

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

// Releasing and copying a deep nest keep their bookkeeping per thread: two threads, each with a
// document of its own and no clone or decoded read, do not disturb each other.
TEST(GLOB_Thread, DocumentsOfTheirOwnOnTwoThreadsReleaseAndCopyApart) {
    const auto work = [] {
        GLOB_Doc doc = GLOB_Memory_NewDoc();
        GLOB_Doc other = GLOB_Memory_NewDoc();
        for (int round = 0; round < 20; ++round) {
            GLOB_Object nest = doc.NewArray(1, GLOB_Object::DIRECT);
            for (int level = 0; level < 20000; ++level) {
                GLOB_Object outer = doc.NewArray(1, GLOB_Object::DIRECT);
                outer.Put(0u, nest);
                nest = std::move(outer);
            }
            GLOB_Object shallow = doc.NewArray(1, GLOB_Object::DIRECT);
            for (int level = 0; level < 900; ++level) {
                GLOB_Object outer = doc.NewArray(1, GLOB_Object::DIRECT);
                outer.Put(0u, shallow);
                shallow = std::move(outer);
            }
            try {
                EXPECT_EQ(1u, other.Copy(shallow, GLOB_Doc::COPY_ALL).Length());
            } catch (const GLIB_Exception& failure) {
                ADD_FAILURE() << "the copy was refused: " << failure.code();
                return;
            }
        }
    };
    std::thread first(work);
    std::thread second(work);
    first.join();
    second.join();
}

} // namespace
