// The table versions to ask the host for, one row per host generation (oldest first) and one
// column per table index; 0 means the table is not used with hosts of that generation.
#pragma once

#include "HostTables.h"

#if GEOMETRY_FLAVOUR_WIN
constexpr int kXCHG_HostGenerations = 3;
#else
constexpr int kXCHG_HostGenerations = 5;
#endif
constexpr int kXCHG_HostTableColumns = 18;

extern const HostTableVersion XCHG_HFTVersionTable[kXCHG_HostGenerations][kXCHG_HostTableColumns];
