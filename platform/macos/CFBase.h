// Stand-in for the CoreFoundation base types: objects, ranges and release.
#pragma once

#include "MacTypes.h"

typedef long CFIndex;
typedef const void* CFTypeRef;
typedef const struct __CFAllocator* CFAllocatorRef;

struct CFRange {
    CFIndex location;
    CFIndex length;
};

inline CFRange CFRangeMake(CFIndex location, CFIndex length) {
    return CFRange{location, length};
}

constexpr CFIndex kCFNotFound = -1;

extern const CFAllocatorRef kCFAllocatorDefault;

// Frees an object made by a CoreFoundation create call.
void CFRelease(CFTypeRef object);
