/*
 * Keeps the replaceable process-wide assert handler. Failed checks are routed through it, and the
 * default handler turns them into a log entry, a line on standard error and a thrown fatal
 * exception.
 */
#include "GLIB_Assert.h"

#include "GLIB_Exception.h"
#include "GLIB_FatalException.h"
#include "GLIB_LogMessage.h"
#include "GLIB_String.h"

#include <iostream>

GLIB_AssertHandlerPtr GLIB_pUserAssertHandler = GLIB_DefaultAssertHandler;

GLIB_AssertHandlerPtr GLIB_SetAssertHandler(GLIB_AssertHandlerPtr handler) {
    GLIB_AssertHandlerPtr previous = GLIB_pUserAssertHandler;
    // Null maps to the default, so a handler set through this call is never null when
    // GLIB_CallAssertHandler invokes it.
    GLIB_pUserAssertHandler = handler ? handler : GLIB_DefaultAssertHandler;
    return previous;
}

GLIB_AssertHandlerPtr GLIB_GetAssertHandler() {
    return GLIB_pUserAssertHandler;
}

void GLIB_CallAssertHandler(const wchar_t* expression, const char* file, int line) {
    GLIB_pUserAssertHandler(expression, file, line);
}

void GLIB_DefaultAssertHandler(const wchar_t* expression, const char* file, int line) {
    // A null expression or file prints as empty text through VerifyPointer.
    const GLIB_String narrowExpression = GLIB_WString(VerifyPointer(expression)).AsString();
    GLIB_OStringStream entry;
    entry << narrowExpression << " in " << VerifyPointer(file) << ":" << line;
    GLIB_LogMessage::Log(GLIB_ASSERT, entry.str().c_str(), "GLIB_Assert", 78);

    std::cerr << "Assertion failed, " << narrowExpression << ", file " << VerifyPointer(file)
              << ", line " << line << "\n";
    std::cerr.flush();
    // Throws only after the log entry is written and standard error is flushed. The exception
    // carries the wide expression, but not the file or line.
    throw GLIB_FatalException(expression);
}
