/*
 * Keeps every window as a record in a process-wide map keyed by made-up handles, with parent and
 * child links, one focus handle, and per-window text, style, rectangle, properties, timers and
 * update area. Calls reach window procedures only through SendMessageA, which finds the record and
 * calls its procedure. The default procedure lets control code answer first and then handles
 * closing, position changes, text and painting. Destruction runs in two passes: WM_DESTROY goes
 * out parents first while all records still exist, then records are erased children first.
 * Rectangles are stored relative to the parent's client area and turned into screen terms by
 * adding up the ancestors' frames.
 */
#include "WinWindows.h"

#include "WinError.h"
#include "WinMessages.h"
#include "WinWindowsRecords.h"

#include "StandInFaults.h"

#include <algorithm>
#include <cctype>
#include <cstring>

namespace standin {
namespace {

// Never destroyed: static objects ask about their windows while the process exits.
std::map<HWND, std::unique_ptr<WinWindowRecord>>& Windows() {
    // Records are held by unique_ptr, so a record pointer stays valid until that record's own
    // entry is erased, even as other windows come and go.
    static auto* windows = new std::map<HWND, std::unique_ptr<WinWindowRecord>>;
    return *windows;
}

// The window that has the focus, or null; cleared when that window is erased.
HWND g_focus = nullptr;
// Each new window takes the current value, which then advances by 0x10, giving 0x10000, 0x10010
// and so on. A destroyed window's handle is therefore not handed to a later window.
uintptr_t g_nextHandle = 0x10000;

// Class and property names are upper-cased so lookups ignore ASCII case; null becomes an empty
// string.
std::string UpperCase(const char* text) {
    std::string upper(text ? text : "");
    for (char& c : upper) {
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    }
    return upper;
}

// Only the parent's child list and the focus are touched; the window's own children are left to
// Erase.
void Unlink(HWND window, WinWindowRecord& record) {
    if (WinWindowRecord* parent = WinFindWindow(record.parent)) {
        auto& siblings = parent->children;
        siblings.erase(std::remove(siblings.begin(), siblings.end(), window), siblings.end());
    }
    if (g_focus == window) {
        g_focus = nullptr;
    }
}

// Sends WM_DESTROY to the window and then to its children, parents first, as the system does.
void SendDestroy(HWND window) {
    SendMessageA(window, WM_DESTROY, 0, 0);
    // The record is looked up after the message because the handler may have destroyed the window.
    WinWindowRecord* record = WinFindWindow(window);
    if (!record) {
        return;
    }
    // The child list is copied because a WM_DESTROY handler may destroy windows, and children
    // already gone are skipped.
    const std::vector<HWND> children = record->children;
    for (HWND child : children) {
        if (WinFindWindow(child)) {
            SendDestroy(child);
        }
    }
}

void Erase(HWND window) {
    WinWindowRecord* record = WinFindWindow(window);
    if (!record) {
        return;
    }
    // The list is copied because each Erase of a child unlinks it from this very list; children go
    // before their parent.
    const std::vector<HWND> children = record->children;
    for (HWND child : children) {
        Erase(child);
    }
    Unlink(window, *record);
    Windows().erase(window);
}

// Example: a parent at left 100 and top 50, with a border and a caption, gives its children an
// origin of 100 + border and 50 + border + caption. Each further ancestor adds its own share, and
// a null window gives (0, 0).
POINT ClientOrigin(HWND window) {
    POINT origin{0, 0};
    for (WinWindowRecord* record = WinFindWindow(window); record;
         record = WinFindWindow(record->parent)) {
        LONG border = 0;
        LONG caption = 0;
        WinFrameInsets(record->style, &border, &caption);
        origin.x += record->rect.left + border;
        origin.y += record->rect.top + border + caption;
    }
    return origin;
}

} // namespace

WinWindowRecord* WinFindWindow(HWND window) {
    auto found = Windows().find(window);
    return found == Windows().end() ? nullptr : found->second.get();
}

// Unlike WinFindWindow, a miss also sets ERROR_INVALID_WINDOW_HANDLE.
WinWindowRecord* WinCheckedWindow(HWND window) {
    WinWindowRecord* record = WinFindWindow(window);
    if (!record) {
        SetLastError(ERROR_INVALID_WINDOW_HANDLE);
    }
    return record;
}

// Removes the window and its children without sending WM_DESTROY.
void WinDiscardWindow(HWND window) {
    Erase(window);
}

// Any of the three frame styles gives a border; a caption needs every bit of WS_CAPTION.
void WinFrameInsets(DWORD style, LONG* border, LONG* caption) {
    *border = (style & (WS_THICKFRAME | WS_DLGFRAME | WS_BORDER)) ? kWinBorderWidth : 0;
    *caption = (style & WS_CAPTION) == WS_CAPTION ? kWinCaptionHeight : 0;
}

// An unknown window gives a default-constructed info; enabled means WS_DISABLED is clear.
WinWindowInfo WinDescribeWindow(HWND window) {
    WinWindowRecord* record = WinFindWindow(window);
    if (!record) {
        return WinWindowInfo{};
    }
    return WinWindowInfo{record->className,
                         record->text,
                         record->style,
                         record->exStyle,
                         record->rect,
                         (record->style & WS_VISIBLE) != 0,
                         (record->style & WS_DISABLED) == 0,
                         record->id,
                         record->parent,
                         record->children,
                         record->userData,
                         static_cast<int>(record->timers.size())};
}

int WinLiveWindows() {
    return static_cast<int>(Windows().size());
}

// The window is marked valid after WM_PAINT whatever the handler did. It is looked up again
// because the handler may destroy it.
LRESULT WinPaint(HWND window, const RECT* rect) {
    InvalidateRect(window, rect, FALSE);
    const LRESULT result = SendMessageA(window, WM_PAINT, 0, 0);
    if (WinWindowRecord* record = WinFindWindow(window)) {
        record->invalid = false;
    }
    return result;
}

} // namespace standin

