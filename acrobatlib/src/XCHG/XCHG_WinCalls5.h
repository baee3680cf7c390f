// Wrappers of the host's Win table, one guarded host call each (selectors 1 to 6).
#pragma once

#if GEOMETRY_FLAVOUR_WIN

#include "windows.h"

#include <cstdint>

// Tells the host of a new modeless dialog's window (null when none was made).
void XCHG_WinCall1(HWND window);
void XCHG_WinCall2(uint32_t value);
uint32_t XCHG_WinCall3(uint32_t value);
uint32_t XCHG_WinCall4(uint32_t value);
uint32_t XCHG_WinCall5();
uint32_t XCHG_WinCall6();

#endif
