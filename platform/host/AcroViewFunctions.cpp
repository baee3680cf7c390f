// The AcroView table's application functions: version, language, alerts (recorded and printed,
// never waiting), notifications and the modifier keys. Tools, menus, windows and page views have
// files of their own.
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
    // Fields not set here keep HostAlert's defaults; AlertNote sets kNote while Alert leaves kind
    // at its default.
    HostAlert alert;
    alert.icon = icon;
    alert.text = message;
    // Buttons are taken in order up to the first null, so a null button1 leaves none even when
    // button2 is given.
    for (const char* button : {button1, button2, button3}) {
        if (!button) {
            break;
        }
        alert.buttons.emplace_back(button);
    }
    // Any nonzero beep counts as true.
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
    // The result of ShowAlert is dropped, as a note returns nothing.
    Viewer().ShowAlert(std::move(alert));
}

void AppGetVersion(int16_t* major, int16_t* minor) {
    // Both pointers are checked before either is written.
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
    // Copies size() + 1 bytes so the terminating NUL comes along; how much is written depends only
    // on the viewer's language text.
    std::memcpy(buffer, language.c_str(), language.size() + 1);
}

// Shared by registering and unregistering, so both check the extension and procedure alike and
// build the same record for matching.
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
    // Unregistering a notification never registered does not throw; the host notes it as a
    // protocol fault and the call returns.
    if (!Viewer().UnregisterNotification(
            CheckedNotification(notification, extension, procedure, clientData))) {
        Host::Current().NoteProtocolFault("notification " + std::to_string(notification) +
                                          " unregistered without being registered");
    }
}

int32_t SysGetModifiers() {
    return Viewer().Modifiers();
}

} // namespace

void InstallAcroViewFunctions(HostTableRegistry& tables) {
    // Each line registers one function of this file under its AcroView selector.
    InstallHostFunction<kHostTableAcroView, kSelAVAlert, &Alert>(tables);
    InstallHostFunction<kHostTableAcroView, kSelAVAlertNote, &AlertNote>(tables);
    InstallHostFunction<kHostTableAcroView, kSelAVAppGetVersion, &AppGetVersion>(tables);
    InstallHostFunction<kHostTableAcroView, kSelAVAppGetLanguage, &AppGetLanguage>(tables);
    InstallHostFunction<kHostTableAcroView, kSelAVAppRegisterNotification,
                        &AppRegisterNotification>(tables);
    InstallHostFunction<kHostTableAcroView, kSelAVAppUnregisterNotification,
                        &AppUnregisterNotification>(tables);
    InstallHostFunction<kHostTableAcroView, kSelAVSysGetModifiers, &SysGetModifiers>(tables);
}

} // namespace standin
