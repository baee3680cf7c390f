// The real plug-in module in the stand-in viewer of each generation: where its menu items end up
// once it has initialised, and that unloading leaves the menus as they were, with no menu or
// menu item leaked or released twice.
#include "PluginLoader.h"
#include "StandinHost.h"

#include "HostMenus.h"
#include "HostTools.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

namespace {

using Names = std::vector<std::string>;

const std::string kGeometry = "TALV_QUIV_Geometry:TALV:QUIV_GeometryToolButton";
const std::string kTrim = "TALV_QUIV_Geometry:TALV:QUIV_TrimToolButton";
const std::string kHelp = "TALV_QUIV_Geometry:ExtensionHelpTALV_QUIV_Geometry";
const std::string kAbout = "TALV_QUIV_Geometry:ExtensionAboutTALV_QUIV_Geometry";

// The menus of the standard menu bar that plug-ins change, and the two shared tools menus.
const Names kWatched = {"Tools",
                        "Advanced",
                        "UsingExtensions",
                        "AboutExtensionsMenu",
                        "TALV:TalvToolsSubMenuName",
                        "TALV:XCHG_TalvToolBar:Menu"};

using MenuOrder = std::map<std::string, Names>;

MenuOrder Order(standin::Host& host) {
    MenuOrder order;
    for (const std::string& menu : kWatched) {
        order[menu] = host.Menus().ItemNames(menu);
    }
    return order;
}

struct GenerationCase {
    const char* name;
    int16_t major;
    bool toolBarRoom;
    MenuOrder changed; // the menus that differ from the standard bar while the plug-in runs
};

class XCHG_MenuOrderTest : public ::testing::TestWithParam<GenerationCase> {};

TEST_P(XCHG_MenuOrderTest, ItemsArePlacedForTheGenerationAndRemovedAtUnload) {
    const GenerationCase& c = GetParam();
    standin::Host host;
    standin::ViewerSettings settings;
    settings.majorVersion = c.major;
    standin::ApplyViewerSettings(host, settings);
    host.Tools().Bars().SetRoom(c.toolBarRoom);
    const MenuOrder standard = Order(host);

    MenuOrder expected = standard;
    expected["UsingExtensions"] = {kHelp};
    expected["AboutExtensionsMenu"] = {kAbout};
    for (const auto& menu : c.changed) {
        expected[menu.first] = menu.second;
    }
    {
        standin::PluginLoader loader(host);
        ASSERT_TRUE(loader.Open(GEOMETRY_MODULE_FILE, settings)) << loader.Failure();
        ASSERT_TRUE(loader.Start()) << loader.Failure();
        loader.SendDidInitialize();
        EXPECT_EQ(Order(host), expected);

        loader.SendWillQuit();
        EXPECT_TRUE(loader.Close());
    }
    MenuOrder after = standard;
    if (c.major == 6) {
        // The separator stays in the shared tool bar's menu for the maker's other plug-ins.
        after["TALV:XCHG_TalvToolBar:Menu"] = {"TALV:TalvToolsMenuBarSeparator",
                                               "TALV:XCHG_TalvToolBar:Show"};
    }
    EXPECT_EQ(Order(host), after);
    EXPECT_EQ(host.Menus().Leaks(), Names{});
    Names menuFaults;
    for (const std::string& fault : host.ProtocolFaults()) {
        if (fault.find("menu") != std::string::npos) {
            menuFaults.push_back(fault);
        }
    }
    EXPECT_EQ(menuFaults, Names{});
}

INSTANTIATE_TEST_SUITE_P(
    Generations, XCHG_MenuOrderTest,
    ::testing::Values(
#if GEOMETRY_FLAVOUR_WIN
        // The Mac build does not start in a viewer before 6 (its AcroView members are newer).
        GenerationCase{"Acrobat5WithRoomForButtons", 5, true, {}},
        GenerationCase{"Acrobat5WithoutRoom",
                       5,
                       false,
                       {{"Tools", {"Hand", "Zoom", "Select", kGeometry, kTrim}}}},
#endif
        GenerationCase{
            "Acrobat6",
            6,
            true,
            {{"TALV:XCHG_TalvToolBar:Menu",
              {kTrim, kGeometry, "TALV:TalvToolsMenuBarSeparator", "TALV:XCHG_TalvToolBar:Show"}}}},
        GenerationCase{"Acrobat7",
                       7,
                       true,
                       {{"Advanced",
                         {"Accessibility", "TALV_QUIV_Geometry:TALV:TalvToolsMenuName",
                          "endTooldGroup1", "Preferences"}},
                        {"TALV:TalvToolsSubMenuName", {kTrim, kGeometry}}}},
        GenerationCase{"Acrobat8WithoutRoom",
                       8,
                       false,
                       {{"Advanced",
                         {"Accessibility", "TALV_QUIV_Geometry:TALV:TalvToolsMenuName",
                          "endTooldGroup1", "Preferences"}},
                        {"TALV:TalvToolsSubMenuName", {kTrim, kGeometry}}}}),
    [](const ::testing::TestParamInfo<GenerationCase>& info) { return info.param.name; });

} // namespace
