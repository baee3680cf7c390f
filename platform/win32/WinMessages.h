// Stand-in for the window messages that the dialog code sends and handles, and the messages
// that buttons, edit fields, list boxes and combo boxes answer.
#pragma once

#include "WinWindows.h"

// Message numbers as the dispatch code and the control handlers compare them. WM_USER is the first
// number free for a program's own messages.
enum : UINT {
    WM_CREATE = 0x0001,
    WM_DESTROY = 0x0002,
    WM_MOVE = 0x0003,
    WM_SIZE = 0x0005,
    WM_ACTIVATE = 0x0006,
    WM_SETFOCUS = 0x0007,
    WM_KILLFOCUS = 0x0008,
    WM_ENABLE = 0x000A,
    WM_SETTEXT = 0x000C,
    WM_GETTEXT = 0x000D,
    WM_GETTEXTLENGTH = 0x000E,
    WM_PAINT = 0x000F,
    WM_CLOSE = 0x0010,
    WM_SHOWWINDOW = 0x0018,
    WM_WINDOWPOSCHANGING = 0x0046,
    WM_WINDOWPOSCHANGED = 0x0047,
    WM_NCDESTROY = 0x0082,
    WM_KEYDOWN = 0x0100,
    WM_KEYUP = 0x0101,
    WM_CHAR = 0x0102,
    WM_SYSKEYDOWN = 0x0104,
    WM_INITDIALOG = 0x0110,
    WM_COMMAND = 0x0111,
    WM_TIMER = 0x0113,
    WM_MOUSEMOVE = 0x0200,
    WM_LBUTTONDOWN = 0x0201,
    WM_LBUTTONUP = 0x0202,
    WM_RBUTTONDOWN = 0x0204,
    WM_MBUTTONDOWN = 0x0207,
    WM_SIZING = 0x0214,
    WM_MOVING = 0x0216,
    WM_USER = 0x0400,
};

// WM_ACTIVATE and WM_SIZE parameters.
enum : WPARAM { WA_INACTIVE = 0, WA_ACTIVE = 1 };
enum : WPARAM { SIZE_RESTORED = 0, SIZE_MINIMIZED = 1, SIZE_MAXIMIZED = 2 };

// Buttons.
enum : UINT {
    BM_GETCHECK = 0x00F0,
    BM_SETCHECK = 0x00F1,
    BM_GETSTATE = 0x00F2,
    BM_CLICK = 0x00F5,
    BM_GETIMAGE = 0x00F6,
    BM_SETIMAGE = 0x00F7,
};
// BM_GETCHECK answers one of these, and BM_CLICK on an auto check box flips between them.
enum : WPARAM { BST_UNCHECKED = 0, BST_CHECKED = 1 };
enum : WPARAM { IMAGE_BITMAP = 0, IMAGE_ICON = 1 };
// BN_CLICKED is 0, so the WM_COMMAND sent for a click carries only the control id in its wParam.
enum : WORD { BN_CLICKED = 0 };
// Button kinds occupy the low four bits of the style, which BM_CLICK masks with 0xF. BS_BITMAP is
// a flag above those bits.
enum : DWORD {
    BS_PUSHBUTTON = 0x0,
    BS_DEFPUSHBUTTON = 0x1,
    BS_CHECKBOX = 0x2,
    BS_AUTOCHECKBOX = 0x3,
    BS_RADIOBUTTON = 0x4,
    BS_GROUPBOX = 0x7,
    BS_AUTORADIOBUTTON = 0x9,
    BS_BITMAP = 0x80,
};

// Edit fields.
enum : UINT { EM_GETSEL = 0x00B0, EM_SETSEL = 0x00B1 };
// Edit notifications travel in the high word of the WM_COMMAND wParam that WinNotifyParent builds.
enum : WORD { EN_SETFOCUS = 0x0100, EN_KILLFOCUS = 0x0200, EN_CHANGE = 0x0300 };

// Combo boxes.
enum : UINT {
    CB_GETEDITSEL = 0x0140,
    CB_ADDSTRING = 0x0143,
    CB_DELETESTRING = 0x0144,
    CB_GETCOUNT = 0x0146,
    CB_GETCURSEL = 0x0147,
    CB_GETLBTEXT = 0x0148,
    CB_GETLBTEXTLEN = 0x0149,
    CB_INSERTSTRING = 0x014A,
    CB_RESETCONTENT = 0x014B,
    CB_SETCURSEL = 0x014E,
    CB_GETITEMDATA = 0x0150,
    CB_SETITEMDATA = 0x0151,
};
enum : WORD { CBN_SELCHANGE = 1 };
// The error answer of the combo box messages, equal to the -1 that the shared entry helpers
// return.
constexpr LRESULT CB_ERR = -1;

// List boxes.
enum : UINT {
    LB_ADDSTRING = 0x0180,
    LB_INSERTSTRING = 0x0181,
    LB_DELETESTRING = 0x0182,
    LB_RESETCONTENT = 0x0184,
    LB_SETSEL = 0x0185,
    LB_SETCURSEL = 0x0186,
    LB_GETSEL = 0x0187,
    LB_GETCURSEL = 0x0188,
    LB_GETTEXT = 0x0189,
    LB_GETTEXTLEN = 0x018A,
    LB_GETCOUNT = 0x018B,
    LB_GETSELCOUNT = 0x0190,
    LB_GETSELITEMS = 0x0191,
};
enum : WORD { LBN_SELCHANGE = 1 };
// Either LBS_MULTIPLESEL or LBS_EXTENDEDSEL switches a list box to per-entry selected flags
// instead of the single selection index.
enum : DWORD { LBS_NOTIFY = 0x0001, LBS_MULTIPLESEL = 0x0008, LBS_EXTENDEDSEL = 0x0800 };
constexpr LRESULT LB_ERR = -1;

// Static controls.
enum : UINT { STM_SETIMAGE = 0x0172, STM_GETIMAGE = 0x0173 };
enum : DWORD { SS_ICON = 0x03, SS_BITMAP = 0x0E };

// The key and mouse record of the dialog code's key and mouse steps.
struct MSG {
    // The window the message is for; message, wParam and lParam are the same three values that a
    // window procedure receives.
    HWND hwnd;
    UINT message;
    WPARAM wParam;
    LPARAM lParam;
    DWORD time;
    POINT pt;
};
