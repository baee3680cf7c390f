// A spec of a Windows item named by a path.
#pragma once

#if GEOMETRY_FLAVOUR_WIN

#include "GFIL_FileSpec.h"

class GFIL_FileSpecWin32 : public GFIL_FileSpec {
public:
    // Raise 1158001 when the path breaks the Windows path rules.
    explicit GFIL_FileSpecWin32(const char* path);
    explicit GFIL_FileSpecWin32(const GLIB_String& path);
    explicit GFIL_FileSpecWin32(const wchar_t* path);
    explicit GFIL_FileSpecWin32(const GLIB_WString& path);
};

#endif
