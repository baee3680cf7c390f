// Finder information kept as the file systems without it keep it: in an AppleDouble companion
// file "._<name>" beside the file, whose entry 9 holds the 32 bytes of Finder information.
#include "MacFiles.h"

#include "StandInFaults.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cstdint>
#include <fstream>
#include <iterator>
#include <vector>

namespace {

constexpr uint32_t kAppleDoubleMagic = 0x00051607;
constexpr uint32_t kAppleDoubleVersion = 0x00020000;
constexpr uint32_t kFinderInfoEntry = 9;
constexpr uint32_t kFinderInfoLength = 32;
constexpr size_t kHeaderLength = 26;
constexpr size_t kEntryLength = 12;

std::string CompanionOf(const std::string& hostFile) {
    const size_t slash = hostFile.rfind('/');
    const size_t leaf = slash == std::string::npos ? 0 : slash + 1;
    return hostFile.substr(0, leaf) + "._" + hostFile.substr(leaf);
}

uint32_t Read(const std::vector<uint8_t>& bytes, size_t at, int width) {
    uint32_t value = 0;
    for (int i = 0; i < width; ++i) {
        value = (value << 8) | bytes[at + static_cast<size_t>(i)];
    }
    return value;
}

void Write(std::vector<uint8_t>& bytes, uint32_t value, int width) {
    for (int i = width - 1; i >= 0; --i) {
        bytes.push_back(static_cast<uint8_t>(value >> (8 * i)));
    }
}

// The Finder information of the companion; false when it has none or is damaged.
bool ReadCompanion(const std::string& companion, FInfo* info) {
    std::ifstream in(companion, std::ios::binary);
    const std::vector<uint8_t> bytes{std::istreambuf_iterator<char>(in),
                                     std::istreambuf_iterator<char>()};
    if (bytes.size() < kHeaderLength || Read(bytes, 0, 4) != kAppleDoubleMagic ||
        Read(bytes, 4, 4) != kAppleDoubleVersion) {
        return false;
    }
    const uint32_t entries = Read(bytes, 24, 2);
    for (uint32_t i = 0; i < entries; ++i) {
        const size_t entry = kHeaderLength + kEntryLength * i;
        if (entry + kEntryLength > bytes.size()) {
            return false;
        }
        if (Read(bytes, entry, 4) != kFinderInfoEntry) {
            continue;
        }
        const uint64_t offset = Read(bytes, entry + 4, 4);
        if (Read(bytes, entry + 8, 4) < 16 || offset + 16 > bytes.size()) {
            return false;
        }
        info->fdType = Read(bytes, offset, 4);
        info->fdCreator = Read(bytes, offset + 4, 4);
        info->fdFlags = static_cast<UInt16>(Read(bytes, offset + 8, 2));
        info->fdLocation.v = static_cast<SInt16>(Read(bytes, offset + 10, 2));
        info->fdLocation.h = static_cast<SInt16>(Read(bytes, offset + 12, 2));
        info->fdFldr = static_cast<SInt16>(Read(bytes, offset + 14, 2));
        return true;
    }
    return false;
}

} // namespace

OSErr FSpGetFInfo(const FSSpec* spec, FInfo* info) {
    int32_t error = 0;
    if (standin::ShouldFail("FSpGetFInfo", &error)) {
        return static_cast<OSErr>(error);
    }
    if (!spec || !info) {
        return paramErr;
    }
    const std::string host = standin::MacHostPathOf(*spec);
    struct stat status;
    if (host.empty() || stat(host.c_str(), &status) != 0 || S_ISDIR(status.st_mode)) {
        return fnfErr;
    }
    *info = FInfo{};
    ReadCompanion(CompanionOf(host), info);
    return noErr;
}

namespace standin {

bool MacSetFinderInfo(const std::string& hostFile, OSType type, OSType creator) {
    std::vector<uint8_t> bytes;
    Write(bytes, kAppleDoubleMagic, 4);
    Write(bytes, kAppleDoubleVersion, 4);
    bytes.resize(bytes.size() + 16, 0);
    Write(bytes, 1, 2);
    Write(bytes, kFinderInfoEntry, 4);
    Write(bytes, static_cast<uint32_t>(kHeaderLength + kEntryLength), 4);
    Write(bytes, kFinderInfoLength, 4);
    Write(bytes, type, 4);
    Write(bytes, creator, 4);
    bytes.resize(bytes.size() + kFinderInfoLength - 8, 0);
    std::ofstream out(CompanionOf(hostFile), std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()),
              static_cast<std::streamsize>(bytes.size()));
    return static_cast<bool>(out);
}

void MacRemoveFinderInfo(const std::string& hostFile) {
    unlink(CompanionOf(hostFile).c_str());
}

} // namespace standin
