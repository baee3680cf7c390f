// The headless windows, messages, timers and dialogs: message order of position changes and
// destruction, controls answering their messages, and dialogs from a compiled template with a
// modal loop that the test drives.
#include "StandInFaults.h"
#include "windows.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

namespace {

// Entries read message@id, with the id taken from GWLP_ID; each test clears the log just before
// the calls it checks.
std::vector<std::string> g_log;

// Setting cx to 50 on WM_WINDOWPOSCHANGING shows that the final size comes from the WINDOWPOS
// after the procedure changed it.
LRESULT LoggingProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    g_log.push_back(std::to_string(message) + "@" +
                    std::to_string(GetWindowLongPtrA(window, GWLP_ID)));
    if (message == WM_WINDOWPOSCHANGING) {
        reinterpret_cast<WINDOWPOS*>(lParam)->cx = 50;
    }
    return DefWindowProcA(window, message, wParam, lParam);
}

std::string Entry(UINT message, int id) {
    return std::to_string(message) + "@" + std::to_string(id);
}

TEST(WinWindows, PositionChangesAskFirstThenTellWithMoveAndSize) {
    HWND window =
        CreateWindowExA(0, "Plain", "", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr, nullptr, nullptr);
    SetWindowLongPtrA(window, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&LoggingProc));
    // Cleared after LoggingProc is installed, so only the messages of SetWindowPos are compared.
    g_log.clear();
    // The asked width of 100 becomes 50 through LoggingProc; the position 5, 6 is kept.
    SetWindowPos(window, nullptr, 5, 6, 100, 100, SWP_NOZORDER);
    EXPECT_EQ(g_log, (std::vector<std::string>{Entry(WM_WINDOWPOSCHANGING, 0),
                                               Entry(WM_WINDOWPOSCHANGED, 0), Entry(WM_MOVE, 0),
                                               Entry(WM_SIZE, 0)}));
    RECT rect{};
    GetWindowRect(window, &rect);
    EXPECT_EQ(rect.right - rect.left, 50) << "the changing message may change the size";
    EXPECT_EQ(rect.top, 6);
    DestroyWindow(window);
}

TEST(WinWindows, DestroyTellsTheParentFirstAndLeavesEveryHandleInvalid) {
    const int before = standin::WinLiveWindows();
    HWND parent =
        CreateWindowExA(0, "Plain", "", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr, nullptr, nullptr);
    HWND child = CreateWindowExA(0, "Static", "", WS_CHILD, 0, 0, 5, 5, parent,
                                 reinterpret_cast<HMENU>(7), nullptr, nullptr);
    for (HWND window : {parent, child}) {
        SetWindowLongPtrA(window, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&LoggingProc));
    }
    // Set under Name and read under NAME.
    SetPropA(parent, "Name", child);
    EXPECT_EQ(GetPropA(parent, "NAME"), child) << "property names ignore case";
    g_log.clear();
    // The parent's WM_DESTROY, id 0, comes before its child's, id 7.
    EXPECT_TRUE(DestroyWindow(parent));
    EXPECT_EQ(g_log, (std::vector<std::string>{Entry(WM_DESTROY, 0), Entry(WM_DESTROY, 7)}));
    EXPECT_FALSE(IsWindow(parent));
    EXPECT_FALSE(IsWindow(child));
    // A message to the destroyed child returns 0 and sets ERROR_INVALID_WINDOW_HANDLE.
    EXPECT_EQ(SendMessageA(child, WM_USER, 0, 0), 0);
    EXPECT_EQ(GetLastError(), DWORD{ERROR_INVALID_WINDOW_HANDLE});
    EXPECT_EQ(standin::WinLiveWindows(), before);
}

