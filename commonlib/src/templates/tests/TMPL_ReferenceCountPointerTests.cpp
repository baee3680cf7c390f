/*
 * Exercises the counted shared pointer with the no-op lock. Instrumented objects count their live
 * instances, and the fixture's destructor checks after every test that none are left, so a leaked
 * or extra reference shows up as a nonzero count. The tests cover copying, assigning empty
 * pointers, self-assignment, chains where releasing a node destroys the pointer being read, and a
 * counted record that cannot be allocated.
 */
#include "../../GLIB/tests/AllocationFaults.h"
#include "GLIB_BadAllocException.h"
#include "GLIB_GlobalsInst.h"
#include "TMPL_NoLock.h"
#include "TMPL_ReferenceCountPointer.h"

#include <gtest/gtest.h>

#include <type_traits>

namespace {

struct Counted {
    static int alive;
    explicit Counted(int v = 0) : value(v) { ++alive; }
    ~Counted() { --alive; }
    int value;
};
int Counted::alive = 0;

using Shared = TMPL_ReferenceCountPointer<Counted, TMPL_NoLock>;

// A node that holds the next one, so that releasing a node can destroy a pointer elsewhere.
struct Node {
    static int alive;
    Node() { ++alive; }
    ~Node() { --alive; }
    // The next node is held by a shared pointer inside this object, so deleting one node drops its
    // reference to the next and may delete that node too.
    TMPL_ReferenceCountPointer<Node, TMPL_NoLock> next;
};
int Node::alive = 0;

class SharedPointerTest : public ::testing::Test {
protected:
    SharedPointerTest() { Counted::alive = Node::alive = 0; }
    ~SharedPointerTest() override {
        EXPECT_EQ(Counted::alive, 0);
        EXPECT_EQ(Node::alive, 0);
    }
};

static_assert(!std::is_convertible<Counted*, Shared>::value,
              "a raw pointer never becomes shared unnoticed");

TEST_F(SharedPointerTest, NullObjectMakesAnEmptyPointer) {
    Shared empty(nullptr);
    EXPECT_TRUE(empty.IsNull());
    EXPECT_EQ(empty.operator->(), nullptr);
    Shared copy(empty);
    EXPECT_TRUE(copy.IsNull());
}

TEST_F(SharedPointerTest, LastOfTheSharingPointersDeletesTheObject) {
    auto first = std::make_unique<Shared>(new Counted(7));
    {
        // Copying shares the record and raises its count to two; resetting first leaves one
        // reference, so the object lives on.
        Shared second(*first);
        EXPECT_EQ(second->value, 7);
        first.reset();
        EXPECT_EQ(Counted::alive, 1);
        EXPECT_EQ((*second).value, 7);
    }
    EXPECT_EQ(Counted::alive, 0);
}

TEST_F(SharedPointerTest, AssigningAnEmptyPointerReleasesTheHeldObject) {
    Shared last(new Counted(1));
    last = Shared();
    EXPECT_TRUE(last.IsNull());
    EXPECT_EQ(Counted::alive, 0);

    Shared shared(new Counted(2));
    Shared other(shared);
    other = Shared();
    EXPECT_TRUE(other.IsNull());
    EXPECT_EQ(Counted::alive, 1);
    EXPECT_EQ(shared->value, 2);
}

TEST_F(SharedPointerTest, SelfAssignmentKeepsTheObjectAndItsCount) {
    Shared pointer(new Counted);
    Shared& alias = pointer;
    pointer = alias;
    EXPECT_FALSE(pointer.IsNull());
    {
        Shared other(pointer);
        // other and pointer share one record: AttachObject adds a reference, then DetachObject
        // drops the one other held, so the count ends where it began.
        other = pointer;
    }
    EXPECT_EQ(Counted::alive, 1);
    pointer = static_cast<Counted*>(nullptr);
    EXPECT_TRUE(pointer.IsNull());
    EXPECT_EQ(Counted::alive, 0);
}

TEST_F(SharedPointerTest, AssignmentTakesTheNewReferenceBeforeReleasingTheOld) {
    TMPL_ReferenceCountPointer<Node, TMPL_NoLock> head(new Node);
    head->next = new Node;
    head->next->next = new Node;
    EXPECT_EQ(Node::alive, 3);

    // The source lives inside the node that the assignment releases.
    head = head->next;
    // The assignment raises the count on the second node's record before it releases the first
    // node. Destroying the first node destroys its next member, which is the very source, and the
    // second node survives on the reference just taken.
    EXPECT_EQ(Node::alive, 2);
    head = head->next;
    EXPECT_EQ(Node::alive, 1);
}

TEST_F(SharedPointerTest, AssigningAnObjectReplacesTheSharedOneOrKeepsTheSameOne) {
    Shared first(new Counted(1));
    Shared second(first);
    first = new Counted(2);
    EXPECT_EQ(first->value, 2);
    EXPECT_EQ(second->value, 1);
    EXPECT_EQ(Counted::alive, 2);

    // Assigning the raw pointer already held returns early; a second record for it would keep a
    // second count, and each would delete the same object.
    first = first.operator->();
    EXPECT_EQ(first->value, 2);
    EXPECT_EQ(Counted::alive, 2);
}

TEST_F(SharedPointerTest, ObjectIsDeletedWhenItsRecordCannotBeAllocated) {
    GLIB_GlobalsInst globals;
    Shared kept(new Counted(1));
    Counted* lost = new Counted(2);
    try {
        // The allocation-fault fixture makes the record allocation throw. operator=(T*) builds its
        // temporary before it touches kept, so kept keeps its object while NewRecord deletes lost.
        allocation_faults::FailAllocations fail(0);
        kept = lost;
        ADD_FAILURE() << "no exception";
    } catch (const GLIB_BadAllocException& exception) {
        // This is the tag NewRecord passes to the library's new, which shows the failure came from
        // the record allocation.
        EXPECT_STREQ(exception.File(), "TMPL_ReferenceCountPointer");
        EXPECT_GT(exception.Line(), 0);
    }
    EXPECT_EQ(kept->value, 1);
    EXPECT_EQ(Counted::alive, 1);
}

} // namespace
