// The about box built from the plug-in's own resources: its version line and picture, its place
// on the Mac screen, and how it ends on both platforms.
#include "XCHG_AboutMenuItem.h"
#include "XCHG_FreebieAboutDialog.h"
#include "XCHG_LocaleTestHost.h"

#include "HostMenus.h"
#include "HostWindows.h"

#if GEOMETRY_FLAVOUR_WIN
#include "windows.h"
#else
#include "Carbon.h"
#endif

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

const char* const kVersionLine = "Vestrala Version 2.1.0.0";

// Counts the showings: Initialize runs once for each window built.
struct CountingAboutDialog : XCHG_FreebieAboutDialog {
    void Initialize() override {
        ++built;
        XCHG_FreebieAboutDialog::Initialize();
    }
    int built = 0;
};

class XCHG_AboutDialogTest : public XCHG_LocaleTest {
protected:
    XCHG_AboutDialogTest() { InitializeLocale(); }
};

#if GEOMETRY_FLAVOUR_MAC

std::string ItemText(XCHG_Dialog& dialog, int16_t item) {
    char text[256];
    dialog.GetControlText(item, text, sizeof text);
    return text;
}

std::vector<bool> PicturesVisible(XCHG_Dialog& dialog) {
    std::vector<bool> visible;
    for (int16_t item = 7; item <= 10; ++item) {
        visible.push_back(IsControlVisible(dialog.GetControlHandle(item)) != 0);
    }
    return visible;
}

// The stand-in viewer does not learn the size of a platform window: the box tells it its size
// when its window is made, before Show places it.
struct SizedAboutDialog : XCHG_FreebieAboutDialog {
    void Initialize() override {
        XCHG_FreebieAboutDialog::Initialize();
        SetSize(301, 120);
    }
};

TEST_F(XCHG_AboutDialogTest, TheBoxIsCentredAcrossWithItsLowerEdgeOnTheScreensMiddleLine) {
    // Screens as (top, left, bottom, right); the screen's own origin is not added.
    const struct {
        Rect screen;
        AVRect32 frame;
    } cases[] = {
        {{0, 0, 768, 1024}, {361, 264, 662, 384}},
        {{0, 0, 767, 1023}, {361, 263, 662, 383}},
        {{100, 200, 867, 1223}, {361, 263, 662, 383}},
        // Narrower than the box: the half is truncated toward zero.
        {{0, 0, 101, 298}, {-1, -70, 300, 50}},
    };
    SizedAboutDialog about;
    for (const auto& c : cases) {
        standin::MacSetMainScreen(c.screen);
        about.Show();
        ASSERT_TRUE(about.IsAlive());
        const AVRect32 frame = about.GetAVWindow()->frame;
        EXPECT_EQ(frame.left, c.frame.left);
        EXPECT_EQ(frame.top, c.frame.top);
        EXPECT_EQ(frame.right, c.frame.right);
        EXPECT_EQ(frame.bottom, c.frame.bottom);
    }
    standin::MacSetMainScreen({0, 0, 768, 1024});
    // Each Show built a new window and ended the one before.
    EXPECT_EQ(host.Windows().LiveWindows().size(), 1u);
}

TEST_F(XCHG_AboutDialogTest, AClickEndsTheBoxAndTheNextShowBuildsItAgain) {
    CountingAboutDialog about;
    about.Show();
    ASSERT_TRUE(about.IsAlive());
    AVWindow* first = about.GetAVWindow();
    EXPECT_TRUE(first->visible);
    EXPECT_EQ(ItemText(about, 1), kVersionLine);
    EXPECT_EQ(PicturesVisible(about), (std::vector<bool>{true, false, false, false}));

    const standin::PluginCallOutcome click = host.Windows().MouseDown(first, 20, 20, nullptr);
    EXPECT_EQ(click.kind, standin::PluginCallOutcome::kReturned);
    EXPECT_FALSE(about.IsAlive());
    EXPECT_FALSE(first->live);

    about.Show();
    ASSERT_TRUE(about.IsAlive());
    EXPECT_NE(about.GetAVWindow(), first);
    EXPECT_EQ(ItemText(about, 1), kVersionLine);
    EXPECT_EQ(about.built, 2);

    about.Destroy();
    EXPECT_TRUE(host.Windows().LiveWindows().empty());
    EXPECT_TRUE(host.ProtocolFaults().empty());
}

#else

// What the box showed while it ran, read by the queued modal action.
struct Showing {
    std::string text;
    HANDLE picture = nullptr;
    std::vector<bool> visible;
};

