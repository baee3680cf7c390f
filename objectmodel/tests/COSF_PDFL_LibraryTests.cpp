// The host PDF library error bridge against the stand-in viewer.
#include "COSF_PDFL_Library.h"
#include "GFIL_Exception.h"
#include "PDFL_ASCalls.h"
#include "PDFL_CosCalls.h"
#include "PDFL_Exception.h"

#include "../../pdflib/src/PDFL/tests/PdflTestHost.h"
#include "HostFunctions.h"

#include <gtest/gtest.h>

#include <new>
#include <string>

namespace {

// Builds a host error code from its system and number fields; for example, system 1 and number 27
// give 0x40000000 | 0x10000 | 27 = 0x4001001B.
int32_t HostCode(int system, int number) {
    return 0x40000000 | (system << 16) | number;
}

// Returns the host's message for a code, read through a fixed 512-byte buffer.
std::string HostText(int32_t code) {
    char text[512];
    PDFL_ASGetErrorString(code, text, sizeof text);
    return text;
}

class COSF_Bridge : public PdflTest {
protected:
    // Calls iCOSF_PDFL_GetGlibException on teardown so that an exception the bridge still keeps is
    // not carried into the next test.
    ~COSF_Bridge() override { iCOSF_PDFL_GetGlibException(); }
    void Install() {
        // The fixture alone installs no handler (see the first test), so each test that needs the
        // bridge calls this first.
        COSF_PDFL_Library::Initialize(true, COSF_PDFL_Library::INIT_INSTALL_BRIDGE, nullptr);
    }
    // The exception that the host-error handler throws for the code.
    static GLIB_Exception Raised(int32_t code) {
        // The exception is caught as GLIB_Exception and returned by value, so only its
        // GLIB_Exception part comes back; "Caller" and 12 are the file and line that later checks
        // expect to see again.
        try {
            iCOSF_PDFL_ExceptionHandler(code, "Caller", 12);
        } catch (const GLIB_Exception& exception) {
            return exception;
        }
    }
};

// A library object built with INIT_NONE leaves the host's handler slot empty both before and after
// its construction.
TEST_F(COSF_Bridge, TheStaticInstanceInstallsNothing) {
    EXPECT_EQ(nullptr, PDFL_GetExceptionHandler());
    const COSF_PDFL_Library none(COSF_PDFL_Library::INIT_NONE);
    EXPECT_EQ(nullptr, PDFL_GetExceptionHandler());
}

TEST_F(COSF_Bridge, HostErrorsBecomeCodedExceptions) {
    Install();
    struct Row {
        int system;
        int number;
        uint32_t code;
    };
    // Several host errors share one exception code; 1127011 is the code that the next test
    // converts back to the original host code.
    const Row rows[] = {
        {1, 1, 1127005},  {1, 3, 1127005},  {1, 4, 1127007}, {1, 5, 1127008},  {1, 27, 1127003},
        {2, 1, 1127005},  {2, 3, 1127005},  {3, 4, 1127004}, {3, 29, 1127007}, {3, 39, 1127003},
        {3, 40, 1127003}, {3, 41, 1127003}, {1, 2, 1127011}, {2, 4, 1127011},  {4, 1, 1127011},
    };
    for (const Row& row : rows) {
        const int32_t host = HostCode(row.system, row.number);
        const GLIB_Exception exception = Raised(host);
        EXPECT_EQ(row.code, exception.code()) << row.system << "/" << row.number;
        // The message embeds the host's own text and the decimal host code, and detail parameter 0
        // carries the same decimal text.
        EXPECT_EQ("PDF Library Error: " + HostText(host) + " (" + std::to_string(host) + ")",
                  exception.NMessage());
        EXPECT_EQ(std::to_string(host), GLIB_WToNString(exception.getDetailParameter(0)));
        EXPECT_EQ(12, exception.line());
    }
}

TEST_F(COSF_Bridge, UnmappedHostErrorGoesBackAsItsOwnCode) {
    Install();
    GLIB_Exception exception = Raised(HostCode(2, 4));
    // Converting back reads the host code from detail parameter 0, so an exception built from host
    // error 2/4 returns exactly that code.
    EXPECT_EQ(HostCode(2, 4), iCOSF_PDFL_GlibExceptionHandler(exception));
    // Without a usable host code it never becomes 0, "no error".
    for (const char* detail : {"", "0", "x12", "99999999999"}) {
        GLIB_Exception bare(1127011, "bare", "Caller", 1);
        if (*detail != '\0') {
            bare.setDetailParameter(0, detail);
        }
        EXPECT_EQ(iCOSF_PDFL_ExceptionErrorCode(), iCOSF_PDFL_GlibExceptionHandler(bare)) << detail;
    }
}

TEST_F(COSF_Bridge, ExceptionsComeBackAsTheyWere) {
    Install();
    // Checks that the bridge's code has its own message, distinct from the one for the host's
    // kept-exception code.
    const int32_t code = iCOSF_PDFL_ExceptionErrorCode();
    EXPECT_EQ("An error occurred in a library of the plug-in.", HostText(code));
    EXPECT_NE(HostText(PDFL_GetGlibExceptionErrorCode()), HostText(code));
    // A foreign exception is kept and reported as the bridge's code; raising that code rethrows
    // the kept exception with its derived GFIL_Exception type intact.
    try {
        throw GFIL_Exception(1158002, "File not found", "Caller", 3);
    } catch (GLIB_Exception& exception) {
        EXPECT_EQ(code, iCOSF_PDFL_GlibExceptionHandler(exception));
    }
    try {
        iCOSF_PDFL_ExceptionHandler(code, "Wrapper", 7);
    } catch (const GFIL_Exception& exception) {
        EXPECT_EQ(1158002u, exception.code());
        EXPECT_EQ("File not found", exception.NMessage());
    } catch (...) {
        ADD_FAILURE() << "the file library's exception lost its type";
    }
    // The rethrow empties the store, so raising the bridge's code a second time gives an exception
    // with code 0.
    EXPECT_EQ(0u, Raised(code).code()); // nothing kept any more

    // A plain GLIB_Exception is kept and returned the same way, after which the store is empty
    // again.
    GLIB_Exception chain(1151010, "Bad parameters", "Caller", 4);
    EXPECT_EQ(code, iCOSF_PDFL_GlibExceptionHandler(chain));
    const GLIB_Exception back = Raised(code);
    EXPECT_EQ(1151010u, back.code());
    EXPECT_EQ("Bad parameters", back.NMessage());
    EXPECT_EQ(0u, iCOSF_PDFL_GetGlibException().code());
}

// The host's out-of-memory code becomes std::bad_alloc rather than a GLIB_Exception.
TEST_F(COSF_Bridge, OutOfMemoryBecomesBadAlloc) {
    Install();
    EXPECT_THROW(iCOSF_PDFL_ExceptionHandler(PDFL_GetBadAllocErrorCode(), "Caller", 1),
                 std::bad_alloc);
}

TEST_F(COSF_Bridge, WrappedHostErrorReachesTheCallerAsAnException) {
    Install();
    const int32_t code = HostCode(1, 27);
    host.FailNextCall(kHostTableCos, kSelCosArrayLength, code);
    uint32_t caught = 0;
    host.CallPlugin([&] {
        try {
            PDFL_CosArrayLength(OPAQUE_64_BITS{0, 0});
        } catch (const GLIB_Exception& exception) {
            caught = exception.code();
        }
    });
    EXPECT_EQ(1127003u, caught);
}

} // namespace