using standin::WinCheckedWindow;
using standin::WinFindWindow;
using standin::WinWindowRecord;

// The creation parameter is ignored and no creation message is sent. The procedure starts as
// DefWindowProcA until it is changed with SetWindowLongPtrA.
HWND CreateWindowExA(DWORD exStyle, LPCSTR className, LPCSTR windowName, DWORD style, int x, int y,
                     int width, int height, HWND parent, HMENU menuOrId, HINSTANCE instance,
                     LPVOID) {
    int32_t error = 0;
    if (standin::ShouldFail("CreateWindowExA", &error)) {
        SetLastError(static_cast<DWORD>(error));
        return nullptr;
    }
    // A parent that is given but unknown fails with the invalid-handle error.
    if (parent && !WinCheckedWindow(parent)) {
        return nullptr;
    }
    auto record = std::make_unique<WinWindowRecord>();
    record->className = standin::UpperCase(className);
    record->text = windowName ? windowName : "";
    record->style = style;
    record->exStyle = exStyle;
    // Width and height become right and bottom: x 10 with width 30 gives left 10 and right 40.
    record->rect = RECT{x, y, x + width, y + height};
    record->parent = parent;
    // The menu-or-id argument is the control identifier only for WS_CHILD windows; other windows
    // get 0.
    record->id = (style & WS_CHILD) ? static_cast<int>(reinterpret_cast<intptr_t>(menuOrId)) : 0;
    record->instance = instance;
    record->procedure = &DefWindowProcA;
    HWND window = reinterpret_cast<HWND>(standin::g_nextHandle);
    standin::g_nextHandle += 0x10;
    standin::Windows()[window] = std::move(record);
    // With no parent this finds nothing, since handles start at 0x10000; children are listed in
    // creation order.
    if (WinWindowRecord* parentRecord = WinFindWindow(parent)) {
        parentRecord->children.push_back(window);
    }
    return window;
}

BOOL DestroyWindow(HWND window) {
    if (!WinCheckedWindow(window)) {
        return FALSE;
    }
    // Messages go first so handlers can still reach the window and its children; only then are the
    // records removed.
    standin::SendDestroy(window);
    standin::Erase(window);
    return TRUE;
}

BOOL IsWindow(HWND window) {
    return WinFindWindow(window) != nullptr;
}

HWND GetParent(HWND window) {
    WinWindowRecord* record = WinCheckedWindow(window);
    return record ? record->parent : nullptr;
}

LONG_PTR GetWindowLongPtrA(HWND window, int index) {
    WinWindowRecord* record = WinCheckedWindow(window);
    if (!record) {
        return 0;
    }
    switch (index) {
    case GWLP_WNDPROC:
        return reinterpret_cast<LONG_PTR>(record->procedure);
    case GWLP_HINSTANCE:
        return reinterpret_cast<LONG_PTR>(record->instance);
    case GWLP_ID:
        return record->id;
    case GWL_STYLE:
        // The style passes through LONG, so a style with bit 31 set comes back negative.
        return static_cast<LONG>(record->style);
    case GWL_EXSTYLE:
        return static_cast<LONG>(record->exStyle);
    case GWLP_USERDATA:
        return record->userData;
    default:
        SetLastError(ERROR_INVALID_PARAMETER);
        return 0;
    }
}

