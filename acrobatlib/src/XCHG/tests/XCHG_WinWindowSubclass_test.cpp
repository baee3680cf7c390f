// Windows only: window subclassing, the routing of window messages to the window object's
// steps, exceptions leaving a window procedure, and the Win-table wrappers.
#if GEOMETRY_FLAVOUR_WIN

#include "XCHG_WindowTestHost.h"

#include "XCHG_WinCalls5.h"
#include "XCHG_WinWindowSubclass.h"

#include "HostEntryFor.h"
#include "HostErrors.h"
#include "SamplePdf.h"
#include "StandInFaults.h"
#include "TemporaryFolder.h"
#include "WinFunctions.h"

#include "GLIB_DerivedException.h"

#include "windows.h"

#include <stdexcept>

namespace {

// The messages that reached the window's own procedure, the one in place before the subclass.
std::vector<UINT> g_ownMessages;

// The window's procedure from before the subclass. It records each message, answers WM_USER with
// 77 so that a passed-on result can be told apart, and hands everything else to DefWindowProcA.
LRESULT OwnProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    g_ownMessages.push_back(message);
    return message == WM_USER ? 77 : DefWindowProcA(window, message, wParam, lParam);
}

class XCHG_WindowMessagesTest : public XCHG_WindowTest {
protected:
    // OwnProcedure is installed before window.Create subclasses the window, so any message passed
    // on lands in g_ownMessages. The log is cleared to drop what creation itself logged.
    XCHG_WindowMessagesTest() {
        g_ownMessages.clear();
        hwnd = static_cast<HWND>(NewPlatformWindow(kFrame));
        SetWindowLongPtrA(hwnd, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&OwnProcedure));
        window.Create(hwnd, 0, 0);
        window.log.clear();
    }

    XCHG_LoggingWindow window;
    HWND hwnd = nullptr;
};

// A message with its parameters, the steps it must log in order, and whether it must reach the own
// procedure.
struct MessageCase {
    const char* name;
    UINT message;
    WPARAM wParam;
    LPARAM lParam;
    std::vector<std::string> steps;
    bool passedOn;
};

// WM_ACTIVATE's flag and the size type choose between paired steps, and a minimised size is
// swallowed without a step. Mouse coordinates are the signed 16-bit halves of lParam, so 0xFFFD
// becomes -3. Timers and unknown messages go on to the own procedure; handled ones answer 0.
TEST_F(XCHG_WindowMessagesTest, EachMessageReachesItsStepOrTheWindowsOwnProcedure) {
    const MessageCase cases[] = {
        {"activated", WM_ACTIVATE, 1, 0, {"DidActivate"}, false},
        {"deactivated", WM_ACTIVATE, 0, 0, {"WillDeactivate"}, false},
        {"focus gained", WM_SETFOCUS, 0, 0, {"DidBecomeKey"}, false},
        {"focus lost", WM_KILLFOCUS, 0, 0, {"WillResignKey"}, false},
        {"minimised", WM_SIZE, SIZE_MINIMIZED, 0, {}, false},
        {"restored", WM_SIZE, SIZE_RESTORED, 0, {"DidResize 100 50 400 250"}, false},
        {"key", WM_KEYDOWN, 'A', 0, {"KeyDown 65"}, false},
        {"system key", WM_SYSKEYDOWN, 18, 0, {"KeyDown 18"}, false},
        {"left button", WM_LBUTTONDOWN, 0, MAKELPARAM(7, 0xFFFD), {"MouseDown 7 -3"}, false},
        {"right button", WM_RBUTTONDOWN, 0, MAKELPARAM(1, 2), {"MouseDown 1 2"}, false},
        {"middle button", WM_MBUTTONDOWN, 0, MAKELPARAM(3, 4), {"MouseDown 3 4"}, false},
        {"timer", WM_TIMER, 0xFFFFFFFFu, 0, {}, true},
        {"anything else", WM_USER, 0, 0, {}, true},
    };
    for (const MessageCase& c : cases) {
        SCOPED_TRACE(c.name);
        window.log.clear();
        g_ownMessages.clear();
        const LRESULT result = SendMessageA(hwnd, c.message, c.wParam, c.lParam);
        EXPECT_EQ(window.log, c.steps);
        EXPECT_EQ(!g_ownMessages.empty(), c.passedOn);
        if (!c.passedOn) {
            EXPECT_EQ(result, 0);
        }
    }
    EXPECT_EQ(SendMessageA(hwnd, WM_USER, 0, 0), 77) << "the own procedure's answer comes back";
    // One timer fires for the window, and its WM_TIMER ends at the own procedure rather than at a
    // step.
    EXPECT_EQ(standin::WinFireTimers(hwnd), 1);
    EXPECT_EQ(g_ownMessages.back(), UINT{WM_TIMER});
}

