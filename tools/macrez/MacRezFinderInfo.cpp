#include "MacRezFinderInfo.h"

#include "MacRezSource.h"

namespace macrez {
namespace {

constexpr uint32_t kMagic = 0x00051607;
constexpr uint32_t kVersion = 0x00020000;
constexpr uint32_t kFinderInfoEntry = 9;
constexpr uint32_t kFinderInfoLength = 32;
constexpr uint32_t kFinderInfoOffset = 26 + 12;

void Put(std::vector<uint8_t>& out, uint32_t value, int width) {
    for (int i = width - 1; i >= 0; --i) {
        out.push_back(static_cast<uint8_t>(value >> (8 * i)));
    }
}

} // namespace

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

std::vector<uint8_t> AppleDoubleFinderInfo(uint32_t type, uint32_t creator) {
    std::vector<uint8_t> out;
    Put(out, kMagic, 4);
    Put(out, kVersion, 4);
    out.resize(out.size() + 16, 0);
    Put(out, 1, 2);
    Put(out, kFinderInfoEntry, 4);
    Put(out, kFinderInfoOffset, 4);
    Put(out, kFinderInfoLength, 4);
    Put(out, type, 4);
    Put(out, creator, 4);
    out.resize(out.size() + kFinderInfoLength - 8, 0);
    return out;
}

std::string CompanionPath(const std::string& path) {
    const size_t slash = path.find_last_of('/');
    const size_t leaf = slash == std::string::npos ? 0 : slash + 1;
    return path.substr(0, leaf) + "._" + path.substr(leaf);
}

} // namespace macrez
