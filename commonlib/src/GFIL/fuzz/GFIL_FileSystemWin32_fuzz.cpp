// Builds a Win32 spec from an arbitrary wide path: the constructor either refuses it with the
// file library's exception or stores a path whose every name passes the name rule.
#include "GFIL_Exception.h"
#include "GFIL_FileSpecWin32.h"
#include "GFIL_FileSystemWin32.h"
#include "GFIL_Utils.h"

#include <cstdint>
#include <cstdlib>

namespace {

void Check(bool condition) {
    if (!condition) {
        std::abort();
    }
}

// The names after the drive ("C:\") or the share's server ("\\server\").
void CheckNames(const GLIB_WString& path) {
    size_t start = path.compare(0, 2, L"\\\\") == 0 ? 2 : 3;
    while (start < path.size()) {
        size_t end = path.find(L'\\', start);
        GLIB_WString name = path.substr(start, end == GLIB_WString::npos ? end : end - start);
        Check(!name.empty() && GFIL_FileSystemWin32::IsPlatformNameValid(name));
        if (end == GLIB_WString::npos) {
            break;
        }
        start = end + 1;
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    GLIB_WString path;
    for (size_t i = 0; i + 1 < size; i += 2) {
        path += static_cast<wchar_t>((data[i] << 8) | data[i + 1]);
    }
    try {
        GFIL_FileSpecWin32 spec(path);
        const GLIB_WString stored = GFIL_PlatformPathFromSpec(spec);
        Check(!stored.empty() && stored.find(L'/') == GLIB_WString::npos);
        CheckNames(stored);
        if (!spec.FileSpecIsTheRoot()) {
            spec.Name();
            spec.Parent();
        }
    } catch (const GFIL_Exception&) {
    }
    return 0;
}
