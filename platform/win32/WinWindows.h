// Stand-in for the USER32 window calls, headless: windows keep their class, text, style,
// rectangle (screen coordinates), visibility, enabled state, window procedure, user data,
// properties and children for tests to read. Messages are delivered at once through the
// window's procedure; nothing waits.
#pragma once

#include "WinDef.h"

#include <string>
#include <vector>

enum : DWORD { ERROR_INVALID_WINDOW_HANDLE = 1400, ERROR_CONTROL_ID_NOT_FOUND = 1421 };

typedef intptr_t LONG_PTR;
typedef uintptr_t UINT_PTR;
typedef UINT_PTR WPARAM;
typedef LONG_PTR LPARAM;
typedef LONG_PTR LRESULT;
typedef void* HMENU;

#define CALLBACK
typedef LRESULT (*WNDPROC)(HWND window, UINT message, WPARAM wParam, LPARAM lParam);

#define LOWORD(l) (static_cast<WORD>(static_cast<DWORD_PTR>(l) & 0xFFFF))
#define HIWORD(l) (static_cast<WORD>((static_cast<DWORD_PTR>(l) >> 16) & 0xFFFF))
#define MAKELONG(low, high)                                                                        \
    (static_cast<LONG>(static_cast<WORD>(low) |                                                    \
                       (static_cast<DWORD>(static_cast<WORD>(high)) << 16)))
#define MAKEWPARAM(low, high) (static_cast<WPARAM>(static_cast<DWORD>(MAKELONG(low, high))))
#define MAKELPARAM(low, high) (static_cast<LPARAM>(static_cast<DWORD>(MAKELONG(low, high))))

struct RECT {
    LONG left;
    LONG top;
    LONG right;
    LONG bottom;
};
typedef RECT* LPRECT;

struct POINT {
    LONG x;
    LONG y;
};

struct WINDOWPOS {
    HWND hwnd;
    HWND hwndInsertAfter;
    int x;
    int y;
    int cx;
    int cy;
    UINT flags;
};

// Window styles.
enum : DWORD {
    WS_OVERLAPPED = 0x00000000,
    WS_TABSTOP = 0x00010000,
    WS_GROUP = 0x00020000,
    WS_THICKFRAME = 0x00040000,
    WS_SYSMENU = 0x00080000,
    WS_DLGFRAME = 0x00400000,
    WS_BORDER = 0x00800000,
    WS_CAPTION = 0x00C00000,
    WS_DISABLED = 0x08000000,
    WS_VISIBLE = 0x10000000,
    WS_CHILD = 0x40000000,
    WS_POPUP = 0x80000000,
};
enum : DWORD { WS_EX_DLGMODALFRAME = 0x00000001, WS_EX_TOOLWINDOW = 0x00000080 };

// Window-long indexes.
enum : int {
    GWLP_WNDPROC = -4,
    GWLP_HINSTANCE = -6,
    GWLP_ID = -12,
    GWL_STYLE = -16,
    GWL_EXSTYLE = -20,
    GWLP_USERDATA = -21,
};

// ShowWindow commands.
enum : int { SW_HIDE = 0, SW_SHOWNORMAL = 1, SW_SHOW = 5 };

// SetWindowPos flags.
enum : UINT {
    SWP_NOSIZE = 0x0001,
    SWP_NOMOVE = 0x0002,
    SWP_NOZORDER = 0x0004,
    SWP_NOACTIVATE = 0x0010,
    SWP_SHOWWINDOW = 0x0040,
    SWP_HIDEWINDOW = 0x0080,
};

// Frame thickness that AdjustWindowRectEx adds: a caption and borders.
constexpr LONG kWinCaptionHeight = 19;
constexpr LONG kWinBorderWidth = 3;

// Classes: "BUTTON", "EDIT", "STATIC", "LISTBOX", "COMBOBOX", "#32770" (dialogs) or any other
// name (a plain window). Null with ERROR_INVALID_PARAMETER when told to fail
// (standin::FailNextCall("CreateWindowExA", error)).
HWND CreateWindowExA(DWORD exStyle, LPCSTR className, LPCSTR windowName, DWORD style, int x, int y,
                     int width, int height, HWND parent, HMENU menuOrId, HINSTANCE instance,
                     LPVOID param);
// Sends WM_DESTROY to the window and then to its children, and ends them.
BOOL DestroyWindow(HWND window);
BOOL IsWindow(HWND window);
HWND GetParent(HWND window);

LONG_PTR GetWindowLongPtrA(HWND window, int index);
// Answers the value that stood there before.
LONG_PTR SetWindowLongPtrA(HWND window, int index, LONG_PTR value);

LRESULT CallWindowProcA(WNDPROC procedure, HWND window, UINT message, WPARAM wParam, LPARAM lParam);
// The default processing: WM_CLOSE destroys the window, WM_WINDOWPOSCHANGED sends WM_MOVE and
// WM_SIZE, WM_SETTEXT and WM_GETTEXT keep the text; controls answer their own messages.
LRESULT DefWindowProcA(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
LRESULT SendMessageA(HWND window, UINT message, WPARAM wParam, LPARAM lParam);

BOOL SetPropA(HWND window, LPCSTR name, HANDLE data);
HANDLE GetPropA(HWND window, LPCSTR name);
HANDLE RemovePropA(HWND window, LPCSTR name);

BOOL GetWindowRect(HWND window, LPRECT rect);
// Client rectangle: origin 0, 0 and the size of the interior.
BOOL GetClientRect(HWND window, LPRECT rect);
// Sends WM_WINDOWPOSCHANGING (which may change the position and size) and then
// WM_WINDOWPOSCHANGED.
BOOL SetWindowPos(HWND window, HWND insertAfter, int x, int y, int cx, int cy, UINT flags);
BOOL MoveWindow(HWND window, int x, int y, int width, int height, BOOL repaint);
// Grows the rectangle by the frame of a window of that style: borders with WS_THICKFRAME or
// WS_DLGFRAME or WS_BORDER, a caption with WS_CAPTION.
BOOL AdjustWindowRectEx(LPRECT rect, DWORD style, BOOL menu, DWORD exStyle);
// Answers whether the window was visible before.
BOOL ShowWindow(HWND window, int command);
BOOL IsWindowVisible(HWND window);
// Answers whether the window was disabled before.
BOOL EnableWindow(HWND window, BOOL enable);
BOOL IsWindowEnabled(HWND window);
HWND SetFocus(HWND window);
HWND GetFocus();

int GetWindowTextA(HWND window, LPSTR buffer, int bufferMax);
BOOL SetWindowTextA(HWND window, LPCSTR text);

// Marks a rectangle of the client area (all of it when null) as needing paint.
BOOL InvalidateRect(HWND window, const RECT* rect, BOOL erase);
// The bounding rectangle of the invalid area; FALSE when nothing is invalid.
BOOL GetUpdateRect(HWND window, LPRECT rect, BOOL erase);

namespace standin {

struct WinWindowInfo {
    std::string className;
    std::string text; // code page 1252
    DWORD style;
    DWORD exStyle;
    RECT rect;
    bool visible;
    bool enabled;
    int id;
    HWND parent;
    std::vector<HWND> children;
    LONG_PTR userData;
    int timerCount;
};

WinWindowInfo WinDescribeWindow(HWND window);
// The windows that exist now.
int WinLiveWindows();
// Sends WM_PAINT after marking the rectangle (all of the client area when null) invalid; the
// window becomes valid again when the paint message has been handled.
LRESULT WinPaint(HWND window, const RECT* rect);

} // namespace standin
