// The hexadecimal encoders and decoders that the ASCIIHex filters are measured against. Two kinds:
// - "own steps": the filter's own vector steps repeated here without the filter, so that the ratio
//   is the cost of the filter around them (its buffers, windows and lines);
// - "independent": other published methods, written here from their descriptions, so that the ratio
//   also says how good the filter's steps are: the arithmetic nibble-to-digit conversion without a
//   look-up shuffle, whole bytes through a 256-entry table of digit pairs, pairs of digits through
//   a 65536-entry table, and a SIMD decoder that classifies characters by their two nibbles with
//   byte-shuffle look-ups (vectorized classification) and joins the nibbles with shifts.
// Each turns all of in into out in one call and returns the bytes written; the decoders skip white
// space between pairs and stop at the first other byte.
#pragma once

#include <immintrin.h>

#include <cstdint>
#include <cstring>
#include <vector>

namespace hexpeer {

using Bytes = std::vector<unsigned char>;

// Independent: binascii.hexlify's way, a table look-up per digit.
inline size_t PerDigitTableEncode(const Bytes& in, Bytes& out) {
    static const char digits[] = "0123456789abcdef";
    size_t n = 0;
    for (unsigned char b : in) {
        out[n++] = digits[b >> 4];
        out[n++] = digits[b & 15];
    }
    return n;
}

// The filter's own encoder steps: each nibble looked up in the digits with a byte shuffle, 16
// bytes (SSSE3) or 32 (AVX2) into twice as many digits, the rest one at a time.
__attribute__((target("ssse3"))) inline size_t OwnStepsSsse3Encode(const Bytes& in, Bytes& out) {
    const __m128i digits = _mm_setr_epi8('0', '1', '2', '3', '4', '5', '6', '7', '8', '9', 'a', 'b',
                                         'c', 'd', 'e', 'f');
    const __m128i low = _mm_set1_epi8(0x0F);
    size_t i = 0;
    unsigned char* o = out.data();
    for (; i + 16 <= in.size(); i += 16, o += 32) {
        const __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i*>(&in[i]));
        const __m128i high = _mm_shuffle_epi8(digits, _mm_and_si128(_mm_srli_epi16(bytes, 4), low));
        const __m128i lowDigits = _mm_shuffle_epi8(digits, _mm_and_si128(bytes, low));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(o), _mm_unpacklo_epi8(high, lowDigits));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(o + 16), _mm_unpackhi_epi8(high, lowDigits));
    }
    for (; i < in.size(); ++i) {
        *o++ = "0123456789abcdef"[in[i] >> 4];
        *o++ = "0123456789abcdef"[in[i] & 15];
    }
    return size_t(o - out.data());
}

__attribute__((target("avx2"))) inline size_t OwnStepsAvx2Encode(const Bytes& in, Bytes& out) {
    const __m256i digits = _mm256_setr_epi8('0', '1', '2', '3', '4', '5', '6', '7', '8', '9', 'a',
                                            'b', 'c', 'd', 'e', 'f', '0', '1', '2', '3', '4', '5',
                                            '6', '7', '8', '9', 'a', 'b', 'c', 'd', 'e', 'f');
    const __m256i low = _mm256_set1_epi8(0x0F);
    size_t i = 0;
    unsigned char* o = out.data();
    for (; i + 32 <= in.size(); i += 32, o += 64) {
        const __m256i bytes = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(&in[i]));
        const __m256i high =
            _mm256_shuffle_epi8(digits, _mm256_and_si256(_mm256_srli_epi16(bytes, 4), low));
        const __m256i lowDigits = _mm256_shuffle_epi8(digits, _mm256_and_si256(bytes, low));
        const __m256i first = _mm256_unpacklo_epi8(high, lowDigits);  // bytes 0-7, 16-23
        const __m256i second = _mm256_unpackhi_epi8(high, lowDigits); // bytes 8-15, 24-31
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(o),
                            _mm256_permute2x128_si256(first, second, 0x20));
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(o + 32),
                            _mm256_permute2x128_si256(first, second, 0x31));
    }
    for (; i < in.size(); ++i) {
        *o++ = "0123456789abcdef"[in[i] >> 4];
        *o++ = "0123456789abcdef"[in[i] & 15];
    }
    return size_t(o - out.data());
}

