/*
 * Keeps each window's timers in the window's record as identifiers mapped to periods. Nothing
 * counts time, so WM_TIMER arrives only when WinFireTimers sends it through the window's
 * procedure.
 */
#include "WinTimers.h"

#include "WinError.h"
#include "WinMessages.h"
#include "WinWindowsRecords.h"

#include "StandInFaults.h"

UINT_PTR SetTimer(HWND window, UINT_PTR id, UINT elapse, TIMERPROC procedure) {
    int32_t error = 0;
    if (standin::ShouldFail("SetTimer", &error)) {
        SetLastError(static_cast<DWORD>(error));
        return 0;
    }
    standin::WinWindowRecord* record = standin::WinCheckedWindow(window);
    if (!record || procedure) {
        // Timer procedures are not part of the stand-in.
        SetLastError(ERROR_INVALID_PARAMETER);
        return 0;
    }
    // Setting an existing identifier again only replaces its period.
    record->timers[id] = elapse;
    // A non-zero answer means success, so identifier 0 is answered as 1 while the record keeps it
    // under 0.
    return id == 0 ? 1 : id;
}

// Answers FALSE for an unknown window or an identifier it does not hold.
BOOL KillTimer(HWND window, UINT_PTR id) {
    standin::WinWindowRecord* record = standin::WinCheckedWindow(window);
    return record && record->timers.erase(id) ? TRUE : FALSE;
}

namespace standin {

std::vector<WinTimerInfo> WinTimersOf(HWND window) {
    std::vector<WinTimerInfo> timers;
    // An unknown window gives an empty list without touching the last error.
    if (WinWindowRecord* record = WinFindWindow(window)) {
        for (const auto& [id, elapse] : record->timers) {
            timers.push_back(WinTimerInfo{id, elapse});
        }
    }
    return timers;
}

int WinFireTimers(HWND window) {
    int sent = 0;
    // Works on a copy of the timer list, so handlers that kill or set timers do not change this
    // round. The loop stops once a handler has destroyed the window.
    for (const WinTimerInfo& timer : WinTimersOf(window)) {
        if (!IsWindow(window)) {
            break;
        }
        SendMessageA(window, WM_TIMER, timer.id, 0);
        ++sent;
    }
    return sent;
}

} // namespace standin
