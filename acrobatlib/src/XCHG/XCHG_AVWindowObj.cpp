/*
 * Ties a host window to a wrapper whose virtual hooks a subclass overrides. Create fills m_handler
 * with host callbacks, has the host make or adopt a window, and StandOn stores this as the
 * window's owner data; each static cb_ trampoline reads that back and calls the hook, skipping
 * windows without a wrapper. On Windows the platform window is also subclassed, and WndProc turns
 * its messages into the same hooks. PrivateWillBeResized and PrivateDidResize share
 * m_frameBeforeResize to tell a move from a resize. Destroy runs Finalize, ends the host window
 * and frees the handler callbacks; each Create runs it first.
 */
#include "XCHG_AVWindowObj.h"

#include "XCHG_AVCalls.h"
#include "XCHG_AutoResFileGuard.h"
#include "XCHG_Globals.h"
#include "XCHG_Locale.h"

#include "PDFL_CallbackBarrier.h"
#include "PDFL_CorCalls.h"
#include "PDFL_NoThrowHostCall.h"

#include "GLIB_LogMessage.h"

#include <cstring>

#if GEOMETRY_FLAVOUR_WIN
#include "XCHG_HostCall.h"
#include "XCHG_Utils.h"
#else
#include "Carbon.h"
#endif

namespace {

// Class label handed to PDFL_CallbackBarrier together with each callback's name.
const char* const kClassName = "XCHG_AVWindowObj";

#if GEOMETRY_FLAVOUR_WIN
// Value written into m_handler.size on Windows; the other platform uses its own.
constexpr uint32_t kHandlerRecordSize = 64;
// Every framework window runs a timer of identifier -1 (all 32 bits set) and 100 ms.
constexpr UINT_PTR kWindowTimerId = 0xFFFFFFFFu;
constexpr UINT kWindowTimerPeriod = 100;
// Host-table selector of the direct host call with which the Windows Create has the host make its
// own platform window.
constexpr HostSelector kSelAVWindowNew = 182;
#else
constexpr uint32_t kHandlerRecordSize = 76;
#endif

// Compares only widths and heights: {0,0,100,50} and {20,30,120,80} are both 100 by 50, so the
// pair counts as a move.
bool SameSize(const AVRect& a, const AVRect& b) {
    return a.right - a.left == b.right - b.left && a.bottom - a.top == b.bottom - b.top;
}

// An all-zero rect marks that no frame has been saved since the last resize ended.
bool IsZero(const AVRect& rect) {
    return rect.left == 0 && rect.top == 0 && rect.right == 0 && rect.bottom == 0;
}

// Creates a host callback for the trampoline and keeps the handler field's procedure type.
template <typename Proc>
Proc NewCallback(Proc trampoline) {
    return reinterpret_cast<Proc>(
        PDFL_ASCallbackCreateWithExtensionID(gExtensionID, reinterpret_cast<void*>(trampoline)));
}

} // namespace

XCHG_AVWindowObj::XCHG_AVWindowObj()
    : m_avWindow(nullptr), m_handler(), m_frameBeforeResize()
#if GEOMETRY_FLAVOUR_MAC
      ,
      m_requestedFrame()
#else
      ,
      m_platformWindow(nullptr)
#endif
{
}

XCHG_AVWindowObj::~XCHG_AVWindowObj() {
    // Because it runs from the base destructor, the Finalize inside Destroy is this class's empty
    // one, not a subclass override.
    PDFL_NoThrowHostCall("XCHG_AVWindowObj::Destroy", [this] { Destroy(); });
}

XCHG_ResourceSource XCHG_AVWindowObj::ResourceFile() const {
    // Resource file made current by XCHG_AutoResFileGuard around the hooks; defaults to the
    // locale's.
    return gLocale.DefaultResourceFile();
}

void XCHG_AVWindowObj::Show() {
    if (!IsAlive()) {
        return;
    }
    XCHG_AutoResFileGuard guard(ResourceFile());
    // WillShow runs only when the window is hidden, so showing a visible window again skips it.
    if (!XCHG_AVWindowIsVisible(m_avWindow)) {
        WillShow();
    }
    // Checked again because WillShow may have destroyed the window.
    if (IsAlive()) {
        XCHG_AVWindowShow(m_avWindow);
    }
}

