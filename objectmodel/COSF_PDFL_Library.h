// The bridge between the host PDF library's error codes and the libraries' exceptions. Only an
// instance made with type 1, while no bridge is installed, installs it; this system's one
// instance is made with type 0 and installs nothing.
#pragma once

#include "GLIB_Exception.h"
#include "GLIB_String.h"

#include <cstdint>

class COSF_PDFL_Library {
public:
    enum InitializationType : int32_t { INIT_NONE = 0, INIT_INSTALL_BRIDGE = 1 };

    explicit COSF_PDFL_Library(InitializationType type);
    ~COSF_PDFL_Library();
    COSF_PDFL_Library(const COSF_PDFL_Library&) = delete;
    COSF_PDFL_Library& operator=(const COSF_PDFL_Library&) = delete;

    static void Initialize(bool staticInstance, InitializationType type,
                           const GLIB_WStringVector* arguments);
    // Handlers stay installed.
    static void Terminate(bool staticInstance, InitializationType type);

private:
    bool m_isStaticInstance;
    InitializationType m_initType;
};

// The host-error handler: always throws (std::bad_alloc, the exception handed to the host under
// the bridge's code, or a new 1127xxx GLIB_Exception with the host code as detail parameter 0).
[[noreturn]] void iCOSF_PDFL_ExceptionHandler(int32_t errorCode, const char* file, int line);
// The host code for an exception, which is kept so that it can be thrown again as it was.
int32_t iCOSF_PDFL_GlibExceptionHandler(GLIB_Exception& exception);
// Keeps the exception; when it is the one being handled, with its own type.
void iCOSF_PDFL_SetGlibException(const GLIB_Exception& exception);
// A copy of the kept exception, which is then forgotten; a default exception when none is kept.
GLIB_Exception iCOSF_PDFL_GetGlibException();
// The host code registered for the libraries' exceptions; -1 while the bridge is not installed.
int32_t iCOSF_PDFL_ExceptionErrorCode();

extern const COSF_PDFL_Library COSF_PDFL_STATIC_LIBRARY;
