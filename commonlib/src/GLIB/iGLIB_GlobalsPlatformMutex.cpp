/*
 * Backs Acquire and Release with a critical section that is created in the constructor and deleted
 * in the destructor.
 */
#include "iGLIB_GlobalsPlatformMutex.h"

#if GEOMETRY_FLAVOUR_WIN

iGLIB_GlobalsPlatformMutex::iGLIB_GlobalsPlatformMutex() {
    InitializeCriticalSection(&m_section);
}

iGLIB_GlobalsPlatformMutex::~iGLIB_GlobalsPlatformMutex() {
    DeleteCriticalSection(&m_section);
}

void iGLIB_GlobalsPlatformMutex::Acquire() {
    EnterCriticalSection(&m_section);
}

void iGLIB_GlobalsPlatformMutex::Release() {
    LeaveCriticalSection(&m_section);
}

#endif
