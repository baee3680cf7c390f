// Debug output for the developer: lines of text to the host's debugger window and to the file
// "Debug.log" in the current directory. It exists only while the host's debugger-window table is
// bound; text given before that is dropped.
#pragma once

#include <cstdarg>
#include <cstdint>

// Each debug line is indented by two blanks per level, at most ten levels.
extern int32_t iXCHG_gIndentLevel;

void XCHG_DebugStr(const char* format, ...) __attribute__((format(printf, 1, 2)));
void XCHG_vDebugStr(const char* format, va_list args);

#if GEOMETRY_FLAVOUR_WIN
// One level more, or one less (never below 0), of indent for the debug lines.
void XCHG_DebugIncIndent();
void XCHG_DebugDecIndent();
#endif

// The current indent text.
const char* iXCHG_IndentStr();
