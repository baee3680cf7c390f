/*
 * Provides the fixture and logging window behind the window and dialog tests. The fixture routes
 * the exception report hooks into its `reports` vector through a file-level pointer. It keeps the
 * platform windows it opens and destroys them when it is torn down. `CreateOn` builds a window
 * object on a fresh platform window, keeps the host's frame in step with it, and clears the log.
 */
#include "XCHG_WindowTestHost.h"

#if GEOMETRY_FLAVOUR_WIN
#include "windows.h"
#else
#include "Carbon.h"
#endif

namespace {

// Points at the running fixture's `reports`, because the hooks are plain function pointers with no
// context argument; it is set before the hooks are registered and cleared in the destructor.
std::vector<std::string>* g_reports = nullptr;

void GlibReport(GLIB_Exception& e, const char* className, const char* methodName) {
    g_reports->push_back("glib " + std::to_string(e.code()) + " " + className + "::" + methodName);
}

void BadAllocReport(const char* className, const char* methodName) {
    g_reports->push_back(std::string("bad_alloc ") + className + "::" + methodName);
}

void OtherReport(const char* className, const char* methodName) {
    g_reports->push_back(std::string("other ") + className + "::" + methodName);
}

} // namespace

bool XCHG_LoggingWindow::WillBeResized(AVRect* frame) {
    // The frame is logged as offered, before any override, so the log shows what the caller passed
    // in.
    Note("WillBeResized", Numbers(*frame));
    // An all-zero `resizeTo` means "keep the frame".
    if (resizeTo.left || resizeTo.top || resizeTo.right || resizeTo.bottom) {
        *frame = resizeTo;
    }
    return willBeResized;
}

void XCHG_LoggingWindow::Note(const std::string& step, const std::vector<int32_t>& numbers) {
    std::string line = step;
    for (int32_t number : numbers) {
        line += " " + std::to_string(number);
    }
    log.push_back(line);
    // The step is logged before `onStep` runs, so a step whose hook throws still shows in the log.
    if (onStep) {
        onStep(step);
    }
}

XCHG_WindowTest::XCHG_WindowTest() {
    InitializeLocale();
    PDFL_ExceptionInitialize();
    g_reports = &reports;
    PDFL_SetGlibExceptionReport(&GlibReport);
    PDFL_SetBadAllocExceptionReport(&BadAllocReport);
    PDFL_SetExceptionReport(&OtherReport);
    PDFL_SetExceptionReportLevel(0);
}

XCHG_WindowTest::~XCHG_WindowTest() {
    for (void* window : m_platformWindows) {
#if GEOMETRY_FLAVOUR_WIN
        // Skips handles that no longer name a window, since a test may already have closed one.
        if (IsWindow(static_cast<HWND>(window))) {
            DestroyWindow(static_cast<HWND>(window));
        }
#else
        DisposeWindow(static_cast<WindowRef>(window));
#endif
    }
    PDFL_ExceptionInitialize();
    g_reports = nullptr;
}

void* XCHG_WindowTest::NewPlatformWindow(const AVRect& frame) {
#if GEOMETRY_FLAVOUR_WIN
    // `AVRect` holds edges, but this call takes origin and size: `kFrame` {100, 50, 400, 250}
    // becomes x 100, y 50, width 300, height 200.
    HWND window = CreateWindowExA(0, "TestWindow", "Test", WS_POPUP | WS_CAPTION, frame.left,
                                  frame.top, frame.right - frame.left, frame.bottom - frame.top,
                                  nullptr, nullptr, nullptr, nullptr);
#else
    // A Carbon `Rect` orders its edges top, left, bottom, right, so `kFrame` becomes {50, 100,
    // 250, 400}.
    const Rect bounds{static_cast<SInt16>(frame.top), static_cast<SInt16>(frame.left),
                      static_cast<SInt16>(frame.bottom), static_cast<SInt16>(frame.right)};
    WindowRef window =
        NewCWindow(nullptr, &bounds, nullptr, false, 0, reinterpret_cast<WindowRef>(-1), false, 0);
#endif
    m_platformWindows.push_back(window);
    return window;
}

void XCHG_WindowTest::CreateOn(XCHG_LoggingWindow& window, const AVRect& frame) {
    window.Create(NewPlatformWindow(frame), 2, 0);
    // The host's own frame follows the platform window's (the Mac object reads it from the host).
    host.Windows().Live(window.GetAVWindow()).frame = standin::WidenRect(frame);
    // The log is cleared so that tests see only the steps after creation.
    window.log.clear();
}
