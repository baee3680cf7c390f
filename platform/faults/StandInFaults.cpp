#include "StandInFaults.h"

#include <atomic>
#include <map>
#include <mutex>

namespace standin {
namespace {

struct ArmedFault {
    int32_t error;
    int remaining;
};

std::mutex& FaultsMutex() {
    static std::mutex mutex;
    return mutex;
}

std::map<std::string, ArmedFault>& Faults() {
    static std::map<std::string, ArmedFault> faults;
    return faults;
}

// The number of armed names, updated under the mutex.
std::atomic<size_t> g_armedCount{0};

void CountArmed() {
    g_armedCount = Faults().size();
}

std::map<std::string, uint32_t>& Shortenings() {
    static std::map<std::string, uint32_t> shortenings;
    return shortenings;
}

} // namespace

void FailNextCall(const std::string& functionName, int32_t error) {
    FailCalls(functionName, error, 1);
}

void FailCalls(const std::string& functionName, int32_t error, int count) {
    std::lock_guard<std::mutex> lock(FaultsMutex());
    if (count <= 0) {
        Faults().erase(functionName);
    } else {
        Faults()[functionName] = ArmedFault{error, count};
    }
    CountArmed();
}

bool ShouldFail(const char* functionName, int32_t* error) {
    std::lock_guard<std::mutex> lock(FaultsMutex());
    auto found = Faults().find(functionName);
    if (found == Faults().end()) {
        return false;
    }
    if (error) {
        *error = found->second.error;
    }
    if (--found->second.remaining == 0) {
        Faults().erase(found);
        CountArmed();
    }
    return true;
}

bool AnyFaultArmed() {
    return g_armedCount != 0;
}

void ShortenNextCall(const std::string& functionName, uint32_t bytes) {
    std::lock_guard<std::mutex> lock(FaultsMutex());
    Shortenings()[functionName] = bytes;
}

bool ShouldShorten(const char* functionName, uint32_t* bytes) {
    std::lock_guard<std::mutex> lock(FaultsMutex());
    auto found = Shortenings().find(functionName);
    if (found == Shortenings().end()) {
        return false;
    }
    *bytes = found->second;
    Shortenings().erase(found);
    return true;
}

void ClearFaults() {
    std::lock_guard<std::mutex> lock(FaultsMutex());
    Faults().clear();
    CountArmed();
    Shortenings().clear();
}

} // namespace standin
