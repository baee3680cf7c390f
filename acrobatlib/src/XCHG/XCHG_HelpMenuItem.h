// The framework's help item, placed in the host's menu of plug-in help items ("UsingExtensions");
// choosing it opens the plug-in's help document, a PDF file in the language's folder under
// "Help" beside the plug-in, in the viewer.
#pragma once

#include "XCHG_AVMenuItemObj.h"

#include "GLIB_String.h"

class XCHG_HelpMenuItem : public XCHG_AVMenuItemObj {
public:
    XCHG_HelpMenuItem();
    ~XCHG_HelpMenuItem() override;

    // Creates the item, remembers the document's file name (not copied: the text must outlive
    // the item) and appends the item to the help menu, when the host has one.
    void Install(int titleStringId, const char* documentFileName);
    void Execute() override;
    // Destroys the item and forgets the file name.
    void Uninstall();
#if GEOMETRY_FLAVOUR_WIN
    void SetHelpFileName(const char* documentFileName) {
        m_helpFileName = documentFileName;
    }
#endif

    // Opens the document in the viewer; the note below when it cannot.
    void ShowHelpDocument();
    // The note that the document at this device-independent path cannot be found.
    void ErrorReport(GLIB_String diPath);

    static const char* const m_szHelpFileMissing;

private:
    const char* m_helpFileName;
};
