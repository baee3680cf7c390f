// Host functions that only the framework's Windows utilities call: a menu item chosen by a
// predicate (AcroView 75) and an item's name (94), a tool-bar call that takes the bar and gives
// nothing (168), a document's file (PDModel 79), a file's path name (AcroSupport 37) and the
// release of a path name (AcroSupport 25).
#include "HostDocumentFiles.h"
#include "HostEntryFor.h"
#include "HostFunctionSets.h"
#include "StandinHost.h"

#include "AcroViewFunctions.h"

namespace {

using MenuItemPredicate = ASBool (*)(AVMenuItem* item, void* clientData);

// Each selector is used twice: in a HostFunction specialisation below, which gives the entry's C
// signature, and in InstallWindowsUtilityFunctions, which places a function at that entry.
constexpr HostSelector kSelAcquireMenuItemByPredicate = 75;
constexpr HostSelector kSelMenuItemGetName = 94;
constexpr HostSelector kSelToolBarCall168 = 168;
constexpr HostSelector kSelDocGetFile = 79;
constexpr HostSelector kSelFileGetPathName = 37;
constexpr HostSelector kSelReleasePathName = 25;

} // namespace

// clang-format off
template <> struct HostFunction<kHostTableAcroView, kSelAcquireMenuItemByPredicate> : HostFunctionOf<AVMenuItem*(AVMenubar*, MenuItemPredicate, void*)> {};
// Each specialisation fixes the signature that plug-ins call the table entry with, so the function
// installed under the same table and selector takes those parameters and returns that result.
template <> struct HostFunction<kHostTableAcroView, kSelMenuItemGetName> : HostFunctionOf<ASAtom(AVMenuItem*)> {};
template <> struct HostFunction<kHostTableAcroView, kSelToolBarCall168> : HostFunctionOf<void(AVToolBarObj*)> {};
template <> struct HostFunction<kHostTablePDModel, kSelDocGetFile> : HostFunctionOf<ASFileRec*(PDDoc*)> {};
template <> struct HostFunction<kHostTableAcroSupport, kSelFileGetPathName> : HostFunctionOf<ASPathNameRec*(ASFileRec*)> {};
template <> struct HostFunction<kHostTableAcroSupport, kSelReleasePathName> : HostFunctionOf<void(ASFileSysRec*, ASPathNameRec*)> {};
// clang-format on

namespace standin {
namespace {

// The plug-in's C predicate and its client data are wrapped in a lambda so the host's menu search
// can test one item at a time; any nonzero ASBool counts as a match.
AVMenuItem* AcquireMenuItemByPredicate(AVMenubar* menubar, MenuItemPredicate predicate,
                                       void* clientData) {
    // A null predicate is refused with a bad-argument host error before any search starts, since
    // the lambda would call through it for each item.
    if (!predicate) {
        throw HostError(kHostErrorBadArgument, "no predicate");
    }
    // The lambda captures predicate and clientData by reference, and both live only for the length
    // of this call.
    return Host::Current().Menus().AcquireMenuItemWhere(
        menubar, [&](AVMenuItem* item) { return predicate(item, clientData) != 0; });
}

ASAtom MenuItemGetName(AVMenuItem* item) {
    Host& host = Host::Current();
    // The host gives the item's name as text, and the current host's atom table turns it into the
    // ASAtom the entry returns.
    return host.Atoms().FromString(host.Menus().MenuItemName(item));
}

void ToolBarCall168(AVToolBarObj* bar) {
    // The bar is only handed to CheckedBar, and whatever that returns is dropped, because selector
    // 168's signature returns nothing.
    Host::Current().Tools().Bars().CheckedBar(bar);
}

ASFileRec* DocGetFile(PDDoc* document) {
    // This lookup, the path lookup and the path release below all go through the current host's
    // DocumentFiles.
    return Host::Current().DocumentFiles().FileOf(document);
}

ASPathNameRec* FileGetPathName(ASFileRec* file) {
    return Host::Current().DocumentFiles().PathOf(file);
}

void ReleasePathName(ASFileSysRec* fileSystem, ASPathNameRec* path) {
    Host::Current().DocumentFiles().ReleasePath(fileSystem, path);
}

} // namespace

// Registers the six functions, each under the table and selector of its specialisation above.
void InstallWindowsUtilityFunctions(HostTableRegistry& tables) {
    InstallHostFunction<kHostTableAcroView, kSelAcquireMenuItemByPredicate,
                        &AcquireMenuItemByPredicate>(tables);
    InstallHostFunction<kHostTableAcroView, kSelMenuItemGetName, &MenuItemGetName>(tables);
    InstallHostFunction<kHostTableAcroView, kSelToolBarCall168, &ToolBarCall168>(tables);
    InstallHostFunction<kHostTablePDModel, kSelDocGetFile, &DocGetFile>(tables);
    InstallHostFunction<kHostTableAcroSupport, kSelFileGetPathName, &FileGetPathName>(tables);
    InstallHostFunction<kHostTableAcroSupport, kSelReleasePathName, &ReleasePathName>(tables);
}

} // namespace standin
