// Stand-in for the system's colour dialog: nothing waits for a person. Each call is recorded;
// the dialog ends with the colour that a test queued (OK), or is cancelled when none is queued.
// Like the system's, it refuses a record of the wrong size or without custom colours.
#pragma once

#include "WinDef.h"
#include "WinWindows.h"

#include <optional>
#include <vector>

typedef DWORD COLORREF;

constexpr COLORREF RGB(BYTE red, BYTE green, BYTE blue) {
    return static_cast<COLORREF>(red) | (static_cast<COLORREF>(green) << 8) |
           (static_cast<COLORREF>(blue) << 16);
}
constexpr BYTE GetRValue(COLORREF colour) {
    return static_cast<BYTE>(colour & 0xFF);
}
constexpr BYTE GetGValue(COLORREF colour) {
    return static_cast<BYTE>((colour >> 8) & 0xFF);
}
constexpr BYTE GetBValue(COLORREF colour) {
    return static_cast<BYTE>((colour >> 16) & 0xFF);
}

enum : DWORD { CC_RGBINIT = 0x1, CC_FULLOPEN = 0x2 };

struct CHOOSECOLORA {
    DWORD lStructSize;
    HWND hwndOwner;
    HWND hInstance;
    COLORREF rgbResult;
    COLORREF* lpCustColors;
    DWORD Flags;
    LPARAM lCustData;
    void* lpfnHook;
    LPCSTR lpTemplateName;
};
typedef CHOOSECOLORA* LPCHOOSECOLORA;

// TRUE when the dialog ended with OK; rgbResult then holds the chosen colour.
BOOL ChooseColorA(LPCHOOSECOLORA choose);

namespace standin {

struct WinColorDialogRecord {
    HWND owner;
    DWORD flags;
    COLORREF start;
    COLORREF* customColours;
};

// The answer of the next colour dialog: a colour (OK), or none (cancel).
void WinQueueColorChoice(std::optional<COLORREF> choice);
// The colour dialogs shown since the last clear, in order.
const std::vector<WinColorDialogRecord>& WinColorDialogs();
void WinClearColorDialogs();

} // namespace standin