LONG_PTR SetWindowLongPtrA(HWND window, int index, LONG_PTR value) {
    WinWindowRecord* record = WinCheckedWindow(window);
    if (!record) {
        return 0;
    }
    // The old value is read before the switch; for an unknown index that read has already set
    // ERROR_INVALID_PARAMETER.
    const LONG_PTR previous = GetWindowLongPtrA(window, index);
    switch (index) {
    case GWLP_WNDPROC:
        record->procedure = reinterpret_cast<WNDPROC>(value);
        break;
    case GWLP_HINSTANCE:
        record->instance = reinterpret_cast<HINSTANCE>(value);
        break;
    case GWLP_ID:
        record->id = static_cast<int>(value);
        break;
    case GWL_STYLE:
        // Changing the style here sends no message; visibility and enabling follow the new bits at
        // once.
        record->style = static_cast<DWORD>(value);
        break;
    case GWL_EXSTYLE:
        record->exStyle = static_cast<DWORD>(value);
        break;
    case GWLP_USERDATA:
        record->userData = value;
        break;
    default:
        return 0;
    }
    return previous;
}

LRESULT CallWindowProcA(WNDPROC procedure, HWND window, UINT message, WPARAM wParam,
                        LPARAM lParam) {
    // A null procedure answers 0.
    return procedure ? procedure(window, message, wParam, lParam) : 0;
}

LRESULT DefWindowProcA(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    WinWindowRecord* record = WinFindWindow(window);
    if (!record) {
        return 0;
    }
    LRESULT result = 0;
    // Control-specific handling comes first; a message it claims never reaches the cases below.
    if (standin::WinControlMessage(window, *record, message, wParam, lParam, &result)) {
        return result;
    }
    switch (message) {
    case WM_CLOSE:
        // Closing destroys the window, children included.
        DestroyWindow(window);
        return 0;
    case WM_WINDOWPOSCHANGED: {
        const auto* position = reinterpret_cast<const WINDOWPOS*>(lParam);
        // WM_MOVE goes first; MAKELPARAM puts x, or the width for WM_SIZE, in the low word.
        if (!(position->flags & SWP_NOMOVE)) {
            SendMessageA(window, WM_MOVE, 0, MAKELPARAM(position->x, position->y));
        }
        // WM_SIZE is skipped when the WM_MOVE handler destroyed the window.
        if (!(position->flags & SWP_NOSIZE) && IsWindow(window)) {
            SendMessageA(window, WM_SIZE, SIZE_RESTORED, MAKELPARAM(position->cx, position->cy));
        }
        return 0;
    }
    case WM_SETTEXT:
        // A null text clears it.
        record->text = lParam ? reinterpret_cast<LPCSTR>(lParam) : "";
        return TRUE;
    case WM_GETTEXT: {
        auto* buffer = reinterpret_cast<LPSTR>(lParam);
        const size_t room = static_cast<size_t>(wParam);
        if (!buffer || room == 0) {
            return 0;
        }
        // Example: the text "Hello" with room 4 copies "Hel", ends it with a NUL and answers 3.
        const size_t length = std::min(record->text.size(), room - 1);
        std::memcpy(buffer, record->text.data(), length);
        buffer[length] = '\0';
        return static_cast<LRESULT>(length);
    }
    case WM_GETTEXTLENGTH:
        // The length leaves out the NUL.
        return static_cast<LRESULT>(record->text.size());
    case WM_PAINT:
        record->invalid = false;
        return 0;
    default:
        return 0;
    }
}

LRESULT SendMessageA(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    // An unknown window answers 0 and sets ERROR_INVALID_WINDOW_HANDLE.
    WinWindowRecord* record = WinCheckedWindow(window);
    if (!record) {
        return 0;
    }
    // The record may go while the procedure runs; nothing of it is read afterwards.
    return CallWindowProcA(record->procedure, window, message, wParam, lParam);
}

BOOL SetPropA(HWND window, LPCSTR name, HANDLE data) {
    WinWindowRecord* record = WinCheckedWindow(window);
    if (!record || !name) {
        return FALSE;
    }
    // Setting a name again replaces its data.
    record->properties[standin::UpperCase(name)] = data;
    return TRUE;
}

HANDLE GetPropA(HWND window, LPCSTR name) {
    // GetPropA and RemovePropA use WinFindWindow, so a miss leaves the last error alone.
    WinWindowRecord* record = WinFindWindow(window);
    if (!record || !name) {
        return nullptr;
    }
    auto found = record->properties.find(standin::UpperCase(name));
    return found == record->properties.end() ? nullptr : found->second;
}

