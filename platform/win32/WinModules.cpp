/*
 * Answers GetModuleFileNameA by converting the module's registered wide file name to the ANSI code
 * page and copying as much as fits into the caller's buffer. It sets the last error on every path.
 */
#include "WinModules.h"

#include "WinResFile.h"
#include "WinText.h"

#include <algorithm>
#include <vector>

DWORD GetModuleFileNameA(HMODULE module, LPSTR fileName, DWORD size) {
    if (!module || module->fileName.empty()) {
        SetLastError(ERROR_MOD_NOT_FOUND);
        return 0;
    }
    const int needed =
        WideCharToMultiByte(CP_ACP, 0, module->fileName.c_str(), -1, nullptr, 0, nullptr, nullptr);
    std::vector<char> path(static_cast<size_t>(needed > 0 ? needed : 1), '\0');
    WideCharToMultiByte(CP_ACP, 0, module->fileName.c_str(), -1, path.data(), needed, nullptr,
                        nullptr);
    const DWORD length = static_cast<DWORD>(path.size() - 1);
    if (size == 0) {
        SetLastError(ERROR_INSUFFICIENT_BUFFER);
        return 0;
    }
    // A path that needs the whole buffer or more is cut to size - 1 characters plus a NUL, and the
    // call returns size. For example, a 10-character path into size 10 gives 9 characters and
    // returns 10.
    if (length >= size) {
        std::copy(path.begin(), path.begin() + (size - 1), fileName);
        fileName[size - 1] = '\0';
        SetLastError(ERROR_INSUFFICIENT_BUFFER);
        return size;
    }
    std::copy(path.begin(), path.end(), fileName);
    SetLastError(ERROR_SUCCESS);
    return length;
}
