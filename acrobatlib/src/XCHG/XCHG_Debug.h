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

// The current indent text.
const char* iXCHG_IndentStr();
