// The help item: opening the help document in the language's folder under "Help", and the note
// when it cannot be found.
#include "XCHG_HelpMenuItem.h"
#include "XCHG_LocaleTestHost.h"
#include "XCHG_Utils.h"

#include "HostEntryFor.h"
#include "HostFunctions.h"
#include "HostMenus.h"
#include "SamplePdf.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <string>
#include <vector>

namespace {

#if GEOMETRY_FLAVOUR_WIN
// The volume that the fixture's host puts in front of device-independent paths on this platform;
// PathFromVolumePath strips it.
const std::string kDIVolume = "/C";
#else
const std::string kDIVolume = "/Macintosh HD";
#endif

using PathFromDIPathProc = HostFunction<kHostTableAcroSupport, kSelASFileSysPathFromDIPath>::Proc;
// The host's own path function, saved before the fixture replaces it, so that PathFromVolumePath
// can forward to it.
PathFromDIPathProc g_standInPathFromDIPath = nullptr;

// The fixture's host gives device-independent paths on a volume that stands for "/": this host
// takes the volume off and leaves the rest to the stand-in's own path function.
ASPathNameRec* PathFromVolumePath(ASFileSysRec* fileSystem, const char* text,
                                  ASPathNameRec* relative) {
    std::string path = text ? text : "";
    // rfind at position 0 is a prefix test. The trailing slash means only a whole volume part is
    // removed, so on Windows "/C/a" becomes "/a" while "/Cx" and a bare "/C" stay as they are.
    if (path.rfind(kDIVolume + "/", 0) == 0) {
        path.erase(0, kDIVolume.size());
    }
    return g_standInPathFromDIPath(fileSystem, path.c_str(), relative);
}

class XCHG_HelpMenuItemTest : public XCHG_LocaleTest {
protected:
    XCHG_HelpMenuItemTest() {
        InitializeLocale();
        // The current entry is read before InstallHostFunction overwrites it; read afterwards, it
        // would be PathFromVolumePath and the forward would call itself.
        g_standInPathFromDIPath = reinterpret_cast<PathFromDIPathProc>(
            host.Table(kHostTableAcroSupport, 0x70000)[kSelASFileSysPathFromDIPath]);
        standin::InstallHostFunction<kHostTableAcroSupport, kSelASFileSysPathFromDIPath,
                                     &PathFromVolumePath>(host.Tables());
    }

    // The help document's place: the language's folder under "Help" beside the plug-in.
    std::string HelpFolder() { return PluginFolder() + "Help/" + host.Viewer().Language(); }

    // mkdir does not create parents, so "Help" is made before the language folder; an error from a
    // folder that already exists is ignored.
    void WriteHelpDocument() {
        mkdir((PluginFolder() + "Help").c_str(), 0700);
        mkdir(HelpFolder().c_str(), 0700);
        standin::SamplePdf().Write(HelpFolder() + "/Geometry.pdf");
    }

    // The file name of each open document in the order the viewer lists them; a working help item
    // makes the help PDF appear here.
    std::vector<std::string> ShownFiles() {
        std::vector<std::string> files;
        for (AVDoc* document : host.PageViews().Docs().All()) {
            files.push_back(host.Documents().Of(document->pdDoc).Pdf().getFilename());
        }
        return files;
    }

    // Only alerts of the note kind, so other alerts the host shows do not change the comparison.
    std::vector<std::string> NoteTexts() {
        std::vector<std::string> texts;
        for (const standin::HostAlert& alert : host.Viewer().Alerts()) {
            if (alert.kind == standin::HostAlert::kNote) {
                texts.push_back(alert.text);
            }
        }
        return texts;
    }

