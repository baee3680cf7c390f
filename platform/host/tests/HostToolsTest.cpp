// The stand-in viewer's tools and tool bars as the plug-in meets them through the AcroView
// table: activation rules, placement of buttons, the checks on handles and records, and what it
// reports as left behind.
#include "HostTestSupport.h"

#include "HostTools.h"

#include "AcroViewFunctions.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace standin;
using namespace standin_test;

namespace {

#if GEOMETRY_FLAVOUR_WIN
// The record sizes and register selectors differ by flavour. A tool or position record whose size
// field does not match the flavour is refused, as the refusal test shows.
constexpr uint32_t kToolSize = 56;
constexpr int32_t kPositionSize = 40;
constexpr HostSelector kRegisterTool = kSelOlderAVAppRegisterTool;
constexpr HostSelector kRegisterPosition = kSelOlderAVAppRegisterToolBarPosition;
#else
constexpr uint32_t kToolSize = 88;
constexpr int32_t kPositionSize = 48;
constexpr HostSelector kRegisterTool = kSelNewerAVAppRegisterTool;
constexpr HostSelector kRegisterPosition = kSelNewerAVAppRegisterToolBarPosition;
#endif

// A global, because the plain function callbacks have no other place to log. The fixture clears it
// for each test.
std::vector<std::string> g_log;

void LogActivate(AVTool* tool, ASBool persistent) {
    // Logs the record's size and the persistence flag, so a test can tell which tool was activated
    // and how.
    g_log.push_back("activate " + std::to_string(tool->size) + " " + std::to_string(persistent));
}
void LogDeactivate(AVTool* tool) {
    g_log.push_back("deactivate " + std::to_string(tool->size));
}

// A tool record with activation callbacks; its size field is kept for the record's checks and
// is what the callbacks log.
AVTool MakeTool() {
    // Value-initialising zeroes every field not set below.
    AVTool tool{};
    tool.size = kToolSize;
    tool.activate = &LogActivate;
    tool.deactivate = &LogDeactivate;
    return tool;
}

class HostToolsTest : public ::testing::Test {
protected:
    HostToolsTest() { g_log.clear(); }

    // Atoms come from the host's own atom table, the same one the AcroView calls use to name
    // buttons.
    ASAtom Atom(const char* name) { return host.Atoms().FromString(name); }
    AVToolButtonObj* NewButton(const char* name) {
        return AV<kSelAVToolButtonNew>(Atom(name), nullptr, ASBool{0}, ASBool{0});
    }
    // The main tool bar's button names in order. By default it is Hand, Zoom, endToolsGroup, Find.
    std::vector<std::string> MainLayout() {
        return host.Tools().Bars().Layout(host.Tools().Bars().MainToolBar());
    }

