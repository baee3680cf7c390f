#include "FILT_HexDigits.h"

#include <algorithm>
#include <cstring>

#if defined(__x86_64__) || defined(__i386__)
#define FILT_HEX_X86 1
#include <immintrin.h>
#endif

const char gAsciiCode[513] = "000102030405060708090a0b0c0d0e0f101112131415161718191a1b1c1d1e1f"
                             "202122232425262728292a2b2c2d2e2f303132333435363738393a3b3c3d3e3f"
                             "404142434445464748494a4b4c4d4e4f505152535455565758595a5b5c5d5e5f"
                             "606162636465666768696a6b6c6d6e6f707172737475767778797a7b7c7d7e7f"
                             "808182838485868788898a8b8c8d8e8f909192939495969798999a9b9c9d9e9f"
                             "a0a1a2a3a4a5a6a7a8a9aaabacadaeafb0b1b2b3b4b5b6b7b8b9babbbcbdbebf"
                             "c0c1c2c3c4c5c6c7c8c9cacbcccdcecfd0d1d2d3d4d5d6d7d8d9dadbdcdddedf"
                             "e0e1e2e3e4e5e6e7e8e9eaebecedeeeff0f1f2f3f4f5f6f7f8f9fafbfcfdfeff";

namespace {

// 0 to 15 for a digit, 0xFF for every other byte.
struct DigitTable {
    unsigned char value[256];
};

constexpr DigitTable MakeDigitTable() {
    DigitTable table{};
    for (int c = 0; c < 256; ++c) {
        table.value[c] = c >= '0' && c <= '9'   ? static_cast<unsigned char>(c - '0')
                         : c >= 'a' && c <= 'f' ? static_cast<unsigned char>(c - 'a' + 10)
                         : c >= 'A' && c <= 'F' ? static_cast<unsigned char>(c - 'A' + 10)
                                                : 0xFF;
    }
    return table;
}

constexpr DigitTable kDigitTable = MakeDigitTable();

void EncodeScalar(const unsigned char* in, size_t count, unsigned char* out) {
    for (size_t i = 0; i < count; ++i) {
        std::memcpy(out + 2 * i, gAsciiCode + 2 * in[i], 2);
    }
}

// White space that may stand between pairs: 0x08 to 0x0D and the space.
bool IsSpace(unsigned char c) {
    return c == ' ' || (c >= 0x08 && c <= 0x0D);
}

// Pairs one at a time from in[at], white space between them skipped.
size_t DecodeScalar(const unsigned char* in, size_t size, size_t& used, unsigned char* out,
                    size_t room) {
    size_t at = used; // a local, which stores into out cannot change
    size_t n = 0;
    for (;;) {
        while (n < room && at + 2 <= size) {
            const unsigned int high = kDigitTable.value[in[at]];
            const unsigned int low = kDigitTable.value[in[at + 1]];
            if ((high | low) > 15) {
                break;
            }
            out[n++] = static_cast<unsigned char>(high << 4 | low);
            at += 2;
        }
        if (at == size || !IsSpace(in[at])) {
            used = at;
            return n;
        }
        while (at < size && IsSpace(in[at])) {
            ++at;
        }
    }
}

#if defined(FILT_HEX_X86)

bool HasAvx2() {
    static const bool has = __builtin_cpu_supports("avx2");
    return has;
}

bool HasSsse3() {
    static const bool has = __builtin_cpu_supports("ssse3");
    return has;
}

// Encoder steps: each nibble looked up in the digits with a byte shuffle, the high and low digits
// interleaved; 4, 8, 16 or 32 bytes into twice as many characters.
__attribute__((target("ssse3"), always_inline)) inline void
DigitsSsse3(__m128i bytes, __m128i& high, __m128i& low) {
    const __m128i digits = _mm_setr_epi8('0', '1', '2', '3', '4', '5', '6', '7', '8', '9', 'a', 'b',
                                         'c', 'd', 'e', 'f');
    const __m128i nibble = _mm_set1_epi8(0x0F);
    high = _mm_shuffle_epi8(digits, _mm_and_si128(_mm_srli_epi16(bytes, 4), nibble));
    low = _mm_shuffle_epi8(digits, _mm_and_si128(bytes, nibble));
}

__attribute__((target("ssse3"), always_inline)) inline void Encode4Ssse3(const unsigned char* in,
                                                                         unsigned char* out) {
    int word = 0;
    std::memcpy(&word, in, 4);
    __m128i high, low;
    DigitsSsse3(_mm_cvtsi32_si128(word), high, low);
    _mm_storel_epi64(reinterpret_cast<__m128i*>(out), _mm_unpacklo_epi8(high, low));
}

__attribute__((target("ssse3"), always_inline)) inline void Encode8Ssse3(const unsigned char* in,
                                                                         unsigned char* out) {
    __m128i high, low;
    DigitsSsse3(_mm_loadl_epi64(reinterpret_cast<const __m128i*>(in)), high, low);
    _mm_storeu_si128(reinterpret_cast<__m128i*>(out), _mm_unpacklo_epi8(high, low));
}

__attribute__((target("ssse3"), always_inline)) inline void Encode16Ssse3(const unsigned char* in,
                                                                          unsigned char* out) {
    __m128i high, low;
    DigitsSsse3(_mm_loadu_si128(reinterpret_cast<const __m128i*>(in)), high, low);
    _mm_storeu_si128(reinterpret_cast<__m128i*>(out), _mm_unpacklo_epi8(high, low));
    _mm_storeu_si128(reinterpret_cast<__m128i*>(out + 16), _mm_unpackhi_epi8(high, low));
}

__attribute__((target("avx2"), always_inline)) inline void Encode32Avx2(const unsigned char* in,
                                                                        unsigned char* out) {
    const __m256i digits = _mm256_setr_epi8('0', '1', '2', '3', '4', '5', '6', '7', '8', '9', 'a',
                                            'b', 'c', 'd', 'e', 'f', '0', '1', '2', '3', '4', '5',
                                            '6', '7', '8', '9', 'a', 'b', 'c', 'd', 'e', 'f');
    const __m256i nibble = _mm256_set1_epi8(0x0F);
    const __m256i bytes = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(in));
    const __m256i high =
        _mm256_shuffle_epi8(digits, _mm256_and_si256(_mm256_srli_epi16(bytes, 4), nibble));
    const __m256i low = _mm256_shuffle_epi8(digits, _mm256_and_si256(bytes, nibble));
    const __m256i first = _mm256_unpacklo_epi8(high, low);  // bytes 0-7 and 16-23
    const __m256i second = _mm256_unpackhi_epi8(high, low); // bytes 8-15 and 24-31
    _mm256_storeu_si256(reinterpret_cast<__m256i*>(out),
                        _mm256_permute2x128_si256(first, second, 0x20));
    _mm256_storeu_si256(reinterpret_cast<__m256i*>(out + 32),
                        _mm256_permute2x128_si256(first, second, 0x31));
}

