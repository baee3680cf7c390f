// Multi-tools: activation and events go to the current sub-tool, Initialize and Destroy to every
// sub-tool, and SetCurrentTool switches the sub-tool, activating the new one through
// PrivateActivate while the multi-tool is active.
#include "XCHG_ToolsTestHost.h"

#include "XCHG_MultiTool.h"

#include <memory>

namespace {

// Concrete multi-tool whose sub-tools are logging tools writing "subN: ..." into one shared log,
// so a single vector shows which sub-tool got each call and in what order.
class ThreeTools : public XCHG_MultiTool {
public:
    // count defaults to 3; a count of 0 gives a multi-tool with no sub-tools.
    explicit ThreeTools(std::vector<std::string>* log, int count = 3) {
        for (int i = 0; i < count; ++i) {
            tools.push_back(std::make_unique<XCHG_LoggingTool>("sub" + std::to_string(i)));
            tools.back()->sharedLog = log;
        }
    }

    // at() throws std::out_of_range for an index outside 0 to count-1, instead of reading past the
    // vector.
    XCHG_AVToolObj* GetTool(int index) const override { return tools.at(index).get(); }
    int GetNumTools() const override { return static_cast<int>(tools.size()); }
    int GetCurrentToolIndex() const override { return current; }
    // Only stores the index; the deactivate and activate calls seen in the switching test come
    // from the base class's SetCurrentTool.
    void SetCurrentToolIndex(int index) override { current = index; }
    ASAtom GetType() const override { return PDFL_ASAtomFromString("TALV:Multi"); }
    // The switching test sets persistent to true, so the "Activate 1" there comes from this answer
    // and not from the host's Activate argument.
    ASBool IsPersistent() const override { return persistent; }

    XCHG_LoggingTool& Sub(int index) { return *tools.at(index); }

    std::vector<std::unique_ptr<XCHG_LoggingTool>> tools;
    int current = 0;
    ASBool persistent = false;
};

class XCHG_MultiToolTest : public XCHG_ToolsTest {
protected:
    std::vector<std::string> log;
    // Members are initialised in declaration order, so log exists before multi takes its address.
    ThreeTools multi{&log};
};

TEST_F(XCHG_MultiToolTest, HostEventsGoToTheCurrentSubToolOnly) {
    multi.Register();
    multi.current = 1;
    multi.Sub(1).answer = false;
    // Cleared after Register, so the sub-tools' Initialize entries stay out of the expected log.
    log.clear();

    Tools().Activate(multi.GetAVTool(), true);
    // The flags start true, so the sub-tool's false answers show through as the multi-tool's own.
    bool cursor = true;
    bool click = true;
    bool key = true;
    Tools().AdjustCursor(kPageView, 7, 8, &cursor);
    Tools().Click(kPageView, 9, 10, 4, 1, &click);
    Tools().KeyDown(13, 2, &key);
    // Switching to the default tool deactivates the multi-tool, which produces "sub1: Deactivate".
    Tools().Activate(Tools().DefaultTool(), true);

    EXPECT_EQ(log, (std::vector<std::string>{
                       "sub1: Activate 1",
                       "sub1: AdjustCursor 7 8",
                       "sub1: DoClick 9 10 4 1",
                       "sub1: DoKeyDown 13 2",
                       "sub1: Deactivate",
                   }));
    // The sub-tool's answers are the multi-tool's.
    EXPECT_FALSE(cursor);
    EXPECT_FALSE(click);
    EXPECT_FALSE(key);
    EXPECT_FALSE(multi.Sub(1).IsActive());
    multi.Unregister();
}

TEST_F(XCHG_MultiToolTest, ActivationMarksTheCurrentSubToolWithTheSamePersistence) {
    multi.Register();
    Tools().Activate(multi.GetAVTool(), true);
    // Only the current sub-tool, index 0, is marked active.
    EXPECT_TRUE(multi.Sub(0).IsActive());
    EXPECT_FALSE(multi.Sub(1).IsActive());
#if GEOMETRY_FLAVOUR_WIN
    // On Windows the sub-tool gets persistence 1, the persistence passed to Activate.
    EXPECT_EQ(multi.Sub(0).GetPersistence(), 1);
#endif
    multi.Unregister();
}

TEST_F(XCHG_MultiToolTest, InitializeAndDestroyReachEverySubToolInOrder) {
    // Count 0 checks that an empty multi-tool makes no calls. Count 3 checks that Register
    // initialises every sub-tool in index order before Unregister destroys them in the same order.
    for (int count : {0, 3}) {
        SCOPED_TRACE(count);
        std::vector<std::string> own;
        ThreeTools subject(&own, count);
        subject.Register();
        subject.Unregister();
        std::vector<std::string> expected;
        for (int i = 0; i < count; ++i) {
            expected.push_back("sub" + std::to_string(i) + ": Initialize");
        }
        for (int i = 0; i < count; ++i) {
            expected.push_back("sub" + std::to_string(i) + ": Destroy");
        }
        EXPECT_EQ(own, expected);
    }
}

// While the multi-tool is active the new sub-tool is activated through PrivateActivate, with the
// multi-tool's own persistence answer, so that it acts on the events it is then sent.
TEST_F(XCHG_MultiToolTest, SetCurrentToolSwitchesTheActiveSubTool) {
    struct Case {
        const char* what;
        bool multiActive;
        int from;
        int to;
        std::vector<std::string> log;
    };
    // With the multi-tool inactive, only the old sub-tool is deactivated. Switching to the same
    // index still deactivates and then reactivates that sub-tool.
    const Case cases[] = {
        {"inactive", false, 0, 2, {"sub0: Deactivate"}},
        {"active", true, 0, 2, {"sub0: Deactivate", "sub2: Activate 1"}},
        {"active, same index", true, 1, 1, {"sub1: Deactivate", "sub1: Activate 1"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::vector<std::string> own;
        ThreeTools subject(&own);
        subject.Register();
        subject.current = c.from;
        subject.persistent = true;
        if (c.multiActive) {
            // Made active without persistence: the new sub-tool gets IsPersistent's answer.
            Tools().Activate(subject.GetAVTool(), false);
        }
        // Drops the Initialize and activation entries, so only the switch itself is compared.
        own.clear();

        subject.SetCurrentTool(c.to);

        EXPECT_EQ(own, c.log);
        EXPECT_EQ(subject.current, c.to);
        // The new sub-tool ends up active only when the multi-tool was active.
        EXPECT_EQ(subject.Sub(c.to).IsActive(), c.multiActive);
        if (c.from != c.to) {
            EXPECT_FALSE(subject.Sub(c.from).IsActive());
        }
        bool handled = false;
        if (c.multiActive) {
            own.clear();
            // A click proves that events now go to the new sub-tool and to no other.
            Tools().Click(kPageView, 1, 1, 0, 1, &handled);
            EXPECT_EQ(own,
                      std::vector<std::string>{"sub" + std::to_string(c.to) + ": DoClick 1 1 0 1"});
        }
        subject.Unregister();
    }
}

} // namespace
