// Table entries for selectors that a table version does not have or that the stand-in does not
// implement: each reports the call with its selector and raises a host error.
#pragma once

#include "HostTables.h"

namespace standin {

HostEntry PastVersionEntry(HostSelector selector);
HostEntry UnimplementedEntry(HostSelector selector);

} // namespace standin
