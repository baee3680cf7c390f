/*
 * Builds a host toolbar and puts the plug-in's menu items into a menu that goes with it. Create
 * makes the toolbar and, when a host version check passes, an end separator button. Depending on a
 * second version check, AddToolBarItem sends each item either to a shared tools submenu placed in
 * the Advanced menu or to the submenu of the menu item named after the toolbar. Host objects the
 * wrapper still holds are released by the destructor.
 */
#include "XCHG_ToolBar.h"

#include "XCHG_AVCalls.h"
#include "XCHG_Utils.h"

#include "PDFL_CorCalls.h"
#include "PDFL_NoThrowHostCall.h"

#include "HostTableGlobals.h"

const GLIB_String TalvToolBarName = "TALV:XCHG_TalvToolBar";
const GLIB_String TalvToolBarNameTitle = "Talv Tools";
const GLIB_String ToolBarSeparatorName = "TALV:EndToolBarSeparator";
const GLIB_String TalvToolBarSeparator = "TALV:TalvToolsMenuBarSeparator";
const GLIB_String TalvToolsSubmenuInternalName = "TALV:TalvToolsSubMenuName";
const GLIB_String TalvToolsSubmenuName = "";
const GLIB_String TalvToolsInternalMenuName = "TALV:TalvToolsMenuName";

namespace {

constexpr int kToolsMenuItemTitle = 20028;
constexpr int32_t kAppendIndex = 9999;

} // namespace

XCHG_ToolBar::XCHG_ToolBar()
    : m_toolBar(nullptr), m_toolsMenu(nullptr), m_endSeparator(nullptr),
      m_menuBarSeparator(nullptr) {}

// Each member is cleared before its host call, so a failing release never leaves behind a pointer
// that could be released twice. The tools-menu item wrapper is destroyed last.
XCHG_ToolBar::~XCHG_ToolBar() {
    // Each host object goes on its own, whatever the host says about the others.
    if (m_endSeparator) {
        AVToolButtonObj* separator = m_endSeparator;
        m_endSeparator = nullptr;
        PDFL_NoThrowHostCall("AVToolButtonDestroy",
                             [separator] { XCHG_AVToolButtonDestroy(separator); });
    }
    if (m_menuBarSeparator) {
        AVMenuItem* separator = m_menuBarSeparator;
        m_menuBarSeparator = nullptr;
        PDFL_NoThrowHostCall("AVMenuItemRelease",
                             [separator] { XCHG_AVMenuItemRelease(separator); });
    }
    if (m_toolsMenu) {
        AVMenu* menu = m_toolsMenu;
        m_toolsMenu = nullptr;
        PDFL_NoThrowHostCall("AVMenuRelease", [menu] { XCHG_AVMenuRelease(menu); });
    }
    PDFL_NoThrowHostCall("XCHG_AVMenuItemObj::Destroy", [this] { m_toolsMenuItem.Destroy(); });
}

void XCHG_ToolBar::Create(const GLIB_String& name, const GLIB_String& title,
                          AVToolBarPosition* position) {
    m_toolBar = XCHG_AVToolBarNew(name.c_str(), title.c_str());
    // Without a toolbar, nothing is registered and no separator is made.
    if (!m_toolBar) {
        return;
    }
    XCHG_AVAppRegisterToolBarPosition(name.c_str(), 0, position);
    if (XCHG_RunTimeCheckForAcro6OrHighier()) {
        // Example: the toolbar name "Bar" gives "Bar:TALV:EndToolBarSeparator" as the separator
        // button's name.
        const GLIB_String separatorName = name + ":" + ToolBarSeparatorName;
        m_endSeparator =
            XCHG_AVToolButtonNew(PDFL_ASAtomFromString(separatorName.c_str()), nullptr, 0, 1);
        if (m_endSeparator) {
            XCHG_AVToolBarAddButton(m_toolBar, m_endSeparator, 0, nullptr);
        }
    }
}

void XCHG_ToolBar::AddToolBarItem(const GLIB_String& toolBarName, const XCHG_AVMenuItemObj& item) {
    AVMenuItem* hostItem = item.GetAVMenuItem();
    if (!hostItem) {
        return;
    }
    if (XCHG_RunTimeCheckForAcro7OrHighier()) {
        AddToSharedToolsMenu(hostItem);
    } else {
        AddToToolBarMenu(toolBarName, hostItem);
    }
}

