// Mac bodies of the plug-in base.
#if !GEOMETRY_FLAVOUR_WIN

#include "XCHG_Plugin.h"

#include "XCHG_AVCalls.h"
#include "XCHG_Globals.h"

#include "PDFL_ASCalls.h"
#include "PDFL_CorCalls.h"

#include "GLIB_DerivedException.h"

#include "Carbon.h"

#include <cstdio>
#include <string>
#include <vector>

namespace {

constexpr uint32_t kFileNotFoundCode = 1158002;

template <typename... Args>
void NoteAlert(const char* format, Args... args) {
    // Measures the text with a null buffer first, then formats into a buffer one byte longer to
    // hold the NUL.
    std::vector<char> text(static_cast<size_t>(std::snprintf(nullptr, 0, format, args...)) + 1);
    std::snprintf(text.data(), text.size(), format, args...);
    XCHG_AVAlertNote(text.data());
}

} // namespace

// Mac OS 8.6 or newer with the Appearance Manager.
ASBool XCHG_Plugin::IsOSSupported() const {
    SInt32 version = 0;
    // A failed Gestalt query refuses without an alert.
    if (Gestalt(gestaltSystemVersion, &version) != noErr) {
        return false;
    }
    // The system version is binary-coded decimal. 0x0861 gives major 10*0+8 = 8 and minor 6, which
    // is accepted; 0x1040 gives 10 and 4; 0x0855 gives 8.5, which is refused.
    const int major = 10 * ((version >> 12) & 15) + ((version >> 8) & 15);
    const int minor = (version >> 4) & 15;
    if (major < 8 || (major == 8 && minor < 6)) {
        NoteAlert("The plugin %s requires Mac OS version 8.6 or greater.Version %x %i.%i is not "
                  "supported.",
                  GetName(), static_cast<unsigned>(version & 0xFFFF), major, minor);
        return false;
    }
    SInt32 appearance = 0;
    if (Gestalt(gestaltAppearanceAttr, &appearance) != noErr) {
        return false;
    }
    // The Appearance Manager bit must be set in its attribute word.
    if (appearance & (1 << gestaltAppearanceExists)) {
        return true;
    }
    NoteAlert("The plugin %s requires Appearance manager to be present.", GetName());
    return false;
}

// The folder of the plug-in's resource file.
GLIB_String XCHG_Plugin::GetPluginPath() const {
    // Reads the volume and parent directory of the open resource file gResFile.
    FCBPBRec block{};
    block.ioRefNum = gResFile;
    OSErr error = PBGetFCBInfoSync(&block);
    FSSpec folder{};
    if (error == noErr) {
        const unsigned char noName[1] = {0};
        // An empty name with that directory ID makes the FSSpec name the folder itself.
        error = FSMakeFSSpec(block.ioFCBVRefNum, block.ioFCBParID, noName, &folder);
    }
    // Either failure throws, with the resource file reference and the Mac error code in the
    // message.
    if (error != noErr) {
        const std::string message =
            "XCHG_Plugin::GetPluginPath: the folder of the plug-in's resource file " +
            std::to_string(gResFile) + " is unknown (error " + std::to_string(error) + ")";
        throw GLIB_DerivedException<Tag_XCHG_Exception>(kFileNotFoundCode, message.c_str(),
                                                        __FILE__, __LINE__);
    }
    ASFileSysRec* fileSystem = PDFL_ASGetDefaultFileSys();
    ASPathNameRec* path =
        PDFL_ASFileSysCreatePathName(fileSystem, PDFL_ASAtomFromString("FSSpec"), &folder, nullptr);
    char* diText = PDFL_ASFileSysDIPathFromPath(fileSystem, path, nullptr);
    // A null path from the host becomes an empty string, which is returned without a slash.
    GLIB_String diPath = diText ? diText : "";
    PDFL_ASfree(diText);
    // Example: "/Disk/Plug-ins" becomes "/Disk/Plug-ins/"; a path that already ends in '/' is left
    // as it is.
    if (!diPath.empty() && diPath.back() != '/') {
        diPath += '/';
    }
    return diPath;
}

#endif
