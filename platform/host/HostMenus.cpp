/*
 * Builds the viewer's standard menu bar when constructed, then serves both the host's own building
 * and lookup calls and the plug-in's AcroView menu calls. Every menu and item is made by
 * NewMenuObject or NewItemObject, owned by m_menus or m_items and recorded in m_known, so Live can
 * reject foreign handles; ended objects keep their storage with alive false. Lookups reach only
 * placed objects, walking from m_barMenus through items' submenus with VisitPlaced. Each acquire,
 * release, insert or take-out is followed by EndIfUnheld, which ends an object once no reference,
 * placement or opening item holds it, and cascades to its items or submenu.
 */
#include "HostMenus.h"

#include "HostErrors.h"
#include "StandinHost.h"

#include <algorithm>
#include <climits>
#include <cstring>
#include <functional>

namespace standin {
namespace {

// Insert clamps any index to items.size(), so this value always appends: in a menu of 3 items it
// becomes 3.
constexpr int32_t kAppendIndex = INT32_MAX;

// A non-null submenu makes the constructor build the entry with AddSubmenuItem, which also creates
// a new, empty menu of that name.
struct StandardItem {
    const char* name;
    const char* title;
    const char* submenu; // null for a plain item
};

struct StandardMenu {
    const char* name;
    const char* title;
    std::vector<StandardItem> items;
};

// The viewer's own menus; plug-ins place items into "Tools", "Advanced" (before the item
// "endTooldGroup1"), the help submenu "UsingExtensions" and the submenu of "AboutExtensions".
const StandardMenu kStandardMenus[] = {
    {"File",
     "File",
     {{"Open", "Open...", nullptr}, {"Close", "Close", nullptr}, {"Save", "Save", nullptr}}},
    {"Edit",
     "Edit",
     {{"Undo", "Undo", nullptr}, {"Copy", "Copy", nullptr}, {"Paste", "Paste", nullptr}}},
    {"View", "View", {{"ZoomIn", "Zoom In", nullptr}, {"ZoomOut", "Zoom Out", nullptr}}},
    {"Tools",
     "Tools",
     {{"Hand", "Hand", nullptr}, {"Zoom", "Zoom", nullptr}, {"Select", "Select Text", nullptr}}},
    {"Advanced",
     "Advanced",
     {{"Accessibility", "Accessibility", nullptr},
      {"endTooldGroup1", "-", nullptr},
      {"Preferences", "Preferences...", nullptr}}},
    {"Window", "Window", {{"Cascade", "Cascade", nullptr}}},
    {"Help",
     "Help",
     {{"AcrobatHelp", "Acrobat Help", nullptr},
      {"PlugInHelp", "Plug-In Help", "UsingExtensions"},
      {"AboutExtensions", "About Plug-Ins", "AboutExtensionsMenu"}}},
};

// With no current host the fault is dropped, but callers such as Live still throw their HostError
// afterwards.
void NoteFault(const std::string& fault) {
    if (Host::Exists()) {
        Host::Current().NoteProtocolFault(fault);
    }
}

// A null C string from the plug-in becomes an empty name, so a lookup searches for "" instead of
// reading through null.
std::string TextOrEmpty(const char* text) {
    return text ? std::string(text) : std::string();
}

// Calls visit for every placed menu, bar order, each menu before its items' submenus; stops at
// the first visit that answers true.
bool VisitPlaced(const std::vector<AVMenu*>& bar, const std::function<bool(AVMenu&)>& visit) {
    // A menu is visited before the submenus of its items, depth first; a menu that no placed item
    // opens and that is not on the bar is never reached.
    std::function<bool(AVMenu&)> walk = [&](AVMenu& menu) {
        if (visit(menu)) {
            return true;
        }
        for (AVMenuItem* item : menu.items) {
            // A true from any depth returns at once through every level, ending the whole walk.
            if (item->submenu && walk(*item->submenu)) {
                return true;
            }
        }
        return false;
    };
    for (AVMenu* menu : bar) {
        if (walk(*menu)) {
            return true;
        }
    }
    return false;
}

} // namespace

// Menus and items are added in table order, and that order decides which object FindMenu and
// FindItem return first for a repeated name.
HostMenus::HostMenus() {
    for (const StandardMenu& standard : kStandardMenus) {
        AVMenu* menu = AddMenu(standard.name, standard.title);
        for (const StandardItem& item : standard.items) {
            if (item.submenu) {
                AddSubmenuItem(menu, item.name, item.title, item.submenu);
            } else {
                AddItem(menu, item.name, item.title);
            }
        }
    }
}

// Host menus get no reference; onMenubar alone keeps EndIfUnheld from ending them.
AVMenu* HostMenus::AddMenu(const std::string& name, const std::string& title) {
    AVMenu* menu = NewMenuObject(name, title);
    menu->onMenubar = true;
    m_barMenus.push_back(menu);
    return menu;
}

// The item gets no maker reference, so only its placement keeps it alive.
AVMenuItem* HostMenus::AddItem(AVMenu* menu, const std::string& name, const std::string& title) {
    AVMenuItem* item = NewItemObject(name, title);
    Insert(Live(menu, "AddItem"), *item, kAppendIndex);
    return item;
}

// The link goes both ways: VisitPlaced follows item->submenu, while EndIfUnheld and RemoveHostMenu
// use openedBy.
AVMenu* HostMenus::AddSubmenuItem(AVMenu* menu, const std::string& itemName,
                                  const std::string& title, const std::string& submenuName) {
    AVMenuItem* item = AddItem(menu, itemName, title);
    AVMenu* submenu = NewMenuObject(submenuName, "");
    submenu->openedBy = item;
    item->submenu = submenu;
    return submenu;
}

// An unknown name does nothing. Either branch makes the menu unreachable to lookups; it is ended
// only if the plug-in holds no reference to it.
void HostMenus::RemoveHostMenu(const std::string& name) {
    AVMenu* menu = FindMenu(name);
    if (!menu) {
        return;
    }
    if (menu->onMenubar) {
        m_barMenus.erase(std::find(m_barMenus.begin(), m_barMenus.end(), menu));
        menu->onMenubar = false;
    } else {
        // A placed menu that is not on the bar was reached through an item's submenu, so openedBy
        // is set here.
        menu->openedBy->submenu = nullptr;
        menu->openedBy = nullptr;
    }
    EndIfUnheld(*menu);
}

// The item is ended only when no maker reference or acquisition remains; otherwise it stays alive
// but unplaced.
void HostMenus::RemoveHostItem(const std::string& name) {
    if (AVMenuItem* item = FindItem(name)) {
        TakeOut(*item);
        EndIfUnheld(*item);
    }
}

AVMenu* HostMenus::FindMenu(const std::string& name) const {
    AVMenu* found = nullptr;
    VisitPlaced(m_barMenus, [&](AVMenu& menu) {
        if (menu.name == name) {
            found = &menu;
        }
        // Answering true once something is found stops the walk at the first match in bar order.
        return found != nullptr;
    });
    return found;
}

AVMenuItem* HostMenus::FindItem(const std::string& name) const {
    AVMenuItem* found = nullptr;
    VisitPlaced(m_barMenus, [&](AVMenu& menu) {
        // All items of a menu are checked before the walk descends into their submenus, so a
        // top-level item wins over a deeper one with the same name.
        for (AVMenuItem* item : menu.items) {
            if (item->name == name) {
                found = item;
                return true;
            }
        }
        return false;
    });
    return found;
}

// Right after construction, ItemNames("Advanced") gives Accessibility, endTooldGroup1 and
// Preferences.
std::vector<std::string> HostMenus::ItemNames(const std::string& menuName) const {
    std::vector<std::string> names;
    if (const AVMenu* menu = FindMenu(menuName)) {
        for (const AVMenuItem* item : menu->items) {
            names.push_back(item->name);
        }
    }
    return names;
}

MenuChoice HostMenus::Choose(const std::string& itemName) {
    MenuChoice choice;
    AVMenuItem* item = FindItem(itemName);
    if (!item) {
        // An unknown item leaves every field false, found included.
        return choice;
    }
    choice.found = true;
    // Each call overwrites hostError and exception, so after an execute call they describe that
    // call; note answers true only for a normal return.
    const auto note = [&](const PluginCallOutcome& outcome) {
        choice.hostError = outcome.kind == PluginCallOutcome::kHostError ? outcome.error : 0;
        choice.exception = outcome.kind == PluginCallOutcome::kException;
        return outcome.kind == PluginCallOutcome::kReturned;
    };
    choice.enabled = true;
    if (item->computeEnabled) {
        // Local copies mean the call uses the procedure and data read at the moment of choosing,
        // even if the plug-in resets them on the item during the call.
        const AVComputeEnabledProc procedure = item->computeEnabled;
        void* data = item->computeEnabledData;
        ASBool enabled = 0;
        // A compute-enabled call that ends in a host error or exception counts as disabled, and
        // execute is skipped.
        if (!note(Host::Current().CallPlugin(
                [&] { enabled = Host::Current().CallBack(procedure, data); }))) {
            choice.enabled = false;
            return choice;
        }
        choice.enabled = enabled != 0;
    }
    if (choice.enabled && item->execute) {
        const AVExecuteProc procedure = item->execute;
        void* data = item->executeData;
        // executed is set before the call, so it stays true when execute ends in a host error or
        // exception.
        choice.executed = true;
        note(Host::Current().CallPlugin([&] { Host::Current().CallBack(procedure, data); }));
    }
    return choice;
}

bool HostMenus::IsMarked(const std::string& itemName) {
    AVMenuItem* item = FindItem(itemName);
    if (!item || !item->computeMarked) {
        return false;
    }
    const AVComputeEnabledProc procedure = item->computeMarked;
    void* data = item->computeMarkedData;
    ASBool marked = 0;
    const PluginCallOutcome outcome =
        Host::Current().CallPlugin([&] { marked = Host::Current().CallBack(procedure, data); });
    // An unknown item, a missing procedure and a call that does not return normally all answer
    // false; any nonzero ASBool counts as marked.
    return outcome.kind == PluginCallOutcome::kReturned && marked != 0;
}

// Walks every object ever made, placed or not, skipping ended ones; host menus on the bar hold no
// references, so they never count here.
std::vector<std::string> HostMenus::Leaks() const {
    std::vector<std::string> leaks;
    for (const auto& menu : m_menus) {
        if (menu->alive && menu->references > 0) {
            leaks.push_back("menu \"" + menu->name + "\" holds " +
                            std::to_string(menu->references) + " unreleased reference(s)");
        }
    }
    for (const auto& item : m_items) {
        if (!item->alive) {
            continue;
        }
        if (item->makerReference) {
            leaks.push_back("menu item \"" + item->name +
                            "\" was made and neither released nor removed");
        }
        if (item->acquired > 0) {
            leaks.push_back("menu item \"" + item->name + "\" holds " +
                            std::to_string(item->acquired) + " unreleased acquisition(s)");
        }
        const bool hasProcedures = item->execute || item->computeEnabled || item->computeMarked;
        // For example, an item made with NewMenuItem, given an execute procedure, added with
        // AddMenuItem and then released keeps alive through its placement and gives this one line.
        if (item->madeByPlugin && item->menu && hasProcedures) {
            leaks.push_back("menu item \"" + item->name + "\" of the plug-in is still in menu \"" +
                            item->menu->name + "\"");
        }
    }
    return leaks;
}

void HostMenus::ReportLeaks() {
    for (const std::string& leak : Leaks()) {
        // Each line is prefixed with "leak: "; NoteFault drops it when no host exists.
        NoteFault("leak: " + leak);
    }
}

AVMenu* HostMenus::AcquireMenuByName(AVMenubar* menubar, const char* name) {
    // The menu bar is checked first, so a wrong bar throws even for an unknown name; an unknown
    // name returns null and gives no reference.
    CheckMenubar(menubar, "AVMenubarAcquireMenuByName");
    AVMenu* menu = FindMenu(TextOrEmpty(name));
    if (menu) {
        ++menu->references;
    }
    return menu;
}

AVMenuItem* HostMenus::AcquireMenuItemByName(AVMenubar* menubar, const char* name) {
    CheckMenubar(menubar, "AVMenubarAcquireMenuItemByName");
    AVMenuItem* item = FindItem(TextOrEmpty(name));
    if (item) {
        // Acquisitions are counted apart from makerReference, and ReleaseMenuItem spends them
        // first.
        ++item->acquired;
    }
    return item;
}

AVMenuItem* HostMenus::AcquireMenuItemWhere(AVMenubar* menubar,
                                            const std::function<bool(AVMenuItem*)>& accepts) {
    CheckMenubar(menubar, "AVMenubarAcquireMenuItemByPredicate");
    AVMenuItem* found = nullptr;
    // The predicate sees placed items in the same order as FindItem and may be called for several
    // items before one is accepted.
    VisitPlaced(m_barMenus, [&](AVMenu& menu) {
        for (AVMenuItem* item : menu.items) {
            if (accepts(item)) {
                found = item;
                return true;
            }
        }
        return false;
    });
    if (found) {
        ++found->acquired;
    }
    return found;
}

const std::string& HostMenus::MenuItemName(AVMenuItem* item) const {
    // The returned reference stays readable after the item ends, because objects are never erased
    // from m_items in this code.
    return Live(item, "AVMenuItemGetName").name;
}

AVMenu* HostMenus::NewMenu(const char* title, const char* name) {
    // Title and name arrive in the AcroView order and are swapped for NewMenuObject. The menu
    // starts with one reference and unplaced; lookups reach it only once it is the submenu of a
    // placed item.
    AVMenu* menu = NewMenuObject(TextOrEmpty(name), TextOrEmpty(title));
    menu->references = 1;
    return menu;
}

void HostMenus::ReleaseMenu(AVMenu* menu) {
    AVMenu& live = Live(menu, "AVMenuRelease");
    // The fault is raised before decrementing, so references never go below zero.
    if (live.references == 0) {
        NoteFault("double release of menu \"" + live.name + "\"");
        throw HostError(kHostErrorBadObject, "menu released more often than acquired");
    }
    --live.references;
    // For example, NewMenu then ReleaseMenu takes references from 1 to 0, and a menu neither on
    // the bar nor opened by an item is ended along with any unheld items.
    EndIfUnheld(live);
}

int32_t HostMenus::NumMenuItems(AVMenu* menu) {
    return static_cast<int32_t>(Live(menu, "AVMenuGetNumMenuItems").items.size());
}

int32_t HostMenus::MenuItemIndex(AVMenu* menu, AVMenuItem* item) {
    AVMenu& liveMenu = Live(menu, "AVMenuGetMenuItemIndex");
    AVMenuItem& liveItem = Live(item, "AVMenuGetMenuItemIndex");
    const auto at = std::find(liveMenu.items.begin(), liveMenu.items.end(), &liveItem);
    // The answer is -1 when the live item sits in another menu or in none.
    return at == liveMenu.items.end() ? -1 : static_cast<int32_t>(at - liveMenu.items.begin());
}

void HostMenus::AddMenuItem(AVMenu* menu, AVMenuItem* item, int32_t index) {
    AVMenu& liveMenu = Live(menu, "AVMenuAddMenuItem");
    AVMenuItem& liveItem = Live(item, "AVMenuAddMenuItem");
    // An item must be taken out with RemoveMenuItem before it is added again.
    if (liveItem.menu) {
        NoteFault("menu item \"" + liveItem.name + "\" added to menu \"" + liveMenu.name +
                  "\" while it is in menu \"" + liveItem.menu->name + "\"");
        throw HostError(kHostErrorBadArgument, "the item is in a menu already");
    }
    // With the standard Advanced menu, index 1 puts the item before endTooldGroup1; a negative
    // index puts it first.
    Insert(liveMenu, liveItem, index);
}

AVMenuItem* HostMenus::NewMenuItem(const char* title, const char* name, AVMenu* submenu,
                                   char shortcut, int16_t flags, void* icon) {
    // A submenu that is already opened by an item or on the bar is rejected before any object is
    // made.
    if (submenu) {
        AVMenu& liveSubmenu = Live(submenu, "AVMenuItemNew");
        if (liveSubmenu.openedBy || liveSubmenu.onMenubar) {
            throw HostError(kHostErrorBadArgument, "the submenu is placed already");
        }
    }
    AVMenuItem* item = NewItemObject(TextOrEmpty(name), TextOrEmpty(title));
    item->madeByPlugin = true;
    // The maker reference keeps the unplaced item alive until it is released or removed.
    item->makerReference = true;
    item->shortcut = shortcut;
    item->flags = flags;
    item->icon = icon;
    if (submenu) {
        item->submenu = submenu;
        // openedBy keeps the submenu alive after the plug-in releases its own reference to it.
        submenu->openedBy = item;
    }
    return item;
}

void HostMenus::ReleaseMenuItem(AVMenuItem* item) {
    AVMenuItem& live = Live(item, "AVMenuItemRelease");
    // Acquisitions are released before the maker reference: after NewMenuItem and one
    // AcquireMenuItemByName, two releases end both, and a third is a fault.
    if (live.acquired > 0) {
        --live.acquired;
    } else if (live.makerReference) {
        live.makerReference = false;
    } else {
        NoteFault("double release of menu item \"" + live.name + "\"");
        throw HostError(kHostErrorBadObject, "menu item released more often than acquired");
    }
    EndIfUnheld(live);
}

void HostMenus::RemoveMenuItem(AVMenuItem* item) {
    AVMenuItem& live = Live(item, "AVMenuItemRemove");
    TakeOut(live);
    // Removing also spends the maker reference, so a made item with no acquisitions ends here;
    // acquisitions keep it alive though unplaced.
    live.makerReference = false;
    EndIfUnheld(live);
}

int32_t HostMenus::MenuItemTitle(AVMenuItem* item, char* buffer, int32_t size) {
    const std::string& title = Live(item, "AVMenuItemGetTitle").title;
    // Without a usable buffer only the full length is returned and nothing is written.
    if (!buffer || size <= 0) {
        return static_cast<int32_t>(title.size());
    }
    // For the title "Hand", size 3 writes "Ha" and returns 2, while size 10 writes "Hand" and
    // returns 4.
    const size_t copied = std::min(title.size(), static_cast<size_t>(size - 1));
    std::memcpy(buffer, title.data(), copied);
    buffer[copied] = '\0';
    return static_cast<int32_t>(copied);
}

void HostMenus::SetExecuteProc(AVMenuItem* item, AVExecuteProc procedure, void* clientData) {
    AVMenuItem& live = Live(item, "AVMenuItemSetExecuteProc");
    // A null procedure clears it; Choose then skips execute, and a cleared compute-enabled counts
    // as enabled.
    live.execute = procedure;
    live.executeData = clientData;
}

void HostMenus::SetComputeEnabledProc(AVMenuItem* item, AVComputeEnabledProc procedure,
                                      void* clientData) {
    AVMenuItem& live = Live(item, "AVMenuItemSetComputeEnabledProc");
    live.computeEnabled = procedure;
    live.computeEnabledData = clientData;
}

void HostMenus::SetComputeMarkedProc(AVMenuItem* item, AVComputeEnabledProc procedure,
                                     void* clientData) {
    AVMenuItem& live = Live(item, "AVMenuItemSetComputeMarkedProc");
    live.computeMarked = procedure;
    live.computeMarkedData = clientData;
}

AVMenu* HostMenus::AcquireSubmenu(AVMenuItem* item) {
    // An item without a submenu returns null and gives no reference; otherwise ReleaseMenu must
    // end the reference given here.
    AVMenu* submenu = Live(item, "AVMenuItemAcquireSubmenu").submenu;
    if (submenu) {
        ++submenu->references;
    }
    return submenu;
}

AVMenu& HostMenus::Live(AVMenu* menu, const char* use) const {
    if (!menu) {
        NoteFault(std::string("null menu passed to ") + use);
        throw HostError(kHostErrorBadArgument, "null menu");
    }
    // Membership is checked before any field is read, so a foreign pointer is never dereferenced;
    // this case throws without noting a fault.
    if (m_known.count(menu) == 0) {
        throw HostError(kHostErrorBadObject, "not a menu of this host");
    }
    if (!menu->alive) {
        NoteFault("ended menu \"" + menu->name + "\" passed to " + use);
        throw HostError(kHostErrorBadObject, "ended menu");
    }
    return *menu;
}

AVMenuItem& HostMenus::Live(AVMenuItem* item, const char* use) const {
    if (!item) {
        NoteFault(std::string("null menu item passed to ") + use);
        throw HostError(kHostErrorBadArgument, "null menu item");
    }
    if (m_known.count(item) == 0) {
        throw HostError(kHostErrorBadObject, "not a menu item of this host");
    }
    if (!item->alive) {
        NoteFault("ended menu item \"" + item->name + "\" passed to " + use);
        throw HostError(kHostErrorBadObject, "ended menu item");
    }
    return *item;
}

void HostMenus::CheckMenubar(const AVMenubar* menubar, const char* use) const {
    if (!menubar) {
        NoteFault(std::string("null menu bar passed to ") + use);
        throw HostError(kHostErrorBadArgument, "null menu bar");
    }
    // Only the address of this host's own m_menubar passes.
    if (menubar != &m_menubar) {
        throw HostError(kHostErrorBadObject, "not the menu bar of this host");
    }
}

AVMenu* HostMenus::NewMenuObject(const std::string& name, const std::string& title) {
    // Each object is held by a unique_ptr, so its address stays fixed as the vector grows, and the
    // m_known entry remains valid.
    m_menus.push_back(std::make_unique<AVMenu>());
    AVMenu* menu = m_menus.back().get();
    menu->name = name;
    menu->title = title;
    m_known.insert(menu);
    return menu;
}

AVMenuItem* HostMenus::NewItemObject(const std::string& name, const std::string& title) {
    m_items.push_back(std::make_unique<AVMenuItem>());
    AVMenuItem* item = m_items.back().get();
    item->name = name;
    item->title = title;
    m_known.insert(item);
    return item;
}

void HostMenus::Insert(AVMenu& menu, AVMenuItem& item, int32_t index) {
    // For a menu of 3 items, -5 becomes 0, 2 stays 2, and kAppendIndex becomes 3. Whether the item
    // is already placed is checked by the callers, not here.
    const size_t at = index < 0 ? 0 : std::min(static_cast<size_t>(index), menu.items.size());
    menu.items.insert(menu.items.begin() + static_cast<std::ptrdiff_t>(at), &item);
    item.menu = &menu;
}

void HostMenus::TakeOut(AVMenuItem& item) {
    if (item.menu) {
        std::vector<AVMenuItem*>& items = item.menu->items;
        // Unplaced items skip this step, so TakeOut can be called on any live item.
        items.erase(std::find(items.begin(), items.end(), &item));
        item.menu = nullptr;
    }
}

void HostMenus::EndIfUnheld(AVMenu& menu) {
    // A menu is held by plug-in references, by an opening item, or by being on the bar; an already
    // ended menu returns here, which stops cascades.
    if (!menu.alive || menu.references > 0 || menu.openedBy || menu.onMenubar) {
        return;
    }
    menu.alive = false;
    // The list is copied before it is cleared; each detached item is ended unless the plug-in
    // still holds it, in which case it stays alive but unplaced.
    const std::vector<AVMenuItem*> items = menu.items;
    menu.items.clear();
    for (AVMenuItem* item : items) {
        item->menu = nullptr;
        EndIfUnheld(*item);
    }
}

void HostMenus::EndIfUnheld(AVMenuItem& item) {
    // An item is held by its maker reference, by acquisitions, or by its placement.
    if (!item.alive || item.makerReference || item.acquired > 0 || item.menu) {
        return;
    }
    item.alive = false;
    // The submenu loses its opener and is ended too, unless the plug-in still holds a reference to
    // it.
    if (AVMenu* submenu = item.submenu) {
        item.submenu = nullptr;
        submenu->openedBy = nullptr;
        EndIfUnheld(*submenu);
    }
}

} // namespace standin
