/*
 * On the Mac, switches the current resource file for a guard's lifetime and switches back in the
 * destructor. On Windows every member is empty.
 */
#include "XCHG_AutoResFileGuard.h"

#if GEOMETRY_FLAVOUR_WIN

XCHG_AutoResFileGuard::XCHG_AutoResFileGuard(XCHG_ResourceSource) {}

XCHG_AutoResFileGuard::~XCHG_AutoResFileGuard() = default;

void XCHG_AutoResFileGuard::SetupChain(XCHG_ResourceSource) {}

void XCHG_AutoResFileGuard::RestoreChain() {}

#else

#include "Carbon.h"

XCHG_AutoResFileGuard::XCHG_AutoResFileGuard(XCHG_ResourceSource file)
    : m_savedFile(0), m_setUp(0) {
    SetupChain(file);
}

XCHG_AutoResFileGuard::~XCHG_AutoResFileGuard() {
    RestoreChain();
}

void XCHG_AutoResFileGuard::SetupChain(XCHG_ResourceSource file) {
    // Only the first setup saves the current file, so later calls change the file but restoring
    // returns to the one current before the first call.
    if (!m_setUp) {
        m_savedFile = CurResFile();
        m_setUp = 1;
    }
    UseResFile(file);
}

void XCHG_AutoResFileGuard::RestoreChain() {
    if (m_setUp) {
        UseResFile(m_savedFile);
        m_setUp = 0;
    }
}

#endif
