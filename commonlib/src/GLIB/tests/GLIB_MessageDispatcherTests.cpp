/*
 * Tests GLIB_MessageDispatcher, whose copies share one core of callbacks, together with how
 * GLIB_MessageTarget and GLIB_Observable connect to it. TestCallback writes each handle, detach
 * and deletion into events, links its target to a dispatcher when attached and unlinks it on
 * detach. Its onHandle and onDetach hooks let a test register, unregister, throw or copy the
 * dispatcher in the middle of a broadcast. DispatcherTest registers callbacks through Add and
 * declares its targets before the dispatcher. The tests compare the order of events to fix when
 * callbacks are called, detached and deleted.
 */
#include "GLIB_CallbackBase.h"
#include "GLIB_Message.h"
#include "GLIB_MessageDispatcher.h"
#include "GLIB_MessageTarget.h"
#include "GLIB_Observable.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

class NamedMessage : public GLIB_Message {
public:
    explicit NamedMessage(const char* name) : m_name(name) {}
    // The name is both what callbacks filter on and what they log.
    GLIB_String AsString() const override { return m_name; }

private:
    GLIB_String m_name;
};

// What happened to the callbacks of one test, in order: "B handles m1", "A detached", "C deleted".
std::vector<std::string> events;

// A callback for one target that accepts messages by name and may act while handling one.
class TestCallback : public GLIB_CallbackBase {
public:
    // A null accepted name becomes empty, which accepts every message.
    TestCallback(const char* name, GLIB_MessageTarget* target, const char* accepted = nullptr)
        : m_name(name), m_target(target), m_accepted(accepted ? accepted : "") {}
    // Logging deletion shows exactly when the dispatcher frees a callback.
    ~TestCallback() override { events.push_back(m_name + " deleted"); }

    std::function<void(const GLIB_Message&)> onHandle;
    std::function<void(const GLIB_MessageDispatcher&)> onDetach;

    // Registering links the target to the dispatcher, which is what Dispatchers() later reports.
    void AttachToDispatcher(const GLIB_MessageDispatcher& dispatcher) const override {
        if (m_target != nullptr) {
            m_target->AddDispatcher(dispatcher);
        }
    }
    void DetachFromDispatcher(const GLIB_MessageDispatcher& dispatcher) const override {
        // Logged before the hook and the unlink, so the hook runs while the target is still
        // linked.
        events.push_back(m_name + " detached");
        if (onDetach) {
            onDetach(dispatcher);
        }
        if (m_target != nullptr) {
            m_target->RemoveDispatcher(dispatcher);
        }
    }
    bool AcceptsMessage(const GLIB_Message& message) const override {
        return m_accepted.empty() || message.AsString() == m_accepted;
    }
    void HandleMessage(const GLIB_Message& message) const override {
        events.push_back(m_name + " handles " + message.AsString());
        if (onHandle) {
            onHandle(message);
        }
    }
    // Unregistering by target finds callbacks through this comparison.
    bool RefersToTarget(const GLIB_MessageTarget* target) const override {
        return target == m_target;
    }

private:
    std::string m_name;
    GLIB_MessageTarget* m_target;
    std::string m_accepted;
};

class TestObservable : public GLIB_Observable {
public:
    // Exposes the protected dispatcher so a test can broadcast through an observable.
    void Broadcast(const GLIB_Message& message) const { m_dispatcher.BroadcastMessage(message); }
};

class DispatcherTest : public ::testing::Test {
protected:
    DispatcherTest() { events.clear(); }

    // The dispatcher owns and deletes the callback; the returned pointer stays usable only while
    // it is registered.
    TestCallback* Add(const char* name, GLIB_MessageTarget* target,
                      const char* accepted = nullptr) {
        auto* callback = new TestCallback(name, target, accepted);
        dispatcher.Register(callback);
        return callback;
    }

    // Targets outlive the dispatcher: declared first, destroyed last.
    GLIB_MessageTarget targetA, targetB, targetC, targetD;
    GLIB_MessageDispatcher dispatcher;
    const NamedMessage m1{"m1"};
};

TEST_F(DispatcherTest, BroadcastWithoutCallbacksCallsNothing) {
    dispatcher.BroadcastMessage(m1);
    EXPECT_TRUE(events.empty());
    EXPECT_FALSE(dispatcher.IsRegistered(&targetA));
}