void XCHG_ToolBar::AddToSharedToolsMenu(AVMenuItem* item) {
    AVMenubar* menubar = XCHG_AVAppGetMenubar();
    // Acquiring by name finds a shared menu made earlier, and the acquired reference is released
    // right after the item goes in.
    AVMenu* shared = XCHG_AVMenubarAcquireMenuByName(menubar, TalvToolsSubmenuInternalName.c_str());
    if (shared) {
        XCHG_AVMenuAddMenuItem(shared, item, 0);
        XCHG_AVMenuRelease(shared);
        return;
    }
    // With no shared menu yet, the menu is made here, wrapped in a submenu item titled by string
    // 20028, and that item is placed in the menubar.
    m_toolsMenu = XCHG_AVMenuNew(TalvToolsSubmenuName.c_str(), TalvToolsSubmenuInternalName.c_str(),
                                 gExtensionID);
    if (!m_toolsMenu) {
        return;
    }
    XCHG_AVMenuAddMenuItem(m_toolsMenu, item, 0);
    m_toolsMenuItem.CreateSubMenu(kToolsMenuItemTitle, TalvToolsInternalMenuName.c_str(),
                                  m_toolsMenu);
    PlaceToolsMenuItem(menubar);
    // The tools-menu item holds the menu from now on; releasing it again later would be a
    // second release.
    XCHG_AVMenuRelease(m_toolsMenu);
    m_toolsMenu = nullptr;
}

void XCHG_ToolBar::PlaceToolsMenuItem(AVMenubar* menubar) {
    AVMenu* advanced = XCHG_AVMenubarAcquireMenuByName(menubar, "Advanced");
    // Both lookups acquire a reference, so each one found is released below whether or not the
    // item is placed.
    AVMenuItem* endGroup = XCHG_AVMenubarAcquireMenuItemByName(menubar, "endTooldGroup1");
    AVMenuItem* toolsItem = m_toolsMenuItem.GetAVMenuItem();
    const bool placed = advanced && toolsItem;
    if (placed) {
        // Example: with the end-group item at index 4, the tools item goes at 4. When the
        // end-group item is missing or not in the menu (an index below 0), the item goes at
        // kAppendIndex.
        const int32_t index = endGroup ? XCHG_AVMenuGetMenuItemIndex(advanced, endGroup) : -1;
        XCHG_AVMenuAddMenuItem(advanced, toolsItem, index >= 0 ? index : kAppendIndex);
    }
    if (endGroup) {
        XCHG_AVMenuItemRelease(endGroup);
    }
    if (advanced) {
        XCHG_AVMenuRelease(advanced);
    }
    // An item that found no menu stays with its wrapper, which removes it.
    if (placed) {
        XCHG_AVMenuItemRelease(toolsItem);
    }
}

void XCHG_ToolBar::AddToToolBarMenu(const GLIB_String& toolBarName, AVMenuItem* item) {
    // Finds the menu item named after the toolbar; without it, the item is dropped.
    AVMenuItem* barItem =
        XCHG_AVMenubarAcquireMenuItemByName(XCHG_AVAppGetMenubar(), toolBarName.c_str());
    if (!barItem) {
        return;
    }
    AVMenu* submenu = XCHG_AVMenuItemAcquireSubmenu(barItem);
    // A submenu with exactly one item gets a separator first, and both the separator and the item
    // are inserted at index 0.
    if (submenu && XCHG_AVMenuGetNumMenuItems(submenu) == 1) {
        m_menuBarSeparator = XCHG_AVMenuItemNew("-", TalvToolBarSeparator.c_str(), nullptr, 0, 0, 0,
                                                nullptr, gExtensionID);
        if (m_menuBarSeparator) {
            XCHG_AVMenuAddMenuItem(submenu, m_menuBarSeparator, 0);
        }
    }
    // The bar item is released before the item is added, and the acquired submenu is released
    // after.
    XCHG_AVMenuItemRelease(barItem);
    if (submenu) {
        XCHG_AVMenuAddMenuItem(submenu, item, 0);
        XCHG_AVMenuRelease(submenu);
    }
}
