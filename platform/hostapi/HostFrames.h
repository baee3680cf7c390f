// Host exception frames. The plug-in pushes a frame (its frame record and a restore routine)
// with Core selector 2 and pops it with selector 3; selector 1 raises a host error by calling the
// innermost frame's restore routine with that frame's record; selector 4 gives the code of the
// host error being handled.
#pragma once

#include "HostTables.h"

#include <cstdint>

// Never returns to its caller: it resumes the frame's owner.
using HostFrameRestoreProc = void (*)(void* frame);

constexpr HostSelector kCoreRaiseSelector = 1;
constexpr HostSelector kCorePushFrameSelector = 2;
constexpr HostSelector kCorePopFrameSelector = 3;
constexpr HostSelector kCoreCurrentErrorSelector = 4;

using HostRaiseProc = void (*)(int32_t error);
using HostPushFrameProc = void (*)(void* frame, HostFrameRestoreProc restore);
using HostPopFrameProc = void (*)();
using HostCurrentErrorProc = int32_t (*)();

// What a restore routine throws when its frame ends by unwinding C++ frames (the stand-in
// viewer's own frames and the plug-in's barrier frames) instead of jumping: every such unwind
// derives from this, so that code between the raise and its frame can let each one pass.
struct HostFrameUnwind {
    const void* frame;
};
