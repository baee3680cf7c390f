#include "FILT_HexDigits.h"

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

const char kDigits[] = "0123456789abcdef";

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

// The bytes of a line from in[i] on: 16 a step, then one at a time.
__attribute__((target("ssse3"), always_inline)) inline void
EncodeRestSsse3(const unsigned char* in, size_t i, size_t count, __m128i digits, __m128i nibble,
                unsigned char* out) {
    for (; i + 16 <= count; i += 16) {
        const __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i*>(in + i));
        const __m128i high =
            _mm_shuffle_epi8(digits, _mm_and_si128(_mm_srli_epi16(bytes, 4), nibble));
        const __m128i low = _mm_shuffle_epi8(digits, _mm_and_si128(bytes, nibble));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(out + 2 * i), _mm_unpacklo_epi8(high, low));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(out + 2 * i + 16),
                         _mm_unpackhi_epi8(high, low));
    }
    EncodeScalar(in + i, count - i, out + 2 * i);
}

// Each nibble looked up in the digits with a byte shuffle, high and low digits interleaved:
// 32 bytes a step, then 16, then one at a time; the end-of-line text before every line.
__attribute__((target("avx2"))) void EncodeLinesAvx2(const unsigned char* in, size_t lines,
                                                     size_t count, const char* eol,
                                                     size_t eolLength, unsigned char* out) {
    const __m128i digits = _mm_loadu_si128(reinterpret_cast<const __m128i*>(kDigits));
    const __m256i digits2 = _mm256_broadcastsi128_si256(digits);
    const __m256i nibble2 = _mm256_set1_epi8(0x0F);
    const __m128i nibble = _mm_set1_epi8(0x0F);
    for (size_t line = 0; line < lines; ++line) {
        for (size_t k = 0; k < eolLength; ++k) {
            *out++ = static_cast<unsigned char>(eol[k]);
        }
        size_t i = 0;
        for (; i + 32 <= count; i += 32) {
            const __m256i bytes = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(in + i));
            const __m256i high = _mm256_shuffle_epi8(
                digits2, _mm256_and_si256(_mm256_srli_epi16(bytes, 4), nibble2));
            const __m256i low = _mm256_shuffle_epi8(digits2, _mm256_and_si256(bytes, nibble2));
            const __m256i first = _mm256_unpacklo_epi8(high, low);  // bytes 0-7 and 16-23
            const __m256i second = _mm256_unpackhi_epi8(high, low); // bytes 8-15 and 24-31
            _mm256_storeu_si256(reinterpret_cast<__m256i*>(out + 2 * i),
                                _mm256_permute2x128_si256(first, second, 0x20));
            _mm256_storeu_si256(reinterpret_cast<__m256i*>(out + 2 * i + 32),
                                _mm256_permute2x128_si256(first, second, 0x31));
        }
        EncodeRestSsse3(in, i, count, digits, nibble, out);
        in += count;
        out += 2 * count;
    }
}

__attribute__((target("ssse3"))) void EncodeLinesSsse3(const unsigned char* in, size_t lines,
                                                       size_t count, const char* eol,
                                                       size_t eolLength, unsigned char* out) {
    const __m128i digits = _mm_loadu_si128(reinterpret_cast<const __m128i*>(kDigits));
    const __m128i nibble = _mm_set1_epi8(0x0F);
    for (size_t line = 0; line < lines; ++line) {
        for (size_t k = 0; k < eolLength; ++k) {
            *out++ = static_cast<unsigned char>(eol[k]);
        }
        EncodeRestSsse3(in, 0, count, digits, nibble, out);
        in += count;
        out += 2 * count;
    }
}

// 32 characters into 16 bytes while all of them are digits; in a block with another byte, the
// pairs before it, then the white space after them skipped.
__attribute__((target("avx2"))) size_t DecodeAvx2(const unsigned char* in, size_t size,
                                                  size_t& used, unsigned char* out, size_t room) {
    const __m256i weights = _mm256_set1_epi16(0x0110); // high digit × 16 + low digit
    size_t at = 0; // a local, which stores into out cannot change
    size_t n = 0;
    for (;;) {
        bool partial = false;
        while (size - at >= 32 && room - n >= 16) {
            _mm_prefetch(reinterpret_cast<const char*>(in + at) + 512, _MM_HINT_T0);
            const __m256i chars = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(in + at));
            const __m256i digit = _mm256_sub_epi8(chars, _mm256_set1_epi8('0'));
            const __m256i letter = _mm256_sub_epi8(_mm256_or_si256(chars, _mm256_set1_epi8(0x20)),
                                                   _mm256_set1_epi8('a'));
            const __m256i isDigit =
                _mm256_cmpeq_epi8(_mm256_min_epu8(digit, _mm256_set1_epi8(9)), digit);
            const __m256i isLetter =
                _mm256_cmpeq_epi8(_mm256_min_epu8(letter, _mm256_set1_epi8(5)), letter);
            const unsigned int valid =
                static_cast<unsigned int>(_mm256_movemask_epi8(_mm256_or_si256(isDigit, isLetter)));
            // A digit's low four bits, plus 9 for a letter.
            const __m256i values =
                _mm256_add_epi8(_mm256_and_si256(chars, _mm256_set1_epi8(0x0F)),
                                _mm256_and_si256(_mm256_cmpgt_epi8(chars, _mm256_set1_epi8('9')),
                                                 _mm256_set1_epi8(9)));
            const __m256i pairs = _mm256_maddubs_epi16(values, weights);
            const __m256i packed =
                _mm256_permute4x64_epi64(_mm256_packus_epi16(pairs, pairs), 0x08);
            _mm_storeu_si128(reinterpret_cast<__m128i*>(out + n), _mm256_castsi256_si128(packed));
            if (valid != 0xFFFFFFFFu) {
                const size_t pairsBefore = static_cast<size_t>(__builtin_ctz(~valid)) / 2;
                at += 2 * pairsBefore;
                n += pairsBefore;
                partial = true;
                break;
            }
            at += 32;
            n += 16;
        }
        if (!partial) {
            used = at;
            return n + DecodeScalar(in, size, used, out + n, room - n);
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

#endif

} // namespace

void FILT_EncodeHexLines(const unsigned char* in, size_t lines, size_t count, const char* eol,
                         size_t eolLength, unsigned char* out) {
#if defined(FILT_HEX_X86)
    if (HasAvx2()) {
        EncodeLinesAvx2(in, lines, count, eol, eolLength, out);
        return;
    }
    if (HasSsse3()) {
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

void FILT_EncodeHexDigits(const unsigned char* in, size_t count, unsigned char* out) {
    FILT_EncodeHexLines(in, 1, count, "", 0, out);
}

size_t FILT_DecodeHexPairs(const unsigned char* in, size_t size, unsigned char* out, size_t room,
                           size_t& used) {
    used = 0;
#if defined(FILT_HEX_X86)
    if (HasAvx2()) {
        return DecodeAvx2(in, size, used, out, room);
    }
#endif
    return DecodeScalar(in, size, used, out, room);
}
