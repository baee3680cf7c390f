/*
 * Installs and runs the plug-in's help menu item. Install builds the item name from
 * "ExtensionHelp" plus the plug-in name, creates the item, stores the file name, and appends the
 * item to the host's "UsingExtensions" menu when it exists. Execute builds a path from the plug-in
 * folder, "Help/", the language code and the file name, opens that PDF as a document, and shows it
 * in the viewer. Any failure becomes an alert naming the path in platform form.
 */
#include "XCHG_HelpMenuItem.h"

#include "XCHG_AVCalls.h"
#include "XCHG_Locale.h"
#include "XCHG_Plugin.h"
#include "XCHG_Utils.h"

#include "PDFL_ASCalls.h"
#include "PDFL_NoThrowHostCall.h"
#include "PDFL_PDCalls.h"

#include "GLIB_Exception.h"

namespace {

constexpr uint32_t kNameSize = 256;
constexpr int32_t kAppendIndex = 9999;
const char* const kHelpMenuName = "UsingExtensions";

// The path as the platform writes it: Mac "Disk:Folder:File"; Windows with backslashes, and a
// leading "\C\" made "C:\".
GLIB_String PlatformPath(const GLIB_String& diPath) {
#if GEOMETRY_FLAVOUR_WIN
    // Worked case: "/C/Plug/x.pdf" becomes "\C\Plug\x.pdf", then path[1] 'C' plus ":\" plus
    // "Plug\x.pdf" gives "C:\Plug\x.pdf".
    std::string path = diPath;
    for (char& c : path) {
        if (c == '/') {
            c = '\\';
        }
    }
    // Any path starting with a backslash and at least three characters long is rewritten this way,
    // and its third character is dropped as the separator.
    if (path.size() >= 3 && path[0] == '\\') {
        path = std::string(1, path[1]) + ":\\" + path.substr(3);
    }
    return GLIB_String(path);
#else
    return XCHG_DIPath2DDPath(diPath);
#endif
}

} // namespace

// The two carriage returns put the path on its own line below the message.
const char* const XCHG_HelpMenuItem::m_szHelpFileMissing = "Unable to find the help file:\r\r";

XCHG_HelpMenuItem::XCHG_HelpMenuItem() : m_helpFileName(nullptr) {}

XCHG_HelpMenuItem::~XCHG_HelpMenuItem() {
    PDFL_NoThrowHostCall("XCHG_HelpMenuItem::Uninstall", [this] { Uninstall(); });
}

void XCHG_HelpMenuItem::Install(int titleStringId, const char* documentFileName) {
    char name[kNameSize];
    // The name is built within kNameSize bytes from a fixed prefix and the plug-in's name.
    GLIB_StrMaxCpy(name, "ExtensionHelp", kNameSize);
    GLIB_StrMaxCat(name, XCHG_Plugin::GetPlugin()->GetName(), kNameSize);
    Create(titleStringId, name, 0, 0, 0);
    m_helpFileName = documentFileName;

    AVMenu* menu = XCHG_AVMenubarAcquireMenuByName(XCHG_AVAppGetMenubar(), kHelpMenuName);
    if (!menu) {
        return;
    }
    // If the host made no item, nothing is added, but the acquired menu is still released.
    if (GetAVMenuItem()) {
        XCHG_AVMenuAddMenuItem(menu, GetAVMenuItem(), kAppendIndex);
    }
    XCHG_AVMenuRelease(menu);
}

void XCHG_HelpMenuItem::Execute() {
    ShowHelpDocument();
}

void XCHG_HelpMenuItem::Uninstall() {
    Destroy();
    // With the name cleared, a later Execute returns at once.
    m_helpFileName = nullptr;
}

void XCHG_HelpMenuItem::ShowHelpDocument() {
    if (!m_helpFileName) {
        return;
    }
    GLIB_String folder;
    bool folderKnown = true;
    try {
        folder = XCHG_Plugin::GetPlugin()->GetPluginPath();
    } catch (const GLIB_Exception&) {
        // A GLIB_Exception from GetPluginPath means the folder is unknown.
        folderKnown = false;
    }
    if (!folderKnown) {
        // No folder to look in: the note names the document alone.
        XCHG_AVAlertNote((GLIB_String(m_szHelpFileMissing) + m_helpFileName).c_str());
        return;
    }
    // Worked case: folder "/C/Plug/", language "ENU" and file "guide.pdf" give
    // "/C/Plug/Help/ENU/guide.pdf".
    const GLIB_String path =
        folder + "Help/" + XCHG_Locale::GetLocale().Id() + "/" + m_helpFileName;
    ASFileSysRec* fileSystem = PDFL_ASGetDefaultFileSys();
    ASPathNameRec* hostPath = PDFL_ASFileSysPathFromDIPath(fileSystem, path.c_str(), nullptr);
    // A path the file system cannot convert counts as a failure without any attempt to open it.
    bool failed = !hostPath;
    if (hostPath) {
        try {
            PDDoc* document = PDFL_PDDocOpen(hostPath, fileSystem, nullptr, 0);
            XCHG_AVDocOpenFromPDDoc(document, nullptr);
        } catch (const GLIB_Exception&) {
            // A throw from either opening the PDF or showing it counts as the same failure.
            failed = true;
        }
    }
    // The note is a host call: it is made outside the catch block.
    if (failed) {
        ErrorReport(path);
    }
}

void XCHG_HelpMenuItem::ErrorReport(GLIB_String diPath) {
    const GLIB_String text = GLIB_String(m_szHelpFileMissing) + PlatformPath(diPath);
    XCHG_AVAlertNote(text.c_str());
}
