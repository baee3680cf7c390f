// Runs part of a dialog-manager helper inside a host exception frame of its own, so that a host
// error raised by a host function called there ends the part instead of leaving the helper. The
// part must hold no object with a destructor while it calls the host; what it leaves for the
// caller goes into its context.
#pragma once

#if GEOMETRY_FLAVOUR_WIN

#include "PDFL_HostFrames.h"

#include <cstdint>

// False, with the host error in *error when one is given, when a host error ended the part; a
// C++ exception leaving it passes on once the frame is popped.
bool iXCHG_RunInHostFrame(void (*part)(void* context), void* context, int32_t* error = nullptr);

template <typename Context>
bool iXCHG_RunInHostFrame(void (*part)(Context& context), Context& context,
                          int32_t* error = nullptr) {
    struct Call {
        void (*part)(Context&);
        Context* context;
        static void Run(void* call) {
            Call& self = *static_cast<Call*>(call);
            self.part(*self.context);
        }
    } call{part, &context};
    return iXCHG_RunInHostFrame(&Call::Run, &call, error);
}

// Runs the part so; when a host error or a C++ exception ends it, undo (which must not throw)
// puts back what the part's caller had done, and the error goes on: the host error is raised
// again to the frame around the caller. False when the host returned from that raise.
template <typename Context, typename Undo>
bool iXCHG_RunOrUndo(void (*part)(Context& context), Context& context, Undo&& undo) {
    int32_t error = 0;
    bool ran = false;
    try {
        ran = iXCHG_RunInHostFrame(part, context, &error);
    } catch (...) {
        undo();
        throw;
    }
    if (!ran) {
        undo();
        iPDFL_RaiseHostError(error);
    }
    return ran;
}

#endif
