// A stand-in viewer with the plug-in's own compiled resources in a temporary plug-in folder, for
// the locale and loader tests. The host gives device-independent paths as the platforms' hosts
// do ("/Macintosh HD/tmp/..." on the Mac, "/C/tmp/..." on Windows). gLocale is initialised for
// each test and left with no locale source and no failsafe source.
#pragma once

#include "XCHG_EntryTestHost.h"
#include "XCHG_TestPlugin.h"

#include "XCHG_Locale.h"

#include "TemporaryFolder.h"

#include <cstdint>
#include <string>
#include <vector>

// The content of a small resource file written by a test.
struct XCHG_FixtureResources {
    struct Text {
        int32_t id;
        std::string text;
    };
    struct Colour {
        int32_t id;
        std::vector<int16_t> words;
    };
    std::vector<Text> strings;
    std::vector<Colour> colours;
};

class XCHG_LocaleTest : public XCHG_EntryTest {
protected:
    XCHG_LocaleTest();
    ~XCHG_LocaleTest() override;

    // The plug-in folder's host path, ending in "/".
    std::string PluginFolder() const { return temp.Path() + "/Plug-ins/"; }
    // The plug-in folder as the host's device-independent path, ending in "/".
    std::string PluginFolderDIPath() const;

    // Writes a locale file named after the plug-in and the viewer's language into the plug-in
    // folder or its subfolder ("Locale/", "Help/"). On the Mac a locale file has type 'LANG' and
    // creator 'CARO' unless asLocaleFile is false.
    void WriteLocaleFile(const std::string& subfolder, const XCHG_FixtureResources& resources,
                         bool asLocaleFile = true);
    // The name of the locale file: "Geometry." and the language.
    std::string LocaleFileName();

    // Makes the plug-in's own resources the failsafe source, as the initialise step does.
    void InitializeLocale() { XCHG_Locale::GetLocale().Initialize(); }

    standin::TemporaryFolder temp;
    XCHG_TestPlugin plugin;
};

// Writes the resources as the flavour's resource file (Mac resource fork, Windows .res).
void XCHG_WriteResourceFile(const std::string& hostPath, const XCHG_FixtureResources& resources);

// Copies a file byte for byte.
void XCHG_CopyFile(const std::string& from, const std::string& to);
