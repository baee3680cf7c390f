// The Finder information (file type and creator) of a compiled file.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace macrez {

// A four-character code; throws SourceError unless the text has exactly four characters.
uint32_t FourCharCode(const std::string& text);

// The 32 bytes of Finder information with this type and creator, the rest zero.
std::vector<uint8_t> FinderInfo(uint32_t type, uint32_t creator);

} // namespace macrez
