// Stand-in for CFStringCreateWithPascalString (length-prefixed text in an 8-bit encoding).
#pragma once

#include "CFString.h"

CFStringRef CFStringCreateWithPascalString(CFAllocatorRef allocator, ConstStr255Param text,
                                           CFStringEncoding encoding);