TEST_F(XCHG_WindowMessagesTest, MoveWithoutAFrameGoesToTheOwnProcedure) {
    // With GetWindowRect failing, no step is logged and WM_MOVE goes on to the own procedure.
    standin::FailNextCall("GetWindowRect", 1400);
    SendMessageA(hwnd, WM_MOVE, 0, 0);
    EXPECT_TRUE(window.log.empty());
    EXPECT_EQ(g_ownMessages, std::vector<UINT>{WM_MOVE});
}

TEST_F(XCHG_WindowMessagesTest, PaintDrawsTheUpdateRectangle) {
    const RECT invalid{5, 6, 70, 80};
    standin::WinPaint(hwnd, &invalid);
    EXPECT_EQ(window.log, std::vector<std::string>{"Draw 5 6 70 80"});
}

// Closing from the system: will-close of no keeps the window; yes destroys it, and WM_DESTROY
// leaves the object closed and its host window ended.
TEST_F(XCHG_WindowMessagesTest, CloseDestroysTheWindowOnlyWhenWillCloseAgrees) {
    window.willClose = false;
    SendMessageA(hwnd, WM_CLOSE, 0, 0);
    EXPECT_TRUE(IsWindow(hwnd));
    EXPECT_TRUE(window.IsAlive());

    window.willClose = true;
    SendMessageA(hwnd, WM_CLOSE, 0, 0);
    EXPECT_FALSE(IsWindow(hwnd));
    EXPECT_FALSE(window.IsAlive());
    EXPECT_EQ(window.GetPlatformWindow(), nullptr);
    // WillClose is logged once per WM_CLOSE; DidClose and Finalize follow only from the
    // destruction.
    EXPECT_EQ(window.log,
              (std::vector<std::string>{"WillClose 0", "WillClose 0", "DidClose", "Finalize"}));
    EXPECT_EQ(LiveHostWindows(), 0u) << "the host window goes with its platform window";
    EXPECT_TRUE(host.ProtocolFaults().empty());
    // Neither WM_CLOSE nor WM_DESTROY reached the own procedure.
    EXPECT_TRUE(g_ownMessages.empty());
}

// An exception leaving a message's step ends in a host error: the framework's own type with its
// code, anything else with 1. Neither changes the report level or reports anything.
struct ThrowCase {
    const char* name;
    std::function<void()> raise;
    int32_t error;
};

// Every step throws through onStep. WM_SETFOCUS reaches DidBecomeKey, and CallPlugin reports the
// outcome as a host error with the expected code.
TEST_F(XCHG_WindowMessagesTest, ExceptionsLeaveTheWindowProcedureAsHostErrors) {
    const ThrowCase cases[] = {
        {"the framework's exception",
         [] { throw GLIB_DerivedException<Tag_XCHG_Exception>(1155007, "x", "f.cpp", 1); },
         1155007},
        {"a plain GLIB_Exception", [] { throw GLIB_Exception(1125005, "x", "f.cpp", 2); }, 1},
        {"a bad allocation", [] { throw std::bad_alloc(); }, 1},
        {"anything else", [] { throw std::runtime_error("odd"); }, 1},
    };
    for (const ThrowCase& c : cases) {
        SCOPED_TRACE(c.name);
        window.onStep = [&](const std::string&) { c.raise(); };
        const standin::PluginCallOutcome outcome =
            host.CallPlugin([&] { SendMessageA(hwnd, WM_SETFOCUS, 0, 0); });
        EXPECT_EQ(outcome.kind, standin::PluginCallOutcome::kHostError);
        EXPECT_EQ(outcome.error, c.error);
        EXPECT_EQ(PDFL_GetExceptionReportLevel(), 0);
    }
    EXPECT_TRUE(reports.empty());
}

