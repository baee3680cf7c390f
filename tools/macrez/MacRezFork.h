// The classic resource-fork layout: a 16-byte header, the data area (each resource's data after
// a 4-byte length), and the resource map (header copy, type list, reference lists, name list).
#pragma once

#include "MacRezSource.h"

#include <cstdint>
#include <vector>

namespace macrez {

// Lays the resources out in a resource fork: types in order of first appearance, resources of a
// type in source order. Throws SourceError for a type/id pair given twice or a fork too large.
std::vector<uint8_t> BuildFork(const std::vector<Resource>& resources);

} // namespace macrez
