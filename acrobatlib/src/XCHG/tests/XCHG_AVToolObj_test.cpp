// Tools registered with the stand-in viewer: the record the host gets, the host's events reaching
// the tool's steps through the trampolines, failures leaving through the barrier, and what
// Unregister leaves in the host.
#include "XCHG_TestFlavour.h"
#include "XCHG_ToolsTestHost.h"

#include "GLIB_Exception.h"

#include <stdexcept>

namespace {

#if GEOMETRY_FLAVOUR_WIN
constexpr uint32_t kToolRecordSize = 56;
constexpr HostSelector kRegisterSelector = kSelOlderAVAppRegisterTool;
#else
constexpr uint32_t kToolRecordSize = 88;
constexpr HostSelector kRegisterSelector = kSelNewerAVAppRegisterTool;
#endif

class XCHG_AVToolObjTest : public XCHG_ToolsTest {
protected:
    XCHG_LoggingTool tool{"TALV:TestTool"};
};

TEST_F(XCHG_AVToolObjTest, RegisterHandsTheHostAFilledRecordThenInitialises) {
    const int callbacksBefore = host.Resources().LiveCallbacks();
    tool.Register();

    const AVTool& record = *tool.GetAVTool();
    EXPECT_EQ(record.size, kToolRecordSize);
    EXPECT_NE(record.activate, nullptr);
    EXPECT_NE(record.deactivate, nullptr);
    EXPECT_NE(record.doClick, nullptr);
    EXPECT_NE(record.adjustCursor, nullptr);
    EXPECT_NE(record.doKeyDown, nullptr);
    EXPECT_NE(record.getType, nullptr);
    EXPECT_NE(record.isPersistent, nullptr);
    EXPECT_NE(record.computeEnabled, nullptr);
    EXPECT_EQ(record.unused32, nullptr);
    EXPECT_EQ(record.computeEnabledData, &record);
    EXPECT_EQ(host.Resources().LiveCallbacks(), callbacksBefore + 8);

    EXPECT_EQ(CallsOf(kRegisterSelector), 1);
    EXPECT_EQ(Tools().Registered(), std::vector<AVTool*>{tool.GetAVTool()});
    EXPECT_EQ(tool.log, std::vector<std::string>{"Initialize"});
}

// Every event of the host reaches the tool with its arguments, and the tool's answer reaches the
// host, whatever that answer is.
TEST_F(XCHG_AVToolObjTest, HostEventsReachTheStepsAndTheAnswersComeBack) {
    tool.Register();
    for (const ASBool answer : {ASBool{1}, ASBool{0}}) {
        SCOPED_TRACE(answer);
        tool.answer = answer;
        tool.log.clear();
        bool cursor = !answer;
        bool click = !answer;
        bool key = !answer;
        bool enabled = !answer;

        Tools().Activate(tool.GetAVTool(), true);
        EXPECT_TRUE(tool.IsActive());
        Tools().AdjustCursor(kPageView, kLow, kHigh, &cursor);
        Tools().Click(kPageView, kHigh, kLow, -1, 2, &click);
        Tools().KeyDown(0xFFFF, -2, &key);
        Tools().ComputeEnabled(tool.GetAVTool(), &enabled);
        Tools().Activate(Tools().DefaultTool(), true);
        EXPECT_FALSE(tool.IsActive());

        const std::string low = std::to_string(kLow);
        const std::string high = std::to_string(kHigh);
        EXPECT_EQ(tool.log, (std::vector<std::string>{
                                "Activate 1",
                                "AdjustCursor " + low + " " + high,
                                "DoClick " + high + " " + low + " -1 2",
                                "DoKeyDown 65535 -2",
                                "Deactivate",
                            }));
        EXPECT_EQ(cursor, answer != 0);
        EXPECT_EQ(click, answer != 0);
        EXPECT_EQ(key, answer != 0);
        EXPECT_EQ(enabled, answer != 0);
    }
    // The type callback (through the record) finds the same tool as the compute-enabled
    // callback (through its client data).
    EXPECT_EQ(Tools().FindByType("TALV:TestTool"), tool.GetAVTool());
}

TEST_F(XCHG_AVToolObjTest, PersistenceOfTheLastActivationIsKept) {
    tool.Register();
    tool.persistent = true;
    Tools().Activate(tool.GetAVTool(), false);
    EXPECT_EQ(tool.log.back(), "Activate 0");
    EXPECT_TRUE(Tools().IsPersistent(tool.GetAVTool()));
#if GEOMETRY_FLAVOUR_WIN
    // Active: the stored flag; inactive: the tool's own answer.
    EXPECT_EQ(tool.GetPersistence(), 0);
    Tools().Activate(Tools().DefaultTool(), false);
    EXPECT_EQ(tool.GetPersistence(), 1);
#endif
}

class ThrowingTool : public XCHG_LoggingTool {
public:
    ThrowingTool() : XCHG_LoggingTool("TALV:ThrowingTool") {}
    void Activate(uint16_t) override {
        throw GLIB_Exception(1125001, "activate failed", __FILE__, __LINE__);
    }
    ASBool DoClick(AVPageViewObj*, int32_t, int32_t, int16_t, int16_t) override {
        throw std::runtime_error("click failed");
    }
};

TEST_F(XCHG_AVToolObjTest, FailingStepsLeaveThroughTheBarrierWithTheFlagsAsSet) {
    ThrowingTool failing;
    failing.Register();

    const standin::PluginCallOutcome activated = Tools().Activate(failing.GetAVTool(), true);
    EXPECT_EQ(activated.kind, standin::PluginCallOutcome::kHostError);
    EXPECT_NE(activated.error, 0);
    EXPECT_TRUE(failing.IsActive());

    const standin::PluginCallOutcome clicked = Tools().Click(kPageView, 1, 2, 0, 1);
    EXPECT_EQ(clicked.kind, standin::PluginCallOutcome::kException);
    EXPECT_EQ(host.Frames().Depth(), 0);
    failing.Unregister();
}

TEST_F(XCHG_AVToolObjTest, UnregisterLeavesNoCallbacksAndNoActiveRecordInTheHost) {
    XCHG_LoggingTool other("TALV:OtherTool");
    const int callbacksBefore = host.Resources().LiveCallbacks();
    tool.Register();
    other.Register();
    Tools().Activate(tool.GetAVTool(), true);
    tool.log.clear();

    tool.Unregister();
    // The host went back to its default tool, so the withdrawn tool was told it is inactive.
    EXPECT_EQ(tool.log, (std::vector<std::string>{"Destroy", "Deactivate"}));
    EXPECT_EQ(Tools().ActiveTool(), Tools().DefaultTool());
    EXPECT_EQ(tool.GetAVTool()->activate, nullptr);
    EXPECT_EQ(tool.GetAVTool()->computeEnabled, nullptr);
    EXPECT_EQ(Tools().Registered(), std::vector<AVTool*>{other.GetAVTool()});
    EXPECT_EQ(Tools().Leaks().size(), 1u);

    other.Unregister();
    EXPECT_TRUE(Tools().Leaks().empty());
    EXPECT_EQ(host.Resources().LiveCallbacks(), callbacksBefore);
}

// Without callbacks there is nothing to give back: only Destroy runs, and the host is not asked.
TEST_F(XCHG_AVToolObjTest, UnregisterWithoutCallbacksOnlyRunsDestroy) {
    struct Case {
        const char* what;
        bool registerFirst;
    };
    for (const Case& c : {Case{"never registered", false}, Case{"unregistered before", true}}) {
        SCOPED_TRACE(c.what);
        XCHG_LoggingTool subject("TALV:Subject");
        if (c.registerFirst) {
            subject.Register();
            subject.Unregister();
        }
        subject.log.clear();
        host.ClearCalls();
        subject.Unregister();
        EXPECT_EQ(subject.log, std::vector<std::string>{"Destroy"});
        EXPECT_TRUE(host.Calls().empty());
    }
}

} // namespace
