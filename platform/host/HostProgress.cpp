/*
 * Implements the document progress monitor as one record of four static callbacks, each finding
 * this object through the client data that AVAppGetDocProgressMonitor hands out. Operations run
 * one at a time: Begin appends one, and the others act on the last unless it has ended. Misuse is
 * counted as a fault, not thrown.
 */
#include "HostProgress.h"

#include "HostEntryFor.h"
#include "HostErrors.h"
#include "HostFunctionSets.h"
#include "StandinHost.h"

#include "AcroViewFunctions.h"

#include <cstdio>

namespace standin {
namespace {

HostProgress& Of(void* clientData) {
    return *static_cast<HostProgress*>(clientData);
}

void* AppGetDocProgressMonitor(void** clientData) {
    if (!clientData) {
        throw HostError(kHostErrorBadArgument, "no place for the progress monitor's data");
    }
    // The client data becomes the host's own HostProgress, which Of casts back in each callback.
    HostProgress& progress = Host::Current().Progress();
    *clientData = &progress;
    return progress.Monitor();
}

} // namespace

// The record begins with its own size, followed by Begin, End, SetDuration and SetCurrentValue.
HostProgress::HostProgress()
    : m_monitor{sizeof(AVProgressMonitorRecord), &HostProgress::Begin, &HostProgress::End,
                &HostProgress::SetDuration, &HostProgress::SetCurrentValue} {}

void HostProgress::Begin(void* clientData) {
    HostProgress& self = Of(clientData);
    // A begin while another operation runs counts as a fault, yet the new operation still starts
    // and the old one stays unended.
    if (!self.m_operations.empty() && !self.m_operations.back().ended) {
        ++self.m_faults;
    }
    self.m_operations.emplace_back();
    self.Print("begins", 0, 0);
}

void HostProgress::End(void* clientData) {
    HostProgress& self = Of(clientData);
    if (ProgressOperation* operation = self.Running()) {
        operation->ended = true;
        const int32_t last = operation->values.empty() ? 0 : operation->values.back();
        self.Print(operation->duration > 0 ? "ends at" : "ends", last, operation->duration);
    }
}

void HostProgress::SetDuration(int32_t duration, void* clientData) {
    HostProgress& self = Of(clientData);
    if (ProgressOperation* operation = self.Running()) {
        operation->duration = duration;
    }
}

void HostProgress::SetCurrentValue(int32_t value, void* clientData) {
    HostProgress& self = Of(clientData);
    ProgressOperation* operation = self.Running();
    if (!operation) {
        return;
    }
    // With duration 200, previous 15 and value 25, 150/200 is 0 and 250/200 is 1, so a line is
    // printed.
    const int32_t duration = operation->duration;
    const int32_t previous = operation->values.empty() ? 0 : operation->values.back();
    operation->values.push_back(value);
    // One line each time the value passes another tenth of the duration.
    if (duration > 0 && value * 10 / duration > previous * 10 / duration) {
        self.Print("at", value, duration);
    }
}

ProgressOperation* HostProgress::Running() {
    // No operation, or only an ended one, counts as a fault here, so the callers need not count
    // it.
    if (m_operations.empty() || m_operations.back().ended) {
        ++m_faults;
        return nullptr;
    }
    return &m_operations.back();
}

void HostProgress::Print(const char* what, int32_t value, int32_t duration) const {
    if (!m_printing) {
        return;
    }
    if (duration > 0) {
        std::fprintf(stderr, "viewer progress %s %d of %d\n", what, value, duration);
    } else {
        std::fprintf(stderr, "viewer progress %s\n", what);
    }
}

void InstallProgressFunctions(HostTableRegistry& tables) {
    InstallHostFunction<kHostTableAcroView, kSelAVAppGetDocProgressMonitor,
                        &AppGetDocProgressMonitor>(tables);
}

} // namespace standin
