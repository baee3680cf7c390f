// What the tests expect of the flavour: the selector it binds an operation to and the extremes of
// its device coordinates.
#pragma once

#include "HostTables.h"
#include "HostTypes.h"

// The older selector on Windows, the newer one on the Mac.
constexpr HostSelector At([[maybe_unused]] HostSelector older,
                          [[maybe_unused]] HostSelector newer) {
#if GEOMETRY_FLAVOUR_WIN
    return older;
#else
    return newer;
#endif
}

#if GEOMETRY_FLAVOUR_WIN
constexpr AVDevCoord kLow = -32768;
constexpr AVDevCoord kHigh = 32767;
#else
constexpr AVDevCoord kLow = -100000;
constexpr AVDevCoord kHigh = 100000;
#endif
