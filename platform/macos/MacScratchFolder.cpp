/*
 * Picks a scratch folder by trying each candidate in turn with a real file, then derives
 * per-process paths in it. Each MacScratchPath call probes the folders again rather than caching a
 * result.
 */
#include "MacScratchFolder.h"

#include <unistd.h>

#include <cstdlib>

namespace standin {

std::string MacWritableFolder(const std::vector<std::string>& candidates) {
    for (const std::string& folder : candidates) {
        if (folder.empty()) {
            continue;
        }
        // A file made and removed again: the folder exists, is a folder and takes files.
        std::string probe = folder + "/.scratch-probe.XXXXXX";
        // mkstemp overwrites the XXXXXX in place, hence the writable copy; it fails for a missing
        // folder, a non-folder or one without write permission.
        const int fd = mkstemp(probe.data());
        if (fd >= 0) {
            close(fd);
            unlink(probe.c_str());
            return folder;
        }
    }
    return "";
}

std::string MacScratchFolder() {
    const char* const temporary = std::getenv("TMPDIR");
    // An unset TMPDIR becomes "", which MacWritableFolder skips.
    return MacWritableFolder({"/dev/shm", temporary ? temporary : "", "/tmp"});
}

std::string MacScratchPath(const std::string& name) {
    const std::string folder = MacScratchFolder();
    // The pid suffix keeps concurrent processes apart, e.g. "MacResources_fuzz" in process 1234
    // gives "/dev/shm/MacResources_fuzz.1234".
    return folder.empty() ? "" : folder + "/" + name + "." + std::to_string(getpid());
}

} // namespace standin
