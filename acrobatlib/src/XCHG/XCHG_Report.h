// The framework's reports of exceptions that reach a host callback: user alerts built from the
// plug-in's strings 20024, 20026 and 20027. XCHG_InstallErrorCallbacks puts them, with the
// framework's log, assert and alert handlers, in place of the defaults.
#pragma once

#include "GLIB_Exception.h"

// String resources of the reports.
constexpr int32_t kXCHG_GlibExceptionStringId = 20024;
constexpr int32_t kXCHG_SystemExceptionStringId = 20026;
constexpr int32_t kXCHG_OutOfMemoryStringId = 20027;

// Installs, in order: the log handler, the assert handler, the alert handler and the three
// report hooks of the exception module; its two handler hooks keep their defaults.
void XCHG_InstallErrorCallbacks();

// Out of memory: string 20027, only in an outermost callback.
void XCHG_BadAllocExceptionReport(const char* className, const char* methodName);
// Any other exception: string 20026 with class and method, at every level.
void XCHG_ExceptionReport(const char* className, const char* methodName);
// Only in an outermost callback: string 20027 for the out-of-memory code, else string 20024
// with class, method, the exception's message and code.
void XCHG_GlibExceptionReport(GLIB_Exception& e, const char* className, const char* methodName);