// The last count bytes of a line (count 1 to 16, the line at least 4 bytes long) in one step of
// the narrowest width that covers them, moved back to end at the line's end: it writes some digits
// a second time, with the same values.
__attribute__((target("ssse3"), always_inline)) inline void
EncodeTailSsse3(const unsigned char* end, size_t count, unsigned char* outEnd) {
    if (count > 8) {
        Encode16Ssse3(end - 16, outEnd - 32);
    } else if (count > 4) {
        Encode8Ssse3(end - 8, outEnd - 16);
    } else {
        Encode4Ssse3(end - 4, outEnd - 8);
    }
}

// A line's count bytes in vector steps: as many 16-byte steps as fit, then the tail step; a line
// shorter than 16 bytes takes a step of 8 or 4 first, one under 4 bytes the table.
__attribute__((target("ssse3"), always_inline)) inline void
EncodeLineSsse3(const unsigned char* in, size_t count, unsigned char* out) {
    if (count < 4) {
        EncodeScalar(in, count, out);
        return;
    }
    size_t i = 0;
    for (; i + 16 <= count; i += 16) {
        Encode16Ssse3(in + i, out + 2 * i);
    }
    if (i == 0 && count > 8) {
        Encode8Ssse3(in, out);
        i = 8;
    } else if (i == 0) {
        Encode4Ssse3(in, out);
        i = 4;
    }
    if (i < count) {
        EncodeTailSsse3(in + count, count - i, out + 2 * count);
    }
}

