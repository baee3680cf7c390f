// What the stand-in viewer keeps behind its AcroView table: its version and language, the alerts
// it was asked to show (recorded and printed, never waiting for a person) and the notifications
// that the plug-in registered.
#pragma once

#include "AcroViewTypes.h"
#include "HostTypes.h"

#include <cstdint>
#include <string>
#include <vector>

namespace standin {

struct PluginCallOutcome;

struct HostAlert {
    enum Kind { kAlert, kNote };
    Kind kind = kAlert;
    int32_t icon = 0;
    std::string text;
    // The titles of the buttons given, in order; a null title ends the list.
    std::vector<std::string> buttons;
    bool beep = false;
};

struct HostNotification {
    int32_t notification;
    ASExtension* extension;
    void* procedure;
    void* clientData;
};

class HostViewer {
public:
    HostViewer() = default;
    HostViewer(const HostViewer&) = delete;
    HostViewer& operator=(const HostViewer&) = delete;

    void SetVersion(int16_t major, int16_t minor);
    int16_t MajorVersion() const { return m_major; }
    int16_t MinorVersion() const { return m_minor; }

    // The language code that the viewer reports, at most three characters.
    void SetLanguage(const std::string& language);
    const std::string& Language() const { return m_language; }

    // The modifier keys held down now (bit 0x08 asks a tool to stay active).
    void SetModifiers(int32_t modifiers) { m_modifiers = modifiers; }
    int32_t Modifiers() const { return m_modifiers; }

    // Records the alert, prints it on standard error and gives the button that the person is
    // taken to choose.
    int32_t ShowAlert(HostAlert alert);
    const std::vector<HostAlert>& Alerts() const { return m_alerts; }
    void ClearAlerts() { m_alerts.clear(); }
    // The button number that the next alerts answer (1 at the start).
    void SetAlertAnswer(int32_t button) { m_alertAnswer = button; }

    void RegisterNotification(const HostNotification& registration);
    // False when no such registration exists.
    bool UnregisterNotification(const HostNotification& registration);
    const std::vector<HostNotification>& Notifications() const { return m_notifications; }
    // Calls every procedure registered for an application notification that passes only the
    // client data (kAVAppDidInitialize, kAVAppWillQuit), each in a call into the plug-in of its
    // own.
    std::vector<PluginCallOutcome> SendAppNotification(int32_t notification);

private:
    int16_t m_major = 7;
    int16_t m_minor = 0;
    std::string m_language = "ENU";
    int32_t m_modifiers = 0;
    std::vector<HostAlert> m_alerts;
    int32_t m_alertAnswer = 1;
    std::vector<HostNotification> m_notifications;
};

} // namespace standin