void XCHG_AVWindowObj::Initialize() {}
void XCHG_AVWindowObj::Finalize() {}
void XCHG_AVWindowObj::MouseDown(int32_t, int32_t, void*) {}
// By default a close and any resize go ahead, and every edit operation is refused.
bool XCHG_AVWindowObj::WillClose(int16_t) {
    return true;
}
void XCHG_AVWindowObj::DidActivate() {}
void XCHG_AVWindowObj::DidBecomeKey() {}
void XCHG_AVWindowObj::DidClose() {}
void XCHG_AVWindowObj::DidMove(const AVRect&) {}
void XCHG_AVWindowObj::DidHide() {}
void XCHG_AVWindowObj::KeyDown(int, void*) {}
void XCHG_AVWindowObj::WillResignKey() {}
void XCHG_AVWindowObj::WillShow() {}
void XCHG_AVWindowObj::WillDeactivate() {}
void XCHG_AVWindowObj::Draw(AVRect*) {}
bool XCHG_AVWindowObj::WillBeResized(AVRect*) {
    return true;
}
void XCHG_AVWindowObj::PerformEditOp(int16_t) {}
bool XCHG_AVWindowObj::CanPerformEditOp(int16_t) {
    return false;
}

void XCHG_AVWindowObj::AdjustCursor(int32_t, int32_t) {
    // The default sets the host's standard cursor 0 each time the host asks.
    XCHG_AVSysSetCursor(XCHG_AVSysGetStandardCursor(0));
}

void XCHG_AVWindowObj::DidResize(const AVRect&) {}

void XCHG_AVWindowObj::DestroyPlatformThing(void* platformThing) {
#if GEOMETRY_FLAVOUR_WIN
    // Only the window this wrapper made or adopted is destroyed; the member is cleared first
    // because DestroyWindow sends WM_DESTROY back through WndProc during the call.
    if (platformThing && platformThing == m_platformWindow) {
        HWND window = m_platformWindow;
        m_platformWindow = nullptr;
        DestroyWindow(window);
    }
#else
    (void)platformThing;
#endif
}

void XCHG_AVWindowObj::Create(void* platformWindow, int32_t layer, uint32_t flags) {
    // Frees any earlier window and callbacks before the handler record is filled anew.
    Destroy();
    SetupWindowHandler();
    // The host gets the address of m_handler, so the wrapper must stay at one address while the
    // window lives.
    AVWindow* window =
        XCHG_AVWindowNewFromPlatformThing(layer, flags, &m_handler, gExtensionID, platformWindow);
#if GEOMETRY_FLAVOUR_WIN
    m_platformWindow = static_cast<HWND>(platformWindow);
#endif
    StandOn(window);
}

#if GEOMETRY_FLAVOUR_WIN
void XCHG_AVWindowObj::Create(int32_t layer, uint32_t flags) {
    Destroy();
    SetupWindowHandler();
    // The host makes the platform window here; its handle is fetched back so the timer,
    // subclassing and Win32 sizing calls can use it.
    auto* window = reinterpret_cast<AVWindow*>(
        PDFL_HostCall<kHostTableAcroView, kSelAVWindowNew>(layer, flags, &m_handler, gExtensionID));
    m_platformWindow = window ? static_cast<HWND>(XCHG_AVWindowGetPlatformThing(window)) : nullptr;
    StandOn(window);
}
#endif

void XCHG_AVWindowObj::StandOn(AVWindow* window) {
    if (!window) {
        // The host made no window: nothing to stand on, and the callbacks go again.
        Destroy();
        return;
    }
    m_avWindow = window;
    // Owner data lets GetAVWindowObjFromAVWindow find this wrapper; callbacks that arrive before
    // this line find none and are ignored.
    XCHG_AVWindowSetOwnerData(m_avWindow, this);
#if GEOMETRY_FLAVOUR_WIN
    if (m_platformWindow) {
        // The timer and subclassing need a platform window; without one neither is set up.
        SetTimer(m_platformWindow, kWindowTimerId, kWindowTimerPeriod, nullptr);
        Subclass(m_platformWindow, 0);
    }
#endif
    // Initialize runs last, when the host window, owner data and subclassing are all in place.
    Initialize();
}

