// Stand-in for the CoreFoundation string calls and the application text encoding.
// Strings hold UTF-16 code units; the only 8-bit encoding is Mac Roman.
#pragma once

#include "CFBase.h"
#include "MacTypes.h"

typedef UInt32 CFStringEncoding;
typedef UInt32 TextEncoding;
typedef const struct __CFString* CFStringRef;

enum { kCFStringEncodingMacRoman = 0, kTextEncodingMacRoman = 0 };

// The application text encoding: Mac Roman.
TextEncoding GetApplicationTextEncoding();

// Null when the encoding is unknown.
CFStringRef CFStringCreateWithCString(CFAllocatorRef allocator, const char* text,
                                      CFStringEncoding encoding);
CFStringRef CFStringCreateWithCharacters(CFAllocatorRef allocator, const UniChar* characters,
                                         CFIndex count);
CFIndex CFStringGetLength(CFStringRef string);
void CFStringGetCharacters(CFStringRef string, CFRange range, UniChar* buffer);
// Converts the units of range, the loss byte standing for each character the encoding lacks (a
// surrogate pair is one character; a loss byte of 0 stops there). At most maxBufLen bytes; a
// null buffer only counts. Returns the units converted.
CFIndex CFStringGetBytes(CFStringRef string, CFRange range, CFStringEncoding encoding,
                         UInt8 lossByte, Boolean isExternalRepresentation, UInt8* buffer,
                         CFIndex maxBufLen, CFIndex* usedBufLen);
// Most bytes that length units take in the encoding; kCFNotFound for an unknown encoding.
CFIndex CFStringGetMaximumSizeForEncoding(CFIndex length, CFStringEncoding encoding);
