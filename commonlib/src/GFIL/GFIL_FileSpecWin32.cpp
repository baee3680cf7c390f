/*
 * Converts each kind of path to a wide string and builds the spec on a new Windows file system
 * object for it. A null pointer counts as an empty path.
 */
#include "GFIL_FileSpecWin32.h"

#if GEOMETRY_FLAVOUR_WIN

#include "GFIL_FileSystemWin32.h"
#include "GLIB_New.h"

GFIL_FileSpecWin32::GFIL_FileSpecWin32(const char* path)
    : GFIL_FileSpecWin32(GLIB_NToWString(path ? path : "")) {}

GFIL_FileSpecWin32::GFIL_FileSpecWin32(const GLIB_String& path)
    : GFIL_FileSpecWin32(GLIB_NToWString(path)) {}

GFIL_FileSpecWin32::GFIL_FileSpecWin32(const wchar_t* path)
    : GFIL_FileSpecWin32(GLIB_WString(path ? path : L"")) {}

GFIL_FileSpecWin32::GFIL_FileSpecWin32(const GLIB_WString& path) {
    SetFileSystemImplPtr(new (__LINE__, "GFIL_FileSpecWin32") GFIL_FileSystemWin32(path));
}

#endif
