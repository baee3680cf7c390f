// The globals mutex of the Windows build: a critical section, which the thread holding it may
// enter again.
#pragma once

#if GEOMETRY_FLAVOUR_WIN

#include "iGLIB_GlobalsMutex.h"
#include "windows.h"

class iGLIB_GlobalsPlatformMutex : public iGLIB_GlobalsMutex {
public:
    iGLIB_GlobalsPlatformMutex();
    ~iGLIB_GlobalsPlatformMutex() override;

    void Acquire() override;
    void Release() override;

private:
    CRITICAL_SECTION m_section;
};

#endif