TEST(WinWindows, TimersAreKeptPerWindowAndFiredByTheTest) {
    HWND window =
        CreateWindowExA(0, "Plain", "", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr, nullptr, nullptr);
    SetWindowLongPtrA(window, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&LoggingProc));
    // A timer id of 0xFFFFFFFF comes back unchanged as the result of SetTimer.
    EXPECT_EQ(SetTimer(window, 0xFFFFFFFFu, 100, nullptr), UINT_PTR{0xFFFFFFFFu});
    g_log.clear();
    // WinFireTimers sends one WM_TIMER for each timer the window holds and returns how many it
    // fired: 1 here, 0 after KillTimer.
    EXPECT_EQ(standin::WinFireTimers(window), 1);
    EXPECT_EQ(g_log, std::vector<std::string>{Entry(WM_TIMER, 0)});
    EXPECT_TRUE(KillTimer(window, 0xFFFFFFFFu));
    EXPECT_EQ(standin::WinFireTimers(window), 0);
    DestroyWindow(window);
}

class WinDialogsTest : public ::testing::Test {
protected:
    // Compiles kScript with windres into a fresh temp folder, loads the .res as a module and
    // clears any modal actions still queued.
    void SetUp() override {
        char pattern[] = "/tmp/windialogs_testXXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        m_folder = pattern;
        std::ofstream(m_folder + "/d.rc") << kScript;
        const std::string command =
            "x86_64-w64-mingw32-windres --preprocessor=cpp --preprocessor-arg=-xc "
            "--preprocessor-arg=-DRC_INVOKED -i " +
            m_folder + "/d.rc -O res -o " + m_folder + "/d.res";
        ASSERT_EQ(std::system(command.c_str()), 0) << command;
        module = standin::WinLoadResourceModule(m_folder + "/d.res");
        ASSERT_NE(module, nullptr);
        standin::WinClearModalActions();
    }
    void TearDown() override {
        FreeLibrary(module);
        std::remove((m_folder + "/d.rc").c_str());
        std::remove((m_folder + "/d.res").c_str());
        std::remove(m_folder.c_str());
        standin::ClearFaults();
    }

    // The style constants are defined in the script since it includes no headers; the dialog style
    // lacks WS_VISIBLE, and the edit 11 is the only control with WS_TABSTOP.
    static constexpr const char* kScript =
        "#define WS_CHILD 0x40000000L\n#define WS_VISIBLE 0x10000000L\n"
        "#define WS_TABSTOP 0x00010000L\n#define WS_CAPTION 0x00C00000L\n"
        "#define WS_POPUP 0x80000000L\n#define LBS_MULTIPLESEL 0x8L\n"
        "#define BS_AUTOCHECKBOX 0x3L\n"
        "7 DIALOGEX 10, 10, 100, 80\nSTYLE WS_POPUP | WS_CAPTION\nCAPTION \"T\"\n"
        "BEGIN\n"
        "  CONTROL \"\", 11, \"Edit\", WS_CHILD | WS_VISIBLE | WS_TABSTOP, 5, 5, 40, 10\n"
        "  CONTROL \"OK\", 1, \"Button\", WS_CHILD | WS_VISIBLE, 5, 20, 40, 10\n"
        "  CONTROL \"\", 12, \"ComboBox\", WS_CHILD | WS_VISIBLE, 5, 35, 40, 40\n"
        "  CONTROL \"\", 13, \"ListBox\", WS_CHILD | WS_VISIBLE | LBS_MULTIPLESEL, 50, 5, 40, 40\n"
        "  CONTROL \"Box\", 14, \"Button\", WS_CHILD | WS_VISIBLE | BS_AUTOCHECKBOX, 50, 50, 40, "
        "10\n"
        "END\n";

    // Static, so what it sees goes into static members: the WM_INITDIALOG parameter and every
    // WM_COMMAND wParam in arrival order. IDOK ends the dialog with 42, which DialogBoxParamA then
    // returns.
    static INT_PTR Procedure(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
        if (message == WM_INITDIALOG) {
            s_param = lParam;
            return 1;
        }
        if (message == WM_COMMAND) {
            s_commands.push_back(wParam);
            if (LOWORD(wParam) == IDOK) {
                EndDialog(dialog, 42);
            }
            return 1;
        }
        return 0;
    }

