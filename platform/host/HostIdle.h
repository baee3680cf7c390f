// The idle procedures that the plug-in registered, with their client data and period; a test or
// script runs them once each, in registration order.
#pragma once

#include "AcroViewTypes.h"

#include <cstdint>
#include <string>
#include <vector>

namespace standin {

struct PluginCallOutcome;

struct HostIdleProc {
    AVIdleProc procedure;
    void* clientData;
    uint32_t period;
};

class HostIdle {
public:
    HostIdle() = default;
    HostIdle(const HostIdle&) = delete;
    HostIdle& operator=(const HostIdle&) = delete;

    // Throws HostError for a null procedure.
    void Register(AVIdleProc procedure, void* clientData, uint32_t period);
    // Removes the registration of that procedure and client data; a protocol fault when there
    // is none.
    void Unregister(AVIdleProc procedure, void* clientData);
    const std::vector<HostIdleProc>& Registered() const { return m_procs; }

    // Calls each registered procedure once, each in a call into the plug-in of its own; one
    // that a procedure unregisters before its turn is not called.
    std::vector<PluginCallOutcome> RunOnce();

    // Registrations left behind: read it after the unload step.
    std::vector<std::string> Leaks() const;

private:
    std::vector<HostIdleProc> m_procs;
};

} // namespace standin
