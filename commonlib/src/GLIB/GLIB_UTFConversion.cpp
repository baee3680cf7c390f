#include "GLIB_TextUtils.h"

namespace {

const uint32_t kMaxCodePoint = 0x10FFFF;

bool IsHighSurrogate(uint32_t unit) {
    return unit >= 0xD800 && unit <= 0xDBFF;
}

bool IsLowSurrogate(uint32_t unit) {
    return unit >= 0xDC00 && unit <= 0xDFFF;
}

// Trailing bytes announced by each lead byte; bytes 0x80 to 0xBF announce none.
int TrailingBytes(unsigned char lead) {
    if (lead < 0xC0) {
        return 0;
    }
    if (lead < 0xE0) {
        return 1;
    }
    if (lead < 0xF0) {
        return 2;
    }
    if (lead < 0xF8) {
        return 3;
    }
    return lead < 0xFC ? 4 : 5;
}

// What the lead and trailing bits of a sequence add up to beyond its code point.
const uint32_t kOffsetsFromUTF8[6] = {0x00000000, 0x00003080, 0x000E2080,
                                      0x03C82080, 0xFA082080, 0x82082080};

// The smallest code point that needs a sequence of this many trailing bytes; below it the
// sequence is an overlong form.
const uint32_t kSmallestForTrailing[6] = {0, 0x80, 0x800, 0x10000, 0x200000, 0x4000000};

int EncodedLength(uint32_t codePoint) {
    if (codePoint < 0x80) {
        return 1;
    }
    if (codePoint < 0x800) {
        return 2;
    }
    return codePoint <= 0xFFFF ? 3 : 4;
}

void Encode(uint32_t codePoint, int length, char* dst) {
    static const unsigned char kLeadMarks[5] = {0, 0x00, 0xC0, 0xE0, 0xF0};
    for (int i = length - 1; i > 0; --i) {
        dst[i] = static_cast<char>(0x80 | (codePoint & 0x3F));
        codePoint >>= 6;
    }
    dst[0] = static_cast<char>(kLeadMarks[length] | codePoint);
}

template <typename Char>
int Malformed(Char* dst) {
    dst[0] = 0;
    return 0;
}

// The code units that dst has room for before its end; 0 when there is nothing to convert, where
// a missing source or a buffer with room for the end alone gets the empty text.
template <typename Source, typename Char>
int RoomFor(const Source* src, Char* dst, int size) {
    if (dst == nullptr || size <= 0) {
        return 0;
    }
    if (src == nullptr || size == 1) {
        return Malformed(dst);
    }
    return size - 1;
}

} // namespace

int GLIB_UTF16ToUTF8(const wchar_t* src, char* dst, int size) {
    const int room = RoomFor(src, dst, size);
    if (room == 0) {
        return 0;
    }
    int written = 0;
    for (size_t i = 0; src[i] != 0; ++i) {
        uint32_t codePoint = static_cast<uint32_t>(src[i]);
        if (IsHighSurrogate(codePoint)) {
            const uint32_t low = static_cast<uint32_t>(src[i + 1]);
            if (!IsLowSurrogate(low)) {
                return Malformed(dst);
            }
            codePoint = ((codePoint - 0xD800) << 10) + (low - 0xDC00) + 0x10000;
            ++i;
        } else if (IsLowSurrogate(codePoint) || codePoint > kMaxCodePoint) {
            return Malformed(dst);
        }
        const int length = EncodedLength(codePoint);
        if (room - written < length) {
            break;
        }
        Encode(codePoint, length, dst + written);
        written += length;
    }
    dst[written] = 0;
    return written;
}

int GLIB_UTF8ToUTF16(const char* src, wchar_t* dst, int size) {
    const int room = RoomFor(src, dst, size);
    if (room == 0) {
        return 0;
    }
    int written = 0;
    const unsigned char* bytes = reinterpret_cast<const unsigned char*>(src);
    while (*bytes != 0) {
        if (written == room) {
            break;
        }
        const unsigned char lead = *bytes++;
        if (lead < 0x80) {
            dst[written++] = lead;
            continue;
        }
        if (lead < 0xC0) {
            return Malformed(dst);
        }
        const int trailing = TrailingBytes(lead);
        uint32_t value = lead;
        for (int i = 0; i < trailing; ++i) {
            const unsigned char byte = *bytes;
            if (byte < 0x80 || byte > 0xBF) {
                return Malformed(dst);
            }
            value = (value << 6) + byte;
            ++bytes;
        }
        value -= kOffsetsFromUTF8[trailing];
        if (value < kSmallestForTrailing[trailing] || value > kMaxCodePoint ||
            IsHighSurrogate(value) || IsLowSurrogate(value)) {
            return Malformed(dst);
        }
        if (value <= 0xFFFF) {
            dst[written++] = static_cast<wchar_t>(value);
            continue;
        }
        if (room - written < 2) {
            break;
        }
        value -= 0x10000;
        dst[written++] = static_cast<wchar_t>(0xD800 + (value >> 10));
        dst[written++] = static_cast<wchar_t>(0xDC00 + (value & 0x3FF));
    }
    dst[written] = 0;
    return written;
}
