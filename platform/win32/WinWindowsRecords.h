// The records behind window handles, shared by the window, message, timer and dialog stand-ins.
// Handles are numbers that are never used twice, so a handle of a destroyed window stays
// invalid.
#pragma once

#include "WinDialogs.h"

#include <map>
#include <memory>
#include <string>
#include <vector>

namespace standin {

struct WinWindowRecord {
    std::string className; // upper case
    std::string text;      // code page 1252
    DWORD style = 0;
    DWORD exStyle = 0;
    RECT rect{0, 0, 0, 0}; // screen coordinates, or the parent's client coordinates for a child
    HWND parent = nullptr;
    std::vector<HWND> children;
    int id = 0;
    HINSTANCE instance = nullptr;
    WNDPROC procedure = nullptr;
    LONG_PTR userData = 0;
    std::map<std::string, HANDLE> properties; // names in upper case
    std::map<UINT_PTR, UINT> timers;
    bool invalid = false;
    RECT update{0, 0, 0, 0};

    // Controls.
    std::vector<std::string> entries;
    std::vector<LONG_PTR> entryData;
    std::vector<bool> selected;
    int selection = -1;
    int selectionStart = 0;
    int selectionEnd = 0;
    int check = 0;
    HANDLE image = nullptr;
    WPARAM imageType = 0;

    // Dialogs.
    DLGPROC dialogProcedure = nullptr;
    bool ended = false;
    INT_PTR result = 0;
};

// The live record of a handle; null for anything else.
WinWindowRecord* WinFindWindow(HWND window);
// As WinFindWindow, and ERROR_INVALID_WINDOW_HANDLE when there is none.
WinWindowRecord* WinCheckedWindow(HWND window);
// Ends a window and its children without sending any message (a build that failed).
void WinDiscardWindow(HWND window);
// The width of the left/right borders and the height added above the client area.
void WinFrameInsets(DWORD style, LONG* border, LONG* caption);
// Default processing of the control classes; false when the message is not a control's.
bool WinControlMessage(HWND window, WinWindowRecord& record, UINT message, WPARAM wParam,
                       LPARAM lParam, LRESULT* result);
// Sends WM_COMMAND with the control's identifier and the notification to its parent.
void WinNotifyParent(HWND control, WORD notification);

} // namespace standin
