// Menu items through the stand-in viewer's menus: creation, the host callbacks, removal, and
// the about and help items' placement.
#include "XCHG_AboutMenuItem.h"
#include "XCHG_HelpMenuItem.h"
#include "XCHG_LocaleTestHost.h"
#include "XCHG_MenuItem.h"

#include "PDFL_Exception.h"

#include "GLIB_Exception.h"

#include "HostMenus.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using Names = std::vector<std::string>;

// Create prefixes every host item's name with this and ":".
const std::string kPluginName = "TALV_TestPlugin";

class XCHG_MenuItemTest : public XCHG_LocaleTest {
protected:
    XCHG_MenuItemTest() {
        // Titles load from the plug-in's own resources. The callback count taken here is the
        // baseline that later tests use to check every callback they create is destroyed.
        InitializeLocale();
        callbacksBefore = host.Resources().LiveCallbacks();
    }

    standin::HostMenus& Menus() { return host.Menus(); }

    // Appends the item's host item to a host menu, as a caller of Create does.
    void Place(const XCHG_AVMenuItemObj& item, const std::string& menu = "Tools") {
        // Position 9999 puts the item after the menu's existing items, as the Tools lists checked
        // in the Destroy test show.
        Menus().AddMenuItem(Menus().FindMenu(menu), item.GetAVMenuItem(), 9999);
    }

    std::vector<std::string> AlertTexts() {
        std::vector<std::string> texts;
        for (const standin::HostAlert& alert : host.Viewer().Alerts()) {
            texts.push_back(alert.text);
        }
        return texts;
    }

    int callbacksBefore = 0;
};

// The plug-in's side of a bound item: answers and a log of the calls.
struct Target {
    void Run() { log.push_back("Execute"); }
    ASBool Enabled() {
        log.push_back("ComputeEnabled");
        return enabled;
    }
    ASBool Marked() {
        log.push_back("ComputeMarked");
        return marked;
    }
    // An enabled, unmarked item unless a case sets these otherwise.
    ASBool enabled = 1;
    ASBool marked = 0;
    std::vector<std::string> log;
};

TEST_F(XCHG_MenuItemTest, CreateNamesTheItemAfterThePluginAndLoadsItsTitle) {
    const std::string longName(300, 'n');
    struct Case {
        int titleId;
        std::string name;
        std::string hostName;
        std::string title;
    } cases[] = {
        {1107, "Help", kPluginName + ":Help", "Vestrala Zivezari Zoviza"},
        {4711, "X", kPluginName + ":X", "*** Unknown string ID: 4711 ***"},
        {1108, longName, (kPluginName + ":" + longName).substr(0, 255),
         "Vestrala Zivezari Zoviza..."},
    };
    for (const Case& c : cases) {
        XCHG_AVMenuItemObj item;
        // The last argument 0 leaves the item with no icon, as checked below.
        item.Create(c.titleId, c.name.c_str(), 'G', 4, 0);
        const AVMenuItem* hostItem = item.GetAVMenuItem();
        ASSERT_NE(hostItem, nullptr);
        EXPECT_EQ(hostItem->name, c.hostName);
        EXPECT_EQ(hostItem->title, c.title);
        EXPECT_EQ(hostItem->shortcut, 'G');
        EXPECT_EQ(hostItem->flags, 4);
        EXPECT_EQ(hostItem->icon, nullptr);
        // Created but placed nowhere.
        EXPECT_EQ(hostItem->menu, nullptr);
    }
    // Each item goes out of scope at the end of its pass without a Destroy call, and these checks
    // require that to leave no leaked menu item and no live callback.
    EXPECT_TRUE(Menus().Leaks().empty());
    EXPECT_EQ(host.Resources().LiveCallbacks(), callbacksBefore);
}

TEST_F(XCHG_MenuItemTest, ChoosingTheItemRunsTheBoundMembers) {
    struct Case {
        ASBool enabled;
        ASBool marked;
        Names log;
        bool marks;
    } cases[] = {
        {1, 0, {"ComputeEnabled", "Execute", "ComputeMarked"}, false},
        {0, 1, {"ComputeEnabled", "ComputeMarked"}, true},
    };
    for (const Case& c : cases) {
        Target target;
        target.enabled = c.enabled;
        target.marked = c.marked;
        XCHG_MenuItem<Target> item(&target, &Target::Run, &Target::Enabled, &Target::Marked);
        item.Create(1101, "Bound", 0, 0, 0);
        Place(item);

        const standin::MenuChoice choice = Menus().Choose(kPluginName + ":Bound");
        EXPECT_EQ(choice.enabled, c.enabled != 0);
        EXPECT_EQ(Menus().IsMarked(kPluginName + ":Bound"), c.marks);
        EXPECT_EQ(target.log, c.log);
        // Every case uses the name "Bound", so each item is removed before the next case creates
        // its own.
        item.Destroy();
    }
    EXPECT_TRUE(host.ProtocolFaults().empty());
    // No exception may have been reported while the host drove the callbacks.
    EXPECT_EQ(PDFL_GetExceptionReportLevel(), 0);
}

