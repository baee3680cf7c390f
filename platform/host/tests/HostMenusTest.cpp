// The stand-in viewer's menus through its AcroView table: placement, reference counts with the
// faults and leaks they reveal, choosing items, and the help document's path names.
#include "HostTestSupport.h"

#include "HostMenus.h"
#include "TemporaryFolder.h"

#include "AcroViewFunctions.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

using namespace standin;
using namespace standin_test;

namespace {

using Names = std::vector<std::string>;

// Each AV call goes through the host's AcroView table selector, so these helpers exercise the same
// entry points a plug-in uses.
AVMenubar* Bar() {
    return AV<kSelAVAppGetMenubar>();
}

// Acquiring by name adds an acquisition that must be balanced by ReleaseMenu, or the host reports
// it as a leak.
AVMenu* AcquireMenu(const char* name) {
    return AV<kSelAVMenubarAcquireMenuByName>(Bar(), name);
}

AVMenuItem* NewItem(const char* name, AVMenu* submenu = nullptr) {
    // The name serves as both of the first two arguments, and the item is tied to the host's own
    // extension so ownership checks treat it as the plug-in's item.
    return AV<kSelAVMenuItemNew>(name, name, submenu, ASBool{0}, '\0', int16_t{0},
                                 static_cast<void*>(nullptr),
                                 Host::Current().Resources().Extension());
}

AVMenu* NewMenu(const char* name) {
    // The first argument is left empty; only the name is used to find the menu later.
    return AV<kSelAVMenuNew>("", name, Host::Current().Resources().Extension());
}

void Add(AVMenu* menu, AVMenuItem* item, int32_t index) {
    AV<kSelAVMenuAddMenuItem>(menu, item, index);
}

void ReleaseMenu(AVMenu* menu) {
    AV<kSelAVMenuRelease>(menu);
}

void ReleaseItem(AVMenuItem* item) {
    AV<kSelAVMenuItemRelease>(item);
}

// A do-nothing execute procedure, so an item can have a procedure set without any effect when
// chosen.
void Nothing(void*) {}

TEST(HostMenus, ItemsAreInsertedAtTheirIndexAndFoundByName) {
    Host host;
    AVMenu* tools = AcquireMenu("Tools");
    ASSERT_NE(tools, nullptr);
    const struct {
        const char* name;
        int32_t index;
    } rows[] = {{"A", 9999}, {"B", 0}, {"C", 2}, {"D", -5}};
    // Each item is released right after adding; the menu keeps its own reference, so the item
    // stays listed.
    for (const auto& row : rows) {
        AVMenuItem* item = NewItem(row.name);
        Add(tools, item, row.index);
        ReleaseItem(item);
    }
    // Traced from Hand, Zoom, Select: A at 9999 goes last, B at 0 goes first, C at 2 goes before
    // Zoom, and D at -5 goes first too, so out-of-range indexes clamp to the ends.
    EXPECT_EQ(host.Menus().ItemNames("Tools"),
              (Names{"D", "B", "Hand", "C", "Zoom", "Select", "A"}));
    EXPECT_EQ(AV<kSelAVMenuGetNumMenuItems>(tools), 7);
    EXPECT_EQ(AV<kSelAVMenuGetMenuItemIndex>(tools, host.Menus().FindItem("C")), 3);
    // An item that is not among the seven Tools items gives -1.
    EXPECT_EQ(AV<kSelAVMenuGetMenuItemIndex>(tools, host.Menus().FindItem("endTooldGroup1")), -1);

    // Menus and items inside submenus are found too; missing ones give null.
    AVMenu* usingExtensions = AcquireMenu("UsingExtensions");
    EXPECT_NE(usingExtensions, nullptr);
    EXPECT_EQ(AcquireMenu("NoSuchMenu"), nullptr);
    AVMenuItem* about = AV<kSelAVMenubarAcquireMenuItemByName>(Bar(), "AboutExtensions");
    ASSERT_NE(about, nullptr);
    // The submenu comes with its own acquisition, so it is released below along with the two
    // menus.
    AVMenu* submenu = AV<kSelAVMenuItemAcquireSubmenu>(about);
    EXPECT_EQ(submenu->name, "AboutExtensionsMenu");
    EXPECT_EQ(AV<kSelAVMenubarAcquireMenuItemByName>(Bar(), "NoSuchItem"), nullptr);
    // Every acquisition made above is balanced here, so the Host ends without reported leaks.
    for (AVMenu* menu : {tools, usingExtensions, submenu}) {
        ReleaseMenu(menu);
    }
    ReleaseItem(about);
}

TEST(HostMenus, TitlesAreCopiedWithinTheBuffer) {
    Host host;
    AVMenuItem* item = AV<kSelAVMenuItemNew>(
        "Page Geometry", "G", static_cast<AVMenu*>(nullptr), ASBool{0}, '\0', int16_t{0},
        static_cast<void*>(nullptr), host.Resources().Extension());
    // Six bytes, so the terminator at index 5 is already there before the call.
    char buffer[6] = "xxxxx";
    // A limit of 5 copies four characters of "Page Geometry" plus a terminator, and the count
    // copied (4) is returned.
    EXPECT_EQ(AV<kSelAVMenuItemGetTitle>(item, buffer, int32_t{5}), 4);
    EXPECT_STREQ(buffer, "Page");
    EXPECT_EQ(buffer[5], '\0');
    // With no buffer the full title length comes back: "Page Geometry" has 13 characters.
    EXPECT_EQ(AV<kSelAVMenuItemGetTitle>(item, static_cast<char*>(nullptr), int32_t{0}), 13);
    ReleaseItem(item);
}

// One reference-count scenario: its steps, then the protocol faults and the leak reports the host
// must hold afterwards, both compared exactly and in order.
struct CountCase {
    const char* what;
    std::function<void()> steps;
    Names faults;
    Names leaks;
};

TEST(HostMenus, ReferenceCountsRevealDoubleReleasesAndLeaks) {
    const CountCase cases[] = {
        {"acquire and release", [] { ReleaseMenu(AcquireMenu("Tools")); }, {}, {}},
        {"menu released twice",
         [] {
             AVMenu* menu = AcquireMenu("Tools");
             ReleaseMenu(menu);
             EXPECT_EQ(RaisedBy([&] { ReleaseMenu(menu); }), kHostErrorBadObject);
         },
         {"double release of menu \"Tools\""},
         {}},
        {"new menu released again after its item holds it",
         [] {
             AVMenu* menu = NewMenu("Shared");
             AVMenuItem* opener = NewItem("Opener", menu);
             // The AcquireMenu result is not kept; the release at the end finds the same menu
             // again through FindMenu.
             Add(AcquireMenu("Advanced"), opener, 1);
             ReleaseItem(opener);
             // The opener item still holds the Shared menu as its submenu, so this first release
             // leaves it alive, and the next release is the creator's second one.
             ReleaseMenu(menu);
             EXPECT_EQ(RaisedBy([&] { ReleaseMenu(menu); }), kHostErrorBadObject);
             // Removing the opener lets go of its hold on Shared, so no leak is reported for the
             // menu.
             AV<kSelAVMenuItemRemove>(opener);
             ReleaseMenu(Host::Current().Menus().FindMenu("Advanced"));
         },
         {"double release of menu \"Shared\""},
         {}},
        {"item released after its removal",
         [] {
             AVMenuItem* item = NewItem("Gone");
             // Remove ends an item made by NewItem, so a release after it is reported as use of an
             // ended item.
             AV<kSelAVMenuItemRemove>(item);
             EXPECT_EQ(RaisedBy([&] { ReleaseItem(item); }), kHostErrorBadObject);
         },
         {"ended menu item \"Gone\" passed to AVMenuItemRelease"},
         {}},
        {"made and kept",
         [] { NewItem("Kept"); },
         {},
         {"menu item \"Kept\" was made and neither released nor removed"}},
        {"acquired and kept",
         [] { AV<kSelAVMenubarAcquireMenuItemByName>(Bar(), "Hand"); },
         {},
         {"menu item \"Hand\" holds 1 unreleased acquisition(s)"}},
        {"own item left in a menu with its procedures",
         [] {
             // The item is the plug-in's own and has an execute procedure, so leaving it in Tools
             // is reported even though every reference is released.
             AVMenu* tools = AcquireMenu("Tools");
             AVMenuItem* item = NewItem("Left");
             AV<kSelAVMenuItemSetExecuteProc>(item, &Nothing, static_cast<void*>(nullptr));
             Add(tools, item, 9999);
             ReleaseItem(item);
             ReleaseMenu(tools);
         },
         {},
         {"menu item \"Left\" of the plug-in is still in menu \"Tools\""}},
        {"null handles",
         [] {
             AVMenuItem* item = NewItem("N");
             // A null menu is refused with kHostErrorBadArgument and recorded as a fault, not
             // dereferenced.
             EXPECT_EQ(RaisedBy([&] { Add(nullptr, item, 0); }), kHostErrorBadArgument);
             EXPECT_EQ(RaisedBy([] {
                           AV<kSelAVMenuItemAcquireSubmenu>(static_cast<AVMenuItem*>(nullptr));
                       }),
                       kHostErrorBadArgument);
             // Remove ends the item so this case reports no leak.
             AV<kSelAVMenuItemRemove>(item);
         },
         {"null menu passed to AVMenuAddMenuItem",
          "null menu item passed to AVMenuItemAcquireSubmenu"},
         {}},
    };
    for (const CountCase& c : cases) {
        SCOPED_TRACE(c.what);
        // A fresh Host for each case keeps faults and leaks from one case out of the next.
        Host host;
        // Any EXPECT inside the steps runs while this Host is current, since the helpers use
        // Host::Current().
        c.steps();
        EXPECT_EQ(host.ProtocolFaults(), c.faults);
        EXPECT_EQ(host.Menus().Leaks(), c.leaks);
        // The faults and leaks are the point of the case.
        host.ExpectProtocolFaults(c.faults);
        host.ExpectOutstandingAtEnd(c.leaks);
    }
}

TEST(HostMenus, AnItemCannotBeInTwoMenus) {
    Host host;
    AVMenuItem* item = NewItem("Twice");
    AVMenu* tools = AcquireMenu("Tools");
    AVMenu* window = AcquireMenu("Window");
    Add(tools, item, 0);
    // The second add is refused with kHostErrorBadArgument, and Window keeps only its built-in
    // Cascade item.
    EXPECT_EQ(RaisedBy([&] { Add(window, item, 0); }), kHostErrorBadArgument);
    EXPECT_EQ(host.Menus().ItemNames("Window"), Names{"Cascade"});
    const Names faults{
        "menu item \"Twice\" added to menu \"Window\" while it is in menu \"Tools\""};
    EXPECT_EQ(host.ProtocolFaults(), faults);
    host.ExpectProtocolFaults(faults);
    // The item is still in Tools, so giving back NewItem's reference leaves no leak.
    ReleaseItem(item);
    ReleaseMenu(tools);
    ReleaseMenu(window);
}

struct Probe {
    // Records the call in the log and answers with the enabled flag, so the test sees both the
    // order of calls and the decision.
    static ASBool Enabled(void* data) {
        Probe& probe = *static_cast<Probe*>(data);
        probe.log.push_back("enabled");
        return probe.enabled;
    }
    static void Execute(void* data) { static_cast<Probe*>(data)->log.push_back("execute"); }
    // Defaults to enabled; the test sets it for each pass.
    ASBool enabled = 1;
    Names log;
};

TEST(HostMenus, ChoosingAsksComputeEnabledBeforeExecuting) {
    Host host;
    // One pass with the item enabled and one with it disabled, each on a fresh Probe and item.
    for (ASBool enabled : {ASBool{1}, ASBool{0}}) {
        Probe probe;
        probe.enabled = enabled;
        AVMenuItem* item = NewItem("Probe");
        AV<kSelAVMenuItemSetComputeEnabledProc>(item, &Probe::Enabled, static_cast<void*>(&probe));
        AV<kSelAVMenuItemSetExecuteProc>(item, &Probe::Execute, static_cast<void*>(&probe));
        AVMenu* tools = AcquireMenu("Tools");
        Add(tools, item, 0);
        // Tools keeps the item after its own acquisition is released.
        ReleaseMenu(tools);

        // Choose finds the item by name, asks its compute-enabled procedure first and runs execute
        // only on a nonzero answer.
        const MenuChoice choice = host.Menus().Choose("Probe");
        EXPECT_TRUE(choice.found);
        EXPECT_EQ(choice.executed, enabled != 0);
        EXPECT_EQ(probe.log, enabled ? (Names{"enabled", "execute"}) : Names{"enabled"});
        // Removed so the next pass's item of the same name is the only Probe, and so no leak is
        // reported.
        AV<kSelAVMenuItemRemove>(item);
    }
    // An unknown name yields found false.
    EXPECT_FALSE(host.Menus().Choose("Nowhere").found);
}

TEST(HostMenus, AnAbsolutePathNameIsMadeOnlyForAnExistingItem) {
    Host host;
    TemporaryFolder temp;
    ASFileSysRec* files = AS<kSelASGetDefaultFileSys>();
    const std::string existing = temp.Path();
    const std::string missing = temp.Path() + "/Help/ENU/Geometry.pdf";

    // With no base path name, a path name is made only when the item exists on disk.
    ASPathNameRec* folder = AS<kSelASFileSysPathFromDIPath>(files, existing.c_str(),
                                                            static_cast<ASPathNameRec*>(nullptr));
    ASSERT_NE(folder, nullptr);
    EXPECT_EQ(host.Resources().PathText(folder), existing);
    EXPECT_EQ(AS<kSelASFileSysPathFromDIPath>(files, missing.c_str(),
                                              static_cast<ASPathNameRec*>(nullptr)),
              nullptr);
    // Relative to another path name, a path is made whether its item exists or not.
    ASPathNameRec* sibling = AS<kSelASFileSysPathFromDIPath>(files, "new.pdf", folder);
    ASSERT_NE(sibling, nullptr);
    EXPECT_EQ(host.Resources().PathText(sibling),
              temp.Path().substr(0, temp.Path().rfind('/') + 1) + "new.pdf");
}

} // namespace
