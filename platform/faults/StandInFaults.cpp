#include "StandInFaults.h"

#include <algorithm>
#include <atomic>
#include <map>
#include <mutex>
#include <vector>

namespace standin {
namespace {

// A run of failing calls of one function, numbered from 0 since the function was armed.
struct FailingCalls {
    int64_t first;
    int64_t count;
    int32_t error;
};

struct ArmedFault {
    int64_t calls = 0; // made since the function was armed
    std::vector<FailingCalls> failing;

    // The run that holds the call of that number, null when the call succeeds.
    const FailingCalls* Holding(int64_t call) const {
        for (const FailingCalls& run : failing) {
            if (call >= run.first && call - run.first < run.count) {
                return &run;
            }
        }
        return nullptr;
    }
    // True when every run ends before call number calls, which ShouldFail has already advanced;
    // run {2, 1} after one call gives 1 - 2 < 1, so it is still pending.
    bool UsedUp() const {
        for (const FailingCalls& run : failing) {
            if (calls - run.first < run.count) {
                return false;
            }
        }
        return true;
    }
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

// Called under the mutex after every change to the map, so the lock-free count matches its size.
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
        // Replaces any earlier arming, FailCallAfter runs included, and restarts the numbering at
        // 0.
        Faults()[functionName] = ArmedFault{0, {FailingCalls{0, count, error}}};
    }
    CountArmed();
}

void FailCallAfter(const std::string& functionName, int32_t error, int passing) {
    std::lock_guard<std::mutex> lock(FaultsMutex());
    ArmedFault& armed = Faults()[functionName];
    // A negative passing counts as 0; after 3 calls and passing 2, call number 5 fails.
    armed.failing.push_back(FailingCalls{armed.calls + std::max(passing, 0), 1, error});
    CountArmed();
}

bool ShouldFail(const char* functionName, int32_t* error) {
    std::lock_guard<std::mutex> lock(FaultsMutex());
    auto found = Faults().find(functionName);
    if (found == Faults().end()) {
        return false;
    }
    ArmedFault& armed = found->second;
    const FailingCalls* const run = armed.Holding(armed.calls++);
    if (run && error) {
        *error = run->error;
    }
    // Erasing stops the counting, so a later arming numbers calls from 0 again.
    if (armed.UsedUp()) {
        Faults().erase(found);
        CountArmed();
    }
    return run != nullptr;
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
