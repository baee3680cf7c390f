// Reader of dialog templates (RT_DIALOG resources), in both the classic and the extended form,
// for the stand-in dialogs. Texts are UTF-16 units in wide strings.
#pragma once

#include "WinDef.h"

#include <string>
#include <vector>

namespace standin {

// A class, menu or title field: a number (after 0xFFFF) or a text; neither when absent.
struct WinTemplateField {
    bool isNumber = false;
    WORD number = 0;
    std::wstring text;
};

struct WinDialogItemTemplate {
    DWORD helpId = 0;
    DWORD exStyle = 0;
    DWORD style = 0;
    SHORT x = 0, y = 0, cx = 0, cy = 0;
    DWORD id = 0;
    WinTemplateField windowClass; // 0x80 button, 0x81 edit, 0x82 static, 0x85 combo box, ...
    WinTemplateField title;
    std::vector<BYTE> creationData;
};

struct WinDialogTemplate {
    bool extended = false;
    DWORD helpId = 0;
    DWORD exStyle = 0;
    DWORD style = 0;
    SHORT x = 0, y = 0, cx = 0, cy = 0;
    WinTemplateField menu;
    WinTemplateField windowClass;
    std::wstring title;
    WORD pointSize = 0; // with DS_SETFONT (0x40)
    WORD weight = 0;
    BYTE italic = 0;
    BYTE charset = 0;
    std::wstring typeface;
    std::vector<WinDialogItemTemplate> items;
};

// False, and nothing read beyond size, when any field or item runs past the data.
bool WinParseDialogTemplate(const void* data, DWORD size, WinDialogTemplate* dialog);

} // namespace standin
