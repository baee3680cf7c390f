/*
 * Takes the length byte and the bytes after it; null text gives null, and a zero byte inside the
 * text ends it there.
 */
#include "CFStringPascal.h"

#include <string>

CFStringRef CFStringCreateWithPascalString(CFAllocatorRef allocator, ConstStr255Param text,
                                           CFStringEncoding encoding) {
    if (!text)
        return nullptr;
    std::string bytes(reinterpret_cast<const char*>(text + 1), text[0]);
    return CFStringCreateWithCString(allocator, bytes.c_str(), encoding);
}
