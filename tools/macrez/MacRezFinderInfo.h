// The file type and creator of a compiled file, as given on the command line.
#pragma once

#include <cstdint>
#include <string>

namespace macrez {

// A four-character code; throws SourceError unless the text has exactly four characters.
uint32_t FourCharCode(const std::string& text);

} // namespace macrez
