// Stand-in for Win32 critical sections: a lock that the thread holding it may enter again.
#pragma once

#include "WinDef.h"

struct CRITICAL_SECTION {
    void* standinLock;
};
typedef CRITICAL_SECTION* LPCRITICAL_SECTION;

void InitializeCriticalSection(LPCRITICAL_SECTION section);
void EnterCriticalSection(LPCRITICAL_SECTION section);
void LeaveCriticalSection(LPCRITICAL_SECTION section);
void DeleteCriticalSection(LPCRITICAL_SECTION section);

namespace standin {

// How many critical-section entries the calling thread holds now (re-entries counted).
int HeldCriticalSectionEntries();

} // namespace standin
