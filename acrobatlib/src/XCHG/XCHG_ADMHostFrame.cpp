#include "XCHG_ADMHostFrame.h"

#if GEOMETRY_FLAVOUR_WIN

#include "PDFL_GuardedCall.h"

namespace {

// The host error that ended the innermost part, read as soon as its frame is popped.
thread_local int32_t t_endedBy = 0;

// The helper's part ends; it goes on by its own steps.
void EndPart(int32_t error, const char* /*file*/, int /*line*/) {
    t_endedBy = error;
}

} // namespace

bool iXCHG_RunInHostFrame(void (*part)(void* context), void* context, int32_t* error) {
    t_endedBy = 0;
    const bool ran = iPDFL_CallInHostFrame(&EndPart, "XCHG_ADMHostFrame", 0, part, context);
    if (error) {
        *error = ran ? 0 : t_endedBy;
    }
    return ran;
}

#endif
