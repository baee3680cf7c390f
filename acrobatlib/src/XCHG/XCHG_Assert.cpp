/*
 * Turns a failed assertion into an error alert followed by a thrown framework exception, once
 * XCHG_InstallDefaultReportAssert has registered the callback.
 */
#include "XCHG_Assert.h"

#include "XCHG_Alert.h"

#include "GLIB_Assert.h"
#include "GLIB_Exception.h"
#include "GLIB_String.h"

#include <string>

namespace {

constexpr uint32_t kMessageBuffer = 512;

} // namespace

void iXCHG_DefaultGlibAssertCallback(const wchar_t* expression, const char* file, int line) {
    char message[kMessageBuffer];
    GLIB_StrMaxCpy(message, "Assertion failed: ", kMessageBuffer);
    GLIB_StrMaxCat(message, GLIB_WToNString(VerifyPointer(expression)).c_str(), kMessageBuffer);
    GLIB_StrMaxCat(message, ", file ", kMessageBuffer);
    GLIB_StrMaxCat(message, VerifyPointer(file), kMessageBuffer);
    GLIB_StrMaxCat(message, ", line ", kMessageBuffer);
    GLIB_StrMaxCat(message, std::to_string(line).c_str(), kMessageBuffer);
    // The alert comes before the throw, so the message is shown and logged before any catch runs;
    // icon 1 logs it as an error.
    XCHG_Alert(1, message, 1);
    throw GLIB_DerivedException<Tag_XCHG_Exception>(kXCHG_AssertionFailedCode, message, file, line);
}

void XCHG_InstallDefaultReportAssert() {
    GLIB_SetAssertHandler(&iXCHG_DefaultGlibAssertCallback);
}
