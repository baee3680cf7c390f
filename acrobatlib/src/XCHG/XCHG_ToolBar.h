// The maker's shared tool bar "TALV:XCHG_TalvToolBar": Create makes the named host tool bar with
// its default position and, on hosts 6 and newer, an end separator; AddToolBarItem places a menu
// item in the shared tools menu (host 6: the tool bar's own menu; host 7 and newer: the "Talv
// Tools" submenu of the host's "Advanced" menu, made by the first plug-in that needs it).
#pragma once

#include "XCHG_AVMenuItemObj.h"
#include "XCHG_AVToolBarObj.h"

#include "GLIB_String.h"

#include "AcroViewTypes.h"

extern const GLIB_String TalvToolBarName;
extern const GLIB_String TalvToolBarNameTitle;
extern const GLIB_String ToolBarSeparatorName;
extern const GLIB_String TalvToolBarSeparator;
extern const GLIB_String TalvToolsSubmenuInternalName;
extern const GLIB_String TalvToolsSubmenuName;
extern const GLIB_String TalvToolsInternalMenuName;

class XCHG_ToolBar : public XCHG_AVToolBarObj {
public:
    XCHG_ToolBar();
    // Destroys the end separator, releases what the tool bar still holds and destroys the
    // tools-menu item.
    ~XCHG_ToolBar() override;

    AVToolBarObj* GetAVToolBar() const override { return m_toolBar; }

    void Create(const GLIB_String& name, const GLIB_String& title, AVToolBarPosition* position);
    // Nothing when the item has no host item.
    void AddToolBarItem(const GLIB_String& toolBarName, const XCHG_AVMenuItemObj& item);

private:
    void AddToSharedToolsMenu(AVMenuItem* item);
    void PlaceToolsMenuItem(AVMenubar* menubar);
    void AddToToolBarMenu(const GLIB_String& toolBarName, AVMenuItem* item);

    AVToolBarObj* m_toolBar;
    XCHG_AVMenuItemObj m_toolsMenuItem;
    AVMenu* m_toolsMenu;
    AVToolButtonObj* m_endSeparator;
    AVMenuItem* m_menuBarSeparator;
};
