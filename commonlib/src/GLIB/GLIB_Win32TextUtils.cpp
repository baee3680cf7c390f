/*
 * Turns wide text into the ANSI code page and back, and builds the system text of Win32 error
 * codes. GLIB_WinAnsiPathName does most of the work. It turns slashes into backslashes and
 * converts a UNC server and share, or a drive prefix, as one piece. It then splits the rest at
 * backslashes and hands each component to ConvertComponent, which falls back to the item's short
 * name when the code page cannot spell the component. Every piece is added through AppendBounded,
 * so the output stays terminated and within ansiSize. Each failure throws through ThrowPathError,
 * which can add the text of GetLastError() by way of GLIB_Win32ErrorWString.
 */
#include "GLIB_Win32TextUtils.h"

#if GEOMETRY_FLAVOUR_WIN

#include "GLIB_Exception.h"
#include "GLIB_LogMessage.h"

#include "windows.h"

#include <cstring>

namespace {

const char* const kSourceFile = "GLIB_WinUtil";
const int kWorkChars = 260;
const int kComponentBytes = 260;
// Look-alike substitutes would name another file, so the path conversion refuses them.
const DWORD kPathFlags = WC_COMPOSITECHECK | WC_SEPCHARS | WC_NO_BEST_FIT_CHARS;

// The parameters are the caller's whole path, then the failing part, then the system text of error
// when withSystemText is set. So a failed conversion of a UNC prefix gives three parameters, and
// an over-long path gives two, the second empty.
[[noreturn]] void ThrowPathError(uint32_t code, const wchar_t* message, const wchar_t* path,
                                 const GLIB_WString& part, int line, bool withSystemText,
                                 DWORD error = 0) {
    GLIB_WStringVector params{GLIB_WString(path), part};
    if (withSystemText) {
        params.push_back(GLIB_Win32ErrorWString(error));
    }
    throw GLIB_Exception(code, params, message, kSourceFile, line);
}

const wchar_t* const kConversionFailed = L"WideCharToMultiByte() failed";

// Converts text into dst (size bytes); false when the call fails, with the default character
// use reported.
bool ConvertToAnsi(const wchar_t* text, char* dst, int size, bool* usedDefault) {
    BOOL defaultUsed = FALSE;
    // A length of -1 converts the terminator as well, so on success dst ends in a zero and the
    // count includes it; a buffer too small makes the call return 0.
    int count = WideCharToMultiByte(CP_ACP, kPathFlags, text, -1, dst, size, nullptr, &defaultUsed);
    *usedDefault = defaultUsed != FALSE;
    return count != 0;
}

void AppendBounded(char* ansiPath, int ansiSize, const char* text, const wchar_t* path) {
    size_t used = std::strlen(ansiPath);
    size_t adding = std::strlen(text);
    // The +1 keeps room for the terminator: with ansiSize 10 and 7 bytes used, adding 2 fits
    // exactly (7 + 2 + 1 = 10) but adding 3 throws.
    if (used + adding + 1 > static_cast<size_t>(ansiSize)) {
        ThrowPathError(1125006, L"The ANSI path does not fit its buffer", path, GLIB_WString(),
                       __LINE__, false);
    }
    std::memcpy(ansiPath + used, text, adding + 1);
}

// The ANSI form of one component; a component the code page cannot spell gives the short name
// of the item that the path up to it names.
void ConvertComponent(const wchar_t* path, const GLIB_WString& work, size_t end,
                      const GLIB_WString& component, char* converted) {
    bool usedDefault = false;
    if (!ConvertToAnsi(component.c_str(), converted, kComponentBytes, &usedDefault)) {
        ThrowPathError(1125006, kConversionFailed, path, component, 229, true, GetLastError());
    }
    if (!usedDefault) {
        return;
    }
    // partial ends with this component, so for C:\a\b\c and component b it is C:\a\b, and the
    // search names b itself.
    GLIB_WString partial = work.substr(0, end);
    // FindFirstFileW reads * and ? as wildcards, so such a path could match another item; it is
    // refused instead.
    if (partial.find_first_of(L"*?") != GLIB_WString::npos) {
        ThrowPathError(1125006, L"FindFirstFileW() failed", path, partial, 249, false);
    }
    WIN32_FIND_DATAW found;
    HANDLE search = FindFirstFileW(partial.c_str(), &found);
    if (search == INVALID_HANDLE_VALUE) {
        ThrowPathError(1125006, L"FindFirstFileW() failed", path, partial, 249, true,
                       GetLastError());
    }
    // Only the data of the first match is used, so the search handle is closed at once.
    FindClose(search);
    // An empty alternate name means the item has no short name to fall back on.
    if (found.cAlternateFileName[0] == 0) {
        ThrowPathError(1125006, kConversionFailed, path, partial, 263, false);
    }
    GLIB_WString shortName(found.cAlternateFileName);
    if (!ConvertToAnsi(shortName.c_str(), converted, kComponentBytes, &usedDefault)) {
        ThrowPathError(1125006, kConversionFailed, path, shortName, 283, true, GetLastError());
    }
    if (usedDefault) {
        ThrowPathError(1125006, kConversionFailed, path, shortName, 295, false);
    }
}

} // namespace

