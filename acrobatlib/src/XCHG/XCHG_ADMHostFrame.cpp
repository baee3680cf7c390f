#include "XCHG_ADMHostFrame.h"

#if GEOMETRY_FLAVOUR_WIN

#include "PDFL_GuardedCall.h"

namespace {

// The helper's part ends; it goes on by its own steps.
void EndPart(int32_t /*error*/, const char* /*file*/, int /*line*/) {}

} // namespace

bool iXCHG_RunInHostFrame(void (*part)(void* context), void* context) {
    return iPDFL_CallInHostFrame(&EndPart, "XCHG_ADMHostFrame", 0, part, context);
}

#endif
