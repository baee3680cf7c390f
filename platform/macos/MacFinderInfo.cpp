// Finder information kept in the file's AppleDouble companion "._<name>".
#include "MacCompanion.h"
#include "MacFiles.h"

#include "StandInFaults.h"

#include <sys/stat.h>

namespace {

// Reads width bytes starting at at, most significant first. For example, bytes 0x01 0x02 with
// width 2 give 0x0102. It does no bounds check, so the caller must keep at + width within bytes.
UInt32 Read(const std::vector<uint8_t>& bytes, size_t at, int width) {
    UInt32 value = 0;
    for (int i = 0; i < width; ++i) {
        value = (value << 8) | bytes[at + static_cast<size_t>(i)];
    }
    return value;
}

} // namespace

OSErr FSpGetFInfo(const FSSpec* spec, FInfo* info) {
    int32_t error = 0;
    // An injected fault wins before the arguments are even checked.
    if (standin::ShouldFail("FSpGetFInfo", &error)) {
        return static_cast<OSErr>(error);
    }
    if (!spec || !info) {
        return paramErr;
    }
    const std::string host = standin::MacHostPathOf(*spec);
    struct stat status;
    // An unresolvable spec, a missing host file and a folder all give fnfErr.
    if (host.empty() || stat(host.c_str(), &status) != 0 || S_ISDIR(status.st_mode)) {
        return fnfErr;
    }
    *info = FInfo{};
    AppleDouble companion;
    if (standin::MacReadCompanion(host, &companion) != standin::MacCompanionRead::Read ||
        companion.finderInfo.empty()) {
        return noErr;
    }
    const std::vector<uint8_t>& bytes = companion.finderInfo;
    // Big-endian layout: type at bytes 0-3, creator at 4-7, flags at 8-9, location v then h at
    // 10-13, folder at 14-15.
    info->fdType = Read(bytes, 0, 4);
    info->fdCreator = Read(bytes, 4, 4);
    info->fdFlags = static_cast<UInt16>(Read(bytes, 8, 2));
    info->fdLocation.v = static_cast<SInt16>(Read(bytes, 10, 2));
    info->fdLocation.h = static_cast<SInt16>(Read(bytes, 12, 2));
    info->fdFldr = static_cast<SInt16>(Read(bytes, 14, 2));
    return noErr;
}
