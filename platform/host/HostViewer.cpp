/*
 * Implements HostViewer's state: the version and language settings, alerts that are printed to
 * standard error and recorded with a preset answer instead of waiting for input, and notification
 * registrations kept in order of arrival, duplicates included. Unregistering removes the first
 * registration that matches on all four fields. SendAppNotification walks a copy of the list and
 * calls each matching procedure with only its client data, collecting one outcome per call.
 */
#include "HostViewer.h"

#include "HostErrors.h"
#include "StandinHost.h"

#include <algorithm>
#include <cstdio>

namespace standin {
namespace {

// A registration matches only when all four fields agree, so the same procedure with different
// client data is a separate registration.
bool SameRegistration(const HostNotification& a, const HostNotification& b) {
    return a.notification == b.notification && a.extension == b.extension &&
           a.procedure == b.procedure && a.clientData == b.clientData;
}

// The host's line breaks ("\r" on the Mac, "\r\n" on Windows) as the terminal's.
std::string TerminalLines(std::string text) {
    size_t at = 0;
    while ((at = text.find('\r', at)) != std::string::npos) {
        // A "\r\n" pair becomes one "\n" and a lone "\r" becomes "\n"; ++at then steps past the
        // inserted newline. Example: "a\r\nb\rc" becomes "a\nb\nc".
        const bool pair = at + 1 < text.size() && text[at + 1] == '\n';
        text.replace(at, pair ? 2 : 1, "\n");
        ++at;
    }
    return text;
}

void Print(const HostAlert& alert) {
    // The button titles are joined with " | " and bracketed only when there are any. "OK" and
    // "Cancel" print as " [OK | Cancel]".
    std::string buttons;
    for (const std::string& button : alert.buttons) {
        buttons += (buttons.empty() ? "" : " | ") + button;
    }
    std::fprintf(stderr, "viewer %s (icon %d%s): %s%s%s%s\n",
                 alert.kind == HostAlert::kNote ? "note" : "alert", static_cast<int>(alert.icon),
                 alert.beep ? ", beep" : "", TerminalLines(alert.text).c_str(),
                 buttons.empty() ? "" : " [", buttons.c_str(), buttons.empty() ? "" : "]");
    std::fflush(stderr);
}

} // namespace

void HostViewer::SetVersion(int16_t major, int16_t minor) {
    m_major = major;
    m_minor = minor;
}

void HostViewer::SetLanguage(const std::string& language) {
    // The check counts bytes, and an empty code passes.
    if (language.size() > 3) {
        throw HostError(kHostErrorBadArgument, "a language code has at most three characters");
    }
    m_language = language;
}

int32_t HostViewer::ShowAlert(HostAlert alert) {
    // Printing happens before the move, because the moved-from alert can no longer be read. Every
    // alert returns the same m_alertAnswer until SetAlertAnswer changes it.
    Print(alert);
    m_alerts.push_back(std::move(alert));
    return m_alertAnswer;
}

void HostViewer::RegisterNotification(const HostNotification& registration) {
    m_notifications.push_back(registration);
}

bool HostViewer::UnregisterNotification(const HostNotification& registration) {
    auto found = std::find_if(
        m_notifications.begin(), m_notifications.end(),
        [&](const HostNotification& known) { return SameRegistration(known, registration); });
    if (found == m_notifications.end()) {
        return false;
    }
    // Only the first match is erased, so a registration made twice needs two unregister calls.
    m_notifications.erase(found);
    return true;
}

std::vector<PluginCallOutcome> HostViewer::SendAppNotification(int32_t notification) {
    // A procedure may register or unregister while it runs.
    const std::vector<HostNotification> registrations = m_notifications;
    std::vector<PluginCallOutcome> outcomes;
    for (const HostNotification& registration : registrations) {
        if (registration.notification != notification) {
            continue;
        }
        // Every matching procedure is called as taking client data alone, so only notifications
        // whose procedures have that shape should be sent here.
        auto procedure = reinterpret_cast<void (*)(void*)>(registration.procedure);
        outcomes.push_back(Host::Current().CallPlugin(
            [&] { Host::Current().CallBack(procedure, registration.clientData); }));
    }
    return outcomes;
}

} // namespace standin
