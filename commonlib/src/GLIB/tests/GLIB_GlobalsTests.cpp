/*
 * Tests the process-wide globals record that GLIB_GlobalsInst handles share: it is created by the
 * first handle and destroyed with the last, and a failed allocation during creation leaves nothing
 * behind. The placement operator new forms report size, file and line through
 * GLIB_BadAllocException, and each setter broadcasts a GLIB_GlobalsMessage. The GlobalsTest
 * fixture sets the process's globals aside with DetachedGlobals, creates a fresh handle and
 * registers a GlobalsObserver that copies every broadcast into seenMessages and can run
 * duringBroadcast from inside it. Allocation faults are injected with FailAllocations at an index
 * found by first recording the sizes that a normal creation allocates.
 */
#include "AllocationFaults.h"
#include "GLIB_BadAllocException.h"
#include "GLIB_CallbackBase.h"
#include "GLIB_GlobalsTestSupport.h"
#include "GLIB_LogMessage.h"
#include "GLIB_New.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

using Access = GLIB_GlobalsInstTestAccess;
using allocation_faults::FailAllocations;
using allocation_faults::IndexOfSize;
using allocation_faults::RecordAllocations;
using glib_test::DetachedGlobals;

// What an observer of the globals saw in one message.
struct Seen {
    GLIB_LogHandlerPtr logHandler;
    GLIB_String text;
    GLIB_NewFailHandlerPtr newFailHandler;
    GLIB_DetailMessageFormattingFunctionPtr formatter;
    GLIB_UserMessageCallbackVector callbacks;
    // Critical section entries the broadcasting thread held while the observer ran;
    // HeldLockEntries gives 0 off the Windows flavour.
    int heldLockEntries;
};

// Shared by every test in the file, so the fixture clears it before each test.
std::vector<Seen> seenMessages;
// Runs after the message has been recorded, while the setter's broadcast is still in progress.
std::function<void()> duringBroadcast;

class GlobalsObserver : public GLIB_CallbackBase {
public:
    // Attach and detach do nothing, and RefersToTarget is false for every target, so unregistering
    // by target never removes this observer.
    void AttachToDispatcher(const GLIB_MessageDispatcher&) const override {}
    void DetachFromDispatcher(const GLIB_MessageDispatcher&) const override {}
    bool AcceptsMessage(const GLIB_Message& message) const override {
        // HandleMessage's static_cast relies on this filter letting only GLIB_GlobalsMessage
        // through.
        return dynamic_cast<const GLIB_GlobalsMessage*>(&message) != nullptr;
    }
    void HandleMessage(const GLIB_Message& message) const override {
        const auto& globals = static_cast<const GLIB_GlobalsMessage&>(message);
        // The lock count is read here, before the hook runs, so it shows the state the setter
        // left.
        seenMessages.push_back(Seen{globals.GetLogHandler(), globals.GetText(),
                                    globals.GetNewFailHandler(), globals.GetDetailMsgFmtPtr(),
                                    globals.GetUserMessageCallbacks(),
                                    glib_test::HeldLockEntries()});
        if (duringBroadcast) {
            duringBroadcast();
        }
    }
    bool RefersToTarget(const GLIB_MessageTarget*) const override { return false; }
};

// Fresh globals of their own for each test, watched by one observer.
class GlobalsTest : public ::testing::Test {
protected:
    // The detached member is constructed before this body runs, so the new handle builds a fresh
    // record instead of joining the process's one.
    GlobalsTest() {
        seenMessages.clear();
        duringBroadcast = nullptr;
        // The observer is registered only after creation, so the first entry in seenMessages comes
        // from the test's first setter.
        handle.reset(new GLIB_GlobalsInst);
        handle->RegisterObserver(new GlobalsObserver);
    }
    ~GlobalsTest() override {
        // Dropping the handle here keeps it from outliving DetachedGlobals' restore, which needs
        // every handle made in the meantime to be gone.
        handle.reset();
        duringBroadcast = nullptr;
    }

    DetachedGlobals detached;
    std::unique_ptr<GLIB_GlobalsInst> handle;
};

// Handlers that do nothing; tests tell them apart only by their addresses.
void QuietLogHandler(GLIB_SEVERITY, const wchar_t*, const char*, int) {}
void OtherLogHandler(GLIB_SEVERITY, const wchar_t*, const char*, int) {}
void UserCallbackA(const GLIB_String&) {}
void UserCallbackB(const GLIB_String&) {}
void UserCallbackC(const GLIB_String&) {}
GLIB_WString EmptyFormatter(uint32_t, const GLIB_WStringVector&) {
    return GLIB_WString();
}

struct NewFailCall {
    std::size_t size;
    const char* file;
    int line;
};
std::vector<NewFailCall> newFailCalls;

