// Stand-in for the Memory Manager's relocatable blocks (handles).
#pragma once

#include "MacTypes.h"

constexpr OSErr memFullErr = -108;
constexpr OSErr nilHandleErr = -109;

Handle NewHandle(SInt32 byteCount);
void DisposeHandle(Handle h);
SInt32 GetHandleSize(Handle h);
OSErr MemError();
