// The Core functions that the call machinery uses itself, called through their table slots:
// push and pop a host exception frame, read the current host error, raise a host error.
#pragma once

#include "HostFrames.h"

#include <cstdint>

// The entry's restore routine of the frames that guarded wrappers push: resumes the jump buffer
// that frame points to, so that its set-jump returns 1. Defined by the plug-in's entry.
extern "C" void RestorePlugInFrame(void* frame);

void iPDFL_PushHostFrame(void* frame, HostFrameRestoreProc restore);
void iPDFL_PopHostFrame();
int32_t iPDFL_CurrentHostError();
// Does not return when the host resumes a frame; the caller must hold no object with a
// destructor.
void iPDFL_RaiseHostError(int32_t error);
