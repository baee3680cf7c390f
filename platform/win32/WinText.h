// Stand-in for the Win32 text conversions. The ANSI code page is 1252; wide text is UTF-16.
#pragma once

#include "WinDef.h"

enum : UINT { CP_ACP = 0 };

enum : DWORD {
    MB_PRECOMPOSED = 0x00000001,
    WC_SEPCHARS = 0x00000020,
    WC_COMPOSITECHECK = 0x00000200,
    WC_NO_BEST_FIT_CHARS = 0x00000400,
};

// A count of -1 converts the text with its terminator; a destination size of 0 asks for the size
// needed. A destination too small is filled as far as it goes, then the call fails with
// ERROR_INSUFFICIENT_BUFFER. Failures return 0 and set the last error.
int MultiByteToWideChar(UINT codePage, DWORD flags, LPCCH multiByteStr, int multiByteCount,
                        LPWSTR wideCharStr, int wideCharCount);
// With WC_COMPOSITECHECK a letter and the combining mark after it become the composed letter
// when the code page has it. A character the code page lacks becomes its best fit (a full-width
// form its ASCII letter, a letter with a mark its base letter) unless WC_NO_BEST_FIT_CHARS is
// given; what is left (a surrogate pair is one character) becomes the default character, "?"
// when none is given, and combining marks are converted as separate characters.
int WideCharToMultiByte(UINT codePage, DWORD flags, LPCWCH wideCharStr, int wideCharCount,
                        LPSTR multiByteStr, int multiByteCount, LPCCH defaultChar,
                        LPBOOL usedDefaultChar);
