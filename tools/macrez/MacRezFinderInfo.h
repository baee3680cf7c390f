// The Finder information (file type and creator) of a compiled file, written as an AppleDouble
// companion file "._<name>" beside it, as file systems without Finder information keep it.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace macrez {

// A four-character code; throws SourceError unless the text has exactly four characters.
uint32_t FourCharCode(const std::string& text);

// The AppleDouble bytes holding only the Finder information entry.
std::vector<uint8_t> AppleDoubleFinderInfo(uint32_t type, uint32_t creator);

// "dir/._name" for "dir/name".
std::string CompanionPath(const std::string& path);

} // namespace macrez
