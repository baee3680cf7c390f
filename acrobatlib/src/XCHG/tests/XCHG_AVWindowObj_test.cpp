// Host windows through the stand-in viewer: what Create hands the host, the steps that the
// host's events reach, resize and move sequences, Show, size, and the trampolines' barrier.
#include "XCHG_WindowTestHost.h"

#include "AcroViewFunctions.h"
#include "HostEntryFor.h"
#include "HostErrors.h"

#include "GLIB_DerivedException.h"
#include "GLIB_Exception.h"

#include <algorithm>
#include <new>
#include <stdexcept>

#if GEOMETRY_FLAVOUR_WIN
#include "windows.h"
#endif

namespace {

#if GEOMETRY_FLAVOUR_WIN
constexpr uint32_t kWindowRecordSize = 64;
constexpr HostSelector kNewFromPlatformThing = kSelOlderAVWindowNewFromPlatformThing;
#else
constexpr uint32_t kWindowRecordSize = 76;
constexpr HostSelector kNewFromPlatformThing = kSelNewerAVWindowNewFromPlatformThing;
#endif

AVRect Shifted(const AVRect& r, int dx, int dy) {
    return AVRect{static_cast<AVDevCoord>(r.left + dx), static_cast<AVDevCoord>(r.top + dy),
                  static_cast<AVDevCoord>(r.right + dx), static_cast<AVDevCoord>(r.bottom + dy)};
}

std::string Numbers(const AVRect& r) {
    return std::to_string(r.left) + " " + std::to_string(r.top) + " " + std::to_string(r.right) +
           " " + std::to_string(r.bottom);
}

class XCHG_AVWindowObjTest : public XCHG_WindowTest {
protected:
    XCHG_LoggingWindow window;
};

TEST_F(XCHG_AVWindowObjTest, CreateHandsTheHostARecordOfFifteenCallbacksAndInitialises) {
    const int callbacksBefore = host.Resources().LiveCallbacks();
    void* platformWindow = NewPlatformWindow(kFrame);
    window.Create(platformWindow, 3, 0x20);

    ASSERT_TRUE(window.IsAlive());
    const AVWindow& hostWindow = host.Windows().Live(window.GetAVWindow());
    EXPECT_EQ(hostWindow.layer, 3);
    EXPECT_EQ(hostWindow.flags, 0x20u);
    EXPECT_EQ(hostWindow.platformThing, platformWindow);
    EXPECT_EQ(hostWindow.ownerData, &window);
    EXPECT_EQ(XCHG_AVWindowObj::GetAVWindowObjFromAVWindow(window.GetAVWindow()), &window);
    EXPECT_EQ(hostWindow.handler->size, kWindowRecordSize);
    EXPECT_EQ(host.Resources().LiveCallbacks(), callbacksBefore + 15);
    // Create starts by destroying what the object held.
    EXPECT_EQ(window.log, (std::vector<std::string>{"Finalize", "Initialize"}));
    window.log.clear();
#if GEOMETRY_FLAVOUR_WIN
    HWND hwnd = static_cast<HWND>(platformWindow);
    const std::vector<standin::WinTimerInfo> timers = standin::WinTimersOf(hwnd);
    ASSERT_EQ(timers.size(), 1u);
    EXPECT_EQ(timers[0].id, UINT_PTR{0xFFFFFFFFu});
    EXPECT_EQ(timers[0].elapse, 100u);
    EXPECT_EQ(GetPropA(hwnd, "XCHG_WinWindowSubclassProp"),
              static_cast<XCHG_WinWindowSubclass*>(&window));
    EXPECT_EQ(GetWindowLongPtrA(hwnd, GWLP_WNDPROC),
              reinterpret_cast<LONG_PTR>(static_cast<WNDPROC>(&XCHG_WinWindowSubclass::WndProc)));
#endif

    window.Destroy();
    EXPECT_FALSE(window.IsAlive());
    EXPECT_EQ(LiveHostWindows(), 0u);
    EXPECT_EQ(host.Resources().LiveCallbacks(), callbacksBefore);
#if GEOMETRY_FLAVOUR_WIN
    // The host has the platform window destroyed; its WM_DESTROY closes the object once more.
    EXPECT_EQ(window.log, (std::vector<std::string>{"Finalize", "DidClose", "Finalize"}));
    EXPECT_FALSE(IsWindow(hwnd));
#else
    EXPECT_EQ(window.log, std::vector<std::string>{"Finalize"});
#endif
    window.Destroy();
    EXPECT_EQ(window.log.back(), "Finalize") << "a second Destroy only finalises";
    EXPECT_TRUE(host.ProtocolFaults().empty());
}

// The host gives no window: the object does not stand on one and gives its callbacks back.
TEST_F(XCHG_AVWindowObjTest, AHostThatMakesNoWindowLeavesTheObjectNotAliveWithoutCallbacks) {
    standin::InstallHostFunction<kHostTableAcroView, kNewFromPlatformThing, &NoWindow>(
        host.Tables());
    const int callbacksBefore = host.Resources().LiveCallbacks();
    window.Create(NewPlatformWindow(kFrame), 2, 0);
    EXPECT_FALSE(window.IsAlive());
    EXPECT_EQ(host.Resources().LiveCallbacks(), callbacksBefore);
    EXPECT_EQ(std::count(window.log.begin(), window.log.end(), "Initialize"), 0);

    // Without a host window nothing reaches the host.
    host.ClearCalls();
    window.Show();
    int width = -1;
    int height = -1;
    window.GetSize(&width, &height);
    window.SetSize(10, 10);
    EXPECT_EQ(width, 0);
    EXPECT_EQ(height, 0);
    EXPECT_TRUE(host.Calls().empty());
}

TEST_F(XCHG_AVWindowObjTest, ShowCallsWillShowOnlyForAHiddenWindow) {
    CreateOn(window, kFrame);
    window.Show();
    window.Show();
    EXPECT_EQ(window.log, std::vector<std::string>{"WillShow"});
    EXPECT_TRUE(host.Windows().Live(window.GetAVWindow()).visible);
}

#if GEOMETRY_FLAVOUR_WIN
TEST_F(XCHG_AVWindowObjTest, GetTitleAnswersTheWholeTitle) {
    CreateOn(window, kFrame);
    for (const char* title : {"Page Geometry", "X", ""}) {
        host.Windows().Live(window.GetAVWindow()).title = title;
        EXPECT_EQ(window.GetTitle(), title);
    }
}
#endif

// Each resize gesture is a will-be-resized then a did-resize; the frame before the first step of
// a gesture decides between a move and a resize.
struct ResizeCase {
    const char* name;
    std::vector<AVRect> gestures; // each reported through the host's resize event
    std::vector<std::string> expected;
};

TEST_F(XCHG_AVWindowObjTest, ResizeSequencesEndInDidMoveOrDidResize) {
    const AVRect moved = Shifted(kFrame, 30, 40);
    const AVRect wider{100, 50, 450, 250};
    const ResizeCase cases[] = {
        {"a pure move", {moved}, {"WillBeResized " + Numbers(moved), "DidMove " + Numbers(moved)}},
        {"a resize", {wider}, {"WillBeResized " + Numbers(wider), "DidResize " + Numbers(wider)}},
    };
    for (const ResizeCase& c : cases) {
        SCOPED_TRACE(c.name);
        XCHG_LoggingWindow fresh;
        CreateOn(fresh, kFrame);
        for (const AVRect& to : c.gestures) {
            bool accepted = false;
            EXPECT_EQ(host.Windows().Resize(fresh.GetAVWindow(), to, &accepted).kind,
                      standin::PluginCallOutcome::kReturned);
            EXPECT_TRUE(accepted);
        }
        EXPECT_EQ(fresh.log, c.expected);
    }
}

// After a gesture the remembered frame is cleared: the next gesture compares with its own
// starting frame, so a move after a resize is a move.
TEST_F(XCHG_AVWindowObjTest, EachGestureRemembersItsOwnStartingFrame) {
#if GEOMETRY_FLAVOUR_WIN
    // The Windows object reads its frame from its platform window.
    CreateOn(window, kFrame);
    HWND hwnd = window.GetPlatformWindow();
    SetWindowPos(hwnd, nullptr, 100, 50, 350, 200, SWP_NOZORDER);
    SetWindowPos(hwnd, nullptr, 130, 90, 350, 200, SWP_NOZORDER);
    EXPECT_EQ(window.log,
              (std::vector<std::string>{"WillBeResized 100 50 450 250", "DidResize 100 50 450 250",
                                        "WillBeResized 130 90 480 290", "DidMove 130 90 480 290"}));
#else
    CreateOn(window, kFrame);
    const AVRect wider{100, 50, 450, 250};
    host.Windows().Resize(window.GetAVWindow(), wider);
    host.Windows().Resize(window.GetAVWindow(), Shifted(wider, 30, 40));
    EXPECT_EQ(window.log,
              (std::vector<std::string>{"WillBeResized 100 50 450 250", "DidResize 100 50 450 250",
                                        "WillBeResized 130 90 480 290", "DidMove 130 90 480 290"}));
#endif
}

#if GEOMETRY_FLAVOUR_MAC
// The Mac did-resize step works on the frame that will-be-resized was asked for, recorded before
// the step ran, not on the host's argument, and sets the host window's frame to it.
TEST_F(XCHG_AVWindowObjTest, MacDidResizeUsesTheRequestedFrameAndSetsIt) {
    CreateOn(window, kFrame);
    const AVRect asked{100, 50, 500, 300};
    window.resizeTo = AVRect{100, 50, 420, 260};
    host.Windows().Resize(window.GetAVWindow(), asked);
    EXPECT_EQ(window.log, (std::vector<std::string>{"WillBeResized " + Numbers(asked),
                                                    "DidResize " + Numbers(asked)}));
    const AVRect32 frame = host.Windows().Live(window.GetAVWindow()).frame;
    EXPECT_EQ(frame.right, 500);
    EXPECT_EQ(frame.bottom, 300);
}
#endif

#if GEOMETRY_FLAVOUR_WIN
// A drag sends WM_MOVING many times, then the position change: the frame read at the first step
// is the one compared.
TEST_F(XCHG_AVWindowObjTest, ADragOfManyMovingMessagesComparesWithTheFrameBeforeTheFirst) {
    CreateOn(window, kFrame);
    HWND hwnd = window.GetPlatformWindow();
    window.resizeTo = AVRect{0, 0, 0, 0};
    for (int step = 1; step <= 3; ++step) {
        RECT rect{100 + step, 50, 400 + step + 40, 250};
        SendMessageA(hwnd, WM_MOVING, 0, reinterpret_cast<LPARAM>(&rect));
    }
    SetWindowPos(hwnd, nullptr, 103, 50, 300, 200, SWP_NOZORDER);
    ASSERT_EQ(window.log.size(), 5u);
    EXPECT_EQ(window.log.back(), "DidMove 103 50 403 250");
}

// WM_SIZING and WM_WINDOWPOSCHANGING write the step's frame back into the message.
TEST_F(XCHG_AVWindowObjTest, WillBeResizedChangesReachTheWindowsMessage) {
    CreateOn(window, kFrame);
    HWND hwnd = window.GetPlatformWindow();
    window.resizeTo = AVRect{-10, 20, 200, 220};
    RECT rect{0, 0, 500, 500};
    SendMessageA(hwnd, WM_SIZING, 0, reinterpret_cast<LPARAM>(&rect));
    EXPECT_EQ(rect.left, -10);
    EXPECT_EQ(rect.bottom, 220);

    SetWindowPos(hwnd, nullptr, 0, 0, 500, 500, SWP_NOZORDER);
    RECT frame{};
    GetWindowRect(hwnd, &frame);
    EXPECT_EQ(frame.left, -10);
    EXPECT_EQ(frame.top, 20);
    EXPECT_EQ(frame.right, 200);
    EXPECT_EQ(frame.bottom, 220);
}
#endif

TEST_F(XCHG_AVWindowObjTest, SetSizeResizesTheInteriorFromItsTopLeft) {
    CreateOn(window, kFrame);
    window.SetSize(120, 80);
#if GEOMETRY_FLAVOUR_WIN
    // The frame grows by the window's caption and borders around the asked interior.
    RECT frame{};
    GetWindowRect(window.GetPlatformWindow(), &frame);
    RECT expected{0, 0, 120, 80};
    AdjustWindowRectEx(&expected, WS_POPUP | WS_CAPTION, FALSE, 0);
    EXPECT_EQ(frame.left, kFrame.left);
    EXPECT_EQ(frame.right - frame.left, expected.right - expected.left);
    EXPECT_EQ(frame.bottom - frame.top, expected.bottom - expected.top);
#else
    int width = 0;
    int height = 0;
    window.GetSize(&width, &height);
    EXPECT_EQ(width, 120);
    EXPECT_EQ(height, 80);
    EXPECT_EQ(host.Windows().Live(window.GetAVWindow()).frame.left, kFrame.left);
#endif
}

// The host's other events reach the matching steps with their arguments.
TEST_F(XCHG_AVWindowObjTest, HostEventsReachTheirSteps) {
    CreateOn(window, kFrame);
    AVWindow* hostWindow = window.GetAVWindow();
    host.Windows().MouseDown(hostWindow, 7, -3, nullptr);
    host.Windows().KeyDown(hostWindow, static_cast<char>(0xE9), nullptr);
    host.Windows().Draw(hostWindow, AVRect{1, 2, 3, 4});
    host.Windows().Activate(hostWindow);
    host.Windows().Deactivate(hostWindow);
    bool can = true;
    host.Windows().CanPerformEditOp(hostWindow, 5, &can);
    EXPECT_FALSE(can) << "the default cannot perform edit operations";
    EXPECT_EQ(window.log, (std::vector<std::string>{"MouseDown 7 -3", "KeyDown -23", "Draw 1 2 3 4",
                                                    "DidActivate", "WillDeactivate"}));
}

// Closing: a will-close of no keeps the window; yes ends it, and the object is not alive.
TEST_F(XCHG_AVWindowObjTest, CloseAskedByTheHostEndsTheWindowOnlyWhenWillCloseAgrees) {
    CreateOn(window, kFrame);
    window.willClose = false;
    bool closed = true;
    host.Windows().Close(window.GetAVWindow(), false, &closed);
    EXPECT_FALSE(closed);
    EXPECT_TRUE(window.IsAlive());

    window.willClose = true;
    host.Windows().Close(window.GetAVWindow(), true, &closed);
    EXPECT_TRUE(closed);
    EXPECT_FALSE(window.IsAlive());
    EXPECT_EQ(window.log,
              (std::vector<std::string>{"WillClose 0", "WillClose 1", "DidClose", "Finalize"}));
    EXPECT_EQ(LiveHostWindows(), 0u);
    EXPECT_TRUE(host.ProtocolFaults().empty());
}

// The host may be told to destroy a window from inside that window's own callback.
TEST_F(XCHG_AVWindowObjTest, DestroyFromInsideAWindowCallbackIsSafe) {
    CreateOn(window, kFrame);
    window.onStep = [&](const std::string& step) {
        if (step == "WillClose") {
            window.Destroy();
        }
    };
    bool closed = false;
    const standin::PluginCallOutcome outcome =
        host.Windows().Close(window.GetAVWindow(), false, &closed);
    EXPECT_EQ(outcome.kind, standin::PluginCallOutcome::kReturned);
    EXPECT_FALSE(window.IsAlive());
    EXPECT_EQ(LiveHostWindows(), 0u);
#if GEOMETRY_FLAVOUR_WIN
    // The host has the platform window destroyed, and its WM_DESTROY closes the object.
    EXPECT_EQ(window.log,
              (std::vector<std::string>{"WillClose 0", "Finalize", "DidClose", "Finalize"}));
    EXPECT_EQ(window.GetPlatformWindow(), nullptr);
#else
    EXPECT_EQ(window.log, (std::vector<std::string>{"WillClose 0", "Finalize"}));
#endif
    EXPECT_TRUE(host.ProtocolFaults().empty());
}

// The barrier of the trampolines for each kind of exception, with the report level before, in
// and after the step.
struct BarrierCase {
    const char* name;
    std::function<void()> raise;
    standin::PluginCallOutcome::Kind kind;
    const char* report;
};

TEST_F(XCHG_AVWindowObjTest, TrampolinesTurnEachExceptionKindIntoItsHostAnswer) {
    const BarrierCase cases[] = {
        {"a GLIB_Exception", [] { throw GLIB_Exception(1125005, "broken", "here.cpp", 1); },
         standin::PluginCallOutcome::kHostError, "glib 1125005 XCHG_AVWindowObj::PrivateMouseDown"},
        {"the framework's exception",
         [] { throw GLIB_DerivedException<Tag_XCHG_Exception>(1155001, "x", "here.cpp", 2); },
         standin::PluginCallOutcome::kHostError, "glib 1155001 XCHG_AVWindowObj::PrivateMouseDown"},
        {"a bad allocation", [] { throw std::bad_alloc(); }, standin::PluginCallOutcome::kHostError,
         "bad_alloc XCHG_AVWindowObj::PrivateMouseDown"},
        {"another exception", [] { throw std::runtime_error("odd"); },
         standin::PluginCallOutcome::kException, "other XCHG_AVWindowObj::PrivateMouseDown"},
    };
    CreateOn(window, kFrame);
    for (const BarrierCase& c : cases) {
        SCOPED_TRACE(c.name);
        reports.clear();
        int levelInStep = -1;
        window.onStep = [&](const std::string&) {
            levelInStep = PDFL_GetExceptionReportLevel();
            c.raise();
        };
        const standin::PluginCallOutcome outcome =
            host.Windows().MouseDown(window.GetAVWindow(), 1, 2, nullptr);
        EXPECT_EQ(outcome.kind, c.kind);
        if (c.kind == standin::PluginCallOutcome::kHostError) {
            EXPECT_EQ(outcome.error,
                      c.report[0] == 'b' ? PDFL_GetBadAllocErrorCode() : kPDFL_GenericErrorCode);
        }
        EXPECT_EQ(reports, std::vector<std::string>{c.report});
        EXPECT_EQ(levelInStep, 1);
        EXPECT_EQ(PDFL_GetExceptionReportLevel(), 0);
    }
    EXPECT_TRUE(window.IsAlive()) << "the window stays as the step left it";
}

// A will-close step that throws answers nothing to the host: the window stays.
TEST_F(XCHG_AVWindowObjTest, AThrowingWillCloseLeavesTheWindowOpen) {
    CreateOn(window, kFrame);
    window.onStep = [](const std::string& step) {
        if (step == "WillClose") {
            throw GLIB_Exception(1125005, "no", "here.cpp", 3);
        }
    };
    const standin::PluginCallOutcome outcome = host.Windows().Close(window.GetAVWindow(), false);
    EXPECT_EQ(outcome.kind, standin::PluginCallOutcome::kHostError);
    EXPECT_TRUE(window.IsAlive());
    EXPECT_EQ(PDFL_GetExceptionReportLevel(), 0);
}

} // namespace
