// The AcroView functions of the menu bar, menus and menu items, served by the host's HostMenus.
#include "HostEntryFor.h"
#include "HostFunctionSets.h"
#include "HostMenus.h"
#include "StandinHost.h"

#include "AcroViewFunctions.h"

namespace standin {
namespace {

// Every entry goes through the current host's HostMenus, so a call reaches whichever host is
// current at the moment of the call.
HostMenus& Menus() {
    return Host::Current().Menus();
}

// Hands out the single bar whose address CheckMenubar accepts in the acquire functions.
AVMenubar* AppGetMenubar() {
    return Menus().Menubar();
}

// A found menu carries one reference, which MenuRelease must end.
AVMenu* MenubarAcquireMenuByName(AVMenubar* menubar, const char* name) {
    return Menus().AcquireMenuByName(menubar, name);
}

AVMenuItem* MenubarAcquireMenuItemByName(AVMenubar* menubar, const char* name) {
    return Menus().AcquireMenuItemByName(menubar, name);
}

// The extension is checked through the host's resources before the menu is made; title and name
// are passed on in the AcroView order.
AVMenu* MenuNew(const char* title, const char* name, ASExtension* extension) {
    Host::Current().Resources().CheckExtension(extension);
    return Menus().NewMenu(title, name);
}

// Releasing more often than acquiring throws a HostError from HostMenus.
void MenuRelease(AVMenu* menu) {
    Menus().ReleaseMenu(menu);
}

int32_t MenuGetNumMenuItems(AVMenu* menu) {
    return Menus().NumMenuItems(menu);
}

int32_t MenuGetMenuItemIndex(AVMenu* menu, AVMenuItem* item) {
    return Menus().MenuItemIndex(menu, item);
}

void MenuAddMenuItem(AVMenu* menu, AVMenuItem* item, int32_t index) {
    Menus().AddMenuItem(menu, item, index);
}

// longMenusOnly is accepted for the AcroView signature and ignored; the extension is checked
// before the item is made.
AVMenuItem* MenuItemNew(const char* title, const char* name, AVMenu* submenu,
                        ASBool /*longMenusOnly*/, char shortcut, int16_t flags, void* icon,
                        ASExtension* extension) {
    Host::Current().Resources().CheckExtension(extension);
    return Menus().NewMenuItem(title, name, submenu, shortcut, flags, icon);
}

// Acquisitions are spent before the reference that making the item gave.
void MenuItemRelease(AVMenuItem* item) {
    Menus().ReleaseMenuItem(item);
}

// Also spends the maker reference, so an item that was made and never acquired ends here.
void MenuItemRemove(AVMenuItem* item) {
    Menus().RemoveMenuItem(item);
}

// A null buffer or nonpositive size returns the title length without writing anything.
int32_t MenuItemGetTitle(AVMenuItem* item, char* buffer, int32_t size) {
    return Menus().MenuItemTitle(item, buffer, size);
}

void MenuItemSetExecuteProc(AVMenuItem* item, AVExecuteProc procedure, void* clientData) {
    Menus().SetExecuteProc(item, procedure, clientData);
}

void MenuItemSetComputeEnabledProc(AVMenuItem* item, AVComputeEnabledProc procedure,
                                   void* clientData) {
    Menus().SetComputeEnabledProc(item, procedure, clientData);
}

void MenuItemSetComputeMarkedProc(AVMenuItem* item, AVComputeEnabledProc procedure,
                                  void* clientData) {
    Menus().SetComputeMarkedProc(item, procedure, clientData);
}

// An item without a submenu returns null and gives no reference.
AVMenu* MenuItemAcquireSubmenu(AVMenuItem* item) {
    return Menus().AcquireSubmenu(item);
}

} // namespace

// Each line ties one AcroView selector to one wrapper above; the wrappers catch nothing, so a
// HostError from HostMenus leaves the wrapper unchanged.
void InstallMenuFunctions(HostTableRegistry& tables) {
    InstallHostFunction<kHostTableAcroView, kSelAVAppGetMenubar, &AppGetMenubar>(tables);
    InstallHostFunction<kHostTableAcroView, kSelAVMenubarAcquireMenuByName,
                        &MenubarAcquireMenuByName>(tables);
    InstallHostFunction<kHostTableAcroView, kSelAVMenubarAcquireMenuItemByName,
                        &MenubarAcquireMenuItemByName>(tables);
    InstallHostFunction<kHostTableAcroView, kSelAVMenuNew, &MenuNew>(tables);
    InstallHostFunction<kHostTableAcroView, kSelAVMenuRelease, &MenuRelease>(tables);
    InstallHostFunction<kHostTableAcroView, kSelAVMenuGetNumMenuItems, &MenuGetNumMenuItems>(
        tables);
    InstallHostFunction<kHostTableAcroView, kSelAVMenuGetMenuItemIndex, &MenuGetMenuItemIndex>(
        tables);
    InstallHostFunction<kHostTableAcroView, kSelAVMenuAddMenuItem, &MenuAddMenuItem>(tables);
    InstallHostFunction<kHostTableAcroView, kSelAVMenuItemNew, &MenuItemNew>(tables);
    InstallHostFunction<kHostTableAcroView, kSelAVMenuItemRelease, &MenuItemRelease>(tables);
    InstallHostFunction<kHostTableAcroView, kSelAVMenuItemRemove, &MenuItemRemove>(tables);
    InstallHostFunction<kHostTableAcroView, kSelAVMenuItemGetTitle, &MenuItemGetTitle>(tables);
    InstallHostFunction<kHostTableAcroView, kSelAVMenuItemSetExecuteProc, &MenuItemSetExecuteProc>(
        tables);
    InstallHostFunction<kHostTableAcroView, kSelAVMenuItemSetComputeEnabledProc,
                        &MenuItemSetComputeEnabledProc>(tables);
    InstallHostFunction<kHostTableAcroView, kSelAVMenuItemSetComputeMarkedProc,
                        &MenuItemSetComputeMarkedProc>(tables);
    InstallHostFunction<kHostTableAcroView, kSelAVMenuItemAcquireSubmenu, &MenuItemAcquireSubmenu>(
        tables);
}

} // namespace standin
