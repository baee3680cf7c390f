// What the shared loader bodies need from each platform.
#pragma once

#include "XCHG_ResourceSource.h"

#include "GLIB_String.h"

#include <cstdint>
#include <vector>

// The string resource id of the source into buffer (at most size - 1 characters and a NUL);
// false, with buffer untouched, when the source has none.
bool iXCHG_LoadStringFrom(XCHG_ResourceSource source, int32_t id, char* buffer, uint32_t size);

// The components of a device-independent path: the text after its first character split at
// every "/", empty components included; none for an empty path.
std::vector<GLIB_String> iXCHG_SplitDIPath(const GLIB_String& diPath);