// Records the call and returns instead of throwing, so the tests can check what the allocation
// does after such a handler.
void ReturningNewFailHandler(std::size_t size, const char* file, int line) {
    newFailCalls.push_back(NewFailCall{size, file, line});
}

// Counts constructions so a test can show that no constructor ran on a failed allocation.
struct Counted {
    static int constructed;
    Counted() { ++constructed; }
};
int Counted::constructed = 0;

struct ThrowingConstructor {
    ThrowingConstructor() { throw std::runtime_error("constructor failed"); }
};

// Two handles in nested scopes show the reference count going 1, 2, 1, 0, and a third handle then
// starts from scratch.
TEST(GlobalsLifecycle, FirstHandleCreatesTheRecordAndTheLastDestroysIt) {
    DetachedGlobals detached;
    {
        GLIB_GlobalsInst first;
        GLIB_Globals* record = Access::Record();
        ASSERT_NE(record, nullptr);
        EXPECT_NE(Access::Mutex(), nullptr);
        EXPECT_TRUE(record->HasDispatcher());
        EXPECT_EQ(first.GetText(), "TEMP");
        {
            GLIB_GlobalsInst second;
            EXPECT_EQ(Access::RefCount(), 2);
            EXPECT_EQ(Access::Record(), record);
        }
        EXPECT_EQ(Access::RefCount(), 1);
        // Changing the log handler and freeing the reserve just before the last handle goes lets
        // the third handle show that neither change survives a rebuild.
        first.SetLogHandler(QuietLogHandler);
        first.FreeExceptionHandlingMemory();
    }
    EXPECT_EQ(Access::RefCount(), 0);
    EXPECT_EQ(Access::Record(), nullptr);
    EXPECT_EQ(Access::Mutex(), nullptr);

    GLIB_GlobalsInst third;
    EXPECT_EQ(third.GetLogHandler(), &GLIB_DefaultLogMessageHandler);
    EXPECT_EQ(third.GetNewFailHandler(), &GLIB_DefaultNewFailHandler);
    EXPECT_TRUE(Access::Record()->HoldsExceptionHandlingMemory());
}

// One allocation to fail during creation, and the file and line the resulting exception must
// report.
struct CreationFailure {
    const char* what;
    // Maps the recorded creation sizes to the index of the allocation to fail; the test requires
    // the result to be non-negative.
    int (*index)(const std::vector<std::size_t>& sizes);
    const char* file;
    int line;
};

// Index of the reserve block, found by its size kReserveSize among the recorded sizes.
int ReserveIndex(const std::vector<std::size_t>& sizes) {
    return IndexOfSize(sizes, GLIB_Globals::kReserveSize);
}

const CreationFailure creationFailures[] = {
    {"mutex", [](const std::vector<std::size_t>&) { return 0; }, "GLIB_GlobalsInst", 308},
    {"record",
     [](const std::vector<std::size_t>& sizes) { return IndexOfSize(sizes, sizeof(GLIB_Globals)); },
     "GLIB_GlobalsInst", 333},
    {"reserve", ReserveIndex, "GLIB_GlobalsInst", 333},
    {"dispatcher",
     [](const std::vector<std::size_t>& sizes) {
         // The dispatcher's size is searched with the reserve's index as IndexOfSize's third
         // argument, tying the search to where the reserve appears in the sequence.
         return IndexOfSize(sizes, sizeof(GLIB_Globals::GlobalsDispatcher), ReserveIndex(sizes));
     },
     "GLIB_Globals", 97},
};

// With the globals set aside, the recording covers a full creation from nothing; Sizes is read
// before the handle and the recorder are destroyed, so teardown adds nothing.
std::vector<std::size_t> AllocationsOfCreation() {
    DetachedGlobals detached;
    RecordAllocations recorder;
    GLIB_GlobalsInst handle;
    return recorder.Sizes();
}

// Each case gets its own DetachedGlobals, so every attempt creates from nothing; FailAllocations
// ends with the try block, so the retry allocates normally.
TEST(GlobalsLifecycle, FailedFirstCreationThrowsAndLeavesTheNextHandleFreeToTryAgain) {
    const std::vector<std::size_t> sizes = AllocationsOfCreation();
    for (const CreationFailure& failure : creationFailures) {
        SCOPED_TRACE(failure.what);
        const int index = failure.index(sizes);
        ASSERT_GE(index, 0);
        DetachedGlobals detached;
        try {
            FailAllocations fail(index);
            GLIB_GlobalsInst handle;
            ADD_FAILURE() << "no exception";
        } catch (const GLIB_BadAllocException& exception) {
            EXPECT_STREQ(exception.File(), failure.file);
            EXPECT_EQ(exception.Line(), failure.line);
        }
        // After any failed creation the count, record and mutex are all back to empty, otherwise
        // the retry would join a half-built record.
        EXPECT_EQ(Access::RefCount(), 0);
        EXPECT_EQ(Access::Record(), nullptr);
        EXPECT_EQ(Access::Mutex(), nullptr);

        GLIB_GlobalsInst retry;
        EXPECT_EQ(Access::RefCount(), 1);
        ASSERT_NE(Access::Record(), nullptr);
        EXPECT_TRUE(Access::Record()->HasDispatcher());
    }
}

