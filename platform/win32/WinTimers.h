// Stand-in for window timers: a timer only records its period; tests fire the timers of a
// window with standin::WinFireTimers, which sends WM_TIMER for each one.
#pragma once

#include "WinWindows.h"

typedef void (*TIMERPROC)(HWND window, UINT message, UINT_PTR id, DWORD time);

// With a window, the identifier given is the timer's and is answered (0 on failure, when the
// window does not exist).
UINT_PTR SetTimer(HWND window, UINT_PTR id, UINT elapse, TIMERPROC procedure);
BOOL KillTimer(HWND window, UINT_PTR id);

namespace standin {

struct WinTimerInfo {
    UINT_PTR id;
    UINT elapse;
};

std::vector<WinTimerInfo> WinTimersOf(HWND window);
// Sends WM_TIMER to the window once for each of its timers; answers how many were sent.
int WinFireTimers(HWND window);

} // namespace standin
