// Stand-in for the module file-name look-up: a module's file is the Windows path registered with
// standin::WinSetModuleFileName.
#pragma once

#include "WinDef.h"
#include "WinError.h"

enum : DWORD { ERROR_MOD_NOT_FOUND = 126 };

// The module's full path in code page 1252, at most size - 1 characters and a NUL; returns the
// characters written. A path that does not fit is cut, and the call returns size with
// ERROR_INSUFFICIENT_BUFFER. 0 with ERROR_MOD_NOT_FOUND for a null module or one without a
// registered file.
DWORD GetModuleFileNameA(HMODULE module, LPSTR fileName, DWORD size);
