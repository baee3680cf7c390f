// Framework dialogs built from the plug-in's own dialog resource 128 ("Page Geometry") through
// the stand-in viewer: the build and its fall-back, item reads and writes on both platforms, a
// pressed button reaching DoAction, and (Mac) focus, idle and key handling.
#include "XCHG_WindowTestHost.h"

#include "XCHG_AVCalls.h"

#include "AcroViewFunctions.h"
#include "HostEntryFor.h"
#include "StandInFaults.h"

#if GEOMETRY_FLAVOUR_WIN
#include "windows.h"
#else
#include "Carbon.h"
#endif

#include <cstring>

namespace {

// The items of dialog 128: Mac by position, Windows by control identifier.
struct Items {
    int16_t apply;
    int16_t field;
    int16_t units;
    int16_t label;
    int16_t missing;
};
#if GEOMETRY_FLAVOUR_WIN
constexpr Items kItems{1001, 1002, 1008, 1014, 999};
#else
constexpr Items kItems{1, 2, 7, 8, 99};
#endif

constexpr int kGeometryDialog = 128;
constexpr int kNoSuchDialog = 4000;

class XCHG_DialogTest : public XCHG_WindowTest {
protected:
    void CreateDialog() {
        dialog.Create(kGeometryDialog, nullptr, false, 0);
        ASSERT_TRUE(dialog.IsAlive());
#if GEOMETRY_FLAVOUR_WIN
        // The plug-in fills its lists itself.
        for (const char* unit : {"Points", "Inches", "Centimeters", "Millimeters"}) {
            dialog.AppendPopupListItem(kItems.units, unit);
        }
#endif
    }

    std::string Text(int16_t item, int size = 256) {
        std::vector<char> buffer(static_cast<size_t>(size), 'x');
        dialog.GetControlText(item, buffer.data(), size);
        return buffer.data();
    }

    // Selection start and end of an edit item, as the platform keeps them.
    std::pair<int, int> Selection(int16_t item) {
#if GEOMETRY_FLAVOUR_WIN
        const standin::WinControlInfo info =
            standin::WinDescribeControl(dialog.GetControlHandle(item));
        return {info.selectionStart, info.selectionEnd};
#else
        const standin::MacControlState state =
            standin::MacControlStateOf(dialog.GetControlHandle(item));
        return {state.selectionStart, state.selectionEnd};
#endif
    }

    bool Enabled(int16_t item) {
#if GEOMETRY_FLAVOUR_WIN
        return IsWindowEnabled(dialog.GetControlHandle(item));
#else
        return IsControlActive(dialog.GetControlHandle(item));
#endif
    }

    bool Visible(int16_t item) {
#if GEOMETRY_FLAVOUR_WIN
        return IsWindowVisible(dialog.GetControlHandle(item));
#else
        return IsControlVisible(dialog.GetControlHandle(item));
#endif
    }

    int LivePlatformWindows() {
#if GEOMETRY_FLAVOUR_WIN
        return standin::WinLiveWindows();
#else
        return standin::MacWindowCount();
#endif
    }