    const std::string itemName = "TALV_TestPlugin:ExtensionHelpTALV_TestPlugin";
};

TEST_F(XCHG_HelpMenuItemTest, ChoosingTheItemOpensTheHelpDocumentInTheViewer) {
    WriteHelpDocument();
    XCHG_HelpMenuItem help;
    help.Install(1107, "Geometry.pdf");

    const standin::MenuChoice choice = host.Menus().Choose(itemName);
    EXPECT_TRUE(choice.executed);
    EXPECT_EQ(choice.hostError, 0);
    EXPECT_EQ(ShownFiles(), std::vector<std::string>{HelpFolder() + "/Geometry.pdf"});
    EXPECT_TRUE(NoteTexts().empty());
}

TEST_F(XCHG_HelpMenuItemTest, AMissingHelpDocumentGivesTheNoteWithThePlatformsPath) {
    XCHG_HelpMenuItem help;
    help.Install(1107, "Geometry.pdf");
    host.Menus().Choose(itemName);

    // The fixture sets the language to DEU, hence the DEU folder; nothing was written there, so
    // the document is missing.
    const std::string diPath = PluginFolderDIPath() + "Help/DEU/Geometry.pdf";
#if GEOMETRY_FLAVOUR_WIN
    // Windows form: the "/C" volume becomes "C:" and slashes become backslashes, e.g. "/C/p/Help"
    // becomes "C:\p\Help".
    std::string platformPath = "C:" + diPath.substr(2);
    for (char& c : platformPath) {
        c = c == '/' ? '\\' : c;
    }
#else
    // Mac form: the leading slash is dropped and slashes become colons, e.g. "/Macintosh HD/p"
    // becomes "Macintosh HD:p".
    std::string platformPath = diPath.substr(1);
    for (char& c : platformPath) {
        c = c == '/' ? ':' : c;
    }
#endif
    EXPECT_EQ(NoteTexts(),
              std::vector<std::string>{"Unable to find the help file:\r\r" + platformPath});
    EXPECT_TRUE(ShownFiles().empty());
    EXPECT_TRUE(host.ProtocolFaults().empty());
}

TEST_F(XCHG_HelpMenuItemTest, AnUnknownPluginFolderGivesTheNoteAndAnUnknownVersion) {
    XCHG_HelpMenuItem help;
    help.Install(1107, "Geometry.pdf");
    // The plug-in's module (Windows) or resource file (Mac) no longer names a folder.
#if GEOMETRY_FLAVOUR_WIN
    HMODULE own = gPluginModule;
    // With no module on Windows, or a resource file number that was never opened on Mac, the
    // plug-in's folder cannot be found, so the note names only the document.
    gPluginModule = nullptr;
#else
    const SInt16 own = gResFile;
    gResFile = 9999;
#endif
    const standin::MenuChoice choice = host.Menus().Choose(itemName);
#if GEOMETRY_FLAVOUR_WIN
    // Read while the module is unset, which is when the version falls back to "(unknown)".
    EXPECT_EQ(XCHG_VersionString(), "(unknown)");
    // The saved module goes back so the fixture's destructor frees the module it loaded.
    gPluginModule = own;
#else
    gResFile = own;
#endif
    EXPECT_EQ(choice.hostError, 0);
    EXPECT_EQ(NoteTexts(),
              std::vector<std::string>{"Unable to find the help file:\r\rGeometry.pdf"});
    // Exactly one alert: the unknown folder gives the note and nothing else.
    EXPECT_EQ(host.Viewer().Alerts().size(), 1u);
    EXPECT_TRUE(ShownFiles().empty());
}

TEST_F(XCHG_HelpMenuItemTest, WithoutADocumentNameTheItemDoesNothing) {
    WriteHelpDocument();
    // Never installed, so the item has no document name and ShowHelpDocument neither opens nor
    // alerts.
    XCHG_HelpMenuItem never;
    never.ShowHelpDocument();

    XCHG_HelpMenuItem uninstalled;
    uninstalled.Install(1107, "Geometry.pdf");
    // After Uninstall the item behaves like one that was never installed, and its menu entry is
    // gone, as the last check confirms.
    uninstalled.Uninstall();
    uninstalled.ShowHelpDocument();

    EXPECT_TRUE(ShownFiles().empty());
    EXPECT_TRUE(host.Viewer().Alerts().empty());
    EXPECT_TRUE(host.Menus().ItemNames("UsingExtensions").empty());
}

TEST_F(XCHG_HelpMenuItemTest, TheNoteWritesThePathAsThePlatformDoes) {
    struct Case {
        std::string diPath;
        std::string shown;
    } cases[] = {
#if GEOMETRY_FLAVOUR_WIN
        {"/C/Programs/Help/ENU/Geometry.pdf", "C:\\Programs\\Help\\ENU\\Geometry.pdf"},
        {"/D/x.pdf", "D:\\x.pdf"},
        {"Help/ENU/Geometry.pdf", "Help\\ENU\\Geometry.pdf"},
        {"/C", "\\C"},
#else
        {"/Macintosh HD/Plug-ins/Help/ENU/Geometry.pdf",
         "Macintosh HD:Plug-ins:Help:ENU:Geometry.pdf"},
        {"/Disk//x.pdf", "Disk::x.pdf"},
#endif
    };
    XCHG_HelpMenuItem help;
    for (const Case& c : cases) {
        host.Viewer().ClearAlerts();
        // ErrorReport converts the device-independent path itself. The cases show "/D/x.pdf"
        // becoming "D:\x.pdf", a relative path only changing its separators, and the empty part in
        // "/Disk//x.pdf" kept as "::".
        help.ErrorReport(c.diPath);
        EXPECT_EQ(NoteTexts(),
                  std::vector<std::string>{"Unable to find the help file:\r\r" + c.shown});
    }
}

} // namespace
