// Windows bodies of the plug-in base.
#if GEOMETRY_FLAVOUR_WIN

#include "XCHG_Plugin.h"

#include "XCHG_Globals.h"

#include "PDFL_ASCalls.h"
#include "PDFL_CorCalls.h"

#include "GLIB_DerivedException.h"

#include "windows.h"

namespace {

constexpr DWORD kModulePathBuffer = 256;
constexpr uint32_t kFileNotFoundCode = 1158002;
constexpr uint32_t kInvalidPathCode = 1158001;

// Throws with the prefixed message and the caller's line. It is marked noreturn, so a caller never
// continues past a failed check.
[[noreturn]] void PathError(uint32_t code, const GLIB_String& message, int line) {
    throw GLIB_DerivedException<Tag_XCHG_Exception>(
        code, ("XCHG_Plugin::GetPluginPath: " + message).c_str(), __FILE__, line);
}

} // namespace

// The Windows build sets no system requirement.
ASBool XCHG_Plugin::IsOSSupported() const {
    return true;
}

// The module handle from the start record names the plug-in's own module, so no look-up by
// name can pick another module or the host application.
GLIB_String XCHG_Plugin::GetPluginPath() const {
    // The handle comes from the start record that PlugInMain keeps; without it there is no module
    // to ask.
    if (!gPluginModule) {
        PathError(kFileNotFoundCode, "the host gave no module handle of the plug-in", __LINE__);
    }
    char modulePath[kModulePathBuffer];
    // GetModuleFileNameA returns 0 on failure and the full buffer size when it had to cut the path
    // off.
    const DWORD length = GetModuleFileNameA(gPluginModule, modulePath, kModulePathBuffer);
    if (length == 0) {
        PathError(kFileNotFoundCode,
                  "the file of the plug-in's module is unknown (error " +
                      std::to_string(GetLastError()) + ")",
                  __LINE__);
    }
    // A result of 256 means the path was cut to fit, so at most 255 characters are accepted.
    if (length >= kModulePathBuffer) {
        PathError(kInvalidPathCode,
                  "the path of the plug-in's module is longer than " +
                      std::to_string(kModulePathBuffer - 1) + " characters",
                  __LINE__);
    }
    ASFileSysRec* fileSystem = PDFL_ASGetDefaultFileSys();
    // The module path goes through the host's C-string path form to obtain its device-independent
    // form.
    ASPathNameRec* path = PDFL_ASFileSysCreatePathName(fileSystem, PDFL_ASAtomFromString("Cstring"),
                                                       modulePath, nullptr);
    char* diText = PDFL_ASFileSysDIPathFromPath(fileSystem, path, nullptr);
    const GLIB_String diPath = diText ? diText : "";
    PDFL_ASfree(diText);
    // Example: "/C/Tools/plug_ins/Tool.api" keeps "/C/Tools/plug_ins/", ending in the separator; a
    // path without any '/' throws.
    const size_t separator = diPath.rfind('/');
    if (separator == GLIB_String::npos) {
        PathError(kInvalidPathCode,
                  "the host's path \"" + diPath + "\" of the plug-in's module names no folder",
                  __LINE__);
    }
    return diPath.substr(0, separator + 1);
}

#endif