    Host host;
};

TEST_F(HostToolsTest, MakingTheActiveToolActiveAgainOnlyChangesItsPersistence) {
    AVTool tool = MakeTool();
    AV<kRegisterTool>(&tool);
    EXPECT_EQ(AV<kSelAVAppGetActiveTool>(), AV<kSelAVAppGetDefaultTool>());

    AV<kSelAVAppSetActiveTool>(&tool, ASBool{0});
    // The second call on the already active tool logs no second activate; it only changes
    // persistence to 1.
    AV<kSelAVAppSetActiveTool>(&tool, ASBool{1});
    EXPECT_EQ(g_log, std::vector<std::string>{"activate " + std::to_string(kToolSize) + " 0"});
    EXPECT_TRUE(host.Tools().ActiveToolIsPersistent());
    EXPECT_EQ(AV<kSelAVAppGetActiveTool>(), &tool);

    // Switching back to the default tool runs the registered tool's deactivate.
    AV<kSelAVAppSetActiveTool>(AV<kSelAVAppGetDefaultTool>(), ASBool{1});
    EXPECT_EQ(g_log.back(), "deactivate " + std::to_string(kToolSize));
}

// An unregistered tool, a null tool, a record of the wrong size and a null record are all refused,
// and no callback runs.
TEST_F(HostToolsTest, ToolsAndRecordsThatTheHostDoesNotKnowAreRefused) {
    AVTool unknown = MakeTool();
    AVTool wrongSize = MakeTool();
    wrongSize.size = kToolSize + 4;
    EXPECT_EQ(RaisedBy([&] { AV<kSelAVAppSetActiveTool>(&unknown, ASBool{1}); }),
              kHostErrorBadArgument);
    EXPECT_EQ(RaisedBy([&] { AV<kSelAVAppSetActiveTool>(nullptr, ASBool{1}); }),
              kHostErrorBadArgument);
    EXPECT_EQ(RaisedBy([&] { AV<kRegisterTool>(&wrongSize); }), kHostErrorBadArgument);
    EXPECT_EQ(RaisedBy([&] { AV<kRegisterTool>(nullptr); }), kHostErrorBadArgument);

    AVToolBarPosition position{};
    position.size = kPositionSize + 8;
    EXPECT_EQ(RaisedBy([&] { AV<kRegisterPosition>("Bar", ASBool{0}, &position); }),
              kHostErrorBadArgument);
    EXPECT_TRUE(g_log.empty());
}

TEST_F(HostToolsTest, AToolWithoutCallbacksIsWithdrawnAndReportedWhenLeftActive) {
    AVTool tool = MakeTool();
    AV<kRegisterTool>(&tool);
    // A registered tool is listed as a leak until the module's tools are forgotten.
    EXPECT_EQ(host.Tools().Leaks().size(), 1u);
    AV<kSelAVAppSetActiveTool>(&tool, ASBool{1});
    // With both callbacks cleared, the host no longer counts the tool as registered. Since it was
    // active, the leak names the active tool as withdrawn.
    tool.activate = nullptr;
    tool.deactivate = nullptr;
    EXPECT_TRUE(host.Tools().Registered().empty());
    EXPECT_EQ(host.Tools().Leaks(), std::vector<std::string>{"the active tool was withdrawn"});
    // ReportLeaks turns the leak into a protocol fault, which is then declared so the end report
    // stays quiet.
    host.Tools().ReportLeaks();
    const std::vector<std::string> faults{"the active tool was withdrawn"};
    EXPECT_EQ(host.ProtocolFaults(), faults);
    host.ExpectProtocolFaults(faults);

    // Once the module is closed the host holds nothing of it and is back at its default tool,
    // without calling into the closed module.
    const std::vector<std::string> logBefore = g_log;
    // Forgetting the module's tools returns to the default tool without calling deactivate, so the
    // log is unchanged.
    host.Tools().ForgetModuleTools();
    EXPECT_EQ(AV<kSelAVAppGetActiveTool>(), AV<kSelAVAppGetDefaultTool>());
    EXPECT_TRUE(host.Tools().Leaks().empty());
    EXPECT_EQ(g_log, logBefore);
}

TEST_F(HostToolsTest, ButtonsArePlacedBesideTheirNeighbourOrAtTheEnds) {
    struct Case {
        const char* what;
        bool before;
        const char* neighbour; // null: none
        std::vector<std::string> layout;
    };
    // The cases run in order on the same button, so each starts from the layout the previous case
    // left. A null neighbour with before set means the start; without it, the end.
    const Case cases[] = {
        {"before a neighbour", true, "Zoom", {"Hand", "New", "Zoom", "endToolsGroup", "Find"}},
        {"after a neighbour", false, "Zoom", {"Hand", "Zoom", "New", "endToolsGroup", "Find"}},
        {"after the last", false, "Find", {"Hand", "Zoom", "endToolsGroup", "Find", "New"}},
        {"at the start", true, nullptr, {"New", "Hand", "Zoom", "endToolsGroup", "Find"}},
        {"at the end", false, nullptr, {"Hand", "Zoom", "endToolsGroup", "Find", "New"}},
    };
    AVToolBarObj* bar = AV<kSelAVAppGetToolBar>();
    AVToolButtonObj* button = NewButton("New");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        AVToolButtonObj* other =
            c.neighbour ? AV<kSelAVToolBarGetButtonByName>(bar, Atom(c.neighbour)) : nullptr;
        // Placing a button that stands on the bar moves it.
        AV<kSelAVToolBarAddButton>(bar, button, ASBool{c.before}, other);
        EXPECT_EQ(MainLayout(), c.layout);
    }
    // An unknown button name yields null rather than raising.
    EXPECT_EQ(AV<kSelAVToolBarGetButtonByName>(bar, Atom("NoSuchButton")), nullptr);
    // Destroyed so it is not reported as an undestroyed button.
    AV<kSelAVToolButtonDestroy>(button);
}

