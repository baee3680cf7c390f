// Windows bodies of the locale: locale modules, loaded as data files only (never run).
#if GEOMETRY_FLAVOUR_WIN

#include "XCHG_Locale.h"

#include "XCHG_Globals.h"

#include "GFIL_FileSpec.h"
#include "GFIL_Utils.h"

#include "windows.h"

bool XCHG_Locale::OpenPlatformFile(const GFIL_FileSpec& file, XCHG_ResourceSource* source) {
    // The module is loaded only as a data file, so its resources can be read. Any failure leaves a
    // null source and returns false.
    const GLIB_WString path = GFIL_PlatformPathFromSpec(file);
    *source = LoadLibraryExW(path.c_str(), nullptr, LOAD_LIBRARY_AS_DATAFILE);
    return *source != nullptr;
}

void XCHG_Locale::ClosePlatformFile(XCHG_ResourceSource source) {
    FreeLibrary(source);
}

XCHG_ResourceSource XCHG_Locale::PluginResourceFile() const {
    // The plug-in's own module is the failsafe source.
    return gPluginModule;
}

XCHG_ResourceSource XCHG_Locale::SecondLocaleResourceFile() {
    // The flag is set before the search so that what is found goes into the secondary slot. It
    // stays set for every later search.
    m_secondary = 1;
    // Once a search has run, whatever the secondary slot holds is returned without searching
    // again, even null.
    if (!m_searched) {
        SearchForLocaleResFile();
    }
    return m_secondarySource;
}

void XCHG_Locale::ReleaseSecondLocaleResFile() {
    if (m_secondarySource) {
        FreeLibrary(m_secondarySource);
        m_secondarySource = nullptr;
    }
}

#endif
