// Locks a memory handle for the object's lifetime and then puts its former state back.
#pragma once

#include "Carbon.h"

class UMAC_AutoHandleLock {
public:
    explicit UMAC_AutoHandleLock(Handle handle);
    ~UMAC_AutoHandleLock();
    UMAC_AutoHandleLock(const UMAC_AutoHandleLock&) = delete;
    UMAC_AutoHandleLock& operator=(const UMAC_AutoHandleLock&) = delete;

private:
    Handle m_handle;
    SInt8 m_state;
};
