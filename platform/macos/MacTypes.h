// Stand-in for the basic Mac OS types.
#pragma once

#include <cstddef>
#include <cstdint>

typedef int8_t SInt8;
typedef uint8_t UInt8;
typedef int16_t SInt16;
typedef uint16_t UInt16;
typedef int32_t SInt32;
typedef uint32_t UInt32;
typedef int64_t SInt64;
typedef uint64_t UInt64;

// One unsigned byte, so any nonzero value counts as true; callers compare it with 0 rather than
// with 1.
typedef unsigned char Boolean;
typedef SInt16 OSErr;
typedef SInt32 OSStatus;
typedef UInt32 FourCharCode;
typedef FourCharCode OSType;
typedef SInt16 ScriptCode;
typedef UInt16 UniChar;
typedef unsigned long ByteCount;
typedef unsigned long ItemCount;

typedef char* Ptr;
// A Handle points at a pointer to the block, so *h is the block's current Ptr.
typedef Ptr* Handle;

// Pascal strings: byte 0 holds the length and the characters follow, so a Str255 carries at most
// 255 of them.
typedef unsigned char Str255[256];
typedef unsigned char Str63[64];
typedef unsigned char Str32[33];
typedef unsigned char Str31[32];
typedef unsigned char* StringPtr;
typedef const unsigned char* ConstStringPtr;
typedef const unsigned char* ConstStr255Param;
typedef const unsigned char* ConstStr63Param;
typedef const unsigned char* ConstStr32Param;
typedef const unsigned char* ConstStr31Param;

constexpr OSErr noErr = 0;

// QuickDraw's basic geometry (global or port-local coordinates).
struct Point {
    // Vertical before horizontal, matching Rect's top-before-left order.
    SInt16 v;
    SInt16 h;
};

// Height is bottom - top and width right - left, as GetPortBounds derives them.
struct Rect {
    SInt16 top;
    SInt16 left;
    SInt16 bottom;
    SInt16 right;
};

typedef long Size;
