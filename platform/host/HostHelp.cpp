// The device-independent paths that a help document is found by: the host makes a path name of
// an absolute path only for a file or folder that exists, so a missing help document gives
// none. A path relative to another path name is made as the host's own path function makes it.
#include "HostEntryFor.h"
#include "HostErrors.h"
#include "HostFunctionSets.h"
#include "StandinHost.h"

#include "HostFunctions.h"

#include <filesystem>
#include <system_error>

namespace standin {
namespace {

ASPathNameRec* PathFromDIPath(ASFileSysRec* fileSystem, const char* text, ASPathNameRec* relative) {
    HostResources& resources = Host::Current().Resources();
    resources.CheckFileSystem(fileSystem);
    if (!text) {
        throw HostError(kHostErrorBadArgument, "path of no text");
    }
    std::string path = text;
    const bool absolute = path.rfind('/', 0) == 0;
    if (relative && !absolute) {
        const std::string& base = resources.PathText(relative);
        path = base.substr(0, base.rfind('/') + 1) + path;
    } else if (!relative && absolute) {
        std::error_code error;
        if (!std::filesystem::exists(path, error)) {
            return nullptr;
        }
    }
    return resources.NewPath(path);
}

} // namespace

void InstallHelpFunctions(HostTableRegistry& tables) {
    InstallHostFunction<kHostTableAcroSupport, kSelASFileSysPathFromDIPath, &PathFromDIPath>(
        tables);
}

} // namespace standin
