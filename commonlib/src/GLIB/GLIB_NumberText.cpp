/*
 * Formats numbers as text: fixed-point decimals with trailing zeros trimmed, Roman numerals and
 * letter sequences. The Roman and letter-number writers return the end of the text written; the
 * others return buf.
 */
#include "GLIB_TextUtils.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>

namespace {

// The fixed-point digits of |value| with decimals digits after the point, without leading
// zeros, and the position of the point relative to the first digit (negative when zeros lie
// between the point and the first digit).
struct FixedDigits {
    std::string digits;
    int point;
};

FixedDigits ConvertFixed(double value, int decimals) {
    const double magnitude = std::fabs(value);
    // The first call, with no buffer, measures the length; the second writes into a buffer one
    // longer for the terminator.
    const int length = std::snprintf(nullptr, 0, "%.*f", decimals, magnitude);
    std::string text(static_cast<size_t>(length) + 1, '\0');
    std::snprintf(&text[0], text.size(), "%.*f", decimals, magnitude);
    text.resize(static_cast<size_t>(length));

    const size_t dot = text.find('.');
    const int integerDigits = static_cast<int>(dot == std::string::npos ? text.size() : dot);
    if (dot != std::string::npos) {
        text.erase(dot, 1);
    }
    const size_t firstDigit = std::min(text.find_first_not_of('0'), text.size());
    // For 0.05 with 3 decimals, "0.050" becomes "0050", giving digits "50" and point 1 - 2 = -1.
    return FixedDigits{text.substr(firstDigit), integerDigits - static_cast<int>(firstDigit)};
}

// Writes through GLIB_snprintf into the room left before end, moving position past what fitted.
template <typename... Letters>
void WriteLetters(char*& position, char* end, const char* format, Letters... letters) {
    const int written = GLIB_snprintf(position, static_cast<uint32_t>(end - position), format,
                                      static_cast<int>(letters)...);
    position += written >= 0 ? written : static_cast<int>(std::strlen(position));
}

struct RomanLetter {
    char letter;
    uint32_t value;
    char partner;
    uint32_t partnerValue;
};

const RomanLetter kRomanLetters[] = {
    {'M', 1000, 'C', 100}, {'D', 500, 'C', 100}, {'C', 100, 'X', 10}, {'L', 50, 'X', 10},
    {'X', 10, 'I', 1},     {'V', 5, 'I', 1},     {'I', 1, 0, 0},
};

} // namespace

char* GLIB_FormatDouble(double value, int decimals, char* buf, uint32_t size) {
    if (size == 0) {
        return buf;
    }
    const FixedDigits fixed = ConvertFixed(value, std::max(decimals, 0));
    const size_t integerDigits = static_cast<size_t>(std::max(fixed.point, 0));
    std::string text;
    // The sign is dropped when rounding leaves no digits, so -0.0001 with 2 decimals gives "0",
    // not "-0".
    if (value < 0 && !fixed.digits.empty()) {
        text += '-';
    }
    text += fixed.digits.substr(0, integerDigits);
    if (decimals > 0) {
        text += '.';
        text.append(static_cast<size_t>(std::max(-fixed.point, 0)), '0');
        text += fixed.digits.substr(integerDigits);
    }
    // Cut to the room before trailing zeros are trimmed; trimming runs only when a point is
    // present, so "100" keeps its zeros while "123.40" becomes "123.4".
    text.resize(std::min<size_t>(text.size(), size - 1));
    if (text.find('.') != std::string::npos) {
        text.erase(text.find_last_not_of('0') + 1);
        if (text.back() == '.') {
            text.pop_back();
        }
    }
    if (text.empty()) {
        text = "0";
    }
    GLIB_StrMaxCpy(buf, text.c_str(), size);
    return buf;
}

char* GLIB_ToRomanNumeral(uint32_t n, char* buf, uint32_t size) {
    if (size == 0) {
        return buf;
    }
    buf[0] = 0;
    if (n == 0 || n > 4999) {
        return buf;
    }
    char* position = buf;
    char* const end = buf + size;
    for (const RomanLetter& roman : kRomanLetters) {
        for (uint32_t i = n / roman.value; i > 0; --i) {
            WriteLetters(position, end, "%c", roman.letter);
        }
        n %= roman.value;
        // A subtractive pair is written when the rest lies within the partner's value of this
        // letter: 1994 gives M, then CM leaving 94, XC leaving 4, IV leaving 0, so "MCMXCIV".
        if (n != 0 && roman.partner != 0 && roman.value - n <= roman.partnerValue) {
            WriteLetters(position, end, "%c%c", roman.partner, roman.letter);
            n = n + roman.partnerValue - roman.value;
        }
    }
    return position;
}

char* GLIB_ToRepeatedLetter(uint32_t n, char* buf, uint32_t size) {
    if (size == 0) {
        return buf;
    }
    uint32_t count = 0;
    if (n != 0) {
        // Letter (n - 1) % 26 repeated (n - 1) / 26 + 1 times, capped at size - 1: 1 gives "A", 27
        // "AA", 28 "BB".
        count = std::min((n - 1) / 26 + 1, size - 1);
        std::memset(buf, 'A' + static_cast<int>((n - 1) % 26), count);
    }
    buf[count] = 0;
    return buf;
}

char* GLIB_ToLetterNumber(uint32_t n, char* buf, uint32_t size) {
    if (size == 0) {
        return buf;
    }
    buf[0] = 0;
    char* position = buf;
    char* const end = buf + size;
    for (int k = 6; k >= 0; --k) {
        uint64_t power = 1;
        uint64_t threshold = 0;
        for (int i = 0; i <= k; ++i) {
            threshold += power;
            power *= 26;
        }
        power /= 26;
        // threshold is 1 + 26 + ... + 26^k, the first number written with k + 1 letters, and power
        // is 26^k: 28 reaches 27 at k = 1 giving 'A', then (28 - 1) % 26 = 1 at k = 0 gives 'B',
        // so "AB".
        if (n >= threshold) {
            WriteLetters(position, end, "%c", 'A' + ((n - threshold) / power) % 26);
        }
    }
    return position;
}
