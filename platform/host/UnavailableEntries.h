// Table entries for selectors that a table version does not have or that the stand-in does not
// implement: each reports the call with its table's name and selector and raises a host error.
#pragma once

#include "HostTables.h"

#include <cstdint>
#include <string>

namespace standin {

// A table whose name is not one of the host's table names is reported as "?".
HostEntry PastVersionEntry(const std::string& table, HostSelector selector);
HostEntry UnimplementedEntry(const std::string& table, HostSelector selector);

// Records the call in the current host and raises the error. Kept out of the generated entries'
// file so that changes to the host do not rebuild them.
[[noreturn]] void ReportUnavailableCall(int tableIndex, HostSelector selector, int32_t error);

} // namespace standin