HANDLE RemovePropA(HWND window, LPCSTR name) {
    WinWindowRecord* record = WinFindWindow(window);
    if (!record || !name) {
        return nullptr;
    }
    auto found = record->properties.find(standin::UpperCase(name));
    if (found == record->properties.end()) {
        return nullptr;
    }
    // The removed data is handed back to the caller.
    HANDLE data = found->second;
    record->properties.erase(found);
    return data;
}

BOOL GetWindowRect(HWND window, LPRECT rect) {
    int32_t error = 0;
    if (standin::ShouldFail("GetWindowRect", &error)) {
        SetLastError(static_cast<DWORD>(error));
        return FALSE;
    }
    WinWindowRecord* record = WinCheckedWindow(window);
    if (!record || !rect) {
        return FALSE;
    }
    // Example: a child at left 5 under a top-level parent at left 100 with border b reports left
    // 105 + b. A top-level window's rectangle is answered as stored.
    const POINT origin = standin::ClientOrigin(record->parent);
    *rect = RECT{record->rect.left + origin.x, record->rect.top + origin.y,
                 record->rect.right + origin.x, record->rect.bottom + origin.y};
    return TRUE;
}

BOOL GetClientRect(HWND window, LPRECT rect) {
    WinWindowRecord* record = WinCheckedWindow(window);
    if (!record || !rect) {
        return FALSE;
    }
    LONG border = 0;
    LONG caption = 0;
    // The client area is the frame minus two borders across, and minus two borders plus the
    // caption down. It never goes below 0 and always starts at (0, 0).
    standin::WinFrameInsets(record->style, &border, &caption);
    *rect = RECT{0, 0, std::max<LONG>(0, record->rect.right - record->rect.left - 2 * border),
                 std::max<LONG>(0, record->rect.bottom - record->rect.top - 2 * border - caption)};
    return TRUE;
}

BOOL SetWindowPos(HWND window, HWND insertAfter, int x, int y, int cx, int cy, UINT flags) {
    WinWindowRecord* record = WinCheckedWindow(window);
    if (!record) {
        return FALSE;
    }
    WINDOWPOS position{window, insertAfter, x, y, cx, cy, flags};
    // Unchanged parts are filled from the current rectangle, so both messages always carry a full
    // position.
    if (flags & SWP_NOMOVE) {
        position.x = record->rect.left;
        position.y = record->rect.top;
    }
    if (flags & SWP_NOSIZE) {
        position.cx = record->rect.right - record->rect.left;
        position.cy = record->rect.bottom - record->rect.top;
    }
    // WM_WINDOWPOSCHANGING gets a pointer to the position, so its handler may change the place,
    // the size or the show flags. The record is looked up again because the handler may destroy
    // the window.
    SendMessageA(window, WM_WINDOWPOSCHANGING, 0, reinterpret_cast<LPARAM>(&position));
    record = WinFindWindow(window);
    if (!record) {
        return FALSE;
    }
    record->rect = RECT{position.x, position.y, position.x + position.cx, position.y + position.cy};
    if (position.flags & SWP_SHOWWINDOW) {
        record->style |= WS_VISIBLE;
    }
    if (position.flags & SWP_HIDEWINDOW) {
        record->style &= ~WS_VISIBLE;
    }
    // DefWindowProcA turns this into WM_MOVE and WM_SIZE.
    SendMessageA(window, WM_WINDOWPOSCHANGED, 0, reinterpret_cast<LPARAM>(&position));
    return TRUE;
}

BOOL MoveWindow(HWND window, int x, int y, int width, int height, BOOL repaint) {
    if (!SetWindowPos(window, nullptr, x, y, width, height, SWP_NOZORDER | SWP_NOACTIVATE)) {
        return FALSE;
    }
    if (repaint) {
        // Repainting marks the whole client area invalid.
        InvalidateRect(window, nullptr, TRUE);
    }
    return TRUE;
}

// Example: client {0, 0, 100, 50} with border b and caption c becomes {-b, -b-c, 100+b, 50+b}; the
// menu flag and the extended style do not matter.
BOOL AdjustWindowRectEx(LPRECT rect, DWORD style, BOOL, DWORD) {
    if (!rect) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    LONG border = 0;
    LONG caption = 0;
    standin::WinFrameInsets(style, &border, &caption);
    rect->left -= border;
    rect->right += border;
    rect->top -= border + caption;
    rect->bottom += border;
    return TRUE;
}

