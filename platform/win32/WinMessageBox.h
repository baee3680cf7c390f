// Stand-in for message boxes: nothing waits for a person; each box is recorded, printed on
// standard error and answered with its first button.
#pragma once

#include "WinDef.h"

#include <string>
#include <vector>

enum : UINT { MB_OK = 0x00000000 };

int MessageBoxA(HWND owner, LPCSTR text, LPCSTR caption, UINT type);

namespace standin {

struct WinMessageBoxRecord {
    std::string text;
    std::string caption;
    UINT type;
};

// The message boxes shown since the last clear, in order.
const std::vector<WinMessageBoxRecord>& WinMessageBoxes();
void WinClearMessageBoxes();

} // namespace standin