void XCHG_AVWindowObj::Destroy() {
    // Finalize runs while the host window still exists.
    Finalize();
    if (m_avWindow) {
        AVWindow* window = m_avWindow;
        // The member is cleared before the host call, so a Destroy reached again during it finds
        // no window to end twice.
        m_avWindow = nullptr;
        XCHG_AVWindowDestroy(window);
    }
    // Each callback field of the handler as a plain pointer slot, so one loop frees them all; size
    // is not among them.
    void** entries[] = {
        reinterpret_cast<void**>(&m_handler.mouseDown),
        reinterpret_cast<void**>(&m_handler.willClose),
        reinterpret_cast<void**>(&m_handler.didClose),
        reinterpret_cast<void**>(&m_handler.didActivate),
        reinterpret_cast<void**>(&m_handler.didBecomeKey),
        reinterpret_cast<void**>(&m_handler.keyDown),
        reinterpret_cast<void**>(&m_handler.willResignKey),
        reinterpret_cast<void**>(&m_handler.willDeactivate),
        reinterpret_cast<void**>(&m_handler.draw),
        reinterpret_cast<void**>(&m_handler.willBeResized),
        reinterpret_cast<void**>(&m_handler.performEditOp),
        reinterpret_cast<void**>(&m_handler.canPerformEditOp),
        reinterpret_cast<void**>(&m_handler.adjustCursor),
        reinterpret_cast<void**>(&m_handler.didResize),
        reinterpret_cast<void**>(&m_handler.destroyPlatformThing),
    };
    for (void** entry : entries) {
        DestroyHandlerCallback(entry);
    }
}

void XCHG_AVWindowObj::DestroyHandlerCallback(void** entry) {
    // A null slot is skipped, so Destroy on an unset handler frees nothing.
    if (*entry) {
        PDFL_ASCallbackDestroy(*entry);
        *entry = nullptr;
    }
}

void XCHG_AVWindowObj::SetupWindowHandler() {
    // Zeroing leaves every field not set below null; the callbacks it overwrites were already
    // freed by the Destroy in Create.
    std::memset(&m_handler, 0, sizeof m_handler);
    m_handler.size = kHandlerRecordSize;
    m_handler.mouseDown = NewCallback(&cb_PrivateMouseDown);
    m_handler.willClose = NewCallback(&cb_WillClose);
    m_handler.didClose = NewCallback(&cb_PrivateDidClose);
    m_handler.didActivate = NewCallback(&cb_DidActivate);
    m_handler.didBecomeKey = NewCallback(&cb_DidBecomeKey);
    m_handler.keyDown = NewCallback(&cb_PrivateKeyDown);
    m_handler.willResignKey = NewCallback(&cb_WillResignKey);
    m_handler.willDeactivate = NewCallback(&cb_WillDeactivate);
    m_handler.draw = NewCallback(&cb_PrivateDraw);
    m_handler.willBeResized = NewCallback(&cb_PrivateWillBeResized);
    m_handler.performEditOp = NewCallback(&cb_PerformEditOp);
    m_handler.canPerformEditOp = NewCallback(&cb_CanPerformEditOp);
    m_handler.adjustCursor = NewCallback(&cb_AdjustCursor);
    m_handler.didResize = NewCallback(&cb_PrivateDidResize);
    m_handler.destroyPlatformThing = NewCallback(&cb_DestroyPlatformThing);
}

XCHG_AVWindowObj* XCHG_AVWindowObj::GetAVWindowObjFromAVWindow(AVWindow* window) {
    // A null window, or one whose owner data was never set, gives no wrapper.
    return window ? static_cast<XCHG_AVWindowObj*>(XCHG_AVWindowGetOwnerData(window)) : nullptr;
}

// Leaves an all-zero frame when there is no window or the platform call fails.
void XCHG_AVWindowObj::GetFrameRect(AVRect* frame) {
    *frame = AVRect{};
#if GEOMETRY_FLAVOUR_WIN
    RECT rect;
    if (m_platformWindow && GetWindowRect(m_platformWindow, &rect)) {
        *frame = AVRect{static_cast<AVDevCoord>(rect.left), static_cast<AVDevCoord>(rect.top),
                        static_cast<AVDevCoord>(rect.right), static_cast<AVDevCoord>(rect.bottom)};
    }
#else
    if (!IsAlive()) {
        return;
    }
    // The current graphics port is saved and put back around the host call.
    GrafPtr savedPort = nullptr;
    GetPort(&savedPort);
    XCHG_AVWindowGetFrame(m_avWindow, frame);
    SetPort(savedPort);
#endif
}

