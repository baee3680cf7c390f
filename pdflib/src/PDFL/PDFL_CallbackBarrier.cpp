#include "PDFL_CallbackBarrier.h"

#include "GLIB_Exception.h"

#include <exception>
#include <new>

namespace {

enum class Caught { kNothing, kHostError, kGlibException, kBadAlloc, kOther };

struct BarrierFrame {
    int levelOnEntry;
};

// A host error raised to the barrier's frame: the frame is popped, the level goes back to its
// value on entry and the error is the one to raise again.
int32_t EndWithHostError(const BarrierFrame& frame) {
    iPDFL_PopHostFrame();
    PDFL_SetExceptionReportLevel(frame.levelOnEntry);
    return iPDFL_CurrentHostError();
}

} // namespace

void iPDFL_RestoreBarrierFrame(void* frame) {
    throw iPDFL_BarrierUnwind{{frame}};
}

bool iPDFL_CallThroughBarrier(const char* className, const char* methodName,
                              void (*invoke)(void* context), void* context, int32_t* error) {
    BarrierFrame frame{PDFL_GetExceptionReportLevel()};
    PDFL_ExceptionIncReportLevel();
    iPDFL_PushHostFrame(&frame, &iPDFL_RestoreBarrierFrame);

    // The caught exception is kept alive here while the catch block is left; the reference to a
    // GLIB_Exception stays valid as long as `kept` refers to the same object, which the C++
    // runtime's current_exception gives (it does not copy).
    Caught caught = Caught::kNothing;
    std::exception_ptr kept;
    GLIB_Exception* glibException = nullptr;
    try {
        invoke(context);
    } catch (const iPDFL_BarrierUnwind& unwind) {
        if (unwind.frame != &frame) {
            // Meant for a barrier further out; this one's frame is gone already.
            iPDFL_PopHostFrame();
            PDFL_SetExceptionReportLevel(frame.levelOnEntry);
            throw;
        }
        caught = Caught::kHostError;
    } catch (GLIB_Exception& e) {
        caught = Caught::kGlibException;
        kept = std::current_exception();
        glibException = &e;
    } catch (const std::bad_alloc&) {
        caught = Caught::kBadAlloc;
        kept = std::current_exception();
    } catch (...) {
        caught = Caught::kOther;
        kept = std::current_exception();
    }

    // No catch block is active from here on, and the barrier's frame is still pushed: a host
    // error that a report hook raises comes back to the barrier as an unwind.
    switch (caught) {
    case Caught::kNothing:
        iPDFL_PopHostFrame();
        PDFL_ExceptionDecReportLevel();
        return true;
    case Caught::kHostError:
        *error = EndWithHostError(frame);
        return false;
    default:
        break;
    }
    try {
        if (caught == Caught::kGlibException) {
            *error = PDFL_GlibExceptionReport(*glibException, className, methodName);
        } else if (caught == Caught::kBadAlloc) {
            *error = PDFL_BadAllocExceptionReport(className, methodName);
        } else {
            PDFL_ExceptionReport(className, methodName);
        }
    } catch (const iPDFL_BarrierUnwind& unwind) {
        if (unwind.frame != &frame) {
            iPDFL_PopHostFrame();
            PDFL_SetExceptionReportLevel(frame.levelOnEntry);
            throw;
        }
        caught = Caught::kHostError;
    } catch (...) {
        // A report hook that throws: its exception goes to the host instead.
        iPDFL_PopHostFrame();
        PDFL_SetExceptionReportLevel(frame.levelOnEntry);
        throw;
    }
    if (caught == Caught::kHostError) {
        *error = EndWithHostError(frame);
        return false;
    }
    iPDFL_PopHostFrame();
    if (caught == Caught::kOther) {
        std::rethrow_exception(kept);
    }
    return false;
}
