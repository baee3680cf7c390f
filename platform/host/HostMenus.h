// The stand-in viewer's menu bar: menus and menu items with names, titles, submenus and the
// three procedures of an item. The plug-in's references are counted: making or acquiring a menu
// or an item gives one, releasing ends one, and removing an item ends the reference that making
// it gave. A release without a reference, a null handle or a handle of an ended object is a
// protocol fault of the plug-in. Nothing is freed before the host ends, so a stale handle is
// recognised instead of read.
#pragma once

#include "AcroViewTypes.h"
#include "HostTypes.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <set>
#include <string>
#include <vector>

struct AVMenubar {
    int unused;
};

struct AVMenu {
    std::string name;
    std::string title;
    std::vector<AVMenuItem*> items;
    AVMenuItem* openedBy = nullptr; // the item whose submenu this is
    bool onMenubar = false;
    int references = 0; // held by the plug-in
    bool alive = true;
};

struct AVMenuItem {
    std::string name;
    std::string title;
    AVMenu* submenu = nullptr;
    AVMenu* menu = nullptr; // the menu it is placed in
    char shortcut = 0;
    int16_t flags = 0;
    void* icon = nullptr;
    bool madeByPlugin = false;
    bool makerReference = false; // the reference that making it gave
    int acquired = 0;            // references from acquiring it
    bool alive = true;
    AVExecuteProc execute = nullptr;
    void* executeData = nullptr;
    AVComputeEnabledProc computeEnabled = nullptr;
    void* computeEnabledData = nullptr;
    AVComputeEnabledProc computeMarked = nullptr;
    void* computeMarkedData = nullptr;
};

namespace standin {

// What choosing a menu item did.
struct MenuChoice {
    bool found = false;
    bool enabled = false;  // the item's compute-enabled answer (true without a procedure)
    bool executed = false; // its execute procedure was called
    // How the plug-in calls ended; a host error or exception in compute-enabled ends the choice.
    int32_t hostError = 0;
    bool exception = false;
};

class HostMenus {
public:
    // The standard menu bar (see HostMenus.cpp).
    HostMenus();
    HostMenus(const HostMenus&) = delete;
    HostMenus& operator=(const HostMenus&) = delete;

    AVMenubar* Menubar() { return &m_menubar; }

    // Building by the host itself (the standard bar, other stand-ins, tests); no references.
    AVMenu* AddMenu(const std::string& name, const std::string& title);
    AVMenuItem* AddItem(AVMenu* menu, const std::string& name, const std::string& title);
    // An item at the end of the menu that opens a new, empty submenu; returns the submenu.
    AVMenu* AddSubmenuItem(AVMenu* menu, const std::string& itemName, const std::string& title,
                           const std::string& submenuName);
    // Takes a host menu off the bar, or a host item out of its menu, so that lookups miss it.
    void RemoveHostMenu(const std::string& name);
    void RemoveHostItem(const std::string& name);

    // Placed menus and items by name (the first found, bar order, depth first), null when none;
    // no reference is given.
    AVMenu* FindMenu(const std::string& name) const;
    AVMenuItem* FindItem(const std::string& name) const;
    // The names of the items of the placed menu, in order; empty when there is no such menu.
    std::vector<std::string> ItemNames(const std::string& menuName) const;

    // The person chooses the item: compute-enabled, then execute when enabled, each in a call
    // into the plug-in of its own.
    MenuChoice Choose(const std::string& itemName);
    // The item's compute-marked answer (false without a procedure or item).
    bool IsMarked(const std::string& itemName);

    // What the plug-in still holds or left behind: references not released, and items of its
    // own still placed with procedures set. One line each.
    std::vector<std::string> Leaks() const;
    // Notes each leak as a protocol fault of the host; the loader calls it after unloading.
    void ReportLeaks();

    // The AcroView functions, for the host's table entries.
    AVMenu* AcquireMenuByName(AVMenubar* menubar, const char* name);
    AVMenuItem* AcquireMenuItemByName(AVMenubar* menubar, const char* name);
    AVMenu* NewMenu(const char* title, const char* name);
    void ReleaseMenu(AVMenu* menu);
    int32_t NumMenuItems(AVMenu* menu);
    int32_t MenuItemIndex(AVMenu* menu, AVMenuItem* item);
    void AddMenuItem(AVMenu* menu, AVMenuItem* item, int32_t index);
    AVMenuItem* NewMenuItem(const char* title, const char* name, AVMenu* submenu, char shortcut,
                            int16_t flags, void* icon);
    void ReleaseMenuItem(AVMenuItem* item);
    void RemoveMenuItem(AVMenuItem* item);
    int32_t MenuItemTitle(AVMenuItem* item, char* buffer, int32_t size);
    void SetExecuteProc(AVMenuItem* item, AVExecuteProc procedure, void* clientData);
    void SetComputeEnabledProc(AVMenuItem* item, AVComputeEnabledProc procedure, void* clientData);
    void SetComputeMarkedProc(AVMenuItem* item, AVComputeEnabledProc procedure, void* clientData);
    AVMenu* AcquireSubmenu(AVMenuItem* item);
    // The first placed item (bar order, depth first) that accepts, acquired; null when none.
    AVMenuItem* AcquireMenuItemWhere(AVMenubar* menubar,
                                     const std::function<bool(AVMenuItem*)>& accepts);
    const std::string& MenuItemName(AVMenuItem* item) const;

private:
    // Each throws HostError, after noting a protocol fault for null or ended handles, unless the
    // handle is one of a live object of this host.
    AVMenu& Live(AVMenu* menu, const char* use) const;
    AVMenuItem& Live(AVMenuItem* item, const char* use) const;
    void CheckMenubar(const AVMenubar* menubar, const char* use) const;

    AVMenu* NewMenuObject(const std::string& name, const std::string& title);
    AVMenuItem* NewItemObject(const std::string& name, const std::string& title);
    void Insert(AVMenu& menu, AVMenuItem& item, int32_t index);
    void TakeOut(AVMenuItem& item);
    // Ends the object when nothing holds it any more.
    void EndIfUnheld(AVMenu& menu);
    void EndIfUnheld(AVMenuItem& item);

    AVMenubar m_menubar{0};
    std::vector<AVMenu*> m_barMenus;
    std::vector<std::unique_ptr<AVMenu>> m_menus;
    std::vector<std::unique_ptr<AVMenuItem>> m_items;
    std::set<const void*> m_known;
};

} // namespace standin
