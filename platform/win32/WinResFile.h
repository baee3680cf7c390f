// The records behind module and resource handles, and the reader of compiled resource files.
#pragma once

#include "WinResources.h"

#include <cstdint>
#include <string>
#include <vector>

namespace standin {

// A resource type or name: a number, or a text (UTF-16, kept in upper case).
struct WinResourceId {
    bool isNumber = true;
    WORD number = 0;
    std::u16string text;
};

struct WinResourceEntry {
    WinResourceId type;
    WinResourceId name;
    WORD language = 0;
    std::vector<uint8_t> data;
};

// Reads a .res file's entries; false when a header or its data runs past the end.
bool WinReadResFile(const std::vector<uint8_t>& bytes, std::vector<WinResourceEntry>* entries);

// Reads a type or name as FindResourceA takes it (number, "#number" or text).
WinResourceId WinResourceIdOf(LPCSTR nameOrNumber);
bool WinSameId(const WinResourceId& a, const WinResourceId& b);

// The loaded module registered under the Windows path (ASCII case ignored), null when none.
HMODULE WinModuleNamed(const std::wstring& windowsPath);

} // namespace standin

struct HINSTANCE__ {
    std::string hostPath;
    std::wstring fileName;
    int references = 1;
    std::vector<standin::WinResourceEntry> entries;
};
