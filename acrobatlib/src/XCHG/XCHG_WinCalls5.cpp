/*
 * Wraps six entries of the host's Win table. Each function looks its entry up in gWinHFT by a
 * selector fixed at compile time and runs it through PDFL_GuardedHostCall, passing kSourceFile and
 * a fixed number that the host-error handler receives as the call's line.
 */
#include "XCHG_WinCalls5.h"

#if GEOMETRY_FLAVOUR_WIN

#include "PDFL_GuardedCall.h"

#include "HostTableGlobals.h"
#include "WinFunctions.h"

namespace {

// The name that the host-error handler receives with the line of the host call.
const char* const kSourceFile = "XCHG_WinCalls5";

// Looked up anew on every call; nothing is cached between calls.
template <HostSelector Selector>
typename HostFunction<kHostTableWin, Selector>::Proc Entry() {
    return iPDFL_Entry<kHostTableWin, Selector>(gWinHFT);
}

} // namespace

void XCHG_WinCall1(HWND window) {
    PDFL_GuardedHostCall(Entry<kSelWinDialogCreated>(), kSourceFile, 58,
                         static_cast<void*>(window));
}

void XCHG_WinCall2(uint32_t value) {
    PDFL_GuardedHostCall(Entry<kSelWinCall2>(), kSourceFile, 91, value);
}

uint32_t XCHG_WinCall3(uint32_t value) {
    return PDFL_GuardedHostCall(Entry<kSelWinCall3>(), kSourceFile, 125, value);
}

HWND XCHG_WinCall4(AVDoc* document) {
    return static_cast<HWND>(
        PDFL_GuardedHostCall(Entry<kSelWinCall4>(), kSourceFile, 160, document));
}

uint32_t XCHG_WinCall5() {
    return PDFL_GuardedHostCall(Entry<kSelWinCall5>(), kSourceFile, 195);
}

uint32_t XCHG_WinCall6() {
    return PDFL_GuardedHostCall(Entry<kSelWinCall6>(), kSourceFile, 230);
}

#endif