// D, added while B handles m1, still gets m1 once, after C; B clears its hook first so m2 adds no
// second D.
TEST_F(DispatcherTest, CallbackRegisteredDuringABroadcastReceivesThatMessageOnce) {
    Add("A", &targetA);
    TestCallback* b = Add("B", &targetB);
    Add("C", &targetC);
    b->onHandle = [&](const GLIB_Message&) {
        b->onHandle = nullptr;
        Add("D", &targetD);
    };
    dispatcher.BroadcastMessage(m1);
    EXPECT_EQ(events, (std::vector<std::string>{"A handles m1", "B handles m1", "C handles m1",
                                                "D handles m1"}));

    events.clear();
    dispatcher.BroadcastMessage(NamedMessage("m2"));
    EXPECT_EQ(events, (std::vector<std::string>{"A handles m2", "B handles m2", "C handles m2",
                                                "D handles m2"}));
}

// A and C are deleted without detach events, and C never sees m1; A's target is unlinked all the
// same while B's stays.
TEST_F(DispatcherTest, CallbacksRemovedDuringABroadcastAreDeletedAndNotCalledAgain) {
    Add("A", &targetA);
    TestCallback* b = Add("B", &targetB);
    Add("C", &targetC);
    b->onHandle = [&](const GLIB_Message&) {
        dispatcher.Unregister(&targetA);
        dispatcher.Unregister(&targetC);
    };
    dispatcher.BroadcastMessage(m1);
    EXPECT_EQ(events,
              (std::vector<std::string>{"A handles m1", "B handles m1", "A deleted", "C deleted"}));
    EXPECT_FALSE(dispatcher.IsRegistered(&targetA));
    EXPECT_TRUE(targetA.Dispatchers().empty());
    EXPECT_EQ(targetB.Dispatchers().size(), 1u);
}

// C misses m1 once B throws, but the dispatcher stays usable and the next broadcast reaches all
// three.
TEST_F(DispatcherTest, ExceptionFromACallbackEndsTheBroadcastAndTheNextOneReachesEveryone) {
    Add("A", &targetA);
    TestCallback* b = Add("B", &targetB);
    Add("C", &targetC);
    b->onHandle = [&](const GLIB_Message&) { throw std::runtime_error("B failed"); };
    EXPECT_THROW(dispatcher.BroadcastMessage(m1), std::runtime_error);
    EXPECT_EQ(events, (std::vector<std::string>{"A handles m1", "B handles m1"}));

    b->onHandle = nullptr;
    events.clear();
    dispatcher.BroadcastMessage(m1);
    EXPECT_EQ(events, (std::vector<std::string>{"A handles m1", "B handles m1", "C handles m1"}));
}

// Assignment and copy construction share one core, so third broadcasts to callbacks registered
// through second.
TEST_F(DispatcherTest, CopiesShareTheCallbacksAndTheLastOneDetachesAndDeletesThem) {
    auto second = std::make_unique<GLIB_MessageDispatcher>();
    *second = dispatcher;
    second->Register(new TestCallback("A", &targetA));
    second->Register(new TestCallback("B", &targetB));
    {
        GLIB_MessageDispatcher third(dispatcher);
        third.BroadcastMessage(m1);
    }
    EXPECT_EQ(events, (std::vector<std::string>{"A handles m1", "B handles m1"}));
    events.clear();

    // The targets hold references too; unregistering them leaves the two handles as the owners.
    dispatcher.Unregister(&targetA);
    dispatcher.Register(new TestCallback("plain A", nullptr));
    dispatcher.Unregister(&targetB);
    dispatcher.Register(new TestCallback("plain B", nullptr));
    events.clear();

    // Nothing happens while dispatcher still references the core.
    second.reset();
    EXPECT_TRUE(events.empty());
    // Dropping the last reference detaches then deletes each callback in registration order and
    // leaves Core null; broadcasts then do nothing and Register returns 0.
    dispatcher.RemoveReference();
    EXPECT_EQ(events, (std::vector<std::string>{"plain A detached", "plain A deleted",
                                                "plain B detached", "plain B deleted"}));
    EXPECT_EQ(dispatcher.Core(), nullptr);
    dispatcher.BroadcastMessage(m1);
    EXPECT_EQ(dispatcher.Register(new TestCallback("late", nullptr)), 0);
}

// A copy made during the final detach still reaches the callback being detached, before that
// callback is deleted.
TEST_F(DispatcherTest, CallbackMayCopyTheDispatcherWhileTheLastReferenceDetachesIt) {
    TestCallback* plain = Add("plain", nullptr);
    plain->onDetach = [](const GLIB_MessageDispatcher& detaching) {
        GLIB_MessageDispatcher copy(detaching);
        copy.BroadcastMessage(NamedMessage("while detaching"));
    };
    dispatcher.RemoveReference();
    EXPECT_EQ(events, (std::vector<std::string>{"plain detached", "plain handles while detaching",
                                                "plain deleted"}));
}

