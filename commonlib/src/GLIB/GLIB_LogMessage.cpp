/*
 * Routes log entries to the handler stored in the globals and turns FATAL entries into
 * GLIB_FatalException.
 */
#include "GLIB_LogMessage.h"

#include "GLIB_Exception.h"
#include "GLIB_FatalException.h"
#include "GLIB_GlobalsInst.h"
#include "GLIB_String.h"

// Keeps the globals alive from this file's static initialization to its static destruction, so the
// handles below only add and drop references.
static GLIB_GlobalsInst iGLIB_GLOBALS_INSTANCE;

void GLIB_LogMessage::Log(GLIB_SEVERITY severity, const char* text, const char* file, int line) {
    GLIB_WString wideText = GLIB_String(VerifyPointer(text)).AsWString();
    Log(severity, wideText.c_str(), file, line);
}

void GLIB_LogMessage::Log(GLIB_SEVERITY severity, const wchar_t* text, const char* file, int line) {
    {
        // The scope ends the temporary handle before the throw; the handler runs after
        // GetLogHandler has released the lock.
        GLIB_GlobalsInst globals;
        GLIB_LogHandlerPtr handler = globals.GetLogHandler();
        handler(severity, VerifyPointer(text), VerifyPointer(file), line);
    }
    if (severity == GLIB_FATAL) {
        throw GLIB_FatalException(text);
    }
}

GLIB_LogHandlerPtr GLIB_LogMessage::SetHandler(GLIB_LogHandlerPtr handler) {
    GLIB_GlobalsInst globals;
    GLIB_LogHandlerPtr previous = globals.GetLogHandler();
    globals.SetLogHandler(handler ? handler : GLIB_DefaultLogMessageHandler);
    return previous;
}

GLIB_LogHandlerPtr GLIB_LogMessage::GetHandler() {
    GLIB_GlobalsInst globals;
    return globals.GetLogHandler();
}

const char* SeverityToStr(GLIB_SEVERITY severity) {
    // Converted to unsigned, a negative value such as -1 matches no case and gives "INFO", as
    // GLIB_INFO does.
    switch (static_cast<unsigned int>(severity)) {
    case GLIB_FATAL:
        return "FATAL";
    case GLIB_ASSERT:
        return "ASSERT";
    case GLIB_ERROR:
        return "ERROR";
    case GLIB_WARNING:
        return "WARNING";
    case GLIB_TRACE:
        return "TRACE";
    case GLIB_DEBUG:
        return "DEBUG";
    default:
        return "INFO";
    }
}
