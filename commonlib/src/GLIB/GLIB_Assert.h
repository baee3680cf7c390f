// The process-wide assert handler, called when an assertion check fails.
#pragma once

using GLIB_AssertHandlerPtr = void (*)(const wchar_t* expression, const char* file, int line);

// Set once at initialisation; read and written without a lock.
extern GLIB_AssertHandlerPtr GLIB_pUserAssertHandler;

// Null installs the default handler; returns the handler installed before.
GLIB_AssertHandlerPtr GLIB_SetAssertHandler(GLIB_AssertHandlerPtr handler);
GLIB_AssertHandlerPtr GLIB_GetAssertHandler();
void GLIB_CallAssertHandler(const wchar_t* expression, const char* file, int line);

// Logs the failure at ASSERT, writes it to standard error and throws GLIB_FatalException.
[[noreturn]] void GLIB_DefaultAssertHandler(const wchar_t* expression, const char* file, int line);
