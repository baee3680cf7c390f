// Opens arbitrary bytes as a resource fork and loads the resource that the first six bytes name:
// a damaged map must be refused, never read past.
#include "MacResources.h"
#include "MacScratchFolder.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 6) {
        return 0;
    }
    const ResType type =
        (ResType(data[0]) << 24) | (ResType(data[1]) << 16) | (ResType(data[2]) << 8) | data[3];
    const ResID id = static_cast<ResID>((data[4] << 8) | data[5]);
    // In memory where the machine allows: the companion file is flushed on every write, which on
    // a disk bounds the run to a few hundred inputs a second.
    static const std::string path = standin::MacScratchPath("MacResources_fuzz");
    // A file that cannot be written tests nothing: the run stops rather than pass.
    if (path.empty() ||
        !standin::MacSetResourceFork(path, std::vector<uint8_t>(data + 6, data + size))) {
        std::fprintf(stderr, "MacResources_fuzz: no scratch file could be written (%s)\n",
                     path.c_str());
        std::abort();
    }
    const ResFileRefNum refNum = standin::MacOpenResFileAtPath(path, fsRdPerm);
    if (refNum != -1) {
        if (Handle resource = Get1Resource(type, id)) {
            GetResourceSizeOnDisk(resource);
            ResID foundId = 0;
            ResType foundType = 0;
            Str255 name;
            GetResInfo(resource, &foundId, &foundType, name);
            ReleaseResource(resource);
        }
        CloseResFile(refNum);
    }
    std::remove(path.c_str());
    standin::MacRemoveCompanion(path);
    return 0;
}
