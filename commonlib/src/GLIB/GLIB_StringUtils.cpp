/*
 * Performs bounded copies, concatenations and formatting into fixed buffers of both character
 * widths, and converts to and from length-prefixed strings. size is always the buffer's capacity
 * in characters, terminator included, and the text ends within it whenever size is nonzero.
 * Concatenation finds the end of dst and hands the room that is left to the matching
 * GLIB_StrMaxCpy. As a result, the mixed-width versions go through the platform conversions.
 */
#include "GLIB_String.h"
#include "iGLIB_EmptyText.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <cwchar>

namespace {

// Length of the text in dst, at most size when no terminator lies within size characters.
template <typename Char>
uint32_t BoundedLength(const Char* text, uint32_t size) {
    uint32_t length = 0;
    // Counting stops at size, so a dst without a terminator inside its capacity is never read
    // beyond it.
    while (length < size && text[length] != 0) {
        ++length;
    }
    return length;
}

template <typename Char, typename Source>
Char* MaxCat(Char* dst, const Source* src, uint32_t size) {
    const uint32_t length = BoundedLength(dst, size);
    // A dst that is full to size without a terminator gets nothing appended. Otherwise the copy
    // gets the room left: with size 8 and "abc", src gets 5 characters, which is 4 plus the
    // terminator.
    if (length < size) {
        GLIB_StrMaxCpy(dst + length, src, size - length);
    }
    return dst;
}

int FormatInto(char* buf, uint32_t size, const char* format, va_list args) {
    return std::vsnprintf(buf, size, format, args);
}

int FormatInto(wchar_t* buf, uint32_t size, const wchar_t* format, va_list args) {
    return std::vswprintf(buf, size, format, args);
}

// Formats into buf, always ended within size; the length written, or -1 when it did not fit.
template <typename Char>
int BoundedFormat(Char* buf, uint32_t size, const Char* format, va_list args) {
    if (buf == nullptr) {
        return -1;
    }
    const int written = FormatInto(buf, size, format, args);
    // The last slot is set to the terminator whatever the formatting call left there.
    if (size != 0) {
        buf[size - 1] = 0;
    }
    // A count equal to or above size means the text was cut, and vswprintf returns a negative
    // number in that case. Both cases become -1.
    return written >= 0 && static_cast<uint32_t>(written) < size ? written : -1;
}

} // namespace

char* GLIB_StrMaxCpy(char* dst, const char* src, uint32_t size) {
    if (size == 0) {
        return iGLIB_EmptyText<char>();
    }
    // strncpy pads with zeros up to size but leaves no terminator when src is at least size long;
    // the next line cuts the text to size - 1 characters.
    std::strncpy(dst, src, size);
    dst[size - 1] = 0;
    return dst;
}

wchar_t* GLIB_StrMaxCpy(wchar_t* dst, const wchar_t* src, uint32_t size) {
    if (size == 0) {
        return iGLIB_EmptyText<wchar_t>();
    }
    uint32_t count = 0;
    // At most size - 1 units are copied, so with size 1 only the terminator is written.
    while (count < size - 1 && src[count] != 0) {
        dst[count] = src[count];
        ++count;
    }
    dst[count] = 0;
    return dst + count;
}

char* GLIB_StrMaxCat(char* dst, const char* src, uint32_t size) {
    return MaxCat(dst, src, size);
}

char* GLIB_StrMaxCat(char* dst, const wchar_t* src, uint32_t size) {
    return MaxCat(dst, src, size);
}

wchar_t* GLIB_StrMaxCat(wchar_t* dst, const char* src, uint32_t size) {
    return MaxCat(dst, src, size);
}

wchar_t* GLIB_StrMaxCat(wchar_t* dst, const wchar_t* src, uint32_t size) {
    return MaxCat(dst, src, size);
}

int GLIB_vsnprintf(char* buf, uint32_t size, const char* format, va_list args) {
    return BoundedFormat(buf, size, format, args);
}

int GLIB_snprintf(char* buf, uint32_t size, const char* format, ...) {
    va_list args;
    va_start(args, format);
    const int result = GLIB_vsnprintf(buf, size, format, args);
    va_end(args);
    return result;
}

int GLIB_vsnprintf(wchar_t* buf, uint32_t size, const wchar_t* format, va_list args) {
    return BoundedFormat(buf, size, format, args);
}

int GLIB_snprintf(wchar_t* buf, uint32_t size, const wchar_t* format, ...) {
    va_list args;
    va_start(args, format);
    const int result = GLIB_vsnprintf(buf, size, format, args);
    va_end(args);
    return result;
}

void GLIB_CStringToPascal(const char* src, unsigned char* dst) {
    // The length byte holds at most 255, so longer texts keep only their first 255 characters. No
    // terminator is written.
    const size_t length = std::min<size_t>(std::strlen(src), 255);
    dst[0] = static_cast<unsigned char>(length);
    std::memcpy(dst + 1, src, length);
}

void GLIB_PascalToCString(const unsigned char* src, char* dst, uint32_t size) {
    if (size == 0) {
        return;
    }
    // The stored length is used when it fits with the terminator, otherwise size - 1 bytes. With a
    // stored length of 10 and size 5, 4 bytes are copied and then the terminator.
    const uint32_t length = src[0] < size ? src[0] : size - 1;
    std::memcpy(dst, src + 1, length);
    dst[length] = 0;
}