inline int DigitValue(unsigned char c) {
    return c >= '0' && c <= '9'   ? c - '0'
           : c >= 'a' && c <= 'f' ? c - 'a' + 10
           : c >= 'A' && c <= 'F' ? c - 'A' + 10
                                  : -1;
}

inline bool IsHexSpace(unsigned char c) {
    return c == ' ' || (c >= '\t' && c <= '\r');
}

// Where the vector loop stopped: white space is skipped, or else one pair decoded; false at the
// end or at a byte that is no digit.
__attribute__((noinline)) inline bool ScalarHexStep(const unsigned char*& p,
                                                    const unsigned char* end, unsigned char*& o) {
    const unsigned char* const start = p;
    while (p < end && IsHexSpace(*p)) {
        ++p;
    }
    if (p != start) {
        return true;
    }
    if (end - p < 2) {
        return false;
    }
    const int high = DigitValue(p[0]);
    const int low = DigitValue(p[1]);
    if ((high | low) < 0) {
        return false;
    }
    *o++ = static_cast<unsigned char>(high * 16 + low);
    p += 2;
    return true;
}

// Where a vector step met other bytes (their bits set in others): the pairs before the first.
inline void TakePairsBefore(unsigned int others, const unsigned char*& p, unsigned char*& o) {
    const unsigned int digits = unsigned(__builtin_ctz(others)) & ~1u;
    p += digits;
    o += digits / 2;
}

// Decodes all of in: blocks(next, end, written) takes whole blocks of digits and stops at one
// that holds another byte, after the pairs before that byte; the scalar step goes on from there.
template <void (*Blocks)(const unsigned char*&, const unsigned char*, unsigned char*&)>
size_t DecodeInBlocks(const Bytes& in, Bytes& out) {
    const unsigned char* next = in.data();
    const unsigned char* const end = next + in.size();
    unsigned char* written = out.data();
    do {
        Blocks(next, end, written);
    } while (ScalarHexStep(next, end, written));
    return size_t(written - out.data());
}

// The filter's own decoder steps: 32 digits into 16 bytes, every character checked by unsigned
// range compares, the values paired by a multiply-add.
__attribute__((target("avx2"))) inline void
OwnStepsAvx2Blocks(const unsigned char*& next, const unsigned char* end, unsigned char*& written) {
    const __m256i weights = _mm256_set1_epi16(0x0110);
    // The loop runs on copies that stay in registers.
    const unsigned char* p = next;
    unsigned char* o = written;
    while (end - p >= 32) {
        _mm_prefetch(reinterpret_cast<const char*>(p) + 512, _MM_HINT_T0);
        const __m256i chars = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(p));
        const __m256i digit = _mm256_sub_epi8(chars, _mm256_set1_epi8('0'));
        const __m256i letter =
            _mm256_sub_epi8(_mm256_or_si256(chars, _mm256_set1_epi8(0x20)), _mm256_set1_epi8('a'));
        const __m256i isDigit =
            _mm256_cmpeq_epi8(_mm256_min_epu8(digit, _mm256_set1_epi8(9)), digit);
        const __m256i isLetter =
            _mm256_cmpeq_epi8(_mm256_min_epu8(letter, _mm256_set1_epi8(5)), letter);
        const unsigned int valid =
            static_cast<unsigned int>(_mm256_movemask_epi8(_mm256_or_si256(isDigit, isLetter)));
        // A digit's low four bits, plus 9 for a letter.
        const __m256i values = _mm256_add_epi8(
            _mm256_and_si256(chars, _mm256_set1_epi8(0x0F)),
            _mm256_and_si256(_mm256_cmpgt_epi8(chars, _mm256_set1_epi8('9')), _mm256_set1_epi8(9)));
        const __m256i pairs = _mm256_maddubs_epi16(values, weights);
        const __m256i packed = _mm256_permute4x64_epi64(_mm256_packus_epi16(pairs, pairs), 0x08);
        _mm_storeu_si128(reinterpret_cast<__m128i*>(o), _mm256_castsi256_si128(packed));
        if (valid != 0xFFFFFFFFu) {
            TakePairsBefore(~valid, p, o);
            break;
        }
        p += 32;
        o += 16;
    }
    next = p;
    written = o;
}