TEST_F(DispatcherTest, UnregisterByMessageRemovesOnlyTheCallbacksThatAcceptIt) {
    Add("A1", &targetA, "m1");
    Add("A2", &targetA, "m2");
    // Only A1 accepts m1, and A2 keeps the target registered and linked.
    EXPECT_TRUE(dispatcher.Unregister(m1, &targetA));
    EXPECT_TRUE(dispatcher.IsRegistered(&targetA));
    EXPECT_EQ(targetA.Dispatchers().size(), 1u);

    // Still true while A2 keeps the target registered, yet only one deletion is logged in all.
    EXPECT_TRUE(dispatcher.Unregister(m1, &targetA));
    EXPECT_EQ(events, std::vector<std::string>{"A1 deleted"});

    EXPECT_TRUE(dispatcher.Unregister(NamedMessage("m2"), &targetA));
    EXPECT_FALSE(dispatcher.IsRegistered(&targetA));
    EXPECT_TRUE(targetA.Dispatchers().empty());
    EXPECT_EQ(events, (std::vector<std::string>{"A1 deleted", "A2 deleted"}));
    EXPECT_FALSE(dispatcher.Unregister(&targetA));
}

// Each default dispatcher has its own core; std::less<const void*> gives a total order over core
// addresses.
TEST(MessageTarget, KeepsOneHandlePerCoreInAscendingCoreOrder) {
    std::vector<GLIB_MessageDispatcher> dispatchers(5);
    const int order[] = {3, 0, 4, 1, 2};
    GLIB_MessageTarget target;
    for (int index : order) {
        EXPECT_TRUE(target.AddDispatcher(dispatchers[index]));
    }
    GLIB_MessageDispatcher copyOfFirst(dispatchers[0]);
    // A copy shares dispatchers[0]'s core, so adding it is refused, and removing through it works
    // once.
    EXPECT_FALSE(target.AddDispatcher(copyOfFirst));
    ASSERT_EQ(target.Dispatchers().size(), 5u);
    EXPECT_TRUE(
        std::is_sorted(target.Dispatchers().begin(), target.Dispatchers().end(),
                       [](const GLIB_MessageDispatcher& a, const GLIB_MessageDispatcher& b) {
                           return std::less<const void*>()(a.Core(), b.Core());
                       }));
    EXPECT_TRUE(target.RemoveDispatcher(copyOfFirst));
    EXPECT_FALSE(target.RemoveDispatcher(copyOfFirst));
    EXPECT_EQ(target.Dispatchers().size(), 4u);
}

// Destroying an observable deletes nothing while the target still links its core; destroying the
// target deletes T1 and T2, in an order the test sorts away, and the other observable keeps
// broadcasting to plain.
TEST(MessageTarget, DestroyedTargetLeavesEveryDispatcherAndCoresOutliveTheirObservables) {
    events.clear();
    auto target = std::make_unique<GLIB_MessageTarget>();
    auto observable = std::make_unique<GLIB_Observable>();
    TestObservable other;
    observable->Register(new TestCallback("T1", target.get()));
    other.Register(new TestCallback("T2", target.get()));
    other.Register(new TestCallback("plain", nullptr));
    EXPECT_EQ(target->Dispatchers().size(), 2u);

    observable.reset();
    EXPECT_TRUE(events.empty());

    target.reset();
    std::sort(events.begin(), events.end());
    EXPECT_EQ(events, (std::vector<std::string>{"T1 deleted", "T2 deleted"}));
    events.clear();
    other.Broadcast(NamedMessage("after"));
    EXPECT_EQ(events, std::vector<std::string>{"plain handles after"});
}

TEST(MessageTarget, ObservableUnregisterRemovesTheTargetsCallbacks) {
    events.clear();
    GLIB_MessageTarget target;
    GLIB_Observable observable;
    // Register's result goes 1 then 2 as callbacks are added; unregistering by target deletes only
    // T and returns false once nothing refers to it.
    EXPECT_EQ(observable.Register(new TestCallback("T", &target)), 1);
    EXPECT_EQ(observable.Register(new TestCallback("plain", nullptr)), 2);
    EXPECT_TRUE(observable.Unregister(&target));
    EXPECT_EQ(events, std::vector<std::string>{"T deleted"});
    EXPECT_FALSE(observable.Unregister(&target));
}

} // namespace
