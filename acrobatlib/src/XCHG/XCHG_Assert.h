// The framework's assertion handler: an error alert, then the framework's exception.
#pragma once

#include "GLIB_DerivedException.h"

#include <cstdint>

// Code of the framework's exception thrown by a failed assertion.
constexpr uint32_t kXCHG_AssertionFailedCode = 1155001;

// Alerts "Assertion failed: <expression>, file <file>, line <line>" and throws
// GLIB_DerivedException<Tag_XCHG_Exception> with that text.
[[noreturn]] void iXCHG_DefaultGlibAssertCallback(const wchar_t* expression, const char* file,
                                                  int line);
// Installs iXCHG_DefaultGlibAssertCallback as the assert handler.
void XCHG_InstallDefaultReportAssert();