BOOL ShowWindow(HWND window, int command) {
    WinWindowRecord* record = WinCheckedWindow(window);
    if (!record) {
        return FALSE;
    }
    const bool wasVisible = (record->style & WS_VISIBLE) != 0;
    // Every command but SW_HIDE shows the window.
    const bool show = command != SW_HIDE;
    // No change means no message; the answer is the previous visibility.
    if (show == wasVisible) {
        return wasVisible;
    }
    // WM_SHOWWINDOW goes out before the style bit changes, so its handler still sees the old
    // state.
    SendMessageA(window, WM_SHOWWINDOW, show ? TRUE : FALSE, 0);
    if ((record = WinFindWindow(window)) != nullptr) {
        record->style = show ? (record->style | WS_VISIBLE) : (record->style & ~WS_VISIBLE);
    }
    return wasVisible;
}

BOOL IsWindowVisible(HWND window) {
    WinWindowRecord* record = WinFindWindow(window);
    return record && (record->style & WS_VISIBLE) != 0;
}

BOOL EnableWindow(HWND window, BOOL enable) {
    WinWindowRecord* record = WinCheckedWindow(window);
    if (!record) {
        return FALSE;
    }
    const bool wasDisabled = (record->style & WS_DISABLED) != 0;
    record->style = enable ? (record->style & ~WS_DISABLED) : (record->style | WS_DISABLED);
    // WM_ENABLE is sent only when the state changes, after the style has been updated. The answer
    // is nonzero when the window was disabled before.
    if (wasDisabled == (enable != FALSE)) {
        SendMessageA(window, WM_ENABLE, enable, 0);
    }
    return wasDisabled;
}

BOOL IsWindowEnabled(HWND window) {
    WinWindowRecord* record = WinFindWindow(window);
    return record && (record->style & WS_DISABLED) == 0;
}

HWND SetFocus(HWND window) {
    // A null window is allowed and clears the focus.
    if (window && !WinCheckedWindow(window)) {
        return nullptr;
    }
    HWND previous = standin::g_focus;
    if (previous == window) {
        return previous;
    }
    // The focus changes before any message, so both handlers already see the new focus. Each
    // message is sent only if its window still exists.
    standin::g_focus = window;
    if (previous && IsWindow(previous)) {
        SendMessageA(previous, WM_KILLFOCUS, reinterpret_cast<WPARAM>(window), 0);
    }
    if (window && IsWindow(window)) {
        SendMessageA(window, WM_SETFOCUS, reinterpret_cast<WPARAM>(previous), 0);
    }
    return previous;
}

HWND GetFocus() {
    return standin::g_focus;
}

int GetWindowTextA(HWND window, LPSTR buffer, int bufferMax) {
    if (bufferMax > 0 && buffer) {
        // The buffer is emptied first, so a failed call leaves an empty string.
        buffer[0] = '\0';
    }
    if (!WinCheckedWindow(window) || bufferMax <= 0) {
        return 0;
    }
    return static_cast<int>(SendMessageA(window, WM_GETTEXT, static_cast<WPARAM>(bufferMax),
                                         reinterpret_cast<LPARAM>(buffer)));
}

BOOL SetWindowTextA(HWND window, LPCSTR text) {
    if (!WinCheckedWindow(window)) {
        return FALSE;
    }
    // Goes through the window's procedure, so the answer is whatever that procedure returns for
    // WM_SETTEXT.
    return SendMessageA(window, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(text)) != 0;
}

BOOL InvalidateRect(HWND window, const RECT* rect, BOOL) {
    WinWindowRecord* record = WinCheckedWindow(window);
    if (!record) {
        return FALSE;
    }
    RECT area{};
    if (rect) {
        area = *rect;
    } else {
        // A null rectangle means the whole client area.
        GetClientRect(window, &area);
    }
    // A second call grows the update area to the bounding box of both: {0,0,10,10} then {5,5,20,8}
    // give {0,0,20,10}.
    if (record->invalid) {
        record->update =
            RECT{std::min(record->update.left, area.left), std::min(record->update.top, area.top),
                 std::max(record->update.right, area.right),
                 std::max(record->update.bottom, area.bottom)};
    } else {
        record->update = area;
        record->invalid = true;
    }
    return TRUE;
}

BOOL GetUpdateRect(HWND window, LPRECT rect, BOOL) {
    WinWindowRecord* record = WinFindWindow(window);
    // An unknown or valid window answers FALSE with an empty rectangle.
    const bool invalid = record && record->invalid;
    if (rect) {
        *rect = invalid ? record->update : RECT{0, 0, 0, 0};
    }
    return invalid ? TRUE : FALSE;
}