// WM_PAINT with nothing to paint is a FATAL log entry, which leaves as host error 1.
TEST_F(XCHG_WindowMessagesTest, PaintWithoutAnUpdateRectangleFails) {
    // A bare WM_PAINT, sent without WinPaint, has nothing invalidated.
    const standin::PluginCallOutcome outcome =
        host.CallPlugin([&] { SendMessageA(hwnd, WM_PAINT, 0, 0); });
    EXPECT_EQ(outcome.kind, standin::PluginCallOutcome::kHostError);
    EXPECT_EQ(outcome.error, 1);
    EXPECT_TRUE(window.log.empty());
}

// Records each message, then lets the base class pass it on. The using declaration keeps the
// base's other WndProc overloads visible beside this override.
class LoggingSubclass : public XCHG_WinWindowSubclass {
public:
    LRESULT WndProc(UINT message, WPARAM wParam, LPARAM lParam) override {
        messages.push_back(message);
        return XCHG_WinWindowSubclass::WndProc(message, wParam, lParam);
    }
    using XCHG_WinWindowSubclass::WndProc;
    std::vector<UINT> messages;
};

class XCHG_WinWindowSubclassTest : public XCHG_WindowTest {
protected:
    // A fresh platform window whose procedure is OwnProcedure, so comparing with kOwn tells
    // whether a subclass is in place.
    HWND NewWindow() {
        HWND window = static_cast<HWND>(NewPlatformWindow(kFrame));
        SetWindowLongPtrA(window, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&OwnProcedure));
        return window;
    }
    // Reads the window's current procedure for comparison with kOwn.
    static LONG_PTR Procedure(HWND window) { return GetWindowLongPtrA(window, GWLP_WNDPROC); }
    static const LONG_PTR kOwn;
};

const LONG_PTR XCHG_WinWindowSubclassTest::kOwn = reinterpret_cast<LONG_PTR>(&OwnProcedure);

// Subclassing a second window restores the first window's procedure, though the first window's
// property still points at the object. Messages to the second window go through WndProc and on to
// the own procedure.
TEST_F(XCHG_WinWindowSubclassTest, AttachingToASecondWindowDetachesFromTheFirst) {
    HWND first = NewWindow();
    HWND second = NewWindow();
    LoggingSubclass subclass;
    subclass.Subclass(first, 0);
    EXPECT_NE(Procedure(first), kOwn);
    subclass.Subclass(second, 0);
    EXPECT_EQ(Procedure(first), kOwn);
    EXPECT_EQ(GetPropA(first, "XCHG_WinWindowSubclassProp"),
              static_cast<XCHG_WinWindowSubclass*>(&subclass))
        << "the first window keeps the property";

    g_ownMessages.clear();
    SendMessageA(second, WM_USER, 0, 0);
    EXPECT_EQ(subclass.messages, std::vector<UINT>{WM_USER});
    EXPECT_EQ(g_ownMessages, std::vector<UINT>{WM_USER}) << "the default passes it on";
}

