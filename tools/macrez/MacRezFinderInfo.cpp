/*
 * Packs a type or creator text into a 32-bit code, first character in the highest byte.
 */
#include "MacRezFinderInfo.h"

#include "MacRezSource.h"

namespace macrez {

uint32_t FourCharCode(const std::string& text) {
    if (text.size() != 4) {
        throw SourceError("a file type or creator has four characters: '" + text + "'");
    }
    uint32_t code = 0;
    for (char c : text) {
        code = (code << 8) | static_cast<uint8_t>(c);
    }
    return code;
}

} // namespace macrez