    HMODULE module = nullptr;
    static LPARAM s_param;
    static std::vector<WPARAM> s_commands;

private:
    std::string m_folder;
};

LPARAM WinDialogsTest::s_param = 0;
std::vector<WPARAM> WinDialogsTest::s_commands;

TEST_F(WinDialogsTest, ADialogHasTheTemplatesItemsAndStartsHiddenWithTheFocusSet) {
    // s_commands outlives each test, so a test that reads it clears it first.
    s_commands.clear();
    HWND dialog = CreateDialogParamA(module, MAKEINTRESOURCEA(7), nullptr, &Procedure, 99);
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(s_param, 99);
    EXPECT_FALSE(IsWindowVisible(dialog));
    // Focus lands on edit 11, and its EN_SETFOCUS is the only command logged while the dialog is
    // made.
    EXPECT_EQ(GetFocus(), GetDlgItem(dialog, 11));
    EXPECT_EQ(s_commands, std::vector<WPARAM>{MAKEWPARAM(11, EN_SETFOCUS)});
    EXPECT_EQ(standin::WinDescribeWindow(GetDlgItem(dialog, 12)).className, "COMBOBOX");
    EXPECT_EQ(GetDlgItem(dialog, 99), nullptr);

    char text[4];
    // A size of 2 leaves room for one character plus the terminator, so OK reads as O and 1 is
    // returned.
    EXPECT_EQ(GetDlgItemTextA(dialog, 1, text, 2), 1u);
    EXPECT_STREQ(text, "O");
    SetDlgItemTextA(dialog, 11, "hello");
    EXPECT_EQ(s_commands.back(), MAKEWPARAM(11, EN_CHANGE));
    // An end of -1 selects to the end of the text, so for hello the selection runs from 2 to 5.
    SendDlgItemMessageA(dialog, 11, EM_SETSEL, 2, -1);
    const standin::WinControlInfo edit = standin::WinDescribeControl(GetDlgItem(dialog, 11));
    EXPECT_EQ(edit.selectionStart, 2);
    EXPECT_EQ(edit.selectionEnd, 5);
    DestroyWindow(dialog);
}

TEST_F(WinDialogsTest, MissingOrFailingTemplatesMakeNoWindow) {
    const int before = standin::WinLiveWindows();
    // Template 8 is not in the script, so no window is made; DialogBoxParamA reports the same case
    // as -1.
    EXPECT_EQ(CreateDialogParamA(module, MAKEINTRESOURCEA(8), nullptr, &Procedure, 0), nullptr);
    standin::FailNextCall("CreateDialogParamA", 8);
    EXPECT_EQ(CreateDialogParamA(module, MAKEINTRESOURCEA(7), nullptr, &Procedure, 0), nullptr);
    EXPECT_EQ(GetLastError(), 8u);
    EXPECT_EQ(DialogBoxParamA(module, MAKEINTRESOURCEA(8), nullptr, &Procedure, 0), -1);
    // An owner that is no window.
    int notAWindow = 0;
    HWND owner = reinterpret_cast<HWND>(&notAWindow);
    EXPECT_EQ(CreateDialogParamA(module, MAKEINTRESOURCEA(7), owner, &Procedure, 0), nullptr);
    EXPECT_EQ(GetLastError(), DWORD{ERROR_INVALID_WINDOW_HANDLE});
    EXPECT_EQ(DialogBoxParamA(module, MAKEINTRESOURCEA(7), owner, &Procedure, 0), -1);
    // None of the failed calls leaves a window behind.
    EXPECT_EQ(standin::WinLiveWindows(), before);
}

