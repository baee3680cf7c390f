// Table entries for selectors that a table version does not have or that the stand-in does not
// implement: each reports the call with its table's name and selector and raises a host error.
#pragma once

#include "HostTables.h"

#include <string>

namespace standin {

// A table whose name is not one of the host's table names is reported as "?".
HostEntry PastVersionEntry(const std::string& table, HostSelector selector);
HostEntry UnimplementedEntry(const std::string& table, HostSelector selector);

} // namespace standin
