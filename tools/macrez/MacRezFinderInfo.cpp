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

std::vector<uint8_t> FinderInfo(uint32_t type, uint32_t creator) {
    std::vector<uint8_t> info(32, 0);
    for (int i = 0; i < 4; ++i) {
        info[static_cast<size_t>(i)] = static_cast<uint8_t>(type >> (24 - 8 * i));
        info[static_cast<size_t>(4 + i)] = static_cast<uint8_t>(creator >> (24 - 8 * i));
    }
    return info;
}

} // namespace macrez
