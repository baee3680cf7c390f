/*
 * Builds a spec on a new Mac file system object made from the given FSSpec.
 */
#include "GFIL_FileSpecMacOS.h"

#if GEOMETRY_FLAVOUR_MAC

#include "GFIL_FileSystemMacOS.h"
#include "GLIB_New.h"

GFIL_FileSpecMacOS::GFIL_FileSpecMacOS(const FSSpec& spec) {
    SetFileSystemImplPtr(new (__LINE__, "GFIL_FileSpecMacOS") GFIL_FileSystemMacOS(spec));
}

#endif
