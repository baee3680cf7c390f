/*
 * Locks a handle and afterwards restores its saved state rather than simply unlocking it.
 */
#include "UMAC_AutoHandleLock.h"

UMAC_AutoHandleLock::UMAC_AutoHandleLock(Handle handle) : m_handle(handle), m_state(0) {
    if (m_handle) {
        // The state is saved before locking, so a handle that was already locked stays locked
        // after destruction.
        m_state = HGetState(m_handle);
        HLock(m_handle);
    }
}

UMAC_AutoHandleLock::~UMAC_AutoHandleLock() {
    if (m_handle)
        HSetState(m_handle, m_state);
}
