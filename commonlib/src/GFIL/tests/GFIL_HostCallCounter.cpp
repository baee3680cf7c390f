/*
 * Counts host file calls by defining stat, lstat, unlink, rename, mkstemp and opendir in this
 * program and forwarding each one to the next definition, found with dlsym(RTLD_NEXT). A
 * HostCallCounter's constructor clears the shared map and turns counting on, and its destructor
 * turns it off. Calls made outside a counter's life are forwarded but not counted. Only one
 * counter should live at a time: a second one clears the first's counts, and destroying either
 * stops counting for both.
 */
#if GEOMETRY_FLAVOUR_MAC

#include "GFIL_HostCallCounter.h"

#include <dirent.h>
#include <dlfcn.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>

namespace {

bool sCounting = false;
std::map<std::string, int> sCounts;

// The C library's own function that this program's definition of the name stands in front of.
template <class Function>
Function Next(const char* name) {
    return reinterpret_cast<Function>(dlsym(RTLD_NEXT, name));
}

// Counts one call and, when it failed, its failure.
int Counted(const char* call, int result) {
    if (sCounting) {
        ++sCounts[call];
        // A negative result also counts under the call name plus " failed", e.g. "unlink failed".
        if (result < 0) {
            ++sCounts[std::string(call) + " failed"];
        }
    }
    return result;
}

} // namespace

extern "C" {

int stat(const char* path, struct stat* info) noexcept {
    // Resolved once, on the first call, and kept in the static.
    static const auto next = Next<int (*)(const char*, struct stat*)>("stat");
    return Counted("stat", next(path, info));
}

int lstat(const char* path, struct stat* info) noexcept {
    static const auto next = Next<int (*)(const char*, struct stat*)>("lstat");
    return Counted("lstat", next(path, info));
}

int unlink(const char* path) noexcept {
    static const auto next = Next<int (*)(const char*)>("unlink");
    return Counted("unlink", next(path));
}

int rename(const char* from, const char* to) noexcept {
    static const auto next = Next<int (*)(const char*, const char*)>("rename");
    return Counted("rename", next(from, to));
}

int mkstemp(char* pattern) {
    static const auto next = Next<int (*)(char*)>("mkstemp");
    return Counted("mkstemp", next(pattern));
}

DIR* opendir(const char* path) {
    static const auto next = Next<DIR* (*)(const char*)>("opendir");
    DIR* folder = next(path);
    // opendir returns a pointer, so null is passed to Counted as -1 to record a failure.
    Counted("opendir", folder ? 0 : -1);
    return folder;
}

} // extern "C"

namespace gfil_test {

HostCallCounter::HostCallCounter() {
    sCounts.clear();
    sCounting = true;
}

HostCallCounter::~HostCallCounter() {
    sCounting = false;
}

int HostCallCounter::Count(const std::string& call) const {
    const auto found = sCounts.find(call);
    return found == sCounts.end() ? 0 : found->second;
}

int HostCallCounter::Total() const {
    int total = 0;
    for (const auto& [call, count] : sCounts) {
        // Keys ending in " failed" are skipped because each failed call was already counted under
        // its plain name.
        if (call.find(" failed") == std::string::npos) {
            total += count;
        }
    }
    return total;
}

} // namespace gfil_test

#endif
