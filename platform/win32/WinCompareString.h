// Stand-in for CompareStringW: UTF-16 texts compared unit by unit, optionally without regard to
// case (ASCII and Latin-1 letters) and to width (full-width ASCII forms).
#pragma once

#include "WinDef.h"

enum : LCID { LOCALE_SYSTEM_DEFAULT = 0x0800, LOCALE_USER_DEFAULT = 0x0400 };

enum : DWORD { NORM_IGNORECASE = 0x00000001, NORM_IGNOREWIDTH = 0x00020000 };

enum { CSTR_LESS_THAN = 1, CSTR_EQUAL = 2, CSTR_GREATER_THAN = 3 };

// A count of -1 takes the text up to its terminator. Returns 0 on failure.
int CompareStringW(LCID locale, DWORD flags, LPCWSTR first, int firstCount, LPCWSTR second,
                   int secondCount);