inline size_t OwnStepsAvx2Decode(const Bytes& in, Bytes& out) {
    return DecodeInBlocks<OwnStepsAvx2Blocks>(in, out);
}

// The digits of 32 nibbles: '0' + n, plus 'a' - '0' - 10 where n > 9.
__attribute__((target("avx2"), always_inline)) inline __m256i ArithmeticDigits(__m256i n) {
    return _mm256_add_epi8(_mm256_add_epi8(n, _mm256_set1_epi8('0')),
                           _mm256_and_si256(_mm256_cmpgt_epi8(n, _mm256_set1_epi8(9)),
                                            _mm256_set1_epi8('a' - '0' - 10)));
}

// Independent: the digit of a nibble computed with a compare and adds instead of a look-up
// shuffle; 32 bytes a step.
__attribute__((target("avx2"))) inline size_t ArithmeticAvx2Encode(const Bytes& in, Bytes& out) {
    const __m256i nibble = _mm256_set1_epi8(0x0F);
    size_t i = 0;
    unsigned char* o = out.data();
    for (; i + 32 <= in.size(); i += 32, o += 64) {
        const __m256i bytes = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(&in[i]));
        const __m256i high =
            ArithmeticDigits(_mm256_and_si256(_mm256_srli_epi16(bytes, 4), nibble));
        const __m256i low = ArithmeticDigits(_mm256_and_si256(bytes, nibble));
        const __m256i first = _mm256_unpacklo_epi8(high, low);
        const __m256i second = _mm256_unpackhi_epi8(high, low);
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(o),
                            _mm256_permute2x128_si256(first, second, 0x20));
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(o + 32),
                            _mm256_permute2x128_si256(first, second, 0x31));
    }
    for (; i < in.size(); ++i) {
        for (const unsigned int n : {unsigned(in[i] >> 4), unsigned(in[i] & 15)}) {
            *o++ = static_cast<unsigned char>(n < 10 ? '0' + n : 'a' + n - 10);
        }
    }
    return size_t(o - out.data());
}

// Independent: both digits of a byte from a 256-entry table of digit pairs, four bytes gathered
// into one 8-byte store.
inline size_t PairTableEncode(const Bytes& in, Bytes& out) {
    static const std::vector<uint16_t> table = [] {
        std::vector<uint16_t> pairs(256);
        for (unsigned int b = 0; b < 256; ++b) {
            const unsigned char text[2] = {static_cast<unsigned char>("0123456789abcdef"[b >> 4]),
                                           static_cast<unsigned char>("0123456789abcdef"[b & 15])};
            std::memcpy(&pairs[b], text, 2);
        }
        return pairs;
    }();
    size_t i = 0;
    unsigned char* o = out.data();
    for (; i + 4 <= in.size(); i += 4, o += 8) {
        const uint64_t four = uint64_t(table[in[i]]) | uint64_t(table[in[i + 1]]) << 16 |
                              uint64_t(table[in[i + 2]]) << 32 | uint64_t(table[in[i + 3]]) << 48;
        std::memcpy(o, &four, 8);
    }
    for (; i < in.size(); ++i, o += 2) {
        std::memcpy(o, &table[in[i]], 2);
    }
    return size_t(o - out.data());
}

