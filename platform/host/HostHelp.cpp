// The device-independent paths that a help document is found by: the host makes a path name of
// an absolute path only for a file or folder that exists, so a missing help document gives
// none. A path relative to another path name is made as the host's own path function makes it.
#include "HostDIPaths.h"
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
    std::string diPath = text;
    const bool absolute = diPath.rfind('/', 0) == 0;
    if (relative && !absolute) {
        const std::string& base = resources.DIPathText(relative);
        diPath = base.substr(0, base.rfind('/') + 1) + diPath;
    }
    const std::string path = HostPathOfDIPath(diPath);
    if (!relative && absolute) {
        std::error_code error;
        if (path.empty() || !std::filesystem::exists(path, error)) {
            return nullptr;
        }
    }
    return resources.NewPath(path, diPath == path ? std::string() : diPath);
}

} // namespace

void InstallHelpFunctions(HostTableRegistry& tables) {
    InstallHostFunction<kHostTableAcroSupport, kSelASFileSysPathFromDIPath, &PathFromDIPath>(
        tables);
}

} // namespace standin
