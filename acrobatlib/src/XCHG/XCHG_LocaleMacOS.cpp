// Mac bodies of the locale: resource files of type 'LANG' and creator 'CARO', opened read-only.
#if !GEOMETRY_FLAVOUR_WIN

#include "XCHG_Locale.h"

#include "XCHG_Globals.h"

#include "GFIL_FileSpec.h"
#include "GFIL_FileSystem.h"

#include "Carbon.h"

namespace {

constexpr OSType kLocaleFileType = 0x4C414E47;    // 'LANG'
constexpr OSType kLocaleFileCreator = 0x4341524F; // 'CARO'

} // namespace

bool XCHG_Locale::OpenPlatformFile(const GFIL_FileSpec& file, XCHG_ResourceSource* source) {
    const auto* spec = static_cast<const FSSpec*>(file.FileSystem()->PlatformSpecPtr());
    FInfo info{};
    if (FSpGetFInfo(spec, &info) != noErr || info.fdType != kLocaleFileType ||
        info.fdCreator != kLocaleFileCreator) {
        return false;
    }
    // Opening makes the file current; only a secondary locale file stays current.
    const SInt16 current = CurResFile();
    const SInt16 refNum = FSpOpenResFile(spec, fsRdPerm);
    const OSErr error = ResError();
    if (!m_secondary || refNum == -1 || error != noErr) {
        UseResFile(current);
    }
    if (refNum == -1 || error != noErr) {
        return false;
    }
    *source = refNum;
    return true;
}

void XCHG_Locale::ClosePlatformFile(XCHG_ResourceSource source) {
    CloseResFile(source);
}

XCHG_ResourceSource XCHG_Locale::PluginResourceFile() const {
    return gResFile;
}

#endif