Showing Read(HWND dialog) {
    Showing showing;
    char text[256];
    GetDlgItemTextA(dialog, 20010, text, sizeof text);
    showing.text = text;
    showing.picture = standin::WinDescribeControl(GetDlgItem(dialog, 20015)).image;
    for (int control = 20015; control <= 20018; ++control) {
        showing.visible.push_back(standin::WinDescribeWindow(GetDlgItem(dialog, control)).visible);
    }
    return showing;
}

TEST_F(XCHG_AboutDialogTest, TheBoxShowsTheVersionLineAndOnePictureAndEndsByAClickOrClosing) {
    CountingAboutDialog about;
    const int bitmapsBefore = standin::WinLiveBitmaps();
    struct Case {
        const char* how;
        UINT message;
        WPARAM wParam;
    } cases[] = {
        {"click", WM_LBUTTONDOWN, 0},
        {"close", WM_CLOSE, 0},
        {"escape", WM_COMMAND, IDCANCEL},
        {"enter", WM_COMMAND, IDOK},
    };
    int showings = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.how);
        Showing showing;
        standin::WinQueueModalAction([&](HWND dialog) {
            showing = Read(dialog);
            SendMessageA(dialog, c.message, c.wParam, 0x00050005);
        });
        // Ends before the actions run out, else the box would end by itself with IDCANCEL.
        standin::WinQueueModalAction([](HWND) { ADD_FAILURE() << "the box did not end"; });
        about.Show();
        standin::WinClearModalActions();
        ++showings;

        EXPECT_EQ(about.built, showings); // no second box from the plug-in's own module
        EXPECT_FALSE(about.IsAlive());
        EXPECT_EQ(showing.text, kVersionLine);
        EXPECT_NE(showing.picture, nullptr);
        EXPECT_EQ(showing.visible, (std::vector<bool>{true, false, false, false}));
        // The bitmap of the earlier showing is freed when the next is loaded.
        EXPECT_EQ(standin::WinLiveBitmaps(), bitmapsBefore + 1);
    }
    EXPECT_TRUE(host.ProtocolFaults().empty());
}

TEST_F(XCHG_AboutDialogTest, TheLastBitmapIsFreedWithTheBox) {
    const int bitmapsBefore = standin::WinLiveBitmaps();
    {
        XCHG_FreebieAboutDialog about;
        standin::WinQueueModalAction(
            [](HWND dialog) { SendMessageA(dialog, WM_LBUTTONDOWN, 0, 0); });
        about.Show();
        standin::WinClearModalActions();
        EXPECT_EQ(standin::WinLiveBitmaps(), bitmapsBefore + 1);
    }
    EXPECT_EQ(standin::WinLiveBitmaps(), bitmapsBefore);
}

#endif

TEST_F(XCHG_AboutDialogTest, ALocaleWithoutTheBoxGivesThePluginsBoxWithTheLocalisedText) {
    XCHG_FixtureResources german;
    german.strings.push_back({20019, "Vestrala Fassung"});
    WriteLocaleFile("", german);
    InitializeLocale();

    CountingAboutDialog about;
    std::string line;
#if GEOMETRY_FLAVOUR_WIN
    standin::WinQueueModalAction([&](HWND dialog) {
        char text[256];
        GetDlgItemTextA(dialog, 20010, text, sizeof text);
        line = text;
        SendMessageA(dialog, WM_LBUTTONDOWN, 0, 0);
    });
    about.Show();
    standin::WinClearModalActions();
#else
    about.Show();
    ASSERT_TRUE(about.IsAlive());
    line = ItemText(about, 1);
#endif
    EXPECT_EQ(about.built, 1);
    EXPECT_EQ(line, "Vestrala Fassung 2.1.0.0");
}

TEST_F(XCHG_AboutDialogTest, TheAboutItemShowsTheBox) {
    CountingAboutDialog about;
    XCHG_AboutMenuItem item;
    item.Install(1108, &about);
#if GEOMETRY_FLAVOUR_WIN
    standin::WinQueueModalAction([](HWND dialog) { SendMessageA(dialog, WM_LBUTTONDOWN, 0, 0); });
#endif
    const standin::MenuChoice choice =
        host.Menus().Choose("TALV_TestPlugin:ExtensionAboutTALV_TestPlugin");
#if GEOMETRY_FLAVOUR_WIN
    standin::WinClearModalActions();
#endif
    EXPECT_TRUE(choice.executed);
    EXPECT_EQ(choice.hostError, 0);
    EXPECT_EQ(about.built, 1);

    item.Destroy();
    about.Destroy();
    EXPECT_TRUE(host.Menus().Leaks().empty());
}

} // namespace