// Interior {10,20,310,220} gives 300 by 200; without a live window both are 0.
void XCHG_AVWindowObj::GetSize(int* width, int* height) {
    AVRect interior{};
    if (IsAlive()) {
        XCHG_AVWindowGetInterior(m_avWindow, &interior);
    }
    *width = interior.right - interior.left;
    *height = interior.bottom - interior.top;
}

void XCHG_AVWindowObj::SetSize(int width, int height) {
    if (!IsAlive()) {
        return;
    }
    AVRect interior{};
    XCHG_AVWindowGetInterior(m_avWindow, &interior);
    // The top-left corner stays: width 300 from left 10 sets right to 310.
    interior.right = static_cast<AVDevCoord>(interior.left + width);
    interior.bottom = static_cast<AVDevCoord>(interior.top + height);
    SetInterior(interior);
}

void XCHG_AVWindowObj::SetInterior(const AVRect& interior) {
#if GEOMETRY_FLAVOUR_WIN
    if (!m_platformWindow) {
        return;
    }
    // Builds a client rect of the wanted size and lets AdjustWindowRectEx grow it by the window's
    // style borders, with no menu, into the outer size.
    RECT frame{0, 0, interior.right - interior.left, interior.bottom - interior.top};
    AdjustWindowRectEx(&frame, static_cast<DWORD>(GetWindowLongPtrA(m_platformWindow, GWL_STYLE)),
                       FALSE, static_cast<DWORD>(GetWindowLongPtrA(m_platformWindow, GWL_EXSTYLE)));
    // SWP_NOMOVE keeps the position and changes only the size.
    SetWindowPos(m_platformWindow, nullptr, 0, 0, frame.right - frame.left,
                 frame.bottom - frame.top, SWP_NOMOVE | SWP_NOZORDER);
#else
    if (IsAlive()) {
        // On the other platform the interior is handed to the host as the new frame.
        XCHG_AVWindowSetFrame(m_avWindow, &interior);
    }
#endif
}

#if GEOMETRY_FLAVOUR_WIN
void XCHG_AVWindowObj::GetPosition(int16_t* x, int16_t* y) {
    // Frame coordinates are narrowed to int16_t for the caller.
    AVRect frame;
    GetFrameRect(&frame);
    *x = frame.left;
    *y = frame.top;
}

void XCHG_AVWindowObj::SetPosition(int16_t x, int16_t y) {
    AVRect frame;
    GetFrameRect(&frame);
    // No platform window, or the same corner, means nothing to move.
    if (!m_platformWindow || (x == frame.left && y == frame.top)) {
        return;
    }
    // The current width and height are kept, so only the position changes.
    SetWindowPos(m_platformWindow, nullptr, x, y, frame.right - frame.left,
                 frame.bottom - frame.top, SWP_NOZORDER);
    // DidMove receives the frame as read back after the move.
    GetFrameRect(&frame);
    DidMove(frame);
}

GLIB_String XCHG_AVWindowObj::GetTitle() {
    if (!IsAlive()) {
        // Empty title without a live window.
        return GLIB_String();
    }
    return XCHG_GetAVWindowTitle(m_avWindow);
}
#endif

void XCHG_AVWindowObj::PrivateMouseDown(int32_t x, int32_t y, void* event) {
    // The guard keeps the wrapper's resource file current for the whole hook.
    XCHG_AutoResFileGuard guard(ResourceFile());
    MouseDown(x, y, event);
}

void XCHG_AVWindowObj::PrivateDidClose() {
    DidClose();
    // The host ends its window itself.
    m_avWindow = nullptr;
    // With m_avWindow already null, Destroy runs Finalize and frees the callbacks without ending
    // the host window.
    Destroy();
}

void XCHG_AVWindowObj::PrivateKeyDown(int key, void* event) {
    XCHG_AutoResFileGuard guard(ResourceFile());
    KeyDown(key, event);
}