// The same with 32-byte steps, and a 16-byte step before the tail step where more than 16 bytes
// are left.
__attribute__((target("avx2"), always_inline)) inline void
EncodeLineAvx2(const unsigned char* in, size_t count, unsigned char* out) {
    if (count < 32) {
        EncodeLineSsse3(in, count, out);
        return;
    }
    size_t i = 0;
    for (; i + 32 <= count; i += 32) {
        Encode32Avx2(in + i, out + 2 * i);
    }
    if (i + 16 < count) {
        Encode16Ssse3(in + i, out + 2 * i);
        i += 16;
    }
    if (i < count) {
        EncodeTailSsse3(in + count, count - i, out + 2 * count);
    }
}

unsigned char* CopyEol(const char* eol, size_t eolLength, unsigned char* out) {
    for (size_t k = 0; k < eolLength; ++k) {
        *out++ = static_cast<unsigned char>(eol[k]);
    }
    return out;
}

// Every line after its end-of-line text.
__attribute__((target("avx2"))) void EncodeLinesAvx2(const unsigned char* in, size_t lines,
                                                     size_t count, const char* eol,
                                                     size_t eolLength, unsigned char* out) {
    for (size_t line = 0; line < lines; ++line) {
        out = CopyEol(eol, eolLength, out);
        EncodeLineAvx2(in, count, out);
        in += count;
        out += 2 * count;
    }
}

__attribute__((target("ssse3"))) void EncodeLinesSsse3(const unsigned char* in, size_t lines,
                                                       size_t count, const char* eol,
                                                       size_t eolLength, unsigned char* out) {
    for (size_t line = 0; line < lines; ++line) {
        out = CopyEol(eol, eolLength, out);
        EncodeLineSsse3(in, count, out);
        in += count;
        out += 2 * count;
    }
}

// One vector step: 32 characters into 16 bytes, stored whatever the characters are; returns a
// bit per character, set for a digit (either case).
__attribute__((target("avx2"), always_inline)) inline unsigned int
DecodeBlockAvx2(const unsigned char* in, unsigned char* out) {
    const __m256i chars = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(in));
    const __m256i digit = _mm256_sub_epi8(chars, _mm256_set1_epi8('0'));
    const __m256i letter =
        _mm256_sub_epi8(_mm256_or_si256(chars, _mm256_set1_epi8(0x20)), _mm256_set1_epi8('a'));
    const __m256i isDigit = _mm256_cmpeq_epi8(_mm256_min_epu8(digit, _mm256_set1_epi8(9)), digit);
    const __m256i isLetter =
        _mm256_cmpeq_epi8(_mm256_min_epu8(letter, _mm256_set1_epi8(5)), letter);
    // A digit's low four bits, plus 9 for a letter.
    const __m256i values = _mm256_add_epi8(
        _mm256_and_si256(chars, _mm256_set1_epi8(0x0F)),
        _mm256_and_si256(_mm256_cmpgt_epi8(chars, _mm256_set1_epi8('9')), _mm256_set1_epi8(9)));
    const __m256i pairs =
        _mm256_maddubs_epi16(values, _mm256_set1_epi16(0x0110)); // high × 16 + low
    const __m256i packed = _mm256_permute4x64_epi64(_mm256_packus_epi16(pairs, pairs), 0x08);
    _mm_storeu_si128(reinterpret_cast<__m128i*>(out), _mm256_castsi256_si128(packed));
    return static_cast<unsigned int>(_mm256_movemask_epi8(_mm256_or_si256(isDigit, isLetter)));
}