TEST_F(GlobalsTest, DefaultNewFailHandlerFreesTheReserveOnceAndThrowsTheCallersPlace) {
    static const char callerFile[] = "CallerFile";
    for (int attempt = 0; attempt < 2; ++attempt) {
        SCOPED_TRACE(attempt);
        try {
            FailAllocations fail(0);
            ::operator new(64 + attempt, 123 + attempt, callerFile);
            ADD_FAILURE() << "no exception";
        } catch (const GLIB_BadAllocException& exception) {
            EXPECT_EQ(exception.Size(), 64u + attempt);
            // Pointers are compared, so the exception has to give back the very pointer it was
            // passed; callerFile is static so that pointer stays valid.
            EXPECT_EQ(exception.File(), callerFile);
            EXPECT_EQ(exception.Line(), 123 + attempt);
        }
        EXPECT_FALSE(Access::Record()->HoldsExceptionHandlingMemory());
    }
}

// A handler that returns does not stop the throw: the exception still carries Counted's size,
// "There" and 9, Counted's constructor never runs, the handler runs once, and the reserve survives
// because the default handler, which frees it, was not used.
TEST_F(GlobalsTest, AfterANewFailHandlerThatReturnsTheAllocationStillThrowsAndNoConstructorRuns) {
    newFailCalls.clear();
    Counted::constructed = 0;
    handle->SetNewFailHandler(ReturningNewFailHandler);
    try {
        FailAllocations fail(0);
        new (9, "There") Counted;
        ADD_FAILURE() << "no exception";
    } catch (const GLIB_BadAllocException& exception) {
        EXPECT_EQ(exception.Size(), sizeof(Counted));
        EXPECT_STREQ(exception.File(), "There");
        EXPECT_EQ(exception.Line(), 9);
    }
    EXPECT_EQ(Counted::constructed, 0);
    ASSERT_EQ(newFailCalls.size(), 1u);
    EXPECT_EQ(newFailCalls[0].size, sizeof(Counted));
    EXPECT_STREQ(newFailCalls[0].file, "There");
    EXPECT_EQ(newFailCalls[0].line, 9);
    EXPECT_TRUE(Access::Record()->HoldsExceptionHandlingMemory());
}

// Size counts the whole array: 261 wide characters, for example 522 bytes where wchar_t is 2
// bytes.
TEST_F(GlobalsTest, ArrayFormFailsLikeTheSingleObjectForm) {
    try {
        FailAllocations fail(0);
        new (31, "ArrayCaller") wchar_t[261];
        ADD_FAILURE() << "no exception";
    } catch (const GLIB_BadAllocException& exception) {
        EXPECT_EQ(exception.Size(), 261 * sizeof(wchar_t));
        EXPECT_STREQ(exception.File(), "ArrayCaller");
        EXPECT_EQ(exception.Line(), 31);
    }
    EXPECT_FALSE(Access::Record()->HoldsExceptionHandlingMemory());
}

// Uses the process's own globals; only the exception type is checked, and the language calls a
// matching placement operator delete, if one is declared, when the constructor throws.
TEST(GlobalsAllocation, ConstructorThatThrowsGivesTheBlockBack) {
    EXPECT_THROW(new (__LINE__, "GLIB_GlobalsTests") ThrowingConstructor, std::runtime_error);
}

// Every message carries the full current state: the first still has text "TEMP", and the fourth
// still has QuietLogHandler from the first setter.
TEST_F(GlobalsTest, EachSetterStoresAndBroadcastsTheNewValuesOnce) {
    handle->SetLogHandler(QuietLogHandler);
    handle->SetText("changed");
    handle->SetNewFailHandler(ReturningNewFailHandler);
    handle->SetDetailMsgFmtPtr(EmptyFormatter);

    ASSERT_EQ(seenMessages.size(), 4u);
    EXPECT_EQ(seenMessages[0].logHandler, &QuietLogHandler);
    EXPECT_EQ(seenMessages[0].text, "TEMP");
    EXPECT_EQ(seenMessages[1].text, "changed");
    EXPECT_EQ(seenMessages[2].newFailHandler, &ReturningNewFailHandler);
    EXPECT_EQ(seenMessages[3].formatter.Get(), &EmptyFormatter);
    EXPECT_EQ(seenMessages[3].logHandler, &QuietLogHandler);
    EXPECT_EQ(handle->GetLogHandler(), &QuietLogHandler);
    EXPECT_EQ(handle->GetText(), "changed");
}

