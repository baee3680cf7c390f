/*
 * Installs the framework's message, assert and alert handlers and its three exception-report
 * hooks, and builds the alerts for exceptions caught at host callbacks. Out-of-memory and library
 * exceptions are shown only at report level 1, while other exceptions are shown at any level. Each
 * alert text comes from a format string loaded from the plug-in's string resources.
 */
#include "XCHG_Report.h"

#include "XCHG_AVCalls.h"
#include "XCHG_Alert.h"
#include "XCHG_Assert.h"
#include "XCHG_DebugLog.h"
#include "XCHG_Utils.h"

#include "PDFL_Exception.h"

#include "GLIB_LogMessage.h"
#include "GLIB_String.h"

namespace {

constexpr uint32_t kReportBuffer = 512;
constexpr uint32_t kFormatBuffer = 256;

// Report level 1 is the outermost callback; the reports that check it stay silent at nested
// levels.
bool InOutermostCallback() {
    return PDFL_GetExceptionReportLevel() == 1;
}

void ShowOutOfMemory(uint32_t limit) {
    char text[kReportBuffer];
    // limit caps the loaded string, and both callers pass at most kReportBuffer, the size of text.
    XCHG_LoadString(kXCHG_OutOfMemoryStringId, text, limit);
    XCHG_AVAlertNote(text);
}

} // namespace

void XCHG_InstallErrorCallbacks() {
    GLIB_LogMessage::SetHandler(&XCHG_DefaultLogMessageCallback);
    XCHG_InstallDefaultReportAssert();
    XCHG_InstallAlertHandler(&XCHG_DefaultAlertCallback);
    PDFL_SetBadAllocExceptionReport(&XCHG_BadAllocExceptionReport);
    PDFL_SetExceptionReport(&XCHG_ExceptionReport);
    PDFL_SetGlibExceptionReport(&XCHG_GlibExceptionReport);
}

void XCHG_BadAllocExceptionReport(const char*, const char*) {
    if (InOutermostCallback()) {
        ShowOutOfMemory(kReportBuffer);
    }
}

void XCHG_ExceptionReport(const char* className, const char* methodName) {
    char format[kFormatBuffer];
    // The format is loaded for two string arguments, which are filled with the class and method
    // names; the text is cut at kReportBuffer bytes.
    XCHG_LoadFormatString(kXCHG_SystemExceptionStringId, "ss", format, kFormatBuffer);
    char text[kReportBuffer];
    GLIB_snprintf(text, kReportBuffer, format, VerifyPointer(className), VerifyPointer(methodName));
    XCHG_AVAlertNote(text);
}

void XCHG_GlibExceptionReport(GLIB_Exception& e, const char* className, const char* methodName) {
    if (!InOutermostCallback()) {
        return;
    }
    if (e.code() == kPDFL_GlibOutOfMemoryCode) {
        ShowOutOfMemory(kFormatBuffer);
        return;
    }
    // The wide message is narrowed before it goes into the format.
    const GLIB_String message = GLIB_WToNString(VerifyPointer(e.message()));
    char format[kFormatBuffer];
    XCHG_LoadFormatString(kXCHG_GlibExceptionStringId, "sssd", format, kFormatBuffer);
    char text[kReportBuffer];
    GLIB_snprintf(text, kReportBuffer, format, VerifyPointer(className), VerifyPointer(methodName),
                  message.c_str(), static_cast<int>(e.code()));
    XCHG_AVAlertNote(text);
}
