/*
 * Holds the state shared at the host border: the installed host-error handler, the report level
 * that each callback barrier raises and lowers, the two host error codes registered for running
 * out of memory, and five replaceable hooks. Before PDFL_ExceptionInitialize runs, both codes are
 * -1 and the hooks are null, so the report functions log nothing and give kPDFL_GenericErrorCode.
 * The barrier's catch paths call the three report functions, which run a hook, lower the level and
 * map the exception to a code.
 */
#include "PDFL_Exception.h"

#include "PDFL_ASCalls.h"

#include "GLIB_GlobalsInst.h"
#include "GLIB_LogMessage.h"

#include <sstream>

namespace {

const char* const kSourceFile = "PDFL_Exception";
// Registered twice with the host at severity 4, once for each out-of-memory path.
const char* const kOutOfMemoryText =
    "Out of Memory\n\nTry to increase the amount of memory\ndedicated to this program";
constexpr int8_t kOutOfMemorySeverity = 4;

GLIB_GlobalsInst iGLIB_GLOBALS_INSTANCE;

PDFL_ExceptionHandlerPtr iPDFL_gExceptionHandler = nullptr;
// Raised by each callback barrier on entry and lowered on every way out, so it counts the nested
// active callbacks; 0 means none.
int32_t iPDFL_ExceptionReportLevel = 0;
int32_t iPDFL_GlibExceptionErrorCode = -1;
int32_t iPDFL_BadAllocErrorCode = -1;
PDFL_GlibExceptionHandlerPtr iPDFL_GlibExceptionHandler = nullptr;
PDFL_BadAllocExceptionHandlerPtr iPDFL_BadAllocExceptionHandler = nullptr;
PDFL_GlibExceptionReportPtr iPDFL_GlibExceptionReport = nullptr;
PDFL_ExceptionReportPtr iPDFL_BadAllocExceptionReport = nullptr;
PDFL_ExceptionReportPtr iPDFL_ExceptionReport = nullptr;

void LogError(const std::string& text, int line) {
    GLIB_LogMessage::Log(GLIB_ERROR, text.c_str(), kSourceFile, line);
}

std::string Where(const char* className, const char* methodName) {
    return std::string(VerifyPointer(className)) + "::" + VerifyPointer(methodName);
}

} // namespace

void PDFL_ExceptionInitialize() {
    // The same text is registered separately for each path, and the two results are kept apart.
    iPDFL_GlibExceptionErrorCode =
        PDFL_ASRegisterErrorString(kOutOfMemorySeverity, kOutOfMemoryText);
    iPDFL_BadAllocErrorCode = PDFL_ASRegisterErrorString(kOutOfMemorySeverity, kOutOfMemoryText);
    iPDFL_BadAllocExceptionHandler = &PDFL_DefaultBadAllocExceptionHandler;
    iPDFL_BadAllocExceptionReport = &PDFL_DefaultBadAllocExceptionReport;
    iPDFL_GlibExceptionHandler = &PDFL_DefaultGlibExceptionHandler;
    iPDFL_ExceptionReport = &PDFL_DefaultExceptionReport;
    iPDFL_GlibExceptionReport = &PDFL_DefaultGlibExceptionReport;
}

int32_t PDFL_GetGlibExceptionErrorCode() {
    return iPDFL_GlibExceptionErrorCode;
}

int32_t PDFL_GetBadAllocErrorCode() {
    return iPDFL_BadAllocErrorCode;
}

PDFL_ExceptionHandlerPtr PDFL_GetExceptionHandler() {
    return iPDFL_gExceptionHandler;
}

PDFL_ExceptionHandlerPtr PDFL_InstallExceptionHandler(PDFL_ExceptionHandlerPtr handler) {
    // Swaps in the new handler, null included, and gives back the old one so that a caller can
    // restore it.
    const PDFL_ExceptionHandlerPtr previous = iPDFL_gExceptionHandler;
    iPDFL_gExceptionHandler = handler;
    return previous;
}

PDFL_GlibExceptionHandlerPtr PDFL_GlibExceptionHandler() {
    return iPDFL_GlibExceptionHandler;
}

PDFL_BadAllocExceptionHandlerPtr PDFL_BadAllocExceptionHandler() {
    return iPDFL_BadAllocExceptionHandler;
}

