/*
 * Calls four Core-table entries through their slots in gCoreHFT, reading the slot on each call and
 * putting no frame of its own around it.
 */
#include "PDFL_HostFrames.h"

#include "HostFunctions.h"
#include "HostTableGlobals.h"

namespace {

// Casts the slot to the function type that HostFunction gives for the selector.
template <HostSelector Selector>
typename HostFunction<kHostTableCore, Selector>::Proc CoreEntry() {
    return reinterpret_cast<typename HostFunction<kHostTableCore, Selector>::Proc>(
        gCoreHFT[Selector]);
}

} // namespace

void iPDFL_PushHostFrame(void* frame, HostFrameRestoreProc restore) {
    CoreEntry<kCorePushFrameSelector>()(frame, restore);
}

void iPDFL_PopHostFrame() {
    CoreEntry<kCorePopFrameSelector>()();
}

int32_t iPDFL_CurrentHostError() {
    return CoreEntry<kCoreCurrentErrorSelector>()();
}

void iPDFL_RaiseHostError(int32_t error) {
    CoreEntry<kCoreRaiseSelector>()(error);
}