// Independent: each pair of characters, read as one 16-bit number, looked up in a 65536-entry
// table that gives the byte, or 256 and more for a pair that is not two digits.
inline size_t PairTableDecode(const Bytes& in, Bytes& out) {
    static const std::vector<uint16_t> table = [] {
        std::vector<uint16_t> values(65536, 0x100);
        for (unsigned int first = 0; first < 256; ++first) {
            for (unsigned int second = 0; second < 256; ++second) {
                const int high = DigitValue(static_cast<unsigned char>(first));
                const int low = DigitValue(static_cast<unsigned char>(second));
                if (high >= 0 && low >= 0) {
                    const unsigned char text[2] = {static_cast<unsigned char>(first),
                                                   static_cast<unsigned char>(second)};
                    uint16_t key = 0;
                    std::memcpy(&key, text, 2);
                    values[key] = static_cast<uint16_t>(high * 16 + low);
                }
            }
        }
        return values;
    }();
    const unsigned char* p = in.data();
    const unsigned char* const end = p + in.size();
    unsigned char* o = out.data();
    while (end - p >= 2) {
        uint16_t key = 0;
        std::memcpy(&key, p, 2);
        const unsigned int value = table[key];
        if (value < 0x100) {
            *o++ = static_cast<unsigned char>(value);
            p += 2;
        } else if (IsHexSpace(*p)) {
            ++p;
        } else {
            break;
        }
    }
    return size_t(o - out.data());
}

// Independent: each character classified by its high and its low nibble, each looked up with a
// byte shuffle in a table of class bits ('0'-'9' and the letters 'A'-'F' / 'a'-'f' share no bit
// with any other character); its value is the low nibble plus a look-up by the high one (9 for a
// letter); the two values of a pair are joined with shifts. 32 characters a step.
__attribute__((target("avx2"))) inline void
ClassifyAvx2Blocks(const unsigned char*& next, const unsigned char* end, unsigned char*& written) {
    // Class bits: 1 a decimal digit, 2 a letter A-F/a-f.
    const __m256i classOfHigh = _mm256_setr_epi8(0, 0, 0, 1, 2, 0, 2, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0,
                                                 0, 0, 1, 2, 0, 2, 0, 0, 0, 0, 0, 0, 0, 0, 0);
    const __m256i classOfLow = _mm256_setr_epi8(1, 3, 3, 3, 3, 3, 3, 1, 1, 1, 0, 0, 0, 0, 0, 0, 1,
                                                3, 3, 3, 3, 3, 3, 1, 1, 1, 0, 0, 0, 0, 0, 0);
    const __m256i addOfHigh = _mm256_setr_epi8(0, 0, 0, 0, 9, 0, 9, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0,
                                               0, 0, 9, 0, 9, 0, 0, 0, 0, 0, 0, 0, 0, 0);
    const __m256i nibble = _mm256_set1_epi8(0x0F);
    const __m256i lowByte = _mm256_set1_epi16(0x00FF);
    // The loop runs on copies that stay in registers.
    const unsigned char* p = next;
    unsigned char* o = written;
    while (end - p >= 32) {
        _mm_prefetch(reinterpret_cast<const char*>(p) + 512, _MM_HINT_T0);
        const __m256i chars = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(p));
        const __m256i high = _mm256_and_si256(_mm256_srli_epi16(chars, 4), nibble);
        const __m256i low = _mm256_and_si256(chars, nibble);
        const __m256i classes = _mm256_and_si256(_mm256_shuffle_epi8(classOfHigh, high),
                                                 _mm256_shuffle_epi8(classOfLow, low));
        const unsigned int other = static_cast<unsigned int>(
            _mm256_movemask_epi8(_mm256_cmpeq_epi8(classes, _mm256_setzero_si256())));
        const __m256i values = _mm256_add_epi8(low, _mm256_shuffle_epi8(addOfHigh, high));
        // Each 16-bit lane holds a pair: the first value in its low byte.
        const __m256i bytes = _mm256_and_si256(
            _mm256_or_si256(_mm256_slli_epi16(values, 4), _mm256_srli_epi16(values, 8)), lowByte);
        const __m256i packed = _mm256_permute4x64_epi64(_mm256_packus_epi16(bytes, bytes), 0x08);
        _mm_storeu_si128(reinterpret_cast<__m128i*>(o), _mm256_castsi256_si128(packed));
        if (other != 0) {
            TakePairsBefore(other, p, o);
            break;
        }
        p += 32;
        o += 16;
    }
    next = p;
    written = o;
}

inline size_t ClassifyAvx2Decode(const Bytes& in, Bytes& out) {
    return DecodeInBlocks<ClassifyAvx2Blocks>(in, out);
}

} // namespace hexpeer