void PDFL_SetGlibExceptionHandler(PDFL_GlibExceptionHandlerPtr hook) {
    iPDFL_GlibExceptionHandler = hook;
}

void PDFL_SetBadAllocExceptionHandler(PDFL_BadAllocExceptionHandlerPtr hook) {
    iPDFL_BadAllocExceptionHandler = hook;
}

void PDFL_SetGlibExceptionReport(PDFL_GlibExceptionReportPtr hook) {
    iPDFL_GlibExceptionReport = hook;
}

void PDFL_SetBadAllocExceptionReport(PDFL_ExceptionReportPtr hook) {
    iPDFL_BadAllocExceptionReport = hook;
}

void PDFL_SetExceptionReport(PDFL_ExceptionReportPtr hook) {
    iPDFL_ExceptionReport = hook;
}

int PDFL_GetExceptionReportLevel() {
    return iPDFL_ExceptionReportLevel;
}

int PDFL_ExceptionIncReportLevel() {
    return ++iPDFL_ExceptionReportLevel;
}

int PDFL_ExceptionDecReportLevel() {
    return --iPDFL_ExceptionReportLevel;
}

// The barrier uses this to put back the level saved on entry when a host error or a rethrown
// exception skips the normal decrement.
void PDFL_SetExceptionReportLevel(int level) {
    iPDFL_ExceptionReportLevel = level;
}

int32_t PDFL_GlibExceptionReport(GLIB_Exception& e, const char* className, const char* methodName) {
    if (iPDFL_GlibExceptionReport) {
        iPDFL_GlibExceptionReport(e, className, methodName);
    }
    // Lowered only after the hook, so the hook still sees the level that the barrier raised: a
    // failure in the outermost callback is reported at level 1.
    PDFL_ExceptionDecReportLevel();
    return iPDFL_GlibExceptionHandler ? iPDFL_GlibExceptionHandler(e) : kPDFL_GenericErrorCode;
}

int32_t PDFL_BadAllocExceptionReport(const char* className, const char* methodName) {
    if (iPDFL_BadAllocExceptionReport) {
        iPDFL_BadAllocExceptionReport(className, methodName);
    }
    PDFL_ExceptionDecReportLevel();
    return iPDFL_BadAllocExceptionHandler ? iPDFL_BadAllocExceptionHandler()
                                          : kPDFL_GenericErrorCode;
}

void PDFL_ExceptionReport(const char* className, const char* methodName) {
    if (iPDFL_ExceptionReport) {
        iPDFL_ExceptionReport(className, methodName);
    }
    PDFL_ExceptionDecReportLevel();
}

void PDFL_ApplyGlobalsMessage(const GLIB_GlobalsMessage& message) {
    // A fresh local GLIB_GlobalsInst applies the message; the object is gone when the call
    // returns.
    GLIB_GlobalsInst globals;
    globals.ApplyGlobalsMessage(message);
}

int32_t PDFL_DefaultGlibExceptionHandler(GLIB_Exception& e) {
    // Only the foundation's out-of-memory code maps to the registered host code: 1125002 gives
    // iPDFL_GlibExceptionErrorCode, and any other code gives 0x40000001.
    return e.code() == kPDFL_GlibOutOfMemoryCode ? iPDFL_GlibExceptionErrorCode
                                                 : kPDFL_GenericErrorCode;
}

int32_t PDFL_DefaultBadAllocExceptionHandler() {
    return iPDFL_BadAllocErrorCode;
}

void PDFL_DefaultGlibExceptionReport(GLIB_Exception& e, const char* className,
                                     const char* methodName) {
    // Nested callbacks are silent: with an outer callback active the level here is 2 or more, so
    // only the outermost callback logs.
    if (iPDFL_ExceptionReportLevel != 1) {
        return;
    }
    std::ostringstream text;
    text << Where(className, methodName) << " caught an exception: " << e;
    LogError(text.str(), __LINE__);
}

void PDFL_DefaultBadAllocExceptionReport(const char* className, const char* methodName) {
    if (iPDFL_ExceptionReportLevel != 1) {
        return;
    }
    LogError(Where(className, methodName) + " out of memory: ", __LINE__);
}

void PDFL_DefaultExceptionReport(const char* className, const char* methodName) {
    // Unlike the other two defaults, this one logs at every report level.
    LogError(Where(className, methodName) + " caught a system exception: ", __LINE__);
}