void XCHG_AVWindowObj::PrivateDraw(AVRect* update) {
    XCHG_AutoResFileGuard guard(ResourceFile());
    Draw(update);
}

bool XCHG_AVWindowObj::PrivateWillBeResized(AVRect* newFrame) {
    // Only the first call of a resize saves the frame; later calls keep it until PrivateDidResize
    // clears it.
    if (IsZero(m_frameBeforeResize)) {
        GetFrameRect(&m_frameBeforeResize);
    }
#if GEOMETRY_FLAVOUR_MAC
    // Keeps the requested frame, which PrivateDidResize uses in place of the host's.
    m_requestedFrame = *newFrame;
#endif
    // The hook may change newFrame; its answer goes back to the host through
    // cb_PrivateWillBeResized.
    return WillBeResized(newFrame);
}

void XCHG_AVWindowObj::PrivateDidResize(AVRect* newFrame) {
#if GEOMETRY_FLAVOUR_MAC
    (void)newFrame;
    const AVRect frame = m_requestedFrame;
#else
    const AVRect frame = *newFrame;
#endif
    // Before {0,0,400,300} and new {50,60,450,360} are the same size, so DidMove runs, while new
    // {0,0,500,300} reaches DidResize; with no saved frame the comparison is against a zero rect.
    const bool moved = SameSize(m_frameBeforeResize, frame);
    // Cleared so the next PrivateWillBeResized saves a fresh frame.
    m_frameBeforeResize = AVRect{};
    if (moved) {
        DidMove(frame);
        return;
    }
#if GEOMETRY_FLAVOUR_MAC
    if (IsAlive()) {
        // On the other platform the recorded frame is applied to the host window before DidResize.
        XCHG_AVWindowSetFrame(m_avWindow, &frame);
    }
#endif
    DidResize(frame);
}

