// The AcroView table: the application's version and language, alerts (recorded and printed,
// never waiting) and the application notifications behave; every other function that the plug-in
// names, at its older and its newer selector, records the call and gives a zeroed result.
#include "HostEntryFor.h"
#include "HostErrors.h"
#include "HostFunctionSets.h"
#include "HostViewer.h"
#include "StandinHost.h"

#include "AcroViewFunctions.h"

#include <cstring>

namespace standin {
namespace {

HostViewer& Viewer() {
    return Host::Current().Viewer();
}

int32_t Alert(int32_t icon, const char* message, const char* button1, const char* button2,
              const char* button3, ASBool beep) {
    if (!message) {
        throw HostError(kHostErrorBadArgument, "alert without a message");
    }
    HostAlert alert;
    alert.icon = icon;
    alert.text = message;
    for (const char* button : {button1, button2, button3}) {
        if (!button) {
            break;
        }
        alert.buttons.emplace_back(button);
    }
    alert.beep = beep != 0;
    return Viewer().ShowAlert(std::move(alert));
}

void AlertNote(const char* message) {
    if (!message) {
        throw HostError(kHostErrorBadArgument, "note without a message");
    }
    HostAlert alert;
    alert.kind = HostAlert::kNote;
    alert.text = message;
    Viewer().ShowAlert(std::move(alert));
}

void AppGetVersion(int16_t* major, int16_t* minor) {
    if (!major || !minor) {
        throw HostError(kHostErrorBadArgument, "no place for the version");
    }
    *major = Viewer().MajorVersion();
    *minor = Viewer().MinorVersion();
}

// The buffer takes a language code of up to three characters and its terminating NUL.
void AppGetLanguage(char* buffer) {
    if (!buffer) {
        throw HostError(kHostErrorBadArgument, "no place for the language");
    }
    const std::string& language = Viewer().Language();
    std::memcpy(buffer, language.c_str(), language.size() + 1);
}

HostNotification CheckedNotification(int32_t notification, ASExtension* extension, void* procedure,
                                     void* clientData) {
    Host::Current().Resources().CheckExtension(extension);
    if (!procedure) {
        throw HostError(kHostErrorBadArgument, "notification without a procedure");
    }
    return HostNotification{notification, extension, procedure, clientData};
}

void AppRegisterNotification(int32_t notification, ASExtension* extension, void* procedure,
                             void* clientData) {
    Viewer().RegisterNotification(
        CheckedNotification(notification, extension, procedure, clientData));
}

void AppUnregisterNotification(int32_t notification, ASExtension* extension, void* procedure,
                               void* clientData) {
    if (!Viewer().UnregisterNotification(
            CheckedNotification(notification, extension, procedure, clientData))) {
        Host::Current().NoteProtocolFault("notification " + std::to_string(notification) +
                                          " unregistered without being registered");
    }
}

template <typename Proc>
struct Zeroed;

template <typename Result, typename... Args>
struct Zeroed<Result (*)(Args...)> {
    static Result Call(Args...) {
        if constexpr (!std::is_void_v<Result>) {
            return Result{};
        }
    }
};

template <HostSelector... Selectors>
void InstallRecorded(HostTableRegistry& tables) {
    (InstallHostFunction<kHostTableAcroView, Selectors,
                         &Zeroed<typename HostFunction<kHostTableAcroView, Selectors>::Proc>::Call>(
         tables),
     ...);
}

} // namespace

void InstallAcroViewFunctions(HostTableRegistry& tables) {
    InstallHostFunction<kHostTableAcroView, kSelAVAlert, &Alert>(tables);
    InstallHostFunction<kHostTableAcroView, kSelAVAlertNote, &AlertNote>(tables);
    InstallHostFunction<kHostTableAcroView, kSelAVAppGetVersion, &AppGetVersion>(tables);
    InstallHostFunction<kHostTableAcroView, kSelAVAppGetLanguage, &AppGetLanguage>(tables);
    InstallHostFunction<kHostTableAcroView, kSelAVAppRegisterNotification,
                        &AppRegisterNotification>(tables);
    InstallHostFunction<kHostTableAcroView, kSelAVAppUnregisterNotification,
                        &AppUnregisterNotification>(tables);
    InstallRecorded<
        kSelAVAppGetActiveDoc, kSelAVAppEnumDocs, kSelAVAppGetDocProgressMonitor,
        kSelAVAppGetMenubar, kSelAVAppGetToolBar, kSelAVAppGetActiveTool, kSelAVAppGetDefaultTool,
        kSelAVAppSetActiveTool, kSelOlderAVAppRegisterTool, kSelAVAppRegisterIdleProc,
        kSelAVAppUnregisterIdleProc, kSelOlderAVDocOpenFromPDDoc, kSelAVDocGetPDDoc,
        kSelAVDocGetPageView, kSelAVDocGetAVWindow, kSelAVMenubarAcquireMenuByName,
        kSelAVMenubarAcquireMenuItemByName, kSelAVMenuNew, kSelAVMenuRelease,
        kSelAVMenuGetNumMenuItems, kSelAVMenuGetMenuItemIndex, kSelAVMenuAddMenuItem,
        kSelAVMenuItemNew, kSelAVMenuItemRelease, kSelAVMenuItemRemove, kSelAVMenuItemGetTitle,
        kSelAVMenuItemSetExecuteProc, kSelAVMenuItemSetComputeEnabledProc,
        kSelAVMenuItemSetComputeMarkedProc, kSelAVMenuItemAcquireSubmenu, kSelAVPageViewGetAVDoc,
        kSelOlderAVPageViewGetAperture, kSelAVPageViewGetPage, kSelAVPageViewSetColor,
        kSelAVPageViewBeginOperation, kSelAVPageViewEndOperation, kSelOlderAVPageViewInvalidateRect,
        kSelAVPageViewDrawNow, kSelOlderAVPageViewInvertRectOutline,
        kSelOlderAVPageViewDrawRectOutline, kSelOlderAVPageViewGetMousePosition,
        kSelOlderAVAppRegisterForPageViewDrawing, kSelAVAppUnregisterForPageViewDrawing,
        kSelOlderAVPageViewRectToDevice, kSelOlderAVPageViewDeviceRectToPage, kSelAVSysGetModifiers,
        kSelAVSysMouseIsStillDown, kSelAVSysGetStandardCursor, kSelAVSysSetCursor,
        kSelAVToolBarGetButtonByName, kSelAVToolBarAddButton, kSelAVToolBarIsRoomFor,
        kSelAVToolButtonNew, kSelAVToolButtonDestroy, kSelAVToolButtonGetName,
        kSelAVToolButtonSetExecuteProc, kSelAVToolButtonSetComputeEnabledProc,
        kSelAVToolButtonSetComputeMarkedProc, kSelAVToolIsPersistent,
        kSelOlderAVWindowNewFromPlatformThing, kSelAVWindowDestroy, kSelAVWindowShow,
        kSelAVWindowHide, kSelAVWindowIsVisible, kSelAVWindowGetPlatformThing,
        kSelAVWindowGetOwnerData, kSelAVWindowSetOwnerData, kSelOlderAVWindowGetInterior,
        kSelAVWindowSetWantsKey, kSelAVWindowIsKey, kSelAVWindowBecomeKey, kSelAVWindowResignKey,
        kSelAVToolButtonSetHelpText, kSelAVPageViewGetLayoutMode, kSelAVToolBarNewFlyout,
        kSelAVToolButtonSetFlyout, kSelAVToolBarNew, kSelOlderAVAppRegisterToolBarPosition,
        kSelAVAppGetToolBarByName, kSelNewerAVAppRegisterForPageViewDrawing,
        kSelNewerAVPageViewGetAperture, kSelNewerAVPageViewInvalidateRect,
        kSelNewerAVPageViewDrawRectOutline, kSelNewerAVPageViewRectToDevice,
        kSelNewerAVPageViewDeviceRectToPage, kSelNewerAVPageViewGetMousePosition,
        kSelNewerAVPageViewInvertRectOutline, kSelNewerAVAppRegisterTool,
        kSelNewerAVWindowNewFromPlatformThing, kSelNewerAVWindowGetFrame, kSelNewerAVWindowSetFrame,
        kSelNewerAVWindowGetInterior, kSelNewerAVDocOpenFromPDDoc,
        kSelNewerAVAppRegisterToolBarPosition>(tables);
}

} // namespace standin
