// Windows text utilities: the ANSI code page conversions, wide paths in a form that narrow file
// functions can open, and the system texts of Win32 error codes.
#pragma once

#if GEOMETRY_FLAVOUR_WIN

#include "GLIB_String.h"

#include <cstdint>

// The count that the conversion returns, 0 on failure; src is converted with its terminator.
int GLIB_WinWToN(const wchar_t* src, char* dst, int size);
int GLIB_WinNToW(wchar_t* dst, const char* src, int size);

// Writes into ansiPath (ansiSize bytes) the ANSI form of path; a component that the ANSI code
// page cannot spell is replaced by the short name of the existing item. Throws GLIB_Exception
// 1125005 for a network path without a share, 1125006 for a component that cannot be converted,
// for a path of 260 characters or more and for a result that does not fit ansiSize.
void GLIB_WinAnsiPathName(char* ansiPath, const wchar_t* path, int ansiSize);

// The system's text for the code, then " (code: ", the code and ")".
GLIB_WString GLIB_Win32ErrorWString(uint32_t code);
GLIB_String GLIB_Win32ErrorString(uint32_t code);

#endif
