// Windows bodies of the plug-in base.
#if GEOMETRY_FLAVOUR_WIN

#include "XCHG_Plugin.h"

ASBool XCHG_Plugin::IsOSSupported() const {
    return true;
}

#endif