// Vector steps while all characters are digits; in a block with another byte, the pairs before
// it, then the white space after them skipped. The steps that input and room allow are counted
// before the loop, which then runs on one pointer per side (indexed loads cost a fifth of the
// speed here).
__attribute__((target("avx2"))) size_t DecodeAvx2(const unsigned char* in, size_t size,
                                                  size_t& used, unsigned char* out, size_t room) {
    const unsigned char* p = in;
    unsigned char* o = out;
    for (;;) {
        const size_t steps = std::min(size_t(in + size - p) / 32, (room - size_t(o - out)) / 16);
        const unsigned char* const stop = p + 32 * steps;
        unsigned int valid = 0xFFFFFFFFu;
        for (; p != stop; p += 32, o += 16) {
            _mm_prefetch(reinterpret_cast<const char*>(p) + 512, _MM_HINT_T0);
            valid = DecodeBlockAvx2(p, o);
            if (valid != 0xFFFFFFFFu) {
                break;
            }
        }
        if (valid == 0xFFFFFFFFu) {
            used = size_t(p - in);
            return size_t(o - out) + DecodeScalar(in, size, used, o, room - size_t(o - out));
        }
        const size_t pairsBefore = static_cast<size_t>(__builtin_ctz(~valid)) / 2;
        p += 2 * pairsBefore;
        o += pairsBefore;
        if (p == in + size || !IsSpace(*p)) {
            used = size_t(p - in);
            return size_t(o - out);
        }
        while (p != in + size && IsSpace(*p)) {
            ++p;
        }
    }
}

#endif

} // namespace

FILT_HexPath FILT_FastestHexPath() {
#if defined(FILT_HEX_X86)
    if (HasAvx2()) {
        return FILT_HexPath::Avx2;
    }
    if (HasSsse3()) {
        return FILT_HexPath::Ssse3;
    }
#endif
    return FILT_HexPath::Scalar;
}

void FILT_EncodeHexLinesWith(FILT_HexPath path, const unsigned char* in, size_t lines, size_t count,
                             const char* eol, size_t eolLength, unsigned char* out) {
#if defined(FILT_HEX_X86)
    if (path == FILT_HexPath::Avx2) {
        EncodeLinesAvx2(in, lines, count, eol, eolLength, out);
        return;
    }
    if (path == FILT_HexPath::Ssse3) {
        EncodeLinesSsse3(in, lines, count, eol, eolLength, out);
        return;
    }
#endif
    for (size_t line = 0; line < lines; ++line) {
        std::memcpy(out, eol, eolLength);
        EncodeScalar(in + line * count, count, out + eolLength);
        out += eolLength + 2 * count;
    }
}

void FILT_EncodeHexLines(const unsigned char* in, size_t lines, size_t count, const char* eol,
                         size_t eolLength, unsigned char* out) {
    FILT_EncodeHexLinesWith(FILT_FastestHexPath(), in, lines, count, eol, eolLength, out);
}

void FILT_EncodeHexDigits(const unsigned char* in, size_t count, unsigned char* out) {
    FILT_EncodeHexLines(in, 1, count, "", 0, out);
}

size_t FILT_DecodeHexPairsWith(FILT_HexPath path, const unsigned char* in, size_t size,
                               unsigned char* out, size_t room, size_t& used) {
    used = 0;
#if defined(FILT_HEX_X86)
    if (path == FILT_HexPath::Avx2) {
        return DecodeAvx2(in, size, used, out, room);
    }
#endif
    return DecodeScalar(in, size, used, out, room);
}

size_t FILT_DecodeHexPairs(const unsigned char* in, size_t size, unsigned char* out, size_t room,
                           size_t& used) {
    return FILT_DecodeHexPairsWith(FILT_FastestHexPath(), in, size, out, room, used);
}