// A user-data argument of 0 leaves the window's value, here 42, alone, while 7 replaces it.
// Unsubclass puts 42 back either way, together with the own procedure.
TEST_F(XCHG_WinWindowSubclassTest, UserDataIsReplacedOnlyWhenGivenAndComesBackOnUnsubclass) {
    HWND window = NewWindow();
    SetWindowLongPtrA(window, GWLP_USERDATA, 42);
    LoggingSubclass subclass;
    subclass.Subclass(window, 0);
    EXPECT_EQ(GetWindowLongPtrA(window, GWLP_USERDATA), 42);
    subclass.Unsubclass();
    EXPECT_EQ(GetWindowLongPtrA(window, GWLP_USERDATA), 42);
    EXPECT_EQ(Procedure(window), kOwn);

    subclass.Subclass(window, 7);
    EXPECT_EQ(GetWindowLongPtrA(window, GWLP_USERDATA), 7);
    subclass.Unsubclass();
    EXPECT_EQ(GetWindowLongPtrA(window, GWLP_USERDATA), 42);
}

// A window that outlives its object must not reach the dead object.
TEST_F(XCHG_WinWindowSubclassTest,
       AWindowOutlivingItsObjectGetsItsProcedureBackAndLosesTheProperty) {
    // Destroying the object at the end of this scope undoes its subclass. The procedure, the
    // property and the user data, given as 9, return to what they were, and later messages reach
    // only the own procedure.
    HWND window = NewWindow();
    {
        LoggingSubclass subclass;
        subclass.Subclass(window, 9);
    }
    EXPECT_EQ(Procedure(window), kOwn);
    EXPECT_EQ(GetPropA(window, "XCHG_WinWindowSubclassProp"), nullptr);
    EXPECT_EQ(GetWindowLongPtrA(window, GWLP_USERDATA), 0);
    g_ownMessages.clear();
    SendMessageA(window, WM_USER, 0, 0);
    EXPECT_EQ(g_ownMessages, std::vector<UINT>{WM_USER});
}

// The Win-table wrappers: their selector, and the source file and line that the host-error
// handler receives.
struct WinCallCase {
    HostSelector selector;
    std::function<void()> call;
    int line;
};

// Each handled host error, as "error file line".
std::vector<std::string> g_handled;
// The viewer document that selector 4 is asked about.
AVDoc* g_shown = nullptr;

// Installed as the exception handler; it records what it is given.
void RecordingHandler(int32_t error, const char* file, int line) {
    g_handled.push_back(std::to_string(error) + " " + file + " " + std::to_string(line));
}

// Each wrapper makes exactly one call, on the Win table at its own selector. When that call fails,
// the installed handler gets the error with XCHG_WinCalls5 and the wrapper's line.
TEST_F(XCHG_WindowTest, WinCallsReachTheirSelectorAndNameTheirLineAfterAHostError) {
    standin::TemporaryFolder folder;
    standin::SamplePdf().Write(folder.File("shown.pdf"));
    // Selector 4 takes a viewer document, so a real one is opened first.
    g_shown = host.PageViews().OpenFile(folder.File("shown.pdf"));
    const WinCallCase cases[] = {
        {1, [] { XCHG_WinCall1(nullptr); }, 58}, {2, [] { XCHG_WinCall2(5); }, 91},
        {3, [] { XCHG_WinCall3(5); }, 125},      {4, [] { XCHG_WinCall4(g_shown); }, 160},
        {5, [] { XCHG_WinCall5(); }, 195},       {6, [] { XCHG_WinCall6(); }, 230},
    };
    for (const WinCallCase& c : cases) {
        SCOPED_TRACE(c.selector);
        // Cleared so that the single recorded call is the wrapper's.
        host.ClearCalls();
        c.call();
        ASSERT_EQ(host.Calls().size(), 1u);
        EXPECT_EQ(host.Calls()[0].table, "Win");
        EXPECT_EQ(host.Calls()[0].selector, c.selector);

        g_handled.clear();
        // The handler is installed only around the failing call and removed before the check, so
        // it records only this case's failure.
        PDFL_InstallExceptionHandler(&RecordingHandler);
        host.FailNextCall(kHostTableWin, c.selector, standin::kHostErrorInternal);
        c.call();
        PDFL_InstallExceptionHandler(nullptr);
        EXPECT_EQ(g_handled, std::vector<std::string>{std::to_string(standin::kHostErrorInternal) +
                                                      " XCHG_WinCalls5 " + std::to_string(c.line)});
    }
}

} // namespace

#endif
