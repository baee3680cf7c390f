/*
 * Runs a callback under a host frame whose restore routine throws a C++ exception instead of
 * jumping, so a host error unwinds back through ordinary catch blocks. Each failure, whether a
 * host error, another exception or a push or pop that throws, ends as an error code and a log
 * line, and the function returns that code rather than throwing.
 */
#include "PDFL_NoThrowHostCall.h"

#include "PDFL_Exception.h"
#include "PDFL_HostFrames.h"

#include "GLIB_LogMessage.h"

#include "HostTableGlobals.h"

#include <cstdio>

namespace {

// Only its address matters: it tells this call's frame apart when an unwind comes back.
struct NoThrowFrame {
    int32_t unused;
};

struct NoThrowUnwind : HostFrameUnwind {};

// Throwing rather than jumping lets the destructors of the callback's locals run as the error
// unwinds.
void RestoreNoThrowFrame(void* frame) {
    throw NoThrowUnwind{{frame}};
}

void LogFailure(const char* what, const char* kind, int32_t error) noexcept {
    char text[256];
    std::snprintf(text, sizeof text, "%s ended with %s %d", what ? what : "host call", kind,
                  static_cast<int>(error));
    try {
        GLIB_LogMessage::Log(GLIB_ERROR, text, __FILE__, __LINE__);
    } catch (...) {
        // A log handler that throws loses this line only.
    }
}

} // namespace

int32_t iPDFL_CallWithoutThrowing(const char* what, void (*invoke)(void* context),
                                  void* context) noexcept {
    NoThrowFrame frame{0};
    int32_t error = 0;
    bool other = false;
    // Without a host (static objects destroyed after it has gone) there is no frame to push.
    const bool framed = gCoreHFT != nullptr;
    try {
        if (framed) {
            iPDFL_PushHostFrame(&frame, &RestoreNoThrowFrame);
        }
    } catch (...) {
        LogFailure(what, "no host frame, error", kPDFL_GenericErrorCode);
        return kPDFL_GenericErrorCode;
    }
    try {
        invoke(context);
    } catch (const NoThrowUnwind& unwind) {
        // The current host error is read only when the unwind names this call's frame; an unwind
        // from any other frame yields the generic code.
        error = unwind.frame == &frame ? iPDFL_CurrentHostError() : kPDFL_GenericErrorCode;
    } catch (...) {
        other = true;
        error = kPDFL_GenericErrorCode;
    }
    try {
        if (framed) {
            iPDFL_PopHostFrame();
        }
    } catch (...) {
        LogFailure(what, "its frame not popped, error", kPDFL_GenericErrorCode);
    }
    if (error != 0) {
        LogFailure(what, other ? "an exception, error" : "host error", error);
    }
    return error;
}
