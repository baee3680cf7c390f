// The stand-in viewer's document progress monitor: it records each operation (its duration and
// the values it reached) and, when asked to, prints the progress on standard error: at the start,
// at each tenth of the duration and at the end.
#pragma once

#include "ProgressMonitor.h"

#include <cstdint>
#include <vector>

namespace standin {

struct ProgressOperation {
    int32_t duration = 0;
    std::vector<int32_t> values; // every value set, in order
    bool ended = false;
};

class HostProgress {
public:
    HostProgress();
    HostProgress(const HostProgress&) = delete;
    HostProgress& operator=(const HostProgress&) = delete;

    // The record that AVAppGetDocProgressMonitor hands out; this object is its client data.
    AVProgressMonitorRecord* Monitor() { return &m_monitor; }

    const std::vector<ProgressOperation>& Operations() const { return m_operations; }
    // A begin without an end, values or a duration outside an operation.
    int Faults() const { return m_faults; }
    void SetPrinting(bool printing) { m_printing = printing; }

private:
    static void Begin(void* clientData);
    static void End(void* clientData);
    static void SetDuration(int32_t duration, void* clientData);
    static void SetCurrentValue(int32_t value, void* clientData);
    // The operation in progress, or null (a fault) when none is.
    ProgressOperation* Running();
    void Print(const char* what, int32_t value, int32_t duration) const;

    AVProgressMonitorRecord m_monitor;
    std::vector<ProgressOperation> m_operations;
    int m_faults = 0;
    bool m_printing = false;
};

} // namespace standin
