// Logging through the one replaceable log handler kept in the globals.
#pragma once

#include <cstdint>

enum GLIB_SEVERITY : int32_t {
    GLIB_FATAL = 0,
    GLIB_ASSERT = 1,
    GLIB_ERROR = 2,
    GLIB_WARNING = 3,
    GLIB_TRACE = 4,
    GLIB_DEBUG = 5,
    GLIB_INFO = 6
};

using GLIB_LogHandlerPtr = void (*)(GLIB_SEVERITY severity, const wchar_t* message,
                                    const char* file, int line);

class GLIB_LogMessage {
public:
    // Calls the installed handler outside the globals lock; a FATAL entry then throws
    // GLIB_FatalException with the text, whatever the handler did.
    static void Log(GLIB_SEVERITY severity, const char* text, const char* file, int line);
    static void Log(GLIB_SEVERITY severity, const wchar_t* text, const char* file, int line);

    // Null installs the default handler; returns the handler installed before.
    static GLIB_LogHandlerPtr SetHandler(GLIB_LogHandlerPtr handler);
    static GLIB_LogHandlerPtr GetHandler();
};

// "FATAL", "ASSERT", "ERROR", "WARNING", "TRACE", "DEBUG", "INFO"; any other value gives "INFO".
const char* SeverityToStr(GLIB_SEVERITY severity);

// Writes "SEVERITY: file(line): message" and a newline to standard error.
void GLIB_DefaultLogMessageHandler(GLIB_SEVERITY severity, const wchar_t* message, const char* file,
                                   int line);
