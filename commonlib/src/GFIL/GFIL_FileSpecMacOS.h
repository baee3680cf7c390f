// A spec of a Mac item named by an FSSpec.
#pragma once

#if GEOMETRY_FLAVOUR_MAC

#include "GFIL_FileSpec.h"

#include "Carbon.h"

class GFIL_FileSpecMacOS : public GFIL_FileSpec {
public:
    // Raises 1158001 when the FSSpec's name is invalid on the Mac.
    explicit GFIL_FileSpecMacOS(const FSSpec& spec);
};

#endif
