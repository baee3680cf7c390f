/*
 * Backs each critical section with a heap-allocated recursive mutex, made by
 * InitializeCriticalSection and freed by DeleteCriticalSection, and counts per thread how many
 * entries it holds across all sections.
 */
#include "WinSync.h"

#include <mutex>

namespace {

// Counts the calling thread's entries over every section, re-entries included.
thread_local int heldEntries = 0;

std::recursive_mutex* LockOf(LPCRITICAL_SECTION section) {
    return static_cast<std::recursive_mutex*>(section->standinLock);
}

} // namespace

void InitializeCriticalSection(LPCRITICAL_SECTION section) {
    section->standinLock = new std::recursive_mutex;
}

void EnterCriticalSection(LPCRITICAL_SECTION section) {
    LockOf(section)->lock();
    ++heldEntries;
}

void LeaveCriticalSection(LPCRITICAL_SECTION section) {
    --heldEntries;
    LockOf(section)->unlock();
}

void DeleteCriticalSection(LPCRITICAL_SECTION section) {
    delete LockOf(section);
    section->standinLock = nullptr;
}

namespace standin {

int HeldCriticalSectionEntries() {
    return heldEntries;
}

} // namespace standin
