#include "QUIV_DialogsFixture.h"

#include "HostWindows.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace {

TEST_F(QUIV_DialogsTest, AViewerThatCannotEditGetsTheNoteAndNothingElse) {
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
    ASSERT_EQ(m_host.Viewer().Alerts().size(), 1u);
    EXPECT_EQ(m_host.Viewer().Alerts()[0].kind, standin::HostAlert::kNote);
    EXPECT_EQ(m_host.Viewer().Alerts()[0].text,
              "The Talv Geometry plugin only works with the Acrobat Exchange program.  It will "
              "not run under Exchange LE.");
    EXPECT_EQ(m_host.Tools().Registered().size(), registered);
    EXPECT_EQ(m_host.Tools().Bars().FindButton("TALV:QUIV_TrimToolButton"), nullptr);
    EXPECT_EQ(m_host.Menus().FindItem("TALV_QUIV_Geometry:TALV:QUIV_TrimToolButton"), nullptr);
}

TEST_F(QUIV_DialogsTest, UnloadingTakesBackTheDrawingAndTheDialogsNotifications) {
    Show(Open(standin::SamplePdf{"/MediaBox [0 0 612 792]", {""}, ""}));
    Activate(QUIV_Plugin::sm_trimTool);
    Activate(QUIV_Plugin::sm_geomTool);
    ASSERT_TRUE(Visible(Trim()) && Visible(Geometry()));
    ASSERT_EQ(m_host.PageViews().DrawProcCount(), 2);
    // The steps of the plug-in's unload that belong to the tools and their dialogs.
    InPlugin([] {
        QUIV_Plugin::sm_geomTool.Unregister();
        QUIV_Plugin::sm_trimTool.Unregister();
        QUIV_GeomTool::sm_editDialog.UnregisterNotifications();
        QUIV_TrimTool::sm_editDialog.UnregisterNotifications();
    });
    EXPECT_EQ(m_host.PageViews().DrawProcCount(), 0);
    for (const standin::HostNotification& notification : m_host.Viewer().Notifications()) {
        EXPECT_NE(notification.clientData, static_cast<void*>(Geometry()));
        EXPECT_NE(notification.clientData, static_cast<void*>(Trim()));
    }
}

} // namespace