    XCHG_LoggingDialog dialog;
};

TEST_F(XCHG_DialogTest, CreateBuildsTheDialogFromThePluginsOwnResources) {
    CreateDialog();
    const AVWindow& hostWindow = host.Windows().Live(dialog.GetAVWindow());
    EXPECT_EQ(dialog.ResourceFile(), gLocale.FailsafeResourceFile());
    EXPECT_FALSE(hostWindow.visible) << "the dialog starts hidden";
    EXPECT_EQ(Text(kItems.label), "Width");
#if GEOMETRY_FLAVOUR_WIN
    EXPECT_EQ(hostWindow.layer, 0);
    EXPECT_EQ(host.Windows().DialogsCreated(), std::vector<void*>{dialog.GetPlatformWindow()});
    EXPECT_FALSE(IsWindowVisible(dialog.GetPlatformWindow()));
#else
    EXPECT_EQ(hostWindow.layer, 2);
    ASSERT_EQ(host.Idle().Registered().size(), 1u);
    EXPECT_EQ(host.Idle().Registered()[0].period, 1u);
#endif
}

// A locale file without the dialog: the build falls back to the plug-in's own resources, and
// the dialog's later steps read from them.
TEST_F(XCHG_DialogTest, ADialogMissingFromTheLocaleIsBuiltFromTheFailsafeResources) {
    WriteLocaleFile("", XCHG_FixtureResources{{{1010, "Anwenden"}}, {}});
    ASSERT_NE(gLocale.DefaultResourceFile(), gLocale.FailsafeResourceFile());
    CreateDialog();
    EXPECT_EQ(dialog.ResourceFile(), gLocale.FailsafeResourceFile());
    EXPECT_TRUE(host.Viewer().Alerts().empty());
}

TEST_F(XCHG_DialogTest, ADialogMissingEverywhereLeavesNothingAlive) {
    const int windowsBefore = LivePlatformWindows();
    dialog.Create(kNoSuchDialog, nullptr, false, 0);
    EXPECT_FALSE(dialog.IsAlive());
    EXPECT_EQ(LivePlatformWindows(), windowsBefore);
    EXPECT_EQ(LiveHostWindows(), 0u);
#if GEOMETRY_FLAVOUR_WIN
    EXPECT_TRUE(AlertTexts().empty()) << "Windows shows nothing";
    EXPECT_EQ(host.Windows().DialogsCreated(), std::vector<void*>{nullptr});
#else
    EXPECT_EQ(AlertTexts(), std::vector<std::string>{
                                "Plugin resource fork may be damaged. Unable to create dialog."});
    EXPECT_TRUE(host.Idle().Registered().empty());
#endif
}

// A build whose window exists when it fails gives that window up before it tries again.
TEST_F(XCHG_DialogTest, AFailedBuildReleasesItsWindow) {
    const int windowsBefore = LivePlatformWindows();
#if GEOMETRY_FLAVOUR_WIN
    // No host window stands on either built dialog window.
    standin::InstallHostFunction<kHostTableAcroView, kSelOlderAVWindowNewFromPlatformThing,
                                 &NoWindow>(host.Tables());
    dialog.Create(kGeometryDialog, nullptr, false, 0);
    EXPECT_FALSE(dialog.IsAlive());
    EXPECT_EQ(host.Windows().DialogsCreated(), std::vector<void*>{nullptr});
#else
    // The locale's dialog has an item list too short to read: its window is made, then the
    // build fails.
    const std::vector<uint8_t> dlog = {0, 10, 0, 10, 0, 100, 0, 200, 0,   4, 1,
                                       0, 1,  0, 0,  0, 0,   0, 0,   128, 1, 'X'};
    const std::string path = PluginFolder() + LocaleFileName();
    ASSERT_TRUE(
        standin::MacWriteResourceFile(path, {{0x444C4F47, 128, dlog}, {0x4449544C, 128, {0}}}));
    standin::MacSetFinderInfo(path, 0x4C414E47, 0x4341524F);
    ASSERT_NE(gLocale.DefaultResourceFile(), gLocale.FailsafeResourceFile());
    dialog.Create(kGeometryDialog, nullptr, false, 0);
    EXPECT_TRUE(dialog.IsAlive()) << "built from the failsafe resources";
    EXPECT_EQ(LivePlatformWindows(), windowsBefore + 1);
    dialog.Destroy();
    // Mac: a host that makes no window leaves no built window behind either.
    standin::InstallHostFunction<kHostTableAcroView, kSelNewerAVWindowNewFromPlatformThing,
                                 &NoWindow>(host.Tables());
    dialog.Create(kGeometryDialog, nullptr, false, 0);
    EXPECT_FALSE(dialog.IsAlive());
#endif
    EXPECT_EQ(LivePlatformWindows(), windowsBefore);
    EXPECT_EQ(LiveHostWindows(), 0u);
}

TEST_F(XCHG_DialogTest, TextReadsAndWritesGoToTheAddressedItem) {
    CreateDialog();
    dialog.SetControlText(kItems.field, "12.5");
    EXPECT_EQ(Text(kItems.field), "12.5");
    EXPECT_EQ(Text(kItems.field, 3), "12") << "at most size - 1 characters";
    EXPECT_EQ(Text(kItems.field, 1), "");
    dialog.SetTextAreaText(kItems.field, "7");
    char buffer[8];
    dialog.GetTextAreaText(kItems.field, buffer, sizeof buffer);
    EXPECT_STREQ(buffer, "7");

    // An item the dialog does not have: nothing read, nothing changed.
    dialog.SetControlText(kItems.missing, "lost");
    EXPECT_EQ(Text(kItems.missing), "");
    EXPECT_EQ(Text(kItems.label), "Width");
    EXPECT_EQ(dialog.GetControlHandle(kItems.missing), nullptr);
}

TEST_F(XCHG_DialogTest, PopupSelectionAndValuesRoundTrip) {
    CreateDialog();
    for (int entry : {2, 0, 3}) {
        dialog.SetPopupListSelection(kItems.units, entry);
        EXPECT_EQ(dialog.GetPopupListSelection(kItems.units), entry);
    }
    EXPECT_TRUE(dialog.log.empty()) << "selecting does not call DoAction";
#if GEOMETRY_FLAVOUR_WIN
    EXPECT_EQ(dialog.GetPopupListSelection(kItems.missing), 0);
    // The value of an item is its text as a number.
    dialog.SetControlValue(kItems.field, -42);
    EXPECT_EQ(Text(kItems.field), "-42");
    EXPECT_EQ(dialog.GetControlValue(kItems.field), -42);
#else
    EXPECT_EQ(dialog.GetPopupListSelection(kItems.missing), -1);
    dialog.SetControlValue(kItems.units, 2);
    EXPECT_EQ(dialog.GetControlValue(kItems.units), 2);
#endif
}

TEST_F(XCHG_DialogTest, SelectionToMinusOneReachesTheEndOfTheText) {
    CreateDialog();
    dialog.SetControlText(kItems.field, "123.25");
    dialog.SelectTextAreaText(kItems.field, 2, -1);
    EXPECT_EQ(Selection(kItems.field), std::make_pair(2, 6));
    dialog.SelectTextAreaText(kItems.field, 1, 3);
    EXPECT_EQ(Selection(kItems.field), std::make_pair(1, 3));
}

TEST_F(XCHG_DialogTest, ControlsAreEnabledDisabledShownAndHidden) {
    CreateDialog();
    dialog.DeactivateControl(kItems.apply);
    dialog.HideControl(kItems.label);
    EXPECT_FALSE(Enabled(kItems.apply));
    EXPECT_FALSE(Visible(kItems.label));
    dialog.ActivateControl(kItems.apply);
    dialog.ShowControl(kItems.label);
    EXPECT_TRUE(Enabled(kItems.apply));
    EXPECT_TRUE(Visible(kItems.label));
    dialog.HideControl(kItems.missing);
}

TEST_F(XCHG_DialogTest, PressingAButtonCallsDoActionWithItsItem) {
    CreateDialog();
#if GEOMETRY_FLAVOUR_WIN
    standin::WinClickButton(dialog.GetPlatformWindow(), kItems.apply);
    standin::WinPickEntry(dialog.GetPlatformWindow(), kItems.units, 1);
    EXPECT_EQ(dialog.log, (std::vector<std::string>{"DoAction 1001 0", "DoAction 1008 0"}));
#else
    // A click on the Apply button (local 132, 46 to 150, 94; the window's content starts at
    // 150, 75).
    EventRecord click{};
    click.what = 1;
    click.where = Point{150 + 140, 75 + 60};
    host.Windows().MouseDown(dialog.GetAVWindow(), click.where.h, click.where.v, &click);
    EXPECT_EQ(dialog.log, (std::vector<std::string>{"MouseDown", "DoAction 1 0"}));
    EXPECT_EQ(host.Windows().KeyWindow(), dialog.GetAVWindow()) << "a click makes it key";
#endif
}

#if GEOMETRY_FLAVOUR_WIN
// Edit-field notifications reach no step but are answered as handled; mouse buttons go to the
// system's dialog procedure, not to MouseDown.
TEST_F(XCHG_DialogTest, WindowsCommandsOtherThanClicksAndSelectionsReachNoStep) {
    CreateDialog();
    HWND window = dialog.GetPlatformWindow();
    EXPECT_EQ(SendMessageA(window, WM_COMMAND, MAKEWPARAM(kItems.field, EN_CHANGE),
                           reinterpret_cast<LPARAM>(dialog.GetControlHandle(kItems.field))),
              1);
    standin::WinTypeText(window, kItems.field, "3");
    SendMessageA(window, WM_LBUTTONDOWN, 0, MAKELPARAM(5, 5));
    EXPECT_TRUE(dialog.log.empty());

    // Activation makes the dialog the key window.
    SendMessageA(window, WM_ACTIVATE, WA_ACTIVE, 0);
    EXPECT_EQ(host.Windows().KeyWindow(), dialog.GetAVWindow());
}

// Closing the dialog window from the system leaves the dialog not alive; Create makes it anew.
TEST_F(XCHG_DialogTest, AClosedDialogIsBuiltAnewByCreate) {
    CreateDialog();
    HWND first = dialog.GetPlatformWindow();
    SendMessageA(first, WM_CLOSE, 0, 0);
    EXPECT_FALSE(dialog.IsAlive());
    EXPECT_FALSE(IsWindow(first));
    CreateDialog();
    EXPECT_NE(dialog.GetPlatformWindow(), first);
    EXPECT_EQ(LiveHostWindows(), 1u);
}

TEST_F(XCHG_DialogTest, ListItemDataGrowsAsNeededAndAnswersZeroOutside) {
    dialog.SetListItemData(5, 3, 9);
    EXPECT_EQ(dialog.GetListItemData(5, 3), 9);
    EXPECT_EQ(dialog.GetListItemData(5, 2), 0);
    EXPECT_EQ(dialog.GetListItemData(5, 4), 0);
    EXPECT_EQ(dialog.GetListItemData(6, 0), 0);
    dialog.SetListItemData(-1, 0, 4);
    EXPECT_EQ(dialog.GetListItemData(-1, 0), 0);
}
#else
// The focused field keeps its focus and selection when its text is set, and when the window
// resigns and regains key status.
TEST_F(XCHG_DialogTest, FocusAndSelectionSurviveTextChangesAndKeyChanges) {
    CreateDialog();
    WindowRef window =
        static_cast<WindowRef>(host.Windows().Live(dialog.GetAVWindow()).platformThing);
    ControlRef field = dialog.GetControlHandle(kItems.field);
    dialog.SetControlText(kItems.field, "1234");
    ASSERT_EQ(SetKeyboardFocus(window, field, kControlEditTextPart), noErr);
    dialog.SelectTextAreaText(kItems.field, 1, 3);

    dialog.SetControlText(kItems.field, "98765");
    ControlRef focus = nullptr;
    GetKeyboardFocus(window, &focus);
    EXPECT_EQ(focus, field);
    EXPECT_EQ(Selection(kItems.field), std::make_pair(1, 3));

    XCHG_LoggingWindow other;
    CreateOn(other, AVRect{0, 0, 10, 10});
    host.CallPlugin([&] { XCHG_AVWindowBecomeKey(dialog.GetAVWindow()); });
    host.CallPlugin([&] { XCHG_AVWindowBecomeKey(other.GetAVWindow()); });
    GetKeyboardFocus(window, &focus);
    EXPECT_EQ(focus, nullptr) << "resigning key clears the focus";
    dialog.SelectTextAreaText(kItems.field, 0, 0);
    host.CallPlugin([&] { XCHG_AVWindowBecomeKey(dialog.GetAVWindow()); });
    GetKeyboardFocus(window, &focus);
    EXPECT_EQ(focus, field);
    EXPECT_EQ(Selection(kItems.field), std::make_pair(1, 3));
}

TEST_F(XCHG_DialogTest, IdleGivesTheControlsTimeOnlyWhileKeyAndEndsWithTheDialog) {
    const int callbacksBefore = host.Resources().LiveCallbacks();
    CreateDialog();
    WindowRef window =
        static_cast<WindowRef>(host.Windows().Live(dialog.GetAVWindow()).platformThing);
    host.Idle().RunOnce();
    EXPECT_EQ(standin::MacIdleCount(window), 0);
    host.CallPlugin([&] { XCHG_AVWindowBecomeKey(dialog.GetAVWindow()); });
    host.Idle().RunOnce();
    EXPECT_EQ(standin::MacIdleCount(window), 1);

    dialog.Destroy();
    EXPECT_TRUE(host.Idle().Registered().empty());
    EXPECT_EQ(host.Resources().LiveCallbacks(), callbacksBefore);
    EXPECT_TRUE(host.ProtocolFaults().empty());
}

TEST_F(XCHG_DialogTest, KeysEditTheFocusedFieldAndAMoveInvalidatesTheWindow) {
    CreateDialog();
    WindowRef window =
        static_cast<WindowRef>(host.Windows().Live(dialog.GetAVWindow()).platformThing);
    dialog.SetControlText(kItems.field, "12");
    SetKeyboardFocus(window, dialog.GetControlHandle(kItems.field), kControlEditTextPart);
    dialog.SelectTextAreaText(kItems.field, 1, 2);
    EventRecord key{};
    key.what = 3;
    key.message = '7';
    host.Windows().KeyDown(dialog.GetAVWindow(), '7', &key);
    EXPECT_EQ(Text(kItems.field), "17");

    // The host's frame of the window is its 'DLOG' rectangle; the move keeps the size.
    host.Windows().Live(dialog.GetAVWindow()).frame = AVRect32{75, 150, 279, 306};
    Rect invalid{};
    EXPECT_FALSE(standin::MacInvalidRect(window, &invalid));
    host.Windows().Resize(dialog.GetAVWindow(), AVRect{80, 160, 284, 316});
    ASSERT_TRUE(standin::MacInvalidRect(window, &invalid));
    EXPECT_EQ(invalid.right, 204);
    EXPECT_EQ(invalid.bottom, 156);
}
#endif

} // namespace
