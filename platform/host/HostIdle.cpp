/*
 * Keeps idle procedures in registration order as procedure and client-data pairs, and the same
 * pair may be registered more than once. RunOnce calls each registration through the host's
 * plug-in call wrapper and returns the outcomes in order. Leaks reports one entry per registration
 * still held.
 */
#include "HostIdle.h"

#include "HostErrors.h"
#include "StandinHost.h"

#include <algorithm>

namespace standin {
namespace {

bool Same(const HostIdleProc& registration, AVIdleProc procedure, void* clientData) {
    return registration.procedure == procedure && registration.clientData == clientData;
}

} // namespace

void HostIdle::Register(AVIdleProc procedure, void* clientData, uint32_t period) {
    if (!procedure) {
        throw HostError(kHostErrorBadArgument, "idle procedure missing");
    }
    m_procs.push_back(HostIdleProc{procedure, clientData, period});
}

void HostIdle::Unregister(AVIdleProc procedure, void* clientData) {
    // Only the first matching registration is removed, so a pair registered twice needs two
    // unregistrations.
    auto found = std::find_if(m_procs.begin(), m_procs.end(), [&](const HostIdleProc& p) {
        return Same(p, procedure, clientData);
    });
    if (found == m_procs.end()) {
        // An unmatched unregistration is noted as a protocol fault instead of throwing.
        Host::Current().NoteProtocolFault("idle procedure unregistered without being registered");
        return;
    }
    m_procs.erase(found);
}

std::vector<PluginCallOutcome> HostIdle::RunOnce() {
    std::vector<PluginCallOutcome> outcomes;
    // Iterating a copy lets callbacks register or unregister during the run. A pair that an
    // earlier callback unregistered is skipped by the check below, and pairs registered during the
    // run wait for the next one.
    const std::vector<HostIdleProc> snapshot = m_procs;
    for (const HostIdleProc& registration : snapshot) {
        const bool stillRegistered =
            std::any_of(m_procs.begin(), m_procs.end(), [&](const HostIdleProc& p) {
                return Same(p, registration.procedure, registration.clientData);
            });
        if (stillRegistered) {
            outcomes.push_back(Host::Current().CallPlugin([&] {
                Host::Current().CallBack(registration.procedure, registration.clientData);
            }));
        }
    }
    return outcomes;
}

std::vector<std::string> HostIdle::Leaks() const {
    std::vector<std::string> leaks;
    for (size_t i = 0; i < m_procs.size(); ++i) {
        leaks.push_back("idle procedure left registered");
    }
    return leaks;
}

} // namespace standin
