// Wrappers of the host's Win table, one guarded host call each (selectors 1 to 6).
#pragma once

#if GEOMETRY_FLAVOUR_WIN

#include "AcroViewTypes.h"

#include "windows.h"

#include <cstdint>

// Tells the host of a new modeless dialog's window (null when none was made).
void XCHG_WinCall1(HWND window);
// The same routine by its other name.
inline constexpr auto& XCHG_WinDialogCreated = XCHG_WinCall1;
void XCHG_WinCall2(uint32_t value);
uint32_t XCHG_WinCall3(uint32_t value);
// The window that dialogs over the viewer document take as their parent.
HWND XCHG_WinCall4(AVDoc* document);
uint32_t XCHG_WinCall5();
uint32_t XCHG_WinCall6();

#endif
