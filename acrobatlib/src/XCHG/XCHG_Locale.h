// Where localised resources come from: a locale resource file (Mac) or locale module (Windows)
// named after the plug-in with the host's language as extension, found beside the plug-in or in
// its "Locale" or "Help" folder, and the plug-in's own resources as the failsafe source.
#pragma once

#include "XCHG_ResourceSource.h"

#include "GLIB_String.h"

#include <cstdint>

class GFIL_FileSpec;

class XCHG_Locale {
public:
    XCHG_Locale();
    ~XCHG_Locale();
    XCHG_Locale(const XCHG_Locale&) = delete;
    XCHG_Locale& operator=(const XCHG_Locale&) = delete;

    // Releases the locale source, makes the plug-in's own resources the failsafe source and
    // lets the next lookup search again.
    void Initialize();
    // The locale source, else the failsafe source.
    XCHG_ResourceSource DefaultResourceFile();
    XCHG_ResourceSource FailsafeResourceFile() const;
    // Searches on the first call; the locale source (Mac: else the secondary one), or 0.
    XCHG_ResourceSource LocaleResourceFile();
    void ReleaseLocaleResFile();

    static XCHG_Locale& GetLocale();

    // The host's language code.
    GLIB_String Id() const;

    // True when a locale source is open after trying the file at the device-independent path.
    bool OpenLocaleResFile(const GLIB_String& diPath);
    // Tries <base>.<Id> in the plug-in folder, then in "Locale/", then in "Help/".
    void SearchForLocaleResFile();

#if GEOMETRY_FLAVOUR_WIN
    // Searches into the second slot when no search ran yet; the second slot's module.
    XCHG_ResourceSource SecondLocaleResourceFile();
    void ReleaseSecondLocaleResFile();
#endif

private:
    // Platform bodies.
    // The locale source of an existing file; false when it is no locale file.
    bool OpenPlatformFile(const GFIL_FileSpec& file, XCHG_ResourceSource* source);
    void ClosePlatformFile(XCHG_ResourceSource source);
    XCHG_ResourceSource PluginResourceFile() const;

    XCHG_ResourceSource m_localeSource;
    XCHG_ResourceSource m_secondarySource;
    XCHG_ResourceSource m_failsafeSource;
    uint8_t m_secondary;
    uint8_t m_searched;
};

extern XCHG_Locale gLocale;
