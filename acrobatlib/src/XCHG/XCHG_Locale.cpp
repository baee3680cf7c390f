/*
 * Finds the plug-in's localised resources through the one shared gLocale. LocaleResourceFile
 * searches only on the first call, or after Initialize clears m_searched. A search releases the
 * old locale source and tries "<base>.<language>" in three folders in turn. OpenLocaleResFile
 * stores what it opens in the primary slot, or in the secondary slot when m_secondary is set.
 * DefaultResourceFile falls back to the plug-in's own resources when no locale source is open.
 */
#include "XCHG_Locale.h"

#include "XCHG_AVCalls.h"
#include "XCHG_Plugin.h"
#include "XCHG_Utils.h"

#include "GFIL_Exception.h"
#include "GFIL_FileSpec.h"
#include "GFIL_Utils.h"
#include "GLIB_Exception.h"
#include "GLIB_LogMessage.h"

#include <cstring>

namespace {

// Only this error code from building the file spec is turned into false; any other GLIB_Exception
// is rethrown.
constexpr uint32_t kInvalidSpecCode = 1158001;
// The host writes a language code of up to four characters; the spare bytes keep a code that
// comes with its NUL inside the buffer.
constexpr size_t kLanguageCodeLength = 4;
constexpr size_t kLanguageBufferSize = 8;

} // namespace

XCHG_Locale gLocale;

XCHG_Locale::XCHG_Locale()
    : m_localeSource(0), m_secondarySource(0), m_failsafeSource(0), m_secondary(0), m_searched(0) {}

XCHG_Locale::~XCHG_Locale() {
    // Only the primary slot is released here.
    ReleaseLocaleResFile();
}

void XCHG_Locale::Initialize() {
    ReleaseLocaleResFile();
    m_failsafeSource = PluginResourceFile();
    // A lookup made before now searched without the plug-in's folder; search again.
    m_searched = 0;
}

XCHG_ResourceSource XCHG_Locale::DefaultResourceFile() {
    const XCHG_ResourceSource locale = LocaleResourceFile();
    return locale ? locale : m_failsafeSource;
}

XCHG_ResourceSource XCHG_Locale::FailsafeResourceFile() const {
    return m_failsafeSource;
}

XCHG_ResourceSource XCHG_Locale::LocaleResourceFile() {
    if (!m_searched) {
        SearchForLocaleResFile();
    }
#if GEOMETRY_FLAVOUR_WIN
    // Windows returns only the primary slot here; the secondary is reached through
    // SecondLocaleResourceFile.
    return m_localeSource;
#else
    return m_localeSource ? m_localeSource : m_secondarySource;
#endif
}

void XCHG_Locale::ReleaseLocaleResFile() {
    if (m_localeSource) {
        ClosePlatformFile(m_localeSource);
        m_localeSource = 0;
    }
}

XCHG_Locale& XCHG_Locale::GetLocale() {
    return gLocale;
}

GLIB_String XCHG_Locale::Id() const {
    // The zeroed buffer and the length cap keep the code to at most four characters. For example,
    // "ENU" gives 3 characters, and a four-character code written without its NUL still gives 4.
    char buffer[kLanguageBufferSize] = {};
    XCHG_AVAppGetLanguage(buffer);
    return GLIB_String(buffer, strnlen(buffer, kLanguageCodeLength));
}

bool XCHG_Locale::OpenLocaleResFile(const GLIB_String& diPath) {
    GFIL_FileSpec file;
    try {
        // The conversion goes from the device-independent path to a platform path, then to wide
        // text, then to a file spec.
        file = GFIL_SpecFromPlatformPath(GLIB_NToWString(XCHG_DIPath2DDPath(diPath)));
    } catch (const GLIB_Exception& e) {
        if (e.code() != kInvalidSpecCode) {
            throw;
        }
        return false;
    }
    // A missing path or a folder opens nothing, and the result then depends only on what the slots
    // already hold.
    if (file.HasFileSpec() && file.FileSpecExists() && file.FileSpecIsAFile()) {
        XCHG_ResourceSource source = 0;
        if (!OpenPlatformFile(file, &source)) {
            return false;
        }
        (m_secondary ? m_secondarySource : m_localeSource) = source;
    }
    // The result is true whenever either slot holds a source, including one opened before this
    // call.
    return m_localeSource || m_secondarySource;
}

void XCHG_Locale::SearchForLocaleResFile() {
    // The flag is set before any early return, so a search that finds nothing is not repeated
    // until Initialize clears it.
    m_searched = 1;
    ReleaseLocaleResFile();
    const XCHG_Plugin* plugin = XCHG_Plugin::GetPlugin();
    if (!plugin) {
        return;
    }
    GLIB_String folder;
    try {
        folder = plugin->GetPluginPath();
    } catch (const GLIB_Exception& e) {
        // Without the plug-in's folder there is no locale file; its own resources serve.
        GLIB_LogMessage::Log(GLIB_WARNING, e.message(), __FILE__, __LINE__);
        return;
    }
    const GLIB_String name = plugin->GetPluginFileNameBase() + "." + Id();
    // Worked case: base "Tool" and language "ENU" try "Tool.ENU", then "Locale/Tool.ENU", then
    // "Help/Tool.ENU", stopping at the first one that opens.
    for (const char* subfolder : {"", "Locale/", "Help/"}) {
        if (OpenLocaleResFile(folder + subfolder + name)) {
            return;
        }
    }
}
