// Runs part of a dialog-manager helper inside a host exception frame of its own, so that a host
// error raised by a host function called there ends the part instead of leaving the helper. The
// part must hold no object with a destructor while it calls the host; what it leaves for the
// caller goes into its context.
#pragma once

#if GEOMETRY_FLAVOUR_WIN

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

#endif
