/*
 * Routes each alert to the installed handler, or on Windows with no handler to a plain message
 * box. The text is then always logged at a severity derived from the icon.
 */
#include "XCHG_Alert.h"

#include "XCHG_AVCalls.h"

#include "GLIB_LogMessage.h"

#if GEOMETRY_FLAVOUR_WIN
#include "windows.h"
#endif

namespace {

const char* const kSourceFile = "XCHG_Alert";
constexpr XCHG_AlertIcon kNoteIcon = 3;

XCHG_AlertHandlerPtr iXCHG_gAlertHandler = nullptr;

// Icons 1, 2 and 3 map to error, warning and info; any other value logs at debug.
GLIB_SEVERITY SeverityOfIcon(XCHG_AlertIcon icon) {
    switch (icon) {
    case 1:
        return GLIB_ERROR;
    case 2:
        return GLIB_WARNING;
    case 3:
        return GLIB_INFO;
    default:
        return GLIB_DEBUG;
    }
}

} // namespace

void XCHG_Alert(XCHG_AlertIcon icon, const char* text, XCHG_BeepMode beep) {
    if (iXCHG_gAlertHandler) {
        iXCHG_gAlertHandler(icon, text, beep);
    } else {
#if GEOMETRY_FLAVOUR_WIN
        MessageBoxA(nullptr, text, "XCHG_Alert", MB_OK);
#endif
    }
    GLIB_LogMessage::Log(SeverityOfIcon(icon), text, kSourceFile, __LINE__);
}

#if GEOMETRY_FLAVOUR_WIN
void XCHG_NoteAlert(const char* text, XCHG_BeepMode beep) {
    XCHG_Alert(kNoteIcon, text, beep);
}
#endif

// Returning the old handler lets a caller put it back later with a second call.
XCHG_AlertHandlerPtr XCHG_InstallAlertHandler(XCHG_AlertHandlerPtr handler) {
    const XCHG_AlertHandlerPtr previous = iXCHG_gAlertHandler;
    iXCHG_gAlertHandler = handler;
    return previous;
}

void XCHG_DefaultAlertCallback(XCHG_AlertIcon icon, const char* text, XCHG_BeepMode beep) {
    XCHG_AVAlert(icon, text, "OK", nullptr, nullptr, beep);
}
