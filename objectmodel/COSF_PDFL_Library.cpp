/*
 * Connects the host PDF library's numeric error codes with the libraries' GLIB_Exception in both
 * directions. Initialize installs the bridge, registering one host error string whose code stands
 * for a library exception and installing two handlers. It does so only for a static instance of
 * type INIT_INSTALL_BRIDGE. The GLIB handler keeps the exception in a file-level exception_ptr and
 * returns a host code. The host handler turns a host code back into an exception: the kept one for
 * the registered code, else a new one with a mapped 1127xxx code. The host code rides in detail
 * parameter 0, so an unmapped code survives a round trip. The kept exception and the registered
 * code are process-wide and unlocked.
 */
#include "COSF_PDFL_Library.h"

#include "PDFL_ASCalls.h"
#include "PDFL_Exception.h"

#include <cerrno>
#include <cstdlib>
#include <exception>
#include <limits>
#include <new>

namespace {

const char* const kFile = "COSF_PDFL_Library";
// The host's text for the libraries' exceptions, registered with the bridge; the exception module's
// own code for them carries the out-of-memory text.
const char* const kLibraryErrorText = "An error occurred in a library of the plug-in.";
constexpr int8_t kLibraryErrorSeverity = 4;

// True until a bridge is installed; constructors copy it, so any instance made after installation
// counts as not static and cannot install a second time.
bool iCOSF_gIsStaticInstance = true;
// The last exception handed to the host, kept with its own type.
std::exception_ptr iCOSF_pLastException;
// Stays -1 until Initialize registers the error string.
int32_t iCOSF_gLibraryErrorCode = -1;

// Splits the host code into a system (bits 16 to 23) and a number (low 16 bits) and looks the pair
// up; bits 24 to 31 are ignored. For example 0x00030004 gives system 3, number 4 and so 1127004,
// while the unlisted 0x00010002 falls through to 1127011.
uint32_t MappedCode(int32_t hostCode) {
    const int system = (hostCode >> 16) & 0xFF;
    const int number = hostCode & 0xFFFF;
    struct Row {
        int system;
        int number;
        uint32_t code;
    };
    static const Row rows[] = {
        {1, 1, 1127005},  {1, 3, 1127005},  {1, 4, 1127007},  {1, 5, 1127008},
        {1, 27, 1127003}, {2, 1, 1127005},  {2, 3, 1127005},  {3, 4, 1127004},
        {3, 29, 1127007}, {3, 39, 1127003}, {3, 40, 1127003}, {3, 41, 1127003},
    };
    for (const Row& row : rows) {
        if (row.system == system && row.number == number) {
            return row.code;
        }
    }
    // 1127011 is also the code that iCOSF_PDFL_GlibExceptionHandler checks to hand the original
    // host code back.
    return 1127011;
}

// The host code kept in detail parameter 0: a decimal 32-bit number other than 0 ("no error").
bool KeptHostCode(const GLIB_Exception& exception, int32_t* code) {
    const GLIB_String text = GLIB_WToNString(exception.getDetailParameter(0));
    if (text.empty()) {
        return false;
    }
    char* end = nullptr;
    // strtoll sets errno only on a range error, so it is cleared first to tell a stale value from
    // a new one.
    errno = 0;
    const long long value = std::strtoll(text.c_str(), &end, 10);
    // Rejects trailing characters ("12x"), the "no error" value 0, and anything outside int32_t.
    if (errno != 0 || *end != '\0' || value == 0 || value < std::numeric_limits<int32_t>::min() ||
        value > std::numeric_limits<int32_t>::max()) {
        return false;
    }
    *code = static_cast<int32_t>(value);
    return true;
}

} // namespace

// Copies the global flag at construction, so Terminate sees the same static state that Initialize
// did.
COSF_PDFL_Library::COSF_PDFL_Library(InitializationType type)
    : m_isStaticInstance(iCOSF_gIsStaticInstance), m_initType(type) {
    Initialize(m_isStaticInstance, m_initType, nullptr);
}

COSF_PDFL_Library::~COSF_PDFL_Library() {
    Terminate(m_isStaticInstance, m_initType);
}

