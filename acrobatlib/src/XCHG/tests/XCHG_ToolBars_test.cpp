// Tool bars through the stand-in viewer: the plug-in's placement of a tool button with a fly-out
// for each viewer generation, the shared tool bar found instead of made again, the shared tools
// menu, and wrappers without a host tool bar or host button.
#include "XCHG_ToolsTestHost.h"

#include "XCHG_FlyoutToolBar.h"
#include "XCHG_MainToolBar.h"
#include "XCHG_ToolButtonTool.h"

#include "HostMenus.h"

namespace {

#if GEOMETRY_FLAVOUR_WIN
constexpr int32_t kPositionSize = 40;
#else
constexpr int32_t kPositionSize = 48;
#endif

const char kSharedBar[] = "TALV:XCHG_TalvToolBar";
const char kEndSeparator[] = "TALV:XCHG_TalvToolBar:TALV:EndToolBarSeparator";
const char kGeomButton[] = "TALV:QUIV_GeomToolButton";
const char kTrimButton[] = "TALV:QUIV_TrimToolButton";

using Names = std::vector<std::string>;

class XCHG_ToolBarsTest : public XCHG_ToolsTest {
protected:
    // What the plug-in does at its initialise step: when the main tool bar has room, the trim
    // button goes on it before "endToolsGroup" and the page-geometry button into its fly-out.
    void PlaceButtons(XCHG_MainToolBar& main) {
        main.Initialize();
        if (!main.IsRoomFor(1, 1)) {
            return;
        }
        flyout.Create();
        geomButton.Create(geomTool, kGeomButton, 1001, 0);
        trimButton.Create(trimTool, kTrimButton, 1002, 0);
        flyout.AddAnchorButton(trimButton);
        flyout.AddButtonAfter(geomButton, "");
        main.AddButtonBefore(trimButton, "endToolsGroup");
    }

