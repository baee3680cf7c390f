// The exception module at the border to the host: the host-error handler that guarded wrappers
// consult, the report level (how many host callbacks are active), the hooks that turn a caught
// exception into a host error code and a report, and the two out-of-memory codes registered with
// the host.
#pragma once

#include "GLIB_Exception.h"
#include "GLIB_GlobalsMessage.h"

#include <cstdint>

// The generic host error code of every GLIB_Exception but the out-of-memory one.
constexpr int32_t kPDFL_GenericErrorCode = 0x40000001;
// The foundation's out-of-memory code.
constexpr uint32_t kPDFL_GlibOutOfMemoryCode = 1125002;

using PDFL_ExceptionHandlerPtr = void (*)(int32_t errorCode, const char* file, int line);
using PDFL_GlibExceptionHandlerPtr = int32_t (*)(GLIB_Exception& e);
using PDFL_BadAllocExceptionHandlerPtr = int32_t (*)();
using PDFL_GlibExceptionReportPtr = void (*)(GLIB_Exception& e, const char* className,
                                             const char* methodName);
using PDFL_ExceptionReportPtr = void (*)(const char* className, const char* methodName);

// Registers the two out-of-memory codes and installs the five default hooks; the host-error
// handler is left as it is.
void PDFL_ExceptionInitialize();

int32_t PDFL_GetGlibExceptionErrorCode();
int32_t PDFL_GetBadAllocErrorCode();

PDFL_ExceptionHandlerPtr PDFL_GetExceptionHandler();
// Returns the handler installed before.
PDFL_ExceptionHandlerPtr PDFL_InstallExceptionHandler(PDFL_ExceptionHandlerPtr handler);

PDFL_GlibExceptionHandlerPtr PDFL_GlibExceptionHandler();
PDFL_BadAllocExceptionHandlerPtr PDFL_BadAllocExceptionHandler();
void PDFL_SetGlibExceptionHandler(PDFL_GlibExceptionHandlerPtr hook);
void PDFL_SetBadAllocExceptionHandler(PDFL_BadAllocExceptionHandlerPtr hook);
void PDFL_SetGlibExceptionReport(PDFL_GlibExceptionReportPtr hook);
void PDFL_SetBadAllocExceptionReport(PDFL_ExceptionReportPtr hook);
void PDFL_SetExceptionReport(PDFL_ExceptionReportPtr hook);

int PDFL_GetExceptionReportLevel();
// Each returns the new level.
int PDFL_ExceptionIncReportLevel();
int PDFL_ExceptionDecReportLevel();
void PDFL_SetExceptionReportLevel(int level);

// The catch paths of the callback barrier: report (through the hook, when one is installed),
// lower the level by one and give the host error code to raise. A handler hook that is not
// installed yet gives the generic code.
int32_t PDFL_GlibExceptionReport(GLIB_Exception& e, const char* className, const char* methodName);
int32_t PDFL_BadAllocExceptionReport(const char* className, const char* methodName);
void PDFL_ExceptionReport(const char* className, const char* methodName);

void PDFL_ApplyGlobalsMessage(const GLIB_GlobalsMessage& message);

int32_t PDFL_DefaultGlibExceptionHandler(GLIB_Exception& e);
int32_t PDFL_DefaultBadAllocExceptionHandler();
// Log at ERROR severity, the first two only at report level 1.
void PDFL_DefaultGlibExceptionReport(GLIB_Exception& e, const char* className,
                                     const char* methodName);
void PDFL_DefaultBadAllocExceptionReport(const char* className, const char* methodName);
void PDFL_DefaultExceptionReport(const char* className, const char* methodName);
