#include "QUIV_DialogsFixture.h"

#include "HostWindows.h"

#include <cstdio>
#include <cstdlib>
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <string>

namespace {

TEST_F(QUIV_DialogsTest, AViewerThatCannotEditGetsTheNoteAndNothingElse) {
    // With CanEdit set to null on a version 7 viewer, Initialize still succeeds but places
    // nothing; the tool count is taken first so the test checks for no growth rather than an
    // absolute number.
    m_host.Resources().SetConfiguration("CanEdit", nullptr);
    m_host.Viewer().SetVersion(7, 0);
    const size_t registered = m_host.Tools().Registered().size();
    // An object of its own: the module's one plug-in object would outlive this viewer.
    QUIV_Plugin plugin;
    ASBool initialized = false;
    InPlugin([&] {
        initialized = plugin.Initialize();
        plugin.InitializeFinished();
    });
    EXPECT_TRUE(initialized);
    // Exactly one alert, of the note kind, carrying this exact text.
    ASSERT_EQ(m_host.Viewer().Alerts().size(), 1u);
    EXPECT_EQ(m_host.Viewer().Alerts()[0].kind, standin::HostAlert::kNote);
    EXPECT_EQ(m_host.Viewer().Alerts()[0].text,
              "The Talv Geometry plugin only works with the Acrobat Exchange program.  It will "
              "not run under Exchange LE.");
    // No tool was added, and neither the trim tool's bar button nor its Tools menu item exists.
    EXPECT_EQ(m_host.Tools().Registered().size(), registered);
    EXPECT_EQ(m_host.Tools().Bars().FindButton("TALV:QUIV_TrimToolButton"), nullptr);
    EXPECT_EQ(m_host.Menus().FindItem("TALV_QUIV_Geometry:TALV:QUIV_TrimToolButton"), nullptr);
}

TEST_F(QUIV_DialogsTest, UnloadingTakesBackTheDrawingAndTheDialogsNotifications) {
    Show(Open(standin::SamplePdf{"/MediaBox [0 0 612 792]", {""}, ""}));
    Activate(QUIV_Plugin::sm_trimTool);
    Activate(QUIV_Plugin::sm_geomTool);
    ASSERT_TRUE(Visible(Trim()) && Visible(Geometry()));
    // Two draw procedures are registered here, and the unload steps below must remove them all.
    ASSERT_EQ(m_host.PageViews().DrawProcCount(), 2);
    // The steps of the plug-in's unload that belong to the tools and their dialogs.
    InPlugin([] {
        QUIV_Plugin::sm_geomTool.Unregister();
        QUIV_Plugin::sm_trimTool.Unregister();
        QUIV_GeomTool::sm_editDialog.UnregisterNotifications();
        QUIV_TrimTool::sm_editDialog.UnregisterNotifications();
    });
    EXPECT_EQ(m_host.PageViews().DrawProcCount(), 0);
    // Any notification still registered must carry neither dialog as its client data.
    for (const standin::HostNotification& notification : m_host.Viewer().Notifications()) {
        EXPECT_NE(notification.clientData, static_cast<void*>(Geometry()));
        EXPECT_NE(notification.clientData, static_cast<void*>(Trim()));
    }
}

// Each placement runs in a child process: the plug-in's main tool bar is a static object that
// would outlive this test's viewer.
TEST_F(QUIV_DialogsTest, ToolsArePlacedByViewerGenerationRoomAndToolsMenu) {
    // Each row gives the viewer major version, whether the tool bar has room and whether the Tools
    // menu exists, then the expected Initialize result, button and menu item. Version 5 puts the
    // button on the bar when there is room and otherwise falls back to the menu item, failing when
    // it has neither. Version 6 with room gets both, and version 7 gets only the menu item.
    const struct {
        int16_t major;
        bool room;
        bool toolsMenu;
        bool initialized;
        bool button;
        bool menuItem;
    } kCases[] = {
        {5, true, true, true, true, false},   {5, true, false, true, true, false},
        {5, false, true, true, false, true},  {5, false, false, false, false, false},
        {6, true, true, true, true, true},    {7, false, true, true, false, true},
        {7, false, false, true, false, true},
    };
    // The fixture registered the tools as the plug-in would; the plug-in registers them itself.
    InPlugin([] {
        QUIV_Plugin::sm_geomTool.Unregister();
        QUIV_Plugin::sm_trimTool.Unregister();
    });
    // Measured after unregistering, so each child whose Initialize succeeds must add exactly the
    // two tools.
    const size_t registered = m_host.Tools().Registered().size();
    for (const auto& c : kCases) {
        const std::string name = std::to_string(c.major) + (c.room ? " room" : " no room") +
                                 (c.toolsMenu ? " Tools" : " no Tools");
        SCOPED_TRACE(name);
        // The block runs in a child that exits 0 only when every observation matches its row. The
        // empty pattern accepts whatever it prints to stderr, which is there for diagnosis, and
        // std::_Exit ends the child without running static destructors.
        EXPECT_EXIT(
            {
                m_host.Viewer().SetVersion(c.major, 0);
                m_host.Tools().Bars().SetRoom(c.room);
                if (!c.toolsMenu) {
                    m_host.Menus().RemoveHostMenu("Tools");
                }
                QUIV_Plugin plugin;
                ASBool initialized = false;
                m_host.CallPlugin([&] {
                    initialized = plugin.Initialize();
                    // InitializeFinished follows only a successful Initialize.
                    if (initialized) {
                        plugin.InitializeFinished();
                    }
                });
                const bool button =
                    m_host.Tools().Bars().FindButton("TALV:QUIV_TrimToolButton") != nullptr;
                const bool menuItem = m_host.Menus().FindItem(
                                          "TALV_QUIV_Geometry:TALV:QUIV_TrimToolButton") != nullptr;
                const size_t tools = m_host.Tools().Registered().size() - registered;
                const bool placed = (initialized != 0) == c.initialized && button == c.button &&
                                    menuItem == c.menuItem && tools == (c.initialized ? 2u : 0u);
                std::fprintf(stderr, "initialized %d button %d menu item %d tools %zu\n",
                             initialized, button, menuItem, tools);
                std::_Exit(placed ? 0 : 1);
            },
            ::testing::ExitedWithCode(0), "");
    }
}

} // namespace