TEST_F(XCHG_MenuItemTest, AnItemWithoutMembersIsEnabledUnmarkedAndAlertsWithItsTitle) {
    // With no target and no members, choosing the item falls back to enabled, unmarked and an
    // alert naming the title loaded for 1102.
    XCHG_MenuItem<Target> item(nullptr, nullptr, nullptr, nullptr);
    item.Create(1102, "Plain", 0, 0, 0);
    Place(item);

    const standin::MenuChoice choice = Menus().Choose(kPluginName + ":Plain");
    EXPECT_TRUE(choice.enabled);
    EXPECT_TRUE(choice.executed);
    EXPECT_FALSE(Menus().IsMarked(kPluginName + ":Plain"));

    ASSERT_EQ(host.Viewer().Alerts().size(), 1u);
    const standin::HostAlert& alert = host.Viewer().Alerts().front();
    EXPECT_EQ(alert.text, "MenuItem: Vestrala Zivezari Zoviza Tool Execute callback invoked");
    EXPECT_EQ(alert.icon, 3);
    EXPECT_EQ(alert.buttons, Names{"OK"});
    EXPECT_TRUE(alert.beep);
}

struct ThrowingItem : XCHG_AVMenuItemObj {
    // Makes Execute throw, to check how the exception is turned into a host error.
    void Execute() override { throw GLIB_Exception(1155001, "chosen", __FILE__, __LINE__); }
};

TEST_F(XCHG_MenuItemTest, AnExceptionFromAStepReachesTheHostAsAHostError) {
    ThrowingItem item;
    item.Create(1101, "Throws", 0, 0, 0);
    Place(item);

    const standin::MenuChoice choice = Menus().Choose(kPluginName + ":Throws");
    EXPECT_TRUE(choice.executed);
    // The exception comes back as a nonzero host error; nothing crosses into the host and nothing
    // is reported.
    EXPECT_NE(choice.hostError, 0);
    EXPECT_FALSE(choice.exception);
    EXPECT_EQ(PDFL_GetExceptionReportLevel(), 0);
    EXPECT_TRUE(host.ProtocolFaults().empty());
}

TEST_F(XCHG_MenuItemTest, DestroyRemovesTheItemAndItsCallbacksAndAllowsANewItem) {
    XCHG_AVMenuItemObj item;
    // Destroy on an item that was never created makes no host call.
    item.Destroy(); // never created: nothing happens
    EXPECT_TRUE(host.Calls().empty());

    item.Create(1101, "Again", 0, 0, 0);
    Place(item);
    const AVMenuItem* first = item.GetAVMenuItem();
    item.Create(1101, "Again", 0, 0, 0); // a second Create replaces the first item
    EXPECT_NE(item.GetAVMenuItem(), first);
    // The replaced item is no longer in Tools, which is back to its three standard items before
    // the new one is placed.
    EXPECT_EQ(Menus().ItemNames("Tools"), (Names{"Hand", "Zoom", "Select"}));
    Place(item);
    EXPECT_EQ(Menus().ItemNames("Tools"),
              (Names{"Hand", "Zoom", "Select", kPluginName + ":Again"}));

    item.Destroy();
    // A second Destroy is harmless and leaves the host item null.
    item.Destroy();
    EXPECT_EQ(item.GetAVMenuItem(), nullptr);
    EXPECT_EQ(Menus().ItemNames("Tools"), (Names{"Hand", "Zoom", "Select"}));
    EXPECT_EQ(host.Resources().LiveCallbacks(), callbacksBefore);
    EXPECT_TRUE(Menus().Leaks().empty());
    EXPECT_TRUE(host.ProtocolFaults().empty());
}