void COSF_PDFL_Library::Initialize(bool staticInstance, InitializationType type,
                                   const GLIB_WStringVector*) {
    // Clearing the flag before installing means a later instance reads false and returns here.
    if (!staticInstance || type != INIT_INSTALL_BRIDGE) {
        return;
    }
    iCOSF_gIsStaticInstance = false;
    PDFL_ExceptionInitialize();
    iCOSF_gLibraryErrorCode = PDFL_ASRegisterErrorString(kLibraryErrorSeverity, kLibraryErrorText);
    PDFL_InstallExceptionHandler(&iCOSF_PDFL_ExceptionHandler);
    PDFL_SetGlibExceptionHandler(&iCOSF_PDFL_GlibExceptionHandler);
}

void COSF_PDFL_Library::Terminate(bool, InitializationType) {}

int32_t iCOSF_PDFL_ExceptionErrorCode() {
    return iCOSF_gLibraryErrorCode;
}

void iCOSF_PDFL_ExceptionHandler(int32_t errorCode, const char* file, int line) {
    // Out of memory becomes std::bad_alloc before any text is fetched or formatted.
    if (errorCode == PDFL_GetBadAllocErrorCode()) {
        throw std::bad_alloc();
    }
    char hostText[512];
    PDFL_ASGetErrorString(errorCode, hostText, sizeof hostText);
    // Ends the text whatever the host wrote into the buffer.
    hostText[sizeof hostText - 1] = '\0';
    char message[512];
    GLIB_snprintf(message, sizeof message, "PDF Library Error: %s (%d)", hostText,
                  static_cast<int>(errorCode));
    // The registered code means the error began as a library exception handed to the host. The
    // kept one is cleared before rethrowing so a later error with the same code cannot raise it
    // again; with none kept, a default GLIB_Exception is thrown.
    if (errorCode == iCOSF_gLibraryErrorCode) {
        std::exception_ptr kept = iCOSF_pLastException;
        iCOSF_pLastException = nullptr;
        if (kept) {
            std::rethrow_exception(kept);
        }
        throw GLIB_Exception();
    }
    // Any other code becomes a new exception with the mapped code and the host code as decimal
    // text. The 16-byte buffer fits any int32_t, at most 11 characters with the sign.
    GLIB_Exception exception(MappedCode(errorCode), message, file, line);
    char code[16];
    GLIB_snprintf(code, sizeof code, "%d", static_cast<int>(errorCode));
    exception.setDetailParameter(0, code);
    throw exception;
}

// Always keeps the exception first. For 1127011 with a valid detail parameter it returns the
// original host code: 0x00010002 maps to 1127011 with detail "65538", and comes back as 65538. Any
// other exception gets the registered code, which the host handler turns back into the kept
// exception.
int32_t iCOSF_PDFL_GlibExceptionHandler(GLIB_Exception& exception) {
    iCOSF_PDFL_SetGlibException(exception);
    int32_t hostCode = 0;
    if (exception.code() == 1127011 && KeptHostCode(exception, &hostCode)) {
        return hostCode;
    }
    return iCOSF_gLibraryErrorCode;
}

void iCOSF_PDFL_SetGlibException(const GLIB_Exception& exception) {
    // Inside a handler the exception in flight is this very object: keep it as it is, derived
    // type included.
    if (std::exception_ptr current = std::current_exception()) {
        // Rethrowing the current exception is the only way to reach its object; matching addresses
        // keep the exception_ptr with its derived type, while any other case copies it as a plain
        // GLIB_Exception.
        try {
            std::rethrow_exception(current);
        } catch (const GLIB_Exception& inFlight) {
            if (&inFlight == &exception) {
                iCOSF_pLastException = current;
                return;
            }
        } catch (...) {
        }
    }
    iCOSF_pLastException = std::make_exception_ptr(exception);
}

// The kept pointer is cleared before it is rethrown, so a second call gives a default exception.
GLIB_Exception iCOSF_PDFL_GetGlibException() {
    std::exception_ptr kept = iCOSF_pLastException;
    iCOSF_pLastException = nullptr;
    if (kept) {
        try {
            std::rethrow_exception(kept);
        } catch (const GLIB_Exception& exception) {
            return exception;
        }
    }
    return GLIB_Exception();
}