TEST_F(HostToolsTest, NamedToolBarsAreFoundByNameAndNeighboursMustStandOnTheBar) {
    AVToolBarObj* named = AV<kSelAVToolBarNew>("Shared", "Shared Tools");
    EXPECT_EQ(AV<kSelAVAppGetToolBarByName>("Shared"), named);
    EXPECT_EQ(AV<kSelAVAppGetToolBarByName>("Other"), nullptr);
    // A second bar with the same name is refused.
    EXPECT_EQ(RaisedBy([] { AV<kSelAVToolBarNew>("Shared", "Again"); }), kHostErrorBadArgument);

    AVToolButtonObj* button = NewButton("New");
    AVToolButtonObj* hand =
        AV<kSelAVToolBarGetButtonByName>(AV<kSelAVAppGetToolBar>(), Atom("Hand"));
    // The neighbour must stand on the bar being added to. Hand is on the main bar, so adding
    // beside it on the named bar is refused, and so is a null bar. The named bar stays empty.
    EXPECT_EQ(RaisedBy([&] { AV<kSelAVToolBarAddButton>(named, button, ASBool{1}, hand); }),
              kHostErrorBadArgument);
    EXPECT_EQ(RaisedBy([&] { AV<kSelAVToolBarAddButton>(nullptr, button, ASBool{1}, nullptr); }),
              kHostErrorBadArgument);
    EXPECT_TRUE(host.Tools().Bars().Layout(named).empty());
    AV<kSelAVToolButtonDestroy>(button);
}

TEST_F(HostToolsTest, OnlyAViewer6GivesANewToolBarItsMenu) {
    for (int16_t version : {6, 7}) {
        SCOPED_TRACE(version);
        host.Viewer().SetVersion(version, 0);
        // Each version needs its own bar name, since a repeated name would be refused.
        const std::string name = "Bar" + std::to_string(version);
        AV<kSelAVToolBarNew>(name.c_str(), "Title");
        // Only with viewer version 6 does the menu "<name>:Menu" get a "<name>:Show" item. With 7
        // it has none.
        const std::vector<std::string> items = host.Menus().ItemNames(name + ":Menu");
        EXPECT_EQ(items, version == 6 ? std::vector<std::string>{name + ":Show"}
                                      : std::vector<std::string>{});
    }
}

TEST_F(HostToolsTest, RoomIsAnsweredFromTheSetting) {
    AVToolBarObj* bar = AV<kSelAVAppGetToolBar>();
    // The answer does not depend on the sizes asked: it is true until SetRoom(false).
    EXPECT_TRUE(AV<kSelAVToolBarIsRoomFor>(bar, int16_t{1}, int16_t{1}));
    host.Tools().Bars().SetRoom(false);
    EXPECT_FALSE(AV<kSelAVToolBarIsRoomFor>(bar, int16_t{1}, int16_t{1}));
}

TEST_F(HostToolsTest, ASecondDestroyIsCaughtAndUndestroyedButtonsAreReported) {
    AVToolButtonObj* kept = NewButton("Kept");
    AVToolButtonObj* destroyed = NewButton("Destroyed");
    AV<kSelAVToolBarAddButton>(AV<kSelAVAppGetToolBar>(), destroyed, ASBool{0}, nullptr);
    // Destroying a button also takes it off the bar.
    AV<kSelAVToolButtonDestroy>(destroyed);
    EXPECT_EQ(MainLayout(), (std::vector<std::string>{"Hand", "Zoom", "endToolsGroup", "Find"}));

    // A second destroy raises a bad object error and is logged as a fault naming the button. Any
    // later call on the destroyed handle also raises.
    EXPECT_EQ(RaisedBy([&] { AV<kSelAVToolButtonDestroy>(destroyed); }), kHostErrorBadObject);
    const std::vector<std::string> faults{"tool button Destroyed destroyed twice"};
    EXPECT_EQ(host.ProtocolFaults(), faults);
    host.ExpectProtocolFaults(faults);
    EXPECT_EQ(RaisedBy([&] { AV<kSelAVToolButtonSetHelpText>(destroyed, "help"); }),
              kHostErrorBadObject);
    // A button that was never destroyed is listed by name until its destroy.
    EXPECT_EQ(host.Tools().Bars().Leaks(),
              std::vector<std::string>{"tool button Kept was not destroyed"});
    AV<kSelAVToolButtonDestroy>(kept);
    EXPECT_TRUE(host.Tools().Bars().Leaks().empty());
}

} // namespace