#if GEOMETRY_FLAVOUR_WIN
LRESULT XCHG_AVWindowObj::WndProc(UINT message, WPARAM wParam, LPARAM lParam) {
    // Win32 coordinates narrowed to the host's AVDevCoord.
    auto toRect = [](int left, int top, int right, int bottom) {
        return AVRect{static_cast<AVDevCoord>(left), static_cast<AVDevCoord>(top),
                      static_cast<AVDevCoord>(right), static_cast<AVDevCoord>(bottom)};
    };
    switch (message) {
    case WM_DESTROY: {
        // The host cannot see its platform window go, so its host window is ended here.
        AVWindow* hostWindow = m_avWindow;
        // Cleared first: the window is already going, and DestroyPlatformThing must no longer
        // match it.
        m_platformWindow = nullptr;
        PrivateDidClose();
        // PrivateDidClose already nulls it; the saved hostWindow is ended below instead.
        m_avWindow = nullptr;
        ForgetSubclassedWindow();
        if (hostWindow) {
            XCHG_AVWindowDestroy(hostWindow);
        }
        return 0;
    }
    case WM_SIZE:
        // Minimising and other size events are ignored; restored and maximised sizes go on like a
        // move.
        if (wParam != SIZE_RESTORED && wParam != SIZE_MAXIMIZED) {
            return 0;
        }
        [[fallthrough]];
    case WM_MOVE: {
        RECT rect;
        // Without the window rect the message goes on to the base WndProc.
        if (!GetWindowRect(m_platformWindow, &rect)) {
            break;
        }
        AVRect frame = toRect(rect.left, rect.top, rect.right, rect.bottom);
        // PrivateDidResize decides from the saved frame whether this was a move or a resize.
        PrivateDidResize(&frame);
        return 0;
    }
    case WM_ACTIVATE:
        // A nonzero wParam is an activation; WA_INACTIVE (0) is a deactivation.
        if (wParam != 0) {
            DidActivate();
        } else {
            WillDeactivate();
        }
        return 0;
    case WM_SETFOCUS:
        DidBecomeKey();
        return 0;
    case WM_KILLFOCUS:
        WillResignKey();
        return 0;
    case WM_PAINT: {
        RECT rect;
        if (!GetUpdateRect(m_platformWindow, &rect, FALSE)) {
            GLIB_LogMessage::Log(GLIB_FATAL, "GetUpdateRect failed", "XCHG_AVWindowObj", 654);
        }
        AVRect update = toRect(rect.left, rect.top, rect.right, rect.bottom);
        PrivateDraw(&update);
        return 0;
    }
    case WM_CLOSE:
        // DestroyWindow leads back here as WM_DESTROY; a refused close leaves the window as it is.
        if (WillClose(0) == true && m_platformWindow) {
            DestroyWindow(m_platformWindow);
        }
        return 0;
    case WM_WINDOWPOSCHANGING: {
        auto* position = reinterpret_cast<WINDOWPOS*>(lParam);
        // x 10, y 20, cx 300, cy 200 become the rect {10,20,310,220}; the hook's changes are
        // written back as position and size.
        AVRect frame = toRect(position->x, position->y, position->x + position->cx,
                              position->y + position->cy);
        PrivateWillBeResized(&frame);
        position->x = frame.left;
        position->y = frame.top;
        position->cx = frame.right - frame.left;
        position->cy = frame.bottom - frame.top;
        return 0;
    }
    case WM_WINDOWPOSCHANGED: {
        const auto* position = reinterpret_cast<const WINDOWPOS*>(lParam);
        AVRect frame = toRect(position->x, position->y, position->x + position->cx,
                              position->y + position->cy);
        PrivateDidResize(&frame);
        return 0;
    }
    case WM_KEYDOWN:
    case WM_SYSKEYDOWN: {
        // The hook receives a MSG built from this message in place of a host event.
        MSG event{m_platformWindow, message, wParam, lParam, 0, POINT{0, 0}};
        PrivateKeyDown(static_cast<int>(wParam), &event);
        return 0;
    }
    case WM_LBUTTONDOWN:
    case WM_RBUTTONDOWN:
    case WM_MBUTTONDOWN: {
        MSG event{m_platformWindow, message, wParam, lParam, 0, POINT{0, 0}};
        // Client coordinates are read as signed 16-bit, so 0xFFF6 in the low word gives x = -10.
        PrivateMouseDown(static_cast<int16_t>(LOWORD(lParam)), static_cast<int16_t>(HIWORD(lParam)),
                         &event);
        return 0;
    }
    case WM_SIZING:
    case WM_MOVING: {
        // The hook may change the drag rect, which is written back for the system to use.
        auto* rect = reinterpret_cast<RECT*>(lParam);
        AVRect frame = toRect(rect->left, rect->top, rect->right, rect->bottom);
        PrivateWillBeResized(&frame);
        *rect = RECT{frame.left, frame.top, frame.right, frame.bottom};
        return 0;
    }
    default:
        break;
    }
    // Messages not handled above go to the base subclass procedure.
    return XCHG_WinWindowSubclass::WndProc(message, wParam, lParam);
}
#endif

// Each trampoline reads the wrapper from the window's owner data, and does nothing or answers a
// default when there is none.
void XCHG_AVWindowObj::cb_PrivateMouseDown(AVWindow* window, int32_t x, int32_t y, void* event) {
    PDFL_CallbackBarrier(kClassName, "PrivateMouseDown", [&] {
        if (XCHG_AVWindowObj* object = GetAVWindowObjFromAVWindow(window)) {
            object->PrivateMouseDown(x, y, event);
        }
    });
}

ASBool XCHG_AVWindowObj::cb_WillClose(AVWindow* window, ASBool quitting) {
    return PDFL_CallbackBarrier(kClassName, "WillClose", [&]() -> ASBool {
        XCHG_AVWindowObj* object = GetAVWindowObjFromAVWindow(window);
        // Without a wrapper the close goes ahead.
        return object ? object->WillClose(static_cast<int16_t>(quitting)) : true;
    });
}

void XCHG_AVWindowObj::cb_PrivateDidClose(AVWindow* window) {
    PDFL_CallbackBarrier(kClassName, "PrivateDidClose", [&] {
        if (XCHG_AVWindowObj* object = GetAVWindowObjFromAVWindow(window)) {
            object->PrivateDidClose();
        }
    });
}

void XCHG_AVWindowObj::cb_DidActivate(AVWindow* window) {
    PDFL_CallbackBarrier(kClassName, "DidActivate", [&] {
        if (XCHG_AVWindowObj* object = GetAVWindowObjFromAVWindow(window)) {
            object->DidActivate();
        }
    });
}

