// The file library's exception and its error codes.
#pragma once

#include "GLIB_DerivedException.h"

#include <cstdint>

using GFIL_Exception = GLIB_DerivedException<Tag_GFIL_Exception>;

enum GFIL_ErrorCode : uint32_t {
    // Invalid spec, name or path, or a failed look-up of a spec, its parent, its folder or the
    // temporary folder.
    GFIL_InvalidSpecError = 1158001,
    GFIL_FileNotFoundError = 1158002,
    GFIL_FileBusyError = 1158003,
    GFIL_DiskFullError = 1158004,
    GFIL_FileExistsError = 1158005,
    GFIL_CreateFolderError = 1158006,
    GFIL_UnknownError = 1158007
};
