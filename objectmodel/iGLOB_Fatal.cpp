#include "iGLOB_Fatal.h"

#include "GLIB_FatalException.h"
#include "GLIB_LogMessage.h"

void iGLOB_Fatal(const GLIB_String& text, const char* file, int line) {
    GLIB_LogMessage::Log(GLIB_FATAL, text.c_str(), file, line);
    // The log throws after a FATAL entry; this keeps the promise should it not.
    throw GLIB_FatalException(GLIB_NToWString(text).c_str());
}
