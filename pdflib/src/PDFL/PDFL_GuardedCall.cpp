/*
 * Runs one host call under a host exception frame whose jump buffer lives on this stack, so a host
 * error comes back here through setjmp's nonzero branch.
 */
#include "PDFL_GuardedCall.h"

#include "PDFL_HostFrames.h"

#include <csetjmp>

bool iPDFL_CallInHostFrame(PDFL_ExceptionHandlerPtr handler, const char* file, int line,
                           void (*invoke)(void* context), void* context) {
    // Kept where the context restore leaves them intact.
    const PDFL_ExceptionHandlerPtr volatile savedHandler = handler;
    const char* volatile savedFile = file;
    volatile int savedLine = line;
    std::jmp_buf frame;
    iPDFL_PushHostFrame(&frame, &RestorePlugInFrame);
    if (setjmp(frame) == 0) {
        try {
            invoke(context);
        } catch (...) {
            iPDFL_PopHostFrame();
            throw;
        }
        iPDFL_PopHostFrame();
        return true;
    }
    // Popped before the handler runs, so a host error the handler itself raises goes to an outer
    // frame and not back to this one.
    iPDFL_PopHostFrame();
    const int32_t error = iPDFL_CurrentHostError();
    savedHandler(error, savedFile, savedLine);
    return false;
}
