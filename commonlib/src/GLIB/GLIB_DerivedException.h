// One subtype of GLIB_Exception per library, told apart by an empty tag type, so that a handler
// can catch the failures of one library alone.
#pragma once

#include "GLIB_Exception.h"

template <class Tag>
class GLIB_DerivedException : public GLIB_Exception {
public:
    using GLIB_Exception::GLIB_Exception;
    GLIB_DerivedException() = default;
    GLIB_DerivedException(const GLIB_DerivedException&) = default;
    GLIB_DerivedException& operator=(const GLIB_DerivedException&) = default;
    ~GLIB_DerivedException() override = default;
};

// File specs and file systems.
class Tag_GFIL_Exception {};
// Mac toolbox utilities.
class Tag_UMAC_Exception {};
// Viewer framework.
class Tag_XCHG_Exception {};
