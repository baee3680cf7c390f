// Makes a Mac resource file current for the guard's lifetime and then makes the file current
// that was current when the guard was made. Does nothing on Windows.
#pragma once

#include "XCHG_ResourceSource.h"

#include <cstdint>

class XCHG_AutoResFileGuard {
public:
    explicit XCHG_AutoResFileGuard(XCHG_ResourceSource file);
    ~XCHG_AutoResFileGuard();
    XCHG_AutoResFileGuard(const XCHG_AutoResFileGuard&) = delete;
    XCHG_AutoResFileGuard& operator=(const XCHG_AutoResFileGuard&) = delete;

    // Makes file current; the file to restore stays the one saved first.
    void SetupChain(XCHG_ResourceSource file);
    void RestoreChain();

private:
#if !GEOMETRY_FLAVOUR_WIN
    SInt16 m_savedFile;
    uint8_t m_setUp;
#endif
};
