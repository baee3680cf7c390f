/*
 * Checks the two single-owner holders by counting how many instrumented objects are created and
 * destroyed. The fixture zeroes the static counters before every test, and each test reads them to
 * see whether a holder deleted its object, left it alone after Release, or deleted every array
 * element. Static asserts check at compile time that neither holder can be copied and that a raw
 * pointer never turns into an owning holder implicitly.
 */
#include "GLIB_New.h"
#include "TMPL_AutoArrayPtr.h"
#include "TMPL_AutoPtr.h"

#include <gtest/gtest.h>

#include <type_traits>

namespace {

// Counts the objects alive and deleted.
struct Tracked {
    static int alive;
    static int deleted;
    Tracked() { ++alive; }
    // Virtual, so deleting through a Tracked pointer also runs the DerivedTracked destructor,
    // which the test below counts.
    virtual ~Tracked() {
        --alive;
        ++deleted;
    }
};
int Tracked::alive = 0;
int Tracked::deleted = 0;

struct DerivedTracked : Tracked {
    static int derivedDeleted;
    ~DerivedTracked() override { ++derivedDeleted; }
};
int DerivedTracked::derivedDeleted = 0;

class AutoPtrTest : public ::testing::Test {
protected:
    AutoPtrTest() { Tracked::alive = Tracked::deleted = DerivedTracked::derivedDeleted = 0; }
};

static_assert(!std::is_copy_constructible<TMPL_AutoPtr<Tracked>>::value, "one owner only");
static_assert(!std::is_copy_assignable<TMPL_AutoPtr<Tracked>>::value, "one owner only");
static_assert(!std::is_copy_constructible<TMPL_AutoArrayPtr<Tracked>>::value, "one owner only");
static_assert(!std::is_convertible<Tracked*, TMPL_AutoPtr<Tracked>>::value,
              "a raw pointer never becomes owned unnoticed");

TEST_F(AutoPtrTest, NullHolderOwnsNothing) {
    TMPL_AutoPtr<Tracked> holder(nullptr);
    EXPECT_TRUE(holder.IsNull());
    EXPECT_EQ(holder.Get(), nullptr);
    EXPECT_EQ(holder.Release(), nullptr);
}

TEST_F(AutoPtrTest, DeletesItsObjectThroughTheVirtualDestructor) {
    { TMPL_AutoPtr<Tracked> holder(new DerivedTracked); }
    EXPECT_EQ(DerivedTracked::derivedDeleted, 1);
    EXPECT_EQ(Tracked::alive, 0);
}

// Release only clears ownership, so Get and dereference still yield the object after it and the
// holder's destructor leaves it alone; the test deletes the object itself.
TEST_F(AutoPtrTest, ReleasedObjectOutlivesTheHolderThatStillPointsAtIt) {
    Tracked* object = new Tracked;
    {
        TMPL_AutoPtr<Tracked> holder(object);
        EXPECT_EQ(holder.Release(), object);
        EXPECT_EQ(holder.Get(), object);
        EXPECT_EQ(&*holder, object);
    }
    EXPECT_EQ(Tracked::alive, 1);
    delete object;
}

TEST_F(AutoPtrTest, ResetDeletesTheOwnedObjectAndOwnsTheNewOne) {
    TMPL_AutoPtr<Tracked> holder(new Tracked);
    Tracked* second = new Tracked;
    EXPECT_EQ(holder.Reset(second), second);
    EXPECT_EQ(Tracked::deleted, 1);

    EXPECT_EQ(holder.Reset(nullptr), nullptr);
    EXPECT_EQ(Tracked::deleted, 2);
    EXPECT_TRUE(holder.IsNull());
    EXPECT_EQ(holder.Release(), nullptr);
}

// Reset with the pointer already held must not delete it, or the holder would point at freed
// memory; the holder's destructor deletes it exactly once.
TEST_F(AutoPtrTest, ResetToTheHeldObjectKeepsItAlive) {
    {
        TMPL_AutoPtr<Tracked> holder(new Tracked);
        holder.Reset(holder.Get());
        EXPECT_EQ(Tracked::alive, 1);
        EXPECT_EQ(Tracked::deleted, 0);
    }
    EXPECT_EQ(Tracked::deleted, 1);
}

// After Release the holder no longer owns the first object, so Reset deletes nothing. Only the
// second object dies with the holder, which leaves one alive.
TEST_F(AutoPtrTest, ResetAfterReleaseLeavesTheReleasedObjectAlone) {
    Tracked* released = nullptr;
    {
        TMPL_AutoPtr<Tracked> holder(new Tracked);
        released = holder.Release();
        holder.Reset(new Tracked);
        EXPECT_EQ(Tracked::deleted, 0);
    }
    EXPECT_EQ(Tracked::deleted, 1);
    EXPECT_EQ(Tracked::alive, 1);
    delete released;
}

TEST_F(AutoPtrTest, ArrayHolderDeletesEveryElement) {
    {
        TMPL_AutoArrayPtr<Tracked> holder(new Tracked[3]);
        EXPECT_EQ(&holder[2], holder.Get() + 2);
        EXPECT_EQ(Tracked::alive, 3);
    }
    EXPECT_EQ(Tracked::alive, 0);
    EXPECT_EQ(Tracked::deleted, 3);
    TMPL_AutoArrayPtr<Tracked> empty(nullptr);
    EXPECT_EQ(empty.Get(), nullptr);
}

// The buffer comes from the library's tagged array new, but the holder frees it with the plain
// array delete; the test checks that both elements are destroyed.
TEST_F(AutoPtrTest, ArrayHolderReleasesABufferFromTheLibraryAllocator) {
    {
        TMPL_AutoArrayPtr<Tracked> holder(new (__LINE__, "TMPL_AutoPtrTests") Tracked[2]);
        EXPECT_EQ(Tracked::alive, 2);
    }
    EXPECT_EQ(Tracked::deleted, 2);
}

} // namespace