TEST_F(XCHG_MenuItemTest, ASubmenuItemOpensItsMenu) {
    AVMenu* submenu = Menus().NewMenu("", "Sub");
    XCHG_AVMenuItemObj item;
    // The submenu belongs to the test and is released by the test before the item is destroyed.
    item.CreateSubMenu(20028, "Opener", submenu);
    EXPECT_EQ(item.GetAVMenuItem()->submenu, submenu);
    EXPECT_EQ(item.GetAVMenuItem()->title, "Talv Tools");
    Menus().ReleaseMenu(submenu);
    item.Destroy();
    EXPECT_TRUE(Menus().Leaks().empty());
    EXPECT_TRUE(host.ProtocolFaults().empty());
}

TEST_F(XCHG_MenuItemTest, TheAboutAndHelpItemsAreAppendedToTheHostsMenus) {
    XCHG_HelpMenuItem help;
    XCHG_AboutMenuItem about;
    // Install both creates and appends each item; the names end in "ExtensionHelp" or
    // "ExtensionAbout" plus the plug-in name. The help item is removed with Uninstall and the
    // about item with Destroy.
    help.Install(1107, "Geometry.pdf");
    about.Install(1108);

    EXPECT_EQ(Menus().ItemNames("UsingExtensions"),
              Names{kPluginName + ":ExtensionHelp" + kPluginName});
    EXPECT_EQ(Menus().ItemNames("AboutExtensionsMenu"),
              Names{kPluginName + ":ExtensionAbout" + kPluginName});

    help.Uninstall();
    about.Destroy();
    EXPECT_TRUE(Menus().ItemNames("UsingExtensions").empty());
    EXPECT_TRUE(Menus().ItemNames("AboutExtensionsMenu").empty());
    EXPECT_TRUE(Menus().Leaks().empty());
    EXPECT_TRUE(host.ProtocolFaults().empty());
}

struct MissingMenuCase {
    const char* what;
    void (*take)(standin::HostMenus& menus);
    bool helpPlaced;
    bool aboutPlaced;
};

class XCHG_MissingMenuTest : public XCHG_MenuItemTest,
                             public ::testing::WithParamInterface<MissingMenuCase> {};

TEST_P(XCHG_MissingMenuTest, WithoutTheHostsMenuTheItemIsPlacedNowhere) {
    const MissingMenuCase& c = GetParam();
    // Before installing, the test takes away one host menu or host item. Both items are still
    // created, but each is placed only when its own target is there: losing either the About item
    // or its submenu leaves the about item unplaced.
    c.take(Menus());
    XCHG_HelpMenuItem help;
    XCHG_AboutMenuItem about;
    help.Install(1107, "Geometry.pdf");
    about.Install(1108);
    ASSERT_NE(help.GetAVMenuItem(), nullptr);
    ASSERT_NE(about.GetAVMenuItem(), nullptr);
    EXPECT_EQ(help.GetAVMenuItem()->menu != nullptr, c.helpPlaced);
    EXPECT_EQ(about.GetAVMenuItem()->menu != nullptr, c.aboutPlaced);

    help.Uninstall();
    about.Destroy();
    EXPECT_TRUE(Menus().Leaks().empty());
    EXPECT_TRUE(host.ProtocolFaults().empty());
}

INSTANTIATE_TEST_SUITE_P(
    Menus, XCHG_MissingMenuTest,
    ::testing::Values(
        MissingMenuCase{"NoHelpMenu",
                        [](standin::HostMenus& m) { m.RemoveHostMenu("UsingExtensions"); }, false,
                        true},
        MissingMenuCase{"NoAboutItem",
                        [](standin::HostMenus& m) { m.RemoveHostItem("AboutExtensions"); }, true,
                        false},
        MissingMenuCase{"NoAboutSubmenu",
                        [](standin::HostMenus& m) { m.RemoveHostMenu("AboutExtensionsMenu"); },
                        true, false}),
    [](const ::testing::TestParamInfo<MissingMenuCase>& info) { return info.param.what; });

TEST_F(XCHG_MenuItemTest, TheAboutItemWithoutADialogDoesNothingWhenChosen) {
    XCHG_AboutMenuItem about;
    // With a null second argument, choosing the item runs it without raising an alert or a host
    // error.
    about.Install(1108, nullptr);
    const standin::MenuChoice choice =
        Menus().Choose(kPluginName + ":ExtensionAbout" + kPluginName);
    EXPECT_TRUE(choice.executed);
    EXPECT_TRUE(host.Viewer().Alerts().empty());
    EXPECT_EQ(choice.hostError, 0);
}

} // namespace