int GLIB_WinWToN(const wchar_t* src, char* dst, int size) {
    return WideCharToMultiByte(CP_ACP, 0, src, -1, dst, size, nullptr, nullptr);
}

int GLIB_WinNToW(wchar_t* dst, const char* src, int size) {
    return MultiByteToWideChar(CP_ACP, 0, src, -1, dst, size);
}

void GLIB_WinAnsiPathName(char* ansiPath, const wchar_t* path, int ansiSize) {
    if (ansiSize < 1) {
        ThrowPathError(1125006, L"The ANSI path does not fit its buffer", path, GLIB_WString(),
                       __LINE__, false);
    }
    // AppendBounded measures the current length with strlen, so the buffer must start out
    // terminated before any prefix or component is added.
    ansiPath[0] = 0;
    GLIB_WString work(path);
    if (work.size() >= static_cast<size_t>(kWorkChars)) {
        ThrowPathError(1125006, L"The path is too long", path, GLIB_WString(), __LINE__, false);
    }
    for (wchar_t& c : work) {
        if (c == L'/') {
            c = L'\\';
        }
    }
    size_t rest = 0;
    // For \\server\share\dir, serverEnd is the backslash after server and shareEnd the one after
    // share; the prefix \\server\share is converted whole, with no short-name fallback.
    if (work.size() >= 2 && work[0] == L'\\' && work[1] == L'\\') {
        size_t serverEnd = work.find(L'\\', 2);
        if (serverEnd == GLIB_WString::npos) {
            ThrowPathError(1125005, L"Incomplete UNC PathName", path, work, 105, false);
        }
        // When no backslash follows the share, shareEnd is npos and substr(0, npos) takes the
        // whole path, so \\server\share is converted and the function returns.
        size_t shareEnd = work.find(L'\\', serverEnd + 1);
        GLIB_WString prefix = work.substr(0, shareEnd);
        bool usedDefault = false;
        if (!ConvertToAnsi(prefix.c_str(), ansiPath, ansiSize, &usedDefault)) {
            ThrowPathError(1125006, kConversionFailed, path, prefix, 141, true, GetLastError());
        }
        if (usedDefault) {
            ThrowPathError(1125006, kConversionFailed, path, prefix, 153, false);
        }
        if (shareEnd == GLIB_WString::npos) {
            return;
        }
        AppendBounded(ansiPath, ansiSize, "\\", path);
        rest = shareEnd + 1;
    } else if (work.size() >= 2 && work[1] == L':') {
        // The drive letter is narrowed by a plain cast, so a unit of 0x80 or above is refused
        // rather than cut.
        if (work[0] >= 0x80) {
            ThrowPathError(1125006, kConversionFailed, path, work.substr(0, 2), __LINE__, false);
        }
        char drive[4] = {static_cast<char>(work[0]), ':', 0, 0};
        rest = 2;
        if (work.size() >= 3 && work[2] == L'\\') {
            drive[2] = '\\';
            rest = 3;
        }
        AppendBounded(ansiPath, ansiSize, drive, path);
    }
    char converted[kComponentBytes];
    while (rest < work.size()) {
        // The last component has no backslash after it, so end becomes the size. A trailing
        // backslash, as in C:\a\, is copied after a and then leaves rest equal to the size, which
        // ends the loop.
        size_t end = work.find(L'\\', rest);
        if (end == GLIB_WString::npos) {
            end = work.size();
        }
        ConvertComponent(path, work, end, work.substr(rest, end - rest), converted);
        AppendBounded(ansiPath, ansiSize, converted, path);
        if (end < work.size()) {
            AppendBounded(ansiPath, ansiSize, "\\", path);
        }
        rest = end + 1;
    }
}

GLIB_WString GLIB_Win32ErrorWString(uint32_t code) {
    LPWSTR buffer = nullptr;
    // FORMAT_MESSAGE_ALLOCATE_BUFFER makes the system allocate the text and store its address in
    // buffer. That is why the address of the pointer is passed and LocalFree follows.
    DWORD length = FormatMessageW(
        FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_IGNORE_INSERTS,
        nullptr, code, 0x0400, reinterpret_cast<LPWSTR>(&buffer), 0, nullptr);
    GLIB_WString text = length != 0 && buffer ? GLIB_WString(buffer, length)
                                              : GLIB_WString(L"The error string could not be "
                                                             L"translated");
    // LocalFree returns null on success, so a non-null result means the block stayed allocated;
    // this is only logged as a warning, and the text is still returned.
    if (LocalFree(buffer) != nullptr) {
        GLIB_String warning = "Failed to free buffer returned by FormatMessage() with LocalFree() "
                              "- memory was leaked. Error = " +
                              std::to_string(GetLastError());
        GLIB_LogMessage::Log(GLIB_WARNING, warning.c_str(), kSourceFile, 366);
    }
    // For code 5 this gives "<system text> (code: 5)"; the fallback text gets the same suffix.
    text.append(L" (code: ").append(GLIB_NToWString(std::to_string(code).c_str())).append(L")");
    return text;
}

GLIB_String GLIB_Win32ErrorString(uint32_t code) {
    return GLIB_WToNString(GLIB_Win32ErrorWString(code));
}

#endif
