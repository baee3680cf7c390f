/*
 * Formats debug text into a lazily built output object and writes nothing while gDebuggerWindowHFT
 * is null. It also keeps an indent level that iXCHG_IndentStr turns into spaces.
 */
#include "XCHG_Debug.h"

#include "XCHG_DebugOutput.h"
#include "XCHG_Globals.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <new>
#include <vector>

namespace {

constexpr int32_t kDeepestIndent = 10;

iXCHG_DebugOutput& DebugOutput() {
    // Never destroyed: static objects may still write while the module unloads.
    alignas(iXCHG_DebugOutput) static unsigned char storage[sizeof(iXCHG_DebugOutput)];
    static iXCHG_DebugOutput* output = new (storage) iXCHG_DebugOutput("Debug.log");
    return *output;
}

} // namespace

int32_t iXCHG_gIndentLevel = 0;

void XCHG_DebugStr(const char* format, ...) {
    if (!gDebuggerWindowHFT) {
        return;
    }
    va_list args;
    va_start(args, format);
    XCHG_vDebugStr(format, args);
    va_end(args);
}

void XCHG_vDebugStr(const char* format, va_list args) {
    if (!gDebuggerWindowHFT) {
        return;
    }
    // vsnprintf consumes the argument list, so a copy measures the length first; for "%d" with 42
    // the length is 2 and the buffer holds 3 bytes.
    va_list measure;
    va_copy(measure, args);
    const int length = std::vsnprintf(nullptr, 0, format, measure);
    va_end(measure);
    // A negative result means formatting failed, so nothing is written.
    if (length < 0) {
        return;
    }
    std::vector<char> text(static_cast<size_t>(length) + 1);
    std::vsnprintf(text.data(), text.size(), format, args);
    DebugOutput().Write(text.data());
}

#if GEOMETRY_FLAVOUR_WIN
void XCHG_DebugIncIndent() {
    if (iXCHG_gIndentLevel < INT32_MAX) {
        ++iXCHG_gIndentLevel;
    }
}

void XCHG_DebugDecIndent() {
    if (iXCHG_gIndentLevel > 0) {
        --iXCHG_gIndentLevel;
    }
}
#endif

const char* iXCHG_IndentStr() {
    static char indentStr[2 * kDeepestIndent + 1];
    // The level is held to 0..10, giving at most 20 spaces; level 3 gives 6. The static buffer is
    // reused, so each call overwrites the string returned before.
    const int32_t level = std::clamp(iXCHG_gIndentLevel, 0, kDeepestIndent);
    std::memset(indentStr, ' ', static_cast<size_t>(2 * level));
    indentStr[2 * level] = '\0';
    return indentStr;
}