void XCHG_AVWindowObj::cb_DidBecomeKey(AVWindow* window) {
    PDFL_CallbackBarrier(kClassName, "DidBecomeKey", [&] {
        if (XCHG_AVWindowObj* object = GetAVWindowObjFromAVWindow(window)) {
            object->DidBecomeKey();
        }
    });
}

void XCHG_AVWindowObj::cb_PrivateKeyDown(AVWindow* window, char key, void* event) {
    PDFL_CallbackBarrier(kClassName, "PrivateKeyDown", [&] {
        if (XCHG_AVWindowObj* object = GetAVWindowObjFromAVWindow(window)) {
            // The char passes through signed char, so byte 0xE9 becomes -23 on every platform.
            object->PrivateKeyDown(static_cast<int>(static_cast<signed char>(key)), event);
        }
    });
}

void XCHG_AVWindowObj::cb_WillResignKey(AVWindow* window) {
    PDFL_CallbackBarrier(kClassName, "WillResignKey", [&] {
        if (XCHG_AVWindowObj* object = GetAVWindowObjFromAVWindow(window)) {
            object->WillResignKey();
        }
    });
}

void XCHG_AVWindowObj::cb_WillDeactivate(AVWindow* window) {
    PDFL_CallbackBarrier(kClassName, "WillDeactivate", [&] {
        if (XCHG_AVWindowObj* object = GetAVWindowObjFromAVWindow(window)) {
            object->WillDeactivate();
        }
    });
}

void XCHG_AVWindowObj::cb_PrivateDraw(AVWindow* window, AVRect* update) {
    PDFL_CallbackBarrier(kClassName, "PrivateDraw", [&] {
        if (XCHG_AVWindowObj* object = GetAVWindowObjFromAVWindow(window)) {
            object->PrivateDraw(update);
        }
    });
}

ASBool XCHG_AVWindowObj::cb_PrivateWillBeResized(AVWindow* window, AVRect* newFrame) {
    return PDFL_CallbackBarrier(kClassName, "PrivateWillBeResized", [&]() -> ASBool {
        XCHG_AVWindowObj* object = GetAVWindowObjFromAVWindow(window);
        // Without a wrapper the resize is accepted.
        return object ? object->PrivateWillBeResized(newFrame) : true;
    });
}

void XCHG_AVWindowObj::cb_PerformEditOp(AVWindow* window, ASAtom operation) {
    PDFL_CallbackBarrier(kClassName, "PerformEditOp", [&] {
        if (XCHG_AVWindowObj* object = GetAVWindowObjFromAVWindow(window)) {
            // The atom is narrowed to int16_t for the hook; CanPerformEditOp below does the same.
            object->PerformEditOp(static_cast<int16_t>(operation));
        }
    });
}

ASBool XCHG_AVWindowObj::cb_CanPerformEditOp(AVWindow* window, ASAtom operation) {
    return PDFL_CallbackBarrier(kClassName, "CanPerformEditOp", [&]() -> ASBool {
        XCHG_AVWindowObj* object = GetAVWindowObjFromAVWindow(window);
        // Without a wrapper no edit operation is allowed.
        return object ? object->CanPerformEditOp(static_cast<int16_t>(operation)) : false;
    });
}

void XCHG_AVWindowObj::cb_AdjustCursor(AVWindow* window, int32_t x, int32_t y) {
    PDFL_CallbackBarrier(kClassName, "AdjustCursor", [&] {
        if (XCHG_AVWindowObj* object = GetAVWindowObjFromAVWindow(window)) {
            object->AdjustCursor(x, y);
        }
    });
}

void XCHG_AVWindowObj::cb_PrivateDidResize(AVWindow* window, AVRect* newFrame) {
    PDFL_CallbackBarrier(kClassName, "PrivateDidResize", [&] {
        if (XCHG_AVWindowObj* object = GetAVWindowObjFromAVWindow(window)) {
            object->PrivateDidResize(newFrame);
        }
    });
}

void XCHG_AVWindowObj::cb_DestroyPlatformThing(AVWindow* window, void* platformThing) {
    PDFL_CallbackBarrier(kClassName, "DestroyPlatformThing", [&] {
        if (XCHG_AVWindowObj* object = GetAVWindowObjFromAVWindow(window)) {
            object->DestroyPlatformThing(platformThing);
        }
    });
}
