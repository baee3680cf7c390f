// Narrow and wide conversions through CoreFoundation in the application text encoding.
#if GEOMETRY_FLAVOUR_MAC

#include "GLIB_String.h"
#include "iGLIB_EmptyText.h"
#include "iGLIB_StringConversion.h"

#include "Carbon.h"

#include <algorithm>
#include <vector>

namespace {

// Releases a CoreFoundation string when it goes out of scope.
class CFStringHolder {
public:
    // The holder takes over the reference returned by a CoreFoundation create call; a null string
    // is allowed and is never released.
    explicit CFStringHolder(CFStringRef string) : m_string(string) {}
    ~CFStringHolder() {
        if (m_string != nullptr) {
            CFRelease(m_string);
        }
    }
    // Copying is deleted so that one reference is never released twice.
    CFStringHolder(const CFStringHolder&) = delete;
    CFStringHolder& operator=(const CFStringHolder&) = delete;

    CFStringRef Get() const { return m_string; }

private:
    CFStringRef m_string;
};

} // namespace

wchar_t* GLIB_StrMaxCpy(wchar_t* dst, const char* src, uint32_t size) {
    // With no room even for a terminator, nothing is written and the shared empty text is returned
    // instead of dst.
    if (size == 0) {
        return iGLIB_EmptyText<wchar_t>();
    }
    // dst starts empty so that a failed CFString creation leaves an empty text.
    dst[0] = 0;
    CFStringHolder string(
        CFStringCreateWithCString(kCFAllocatorDefault, src, GetApplicationTextEncoding()));
    if (string.Get() == nullptr) {
        return dst;
    }
    // At most size - 1 units are taken, leaving room for the terminator. With size 4 and a 10-unit
    // text, 3 units are copied and dst[3] ends the text.
    const CFIndex count = std::min<CFIndex>(CFStringGetLength(string.Get()), size - 1);
    // Units are fetched as 16-bit UniChar and widened one by one into dst, because wchar_t need
    // not have that size.
    std::vector<UniChar> units(static_cast<size_t>(count));
    CFStringGetCharacters(string.Get(), CFRangeMake(0, count), units.data());
    std::copy(units.begin(), units.end(), dst);
    dst[count] = 0;
    return dst;
}

char* GLIB_StrMaxCpy(char* dst, const wchar_t* src, uint32_t size) {
    if (size == 0) {
        return iGLIB_EmptyText<char>();
    }
    dst[0] = 0;
    std::vector<UniChar> units;
    // The loop collects the wide text up to its terminator as 16-bit units for CoreFoundation.
    for (const wchar_t* unit = src; *unit != 0; ++unit) {
        units.push_back(static_cast<UniChar>(*unit));
    }
    const CFIndex length = static_cast<CFIndex>(units.size());
    CFStringHolder string(CFStringCreateWithCharacters(kCFAllocatorDefault, units.data(), length));
    if (string.Get() == nullptr) {
        return dst;
    }
    CFIndex used = 0;
    // Characters that the application encoding lacks become '?'. At most size - 1 bytes are
    // written, and used reports how many, so dst[used] ends the text inside the buffer.
    CFStringGetBytes(string.Get(), CFRangeMake(0, length), GetApplicationTextEncoding(), '?', false,
                     reinterpret_cast<UInt8*>(dst), size - 1, &used);
    dst[used] = 0;
    return dst;
}

std::size_t iGLIB_NarrowBufferSize(const wchar_t* text) {
    // The result is CoreFoundation's worst-case byte count for this many units in the application
    // encoding, plus one for the terminator.
    const CFIndex length = static_cast<CFIndex>(std::char_traits<wchar_t>::length(text));
    return static_cast<std::size_t>(
               CFStringGetMaximumSizeForEncoding(length, GetApplicationTextEncoding())) +
           1;
}

#endif