TEST_F(GlobalsTest, NullHandlersBecomeTheDefaults) {
    handle->SetLogHandler(QuietLogHandler);
    handle->SetLogHandler(nullptr);
    handle->SetNewFailHandler(nullptr);
    handle->SetDetailMsgFmtPtr(nullptr);
    EXPECT_EQ(handle->GetLogHandler(), &GLIB_DefaultLogMessageHandler);
    EXPECT_EQ(handle->GetNewFailHandler(), &GLIB_DefaultNewFailHandler);
    // A null formatter is replaced by a default rather than stored as null.
    EXPECT_FALSE(handle->GetDetailMsgFmtPtr().IsNull());
}

TEST_F(GlobalsTest, UserMessageCallbacksKeepDuplicatesAndRemoveTheFirstEqualOne) {
    // Adding null is ignored and broadcasts nothing.
    handle->AddUserMessageCallback(nullptr);
    EXPECT_TRUE(seenMessages.empty());

    handle->AddUserMessageCallback(UserCallbackA);
    handle->AddUserMessageCallback(UserCallbackB);
    handle->AddUserMessageCallback(UserCallbackA);
    EXPECT_EQ(seenMessages.size(), 3u);

    // Of A, B, A only the first A goes, leaving B, A in the same order.
    handle->RemoveUserMessageCallback(UserCallbackA);
    const GLIB_UserMessageCallbackVector expected = {UserCallbackB, UserCallbackA};
    EXPECT_EQ(handle->GetUserMessageCallbacks(), expected);
    ASSERT_EQ(seenMessages.size(), 4u);
    EXPECT_EQ(seenMessages.back().callbacks, expected);

    // Removing an absent or null callback changes nothing and broadcasts nothing.
    handle->RemoveUserMessageCallback(UserCallbackC);
    handle->RemoveUserMessageCallback(nullptr);
    EXPECT_EQ(seenMessages.size(), 4u);
    EXPECT_EQ(handle->GetUserMessageCallbacks(), expected);
}

TEST_F(GlobalsTest, ApplyGlobalsMessageTakesAllFiveValuesWithOneBroadcast) {
    const GLIB_UserMessageCallbackVector callbacks = {UserCallbackC};
    handle->ApplyGlobalsMessage(GLIB_GlobalsMessage(OtherLogHandler, "applied", EmptyFormatter,
                                                    ReturningNewFailHandler, callbacks));
    ASSERT_EQ(seenMessages.size(), 1u);
    EXPECT_EQ(handle->GetLogHandler(), &OtherLogHandler);
    EXPECT_EQ(handle->GetText(), "applied");
    EXPECT_EQ(handle->GetDetailMsgFmtPtr().Get(), &EmptyFormatter);
    EXPECT_EQ(handle->GetNewFailHandler(), &ReturningNewFailHandler);
    EXPECT_EQ(handle->GetUserMessageCallbacks(), callbacks);
    // AsString gives the class name whatever the message carries.
    EXPECT_EQ(GLIB_GlobalsMessage(nullptr, "", nullptr, nullptr, {}).AsString(),
              "GLIB_GlobalsMessage");
}

TEST_F(GlobalsTest, SettersHoldTheLockAcrossTheBroadcastAndObserversMayReadHandlers) {
    GLIB_LogHandlerPtr readDuringBroadcast = nullptr;
    // Reading the handler from inside the broadcast returns the new value, so it is stored before
    // broadcasting, and the read does not block on the lock the setter holds.
    duringBroadcast = [&] { readDuringBroadcast = GLIB_LogMessage::GetHandler(); };
    handle->SetLogHandler(QuietLogHandler);
    ASSERT_EQ(seenMessages.size(), 1u);
    EXPECT_EQ(readDuringBroadcast, &QuietLogHandler);
#if GEOMETRY_FLAVOUR_WIN
    // Exactly one entry while observers run; none left once the setter returns.
    EXPECT_EQ(seenMessages[0].heldLockEntries, 1);
#endif
    EXPECT_EQ(glib_test::HeldLockEntries(), 0);
}

TEST_F(GlobalsTest, UnregisteringAllObserversEndsTheBroadcasts) {
    handle->UnregisterAllObservers();
    handle->SetText("unheard");
    EXPECT_TRUE(seenMessages.empty());
}

} // namespace
