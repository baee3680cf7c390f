// Alerts of the framework: a text handed to the installed alert handler and logged at the
// severity that its icon gives.
#pragma once

#include <cstdint>

// Icon of the host's alert: 1 error, 2 warning, 3 note.
using XCHG_AlertIcon = int32_t;
// Beep flag of the host's alert.
using XCHG_BeepMode = int16_t;

using XCHG_AlertHandlerPtr = void (*)(XCHG_AlertIcon icon, const char* text, XCHG_BeepMode beep);

// Shows text through the alert handler (Windows without one: a message box titled
// "XCHG_Alert"), then logs it.
void XCHG_Alert(XCHG_AlertIcon icon, const char* text, XCHG_BeepMode beep);
#if GEOMETRY_FLAVOUR_WIN
// XCHG_Alert with the note icon.
void XCHG_NoteAlert(const char* text, XCHG_BeepMode beep);
#endif
// Returns the handler installed before; null removes the handler.
XCHG_AlertHandlerPtr XCHG_InstallAlertHandler(XCHG_AlertHandlerPtr handler);
// The host's alert with the one button "OK".
void XCHG_DefaultAlertCallback(XCHG_AlertIcon icon, const char* text, XCHG_BeepMode beep);
