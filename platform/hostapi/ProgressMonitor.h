// The host's document progress monitor, as AVAppGetDocProgressMonitor hands it out with its
// client data: the record's size, then the procedures, each given that client data.
#pragma once

#include <cstdint>

struct AVProgressMonitorRecord {
    uint32_t size;
    void (*beginOperation)(void* clientData);
    void (*endOperation)(void* clientData);
    void (*setDuration)(int32_t duration, void* clientData);
    void (*setCurrentValue)(int32_t value, void* clientData);
};
