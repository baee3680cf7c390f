/*
 * Guard calls Acquire in its constructor and Release in its destructor; the base versions of both
 * do nothing.
 */
#include "iGLIB_GlobalsMutex.h"

iGLIB_GlobalsMutex::Guard::Guard(iGLIB_GlobalsMutex* mutex) : m_mutex(mutex) {
    m_mutex->Acquire();
}

iGLIB_GlobalsMutex::Guard::~Guard() {
    m_mutex->Release();
}

iGLIB_GlobalsMutex::~iGLIB_GlobalsMutex() = default;

void iGLIB_GlobalsMutex::Acquire() {}

void iGLIB_GlobalsMutex::Release() {}
