/*
 * Checks where the locale lookup finds its locale file, and when it searches again. Each test
 * writes small resource files into the temporary plug-in folder, initialises gLocale and reads
 * string 1010. The text written into each file names the folder it sits in, so the string that
 * comes back shows which file won. The fixture leaves gLocale with no sources, so a test controls
 * when the search runs by choosing when it calls InitializeLocale or does a lookup. Two checks are
 * built only for the Mac flavour: the locale file's type and creator, and that the current
 * resource file is restored.
 */
#include "XCHG_LocaleTestHost.h"

#include "XCHG_Locale.h"
#include "XCHG_Utils.h"

#include "AcroViewFunctions.h"
#include "HostEntryFor.h"
#include "StandinHost.h"

#if GEOMETRY_FLAVOUR_MAC
#include "Carbon.h"
#endif

#include <sys/stat.h>

#include <cstring>
#include <fstream>
#include <string>
#include <vector>

namespace {

// String 1010 reads "Apply" in the plug-in's own resources.
const char kOwnApply[] = "Apply";

// A fixture that holds only string 1010 and no colours, so each test can tell which file answered
// a lookup.
XCHG_FixtureResources ApplyReads(const std::string& text) {
    return {{{1010, text}}, {}};
}

// Goes through the normal string lookup. The result is turned into a std::string before the
// 256-byte buffer goes out of scope.
std::string String1010() {
    char buffer[256];
    return XCHG_LoadString(1010, buffer, sizeof buffer);
}

class XCHG_LocaleSearch : public XCHG_LocaleTest {};

struct SearchCase {
    const char* name;
    std::vector<const char*> foldersWithFile;
    const char* expected;
};

TEST_F(XCHG_LocaleSearch, PluginFolderThenLocaleThenHelp) {
    // Each case lists the folders that get a file reading "from '<folder>'"; a null expected means
    // no file is written, so the plug-in's own "Apply" is read. In "in Locale and in Help" the
    // Help file is written first and Locale still wins, which shows that the search order decides,
    // not the order of writing.
    const SearchCase cases[] = {
        {"beside the plug-in", {""}, ""},
        {"in Locale", {"Locale/"}, "Locale/"},
        {"in Help", {"Help/"}, "Help/"},
        {"beside the plug-in and in Locale", {"Locale/", ""}, ""},
        {"in Locale and in Help", {"Help/", "Locale/"}, "Locale/"},
        {"nowhere", {}, nullptr},
    };
    for (const SearchCase& c : cases) {
        // The cases share one plug-in folder, so files left by the previous case are removed from
        // all three places first; removing a file that does not exist simply fails and is ignored.
        for (const char* folder : {"", "Locale/", "Help/"}) {
            std::remove((PluginFolder() + folder + LocaleFileName()).c_str());
        }
        for (const char* folder : c.foldersWithFile) {
            WriteLocaleFile(folder, ApplyReads(std::string("from '") + folder + "'"));
        }
        // Initialising again for each case restarts the search, so the earlier case's result is
        // not reused.
        InitializeLocale();
        const std::string expected =
            c.expected ? std::string("from '") + c.expected + "'" : std::string(kOwnApply);
        EXPECT_EQ(String1010(), expected) << c.name;
    }
}

TEST_F(XCHG_LocaleSearch, FilesThatAreNoLocaleFilesArePassedOver) {
    // A folder of the locale file's name beside the plug-in, a damaged file in "Locale".
    mkdir((PluginFolder() + LocaleFileName()).c_str(), 0700);
    mkdir((PluginFolder() + "Locale").c_str(), 0700);
    std::ofstream(PluginFolder() + "Locale/" + LocaleFileName()) << "not a resource file";
    WriteLocaleFile("Help/", ApplyReads("Anwenden"));
    InitializeLocale();
    EXPECT_EQ(String1010(), "Anwenden");
}

#if GEOMETRY_FLAVOUR_MAC
TEST_F(XCHG_LocaleSearch, AMacLocaleFileNeedsItsTypeAndCreator) {
    // Without its type and creator, the file beside the plug-in would otherwise win over the one
    // in Locale.
    WriteLocaleFile("", ApplyReads("untyped"), false);
    WriteLocaleFile("Locale/", ApplyReads("Anwenden"));
    InitializeLocale();
    EXPECT_EQ(String1010(), "Anwenden");
}

TEST_F(XCHG_LocaleSearch, TheSearchLeavesTheCurrentResourceFileAlone) {
    WriteLocaleFile("", ApplyReads("Anwenden"));
    InitializeLocale();
    // The test makes gResFile current before the search and checks that the same file is current
    // afterwards.
    UseResFile(gResFile);
    gLocale.LocaleResourceFile();
    EXPECT_EQ(CurResFile(), gResFile);
}
#endif

TEST_F(XCHG_LocaleSearch, AFailedSearchIsNotRepeatedUntilInitialisation) {
    InitializeLocale();
    EXPECT_EQ(String1010(), kOwnApply);
    WriteLocaleFile("", ApplyReads("Anwenden"));
    // The first search found nothing. Until the next initialisation, a file written after that
    // search stays unseen and the source stays empty.
    EXPECT_EQ(gLocale.LocaleResourceFile(), XCHG_ResourceSource{});
    EXPECT_EQ(String1010(), kOwnApply);
    InitializeLocale();
    EXPECT_EQ(String1010(), "Anwenden");
}

TEST_F(XCHG_LocaleSearch, ALookupBeforeInitialisationKeepsTheLocaleForTheSession) {
    WriteLocaleFile("Locale/", ApplyReads("Anwenden"));
    // The lookup is made before initialising. The file it finds stays in use after
    // InitializeLocale, and the failsafe becomes the module on Windows and gResFile elsewhere.
    String1010();
    InitializeLocale();
    EXPECT_EQ(String1010(), "Anwenden");
    EXPECT_EQ(gLocale.FailsafeResourceFile(),
#if GEOMETRY_FLAVOUR_WIN
              gPluginModule
#else
              gResFile
#endif
    );
}

TEST_F(XCHG_LocaleSearch, TheLanguagePicksTheFile) {
    WriteLocaleFile("", ApplyReads("Anwenden"));
    host.Viewer().SetLanguage("FRA");
    // LocaleFileName follows the viewer's current language, so this second file gets the FRA name
    // and does not overwrite the first.
    WriteLocaleFile("", ApplyReads("Appliquer"));
    InitializeLocale();
    EXPECT_EQ(String1010(), "Appliquer");
    host.Viewer().SetLanguage("DEU");
    InitializeLocale();
    EXPECT_EQ(String1010(), "Anwenden");
}

TEST_F(XCHG_LocaleSearch, PathsThatNameNoFileOpenNothing) {
    InitializeLocale();
    const std::string folder = PluginFolderDIPath();
    const std::string tooLong(300, 'x');
    // The four paths are a missing file, a 300-character name, a missing subfolder and an empty
    // path. None of them may open, while the real file written below does.
    for (const std::string& path :
         {folder + "Missing.DEU", folder + tooLong, folder + "Sub/Missing.DEU", std::string()}) {
        EXPECT_FALSE(gLocale.OpenLocaleResFile(path)) << path;
    }
    WriteLocaleFile("", ApplyReads("Anwenden"));
    EXPECT_TRUE(gLocale.OpenLocaleResFile(folder + LocaleFileName()));
}

// A host that writes every byte of the 4-byte language buffer, with no NUL.
void WriteFourCharacterLanguage(char* buffer) {
    // Fills all four bytes and writes no terminator.
    std::memcpy(buffer, "ENGB", 4);
}

TEST_F(XCHG_LocaleSearch, TheLanguageCodeIsReadWithinItsFourBytes) {
    EXPECT_EQ(gLocale.Id(), "DEU");
    standin::InstallHostFunction<kHostTableAcroView, kSelAVAppGetLanguage,
                                 &WriteFourCharacterLanguage>(host.Tables());
    // "ENGB" in full, with nothing after it, shows the code stops after four bytes and does not
    // run on past the buffer.
    EXPECT_EQ(gLocale.Id(), "ENGB");
}

} // namespace