TEST_F(WinDialogsTest, ListsAnswerTheirMessages) {
    HWND dialog = CreateDialogParamA(module, MAKEINTRESOURCEA(7), nullptr, &Procedure, 0);
    for (const char* text : {"a", "b", "c"}) {
        SendDlgItemMessageA(dialog, 12, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(text));
    }
    // With a, b, c added, deleting index 0 returns the 2 items left, and the selection at 2 moves
    // down to 1.
    EXPECT_EQ(SendDlgItemMessageA(dialog, 12, CB_SETCURSEL, 2, 0), 2);
    EXPECT_EQ(SendDlgItemMessageA(dialog, 12, CB_GETCURSEL, 0, 0), 2);
    EXPECT_EQ(SendDlgItemMessageA(dialog, 12, CB_DELETESTRING, 0, 0), 2);
    EXPECT_EQ(SendDlgItemMessageA(dialog, 12, CB_GETCURSEL, 0, 0), 1) << "the selection follows";
    // An index past the items returns CB_ERR and clears the selection to -1.
    EXPECT_EQ(SendDlgItemMessageA(dialog, 12, CB_SETCURSEL, 5, 0), CB_ERR);
    EXPECT_EQ(SendDlgItemMessageA(dialog, 12, CB_GETCURSEL, 0, 0), -1);

    // x is added and y inserted at 0, giving y, x; selecting index 1 picks x, so LB_GETSELITEMS
    // writes 1 into the first of its two slots.
    SendDlgItemMessageA(dialog, 13, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>("x"));
    SendDlgItemMessageA(dialog, 13, LB_INSERTSTRING, 0, reinterpret_cast<LPARAM>("y"));
    SendDlgItemMessageA(dialog, 13, LB_SETSEL, TRUE, 1);
    EXPECT_EQ(SendDlgItemMessageA(dialog, 13, LB_GETSELCOUNT, 0, 0), 1);
    int selected[2] = {-1, -1};
    EXPECT_EQ(
        SendDlgItemMessageA(dialog, 13, LB_GETSELITEMS, 2, reinterpret_cast<LPARAM>(selected)), 1);
    EXPECT_EQ(selected[0], 1);
    char text[4];
    SendDlgItemMessageA(dialog, 13, LB_GETTEXT, 0, reinterpret_cast<LPARAM>(text));
    EXPECT_STREQ(text, "y");
    DestroyWindow(dialog);
}

// The modal loop runs the queued actions until the dialog ends; without more actions it ends
// with IDCANCEL.
TEST_F(WinDialogsTest, ModalDialogBoxesRunTheQueuedActions) {
    const int before = standin::WinLiveWindows();
    s_commands.clear();
    // Actions run in queue order inside the modal loop: the first sees the dialog shown and checks
    // the auto checkbox by clicking it, the second clicks OK so Procedure ends the dialog with 42,
    // and the third must never run.
    standin::WinQueueModalAction([](HWND dialog) {
        EXPECT_TRUE(IsWindowVisible(dialog));
        standin::WinClickButton(dialog, 14);
        EXPECT_EQ(SendDlgItemMessageA(dialog, 14, BM_GETCHECK, 0, 0), BST_CHECKED);
    });
    standin::WinQueueModalAction([](HWND dialog) { standin::WinClickButton(dialog, IDOK); });
    standin::WinQueueModalAction([](HWND) { ADD_FAILURE() << "the dialog had ended"; });
    EXPECT_EQ(DialogBoxParamA(module, MAKEINTRESOURCEA(7), nullptr, &Procedure, 0), 42);
    EXPECT_EQ(s_commands.back(), MAKEWPARAM(IDOK, BN_CLICKED));
    // The dialog and its controls are gone once DialogBoxParamA returns.
    EXPECT_EQ(standin::WinLiveWindows(), before);

    // Clearing drops any action still queued, so the second run has none.
    standin::WinClearModalActions();
    EXPECT_EQ(DialogBoxParamA(module, MAKEINTRESOURCEA(7), nullptr, &Procedure, 0), IDCANCEL);
    EXPECT_EQ(standin::WinLiveWindows(), before);
}

} // namespace