    XCHG_LoggingTool geomTool{"TALV:QUIV_GeomTool"};
    XCHG_LoggingTool trimTool{"TALV:QUIV_TrimTool"};
    XCHG_FlyoutToolBar flyout;
    XCHG_ToolButtonTool geomButton;
    XCHG_ToolButtonTool trimButton;
};

struct PlacementCase {
    int16_t version;
    bool room;
    Names mainBar;
    Names sharedBar; // {"(no tool bar)"} when none is made
    bool placed;
};

const Names kHostBar{"Hand", "Zoom", "endToolsGroup", "Find"};

class XCHG_ButtonPlacement : public XCHG_ToolBarsTest,
                             public testing::WithParamInterface<PlacementCase> {};

TEST_P(XCHG_ButtonPlacement, ButtonsArePlacedByViewerGeneration) {
    const PlacementCase& c = GetParam();
    host.Viewer().SetVersion(c.version, 0);
    Bars().SetRoom(c.room);
    {
        XCHG_MainToolBar main;
        PlaceButtons(main);

        EXPECT_EQ(Layout(), c.mainBar);
        EXPECT_EQ(Layout(kSharedBar), c.sharedBar);
        const bool shared = c.version >= 6;
        ASSERT_EQ(Bars().Positions().size(), shared ? 1u : 0u);
        if (shared) {
            const standin::ToolBarPositionRecord& position = Bars().Positions().front();
            EXPECT_EQ(position.name, kSharedBar);
            EXPECT_EQ(position.flag, 0);
            EXPECT_EQ(position.position.size, kPositionSize);
            EXPECT_EQ(position.position.word4, 0);
            EXPECT_EQ(position.position.word8, 0);
            EXPECT_EQ(position.position.word12, 1);
            EXPECT_EQ(position.position.word16, 0x7FFFFFFF);
            EXPECT_EQ(position.position.word20, 0x7FFFFFFF);
        }
        AVToolButtonObj* trim = Bars().FindButton(kTrimButton);
        EXPECT_EQ(trim != nullptr, c.placed);
        if (trim) {
            // The fly-out hangs from the trim button and holds the page-geometry button.
            ASSERT_NE(trim->flyout, nullptr);
            EXPECT_EQ(Bars().Layout(trim->flyout), Names{kGeomButton});
        }
        geomButton.Destroy();
        trimButton.Destroy();
        flyout.Destroy();
    }
    // The main tool bar is gone with its end separator; nothing is left or released twice.
    EXPECT_EQ(Layout(kSharedBar), c.version >= 6 ? Names{} : Names{"(no tool bar)"});
    EXPECT_EQ(Bars().Leaks(), Names{});
    EXPECT_EQ(host.ProtocolFaults(), Names{});
}

INSTANTIATE_TEST_SUITE_P(
    Generations, XCHG_ButtonPlacement,
    testing::Values(PlacementCase{5,
                                  true,
                                  {"Hand", "Zoom", kTrimButton, "endToolsGroup", "Find"},
                                  {"(no tool bar)"},
                                  true},
                    PlacementCase{5, false, kHostBar, {"(no tool bar)"}, false},
                    // The shared bar has no "endToolsGroup": the trim button goes to its start.
                    PlacementCase{6, true, kHostBar, {kTrimButton, kEndSeparator}, true},
                    PlacementCase{7, true, kHostBar, {kTrimButton, kEndSeparator}, true},
                    PlacementCase{8, false, kHostBar, {kEndSeparator}, false}));

TEST_F(XCHG_ToolBarsTest, AnotherPluginFindsTheSharedToolBarByName) {
    host.Viewer().SetVersion(7, 0);
    XCHG_MainToolBar first;
    first.Initialize();
    host.ClearCalls();

    XCHG_MainToolBar second;
    second.Initialize();
    EXPECT_EQ(second.GetAVToolBar(), first.GetAVToolBar());
    EXPECT_EQ(CallsOf(kSelAVToolBarNew), 0);
    EXPECT_EQ(CallsOf(kSelAVToolButtonNew), 0);
    EXPECT_EQ(Bars().Positions().size(), 1u);
}

// A wrapper without a host tool bar, or a button without a host button, asks the host nothing.
TEST_F(XCHG_ToolBarsTest, MissingHostObjectsAreNeverPassedOn) {
    host.Viewer().SetVersion(5, 0);
    XCHG_FlyoutToolBar noFlyout;
    XCHG_ToolButtonTool created;
    created.Create(trimTool, kTrimButton, 1002, 0);
    XCHG_ToolButtonTool notCreated;
    XCHG_MainToolBar main;
    main.Initialize();
    host.ClearCalls();

    EXPECT_FALSE(noFlyout.IsRoomFor(1, 1));
    noFlyout.AddButtonAfter(created, "Hand");
    noFlyout.AddButtonBefore(created, "Hand");
    noFlyout.AddAnchorButton(created);
    main.AddButtonBefore(notCreated, "endToolsGroup");
    flyout.Create();
    host.ClearCalls();
    flyout.AddAnchorButton(notCreated);
    EXPECT_TRUE(host.Calls().empty());
    EXPECT_EQ(Layout(), (Names{"Hand", "Zoom", "endToolsGroup", "Find"}));
    created.Destroy();
}

TEST_F(XCHG_ToolBarsTest, AMissingNeighbourIsLeftToTheHost) {
    host.Viewer().SetVersion(5, 0);
    XCHG_MainToolBar main;
    main.Initialize();
    geomButton.Create(geomTool, kGeomButton, 1001, 0);
    trimButton.Create(trimTool, kTrimButton, 1002, 0);
    main.AddButtonBefore(geomButton, "NoSuchButton");
    main.AddButtonAfter(trimButton, "NoSuchButton");
    EXPECT_EQ(Layout(), (Names{kGeomButton, "Hand", "Zoom", "endToolsGroup", "Find", kTrimButton}));
    main.AddButtonAfter(geomButton, "Hand");
    EXPECT_EQ(Layout(), (Names{"Hand", kGeomButton, "Zoom", "endToolsGroup", "Find", kTrimButton}));
    geomButton.Destroy();
    trimButton.Destroy();
    EXPECT_EQ(Bars().Leaks(), Names{});
}

class MenuItem : public XCHG_AVMenuItemObj {
public:
    explicit MenuItem(const char* name) { Create(1101, name, 0, 0, 0); }
};

// Menu items of two plug-ins (each with its own main tool bar) in the shared tools menu; the
// first makes the menu, the second finds it by name and goes on top.
struct MenuCase {
    int16_t version;
    const char* menu;
    Names items; // after the plug-in name and ":" where the item is the plug-in's
};

class XCHG_SharedToolsMenu : public XCHG_ToolBarsTest,
                             public testing::WithParamInterface<MenuCase> {
protected:
    Names WithPrefix(const Names& names) const {
        Names prefixed;
        for (const std::string& name : names) {
            const bool own =
                name == "First" || name == "Second" || name == "TALV:TalvToolsMenuName";
            prefixed.push_back(own ? std::string(plugin.GetName()) + ":" + name : name);
        }
        return prefixed;
    }
};

// Menu items of two plug-ins (each with its own main tool bar) in the shared tools menu: the
// first makes what is missing, the second finds it by name and goes on top.
TEST_P(XCHG_SharedToolsMenu, ItemsGoIntoTheSharedToolsMenuOfTheGeneration) {
    const MenuCase& c = GetParam();
    host.Viewer().SetVersion(c.version, 0);
    {
        MenuItem first("First");
        MenuItem second("Second");
        XCHG_MainToolBar ours;
        ours.Initialize();
        ours.AddToolBarItem(first);
        XCHG_MainToolBar theirs;
        theirs.Initialize();
        theirs.AddToolBarItem(second);

        EXPECT_EQ(host.Menus().ItemNames(c.menu), WithPrefix(c.items));
        if (c.version >= 7) {
            EXPECT_EQ(host.Menus().ItemNames("Advanced"),
                      WithPrefix({"Accessibility", "TALV:TalvToolsMenuName", "endTooldGroup1",
                                  "Preferences"}));
        }
        first.Destroy();
        second.Destroy();
    }
    EXPECT_EQ(host.Menus().Leaks(), Names{});
    EXPECT_EQ(host.ProtocolFaults(), Names{});
}

INSTANTIATE_TEST_SUITE_P(
    Generations, XCHG_SharedToolsMenu,
    testing::Values(MenuCase{6,
                             "TALV:XCHG_TalvToolBar:Menu",
                             {"Second", "First", "TALV:TalvToolsMenuBarSeparator",
                              "TALV:XCHG_TalvToolBar:Show"}},
                    MenuCase{7, "TALV:TalvToolsSubMenuName", {"Second", "First"}}));

} // namespace
