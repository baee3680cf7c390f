/*
 * Converts between 16.16 fixed values and decimal text. Exact, shortest and rounded writers each
 * split a magnitude into whole and fraction parts in wide integer arithmetic, then print the sign
 * separately. The readers share one parser that rounds to the nearest 1/65536 without saturating;
 * its callers clamp the result to their own range afterwards.
 */
#include "FixedDecimal.h"

#include <algorithm>
#include <charconv>
#include <cstdint>
#include <iterator>
#include <limits>

namespace standin {
namespace {

using Wide = unsigned __int128;

constexpr int kExactDecimals = 16; // 10^16 / 65536 is a whole number
constexpr int kMaxFractionDigits = 18;
// Magnitudes at or above this saturate in SignedSaturated.
constexpr Wide kFixedMagnitudeLimit = Wide(1) << 31;
// Five decimals tell any two fixed values apart: half a unit of 10^-5 is below half of 2^-16.
constexpr int kShortestMostDecimals = 5;

Wide PowerOfTen(int exponent) {
    Wide result = 1;
    for (int i = 0; i < exponent; ++i) {
        result *= 10;
    }
    return result;
}

// Digits are built least significant first, then padded with leading zeros: 5 with three digits
// gives "005".
std::string DigitsOf(Wide value, int minimumDigits) {
    std::string digits;
    do {
        digits.insert(digits.begin(), static_cast<char>('0' + static_cast<int>(value % 10)));
        value /= 10;
    } while (value != 0);
    while (static_cast<int>(digits.size()) < minimumDigits) {
        digits.insert(digits.begin(), '0');
    }
    return digits;
}

ASFixed SignedSaturated(bool negative, Wide magnitude) {
    if (negative) {
        return magnitude >= kFixedMagnitudeLimit ? std::numeric_limits<ASFixed>::min()
                                                 : -static_cast<ASFixed>(magnitude);
    }
    return magnitude >= kFixedMagnitudeLimit ? std::numeric_limits<ASFixed>::max()
                                             : static_cast<ASFixed>(magnitude);
}

} // namespace

// The fraction, times 10^16/65536, is exact in sixteen digits and is trimmed of trailing zeros:
// 0x8000 gives 32768 * 152587890625 = 5000000000000000, which becomes "0.5".
std::string FixedToExactText(ASFixed value) {
    // 10^16 / 65536: a unit of the 16-bit fraction in units of 10^-16.
    constexpr uint64_t kFractionUnit = 152587890625;
    // The magnitude is negated in unsigned arithmetic, so that the most negative value still has a
    // magnitude that fits.
    const uint32_t magnitude =
        value < 0 ? 0u - static_cast<uint32_t>(value) : static_cast<uint32_t>(value);
    char text[32]; // sign, five whole digits, point, sixteen fraction digits
    char* end = text;
    if (value < 0) {
        *end++ = '-';
    }
    end = std::to_chars(end, std::end(text), magnitude >> 16).ptr;
    *end++ = '.';
    if ((magnitude & 0xFFFF) == 0) {
        *end++ = '0';
        return std::string(text, end);
    }
    // At most 65535 * 152587890625, which is below 10^16, so it fits in 64 bits.
    uint64_t fraction = (magnitude & 0xFFFF) * kFractionUnit;
    char digits[kExactDecimals];
    for (int at = kExactDecimals - 1; at >= 0; --at) {
        digits[at] = static_cast<char>('0' + fraction % 10);
        fraction /= 10;
    }
    int kept = kExactDecimals;
    while (kept > 1 && digits[kept - 1] == '0') {
        --kept;
    }
    return std::string(text, std::copy(digits, digits + kept, end));
}

// Tries one to five decimals, rounding half up at each length, until the rounded text maps back to
// the same magnitude. For 0x8000, one decimal gives (327680 * 2 + 65536) / 131072 = 5, and reading
// 5 back gives 32768, so the result is "0.5".
std::string FixedToShortestText(ASFixed value) {
    // 64-bit arithmetic suffices: 2^31 * 10^5 * 2^17 < 2^64. A file of many boxes writes
    // millions of these.
    constexpr uint64_t kUnit = 65536;
    const uint64_t magnitude =
        value < 0 ? uint64_t{0u - static_cast<uint32_t>(value)} : static_cast<uint64_t>(value);
    uint64_t scale = 1;
    uint64_t scaled = 0;
    int decimals = 0;
    do {
        // The nearest text of each length is the one that can read back as the value; it is
        // read back without saturation, so that 32767.99998 never becomes 32768.
        ++decimals;
        scale *= 10;
        scaled = (magnitude * scale * 2 + kUnit) / (kUnit * 2);
    } while (decimals < kShortestMostDecimals &&
             (scaled * kUnit * 2 + scale) / (scale * 2) != magnitude);
    char text[32];
    char* end = text;
    if (value < 0) {
        *end++ = '-';
    }
    end = std::to_chars(end, std::end(text), scaled / scale).ptr;
    *end++ = '.';
    uint64_t fraction = scaled % scale;
    // Fraction digits are filled from the right, keeping leading zeros: 5 at scale 100 prints
    // "05".
    for (int at = decimals - 1; at >= 0; --at) {
        end[at] = static_cast<char>('0' + fraction % 10);
        fraction /= 10;
    }
    return std::string(text, end + decimals);
}

// Rounds the magnitude half up, which is half away from zero for the signed value. The minus sign
// is dropped when the value rounds to zero, so -1 (about -0.0000153) at two decimals gives "0.00".
std::string FixedToRoundedText(ASFixed value, int decimals) {
    if (decimals < 0) {
        decimals = 0;
    }
    if (decimals > kExactDecimals) {
        decimals = kExactDecimals;
    }
    const bool negative = value < 0;
    // Widening before negating lets the most negative value negate without overflow.
    const Wide magnitude = negative ? Wide(-static_cast<int64_t>(value)) : Wide(value);
    const Wide scale = PowerOfTen(decimals);
    const Wide scaled = (magnitude * scale * 2 + 65536) / (65536 * 2);
    const bool isZero = scaled == 0;
    std::string text = (negative && !isZero ? "-" : "") + DigitsOf(scaled / scale, 1);
    if (decimals > 0) {
        text += "." + DigitsOf(scaled % scale, decimals);
    }
    return text;
}

namespace {

// As DecimalTextToFixed, without saturation.
bool DecimalTextToWideFixed(const std::string& text, int64_t* result) {
    size_t at = 0;
    bool negative = false;
    if (at < text.size() && (text[at] == '-' || text[at] == '+')) {
        negative = text[at] == '-';
        ++at;
    }
    Wide whole = 0;
    bool anyDigit = false;
    while (at < text.size() && text[at] >= '0' && text[at] <= '9') {
        // Further whole digits are still consumed but no longer added, because such a value
        // saturates anyway.
        if (whole < kFixedMagnitudeLimit) {
            whole = whole * 10 + static_cast<unsigned>(text[at] - '0');
        }
        anyDigit = true;
        ++at;
    }
    Wide fraction = 0;
    int fractionDigits = 0;
    if (at < text.size() && text[at] == '.') {
        ++at;
        while (at < text.size() && text[at] >= '0' && text[at] <= '9') {
            // Digits past the 18th cannot move a value across a rounding boundary the wrong way.
            if (fractionDigits < kMaxFractionDigits) {
                fraction = fraction * 10 + static_cast<unsigned>(text[at] - '0');
                ++fractionDigits;
            }
            anyDigit = true;
            ++at;
        }
    }
    // This rejects text with no digit on either side of the point ("", "-", ".") or with anything
    // left over; "5." and ".5" pass.
    if (!anyDigit || at != text.size()) {
        return false;
    }
    const Wide denominator = PowerOfTen(fractionDigits);
    // Rounds the fraction to the nearest 1/65536, half up. It may reach 65536 and carry into the
    // whole part: "0.999999" gives 65536, which is 1.0.
    const Wide fractionFixed = (fraction * 65536 * 2 + denominator) / (denominator * 2);
    // Whole parts stop growing at 2^31: the magnitude stays below 2^63.
    const Wide magnitude = whole * 65536 + fractionFixed;
    *result = negative ? -static_cast<int64_t>(magnitude) : static_cast<int64_t>(magnitude);
    return true;
}

} // namespace

// Clamps the unsaturated result into ASFixed's range.
bool DecimalTextToFixed(const std::string& text, ASFixed* result) {
    int64_t wide = 0;
    if (!DecimalTextToWideFixed(text, &wide)) {
        return false;
    }
    *result = static_cast<ASFixed>(std::clamp<int64_t>(wide, std::numeric_limits<ASFixed>::min(),
                                                       std::numeric_limits<ASFixed>::max()));
    return true;
}

bool DecimalTextFloor(const std::string& text, int32_t* result) {
    int64_t wide = 0;
    if (!DecimalTextToWideFixed(text, &wide)) {
        return false;
    }
    // Division truncates toward zero, so a negative value adds 65535 before dividing to round away
    // from zero: -1 gives -1.
    const int64_t floor = wide >= 0 ? wide / 65536 : -((-wide + 65535) / 65536);
    *result = static_cast<int32_t>(std::clamp<int64_t>(floor, std::numeric_limits<int32_t>::min(),
                                                       std::numeric_limits<int32_t>::max()));
    return true;
}

ASFixed IntegerToFixed(long long value) {
    const bool negative = value < 0;
    // The magnitude is taken as -(value + 1) + 1, so that the most negative long long does not
    // overflow. The product with 65536 fits in 128 bits.
    const Wide magnitude =
        negative ? Wide(-(value + 1)) + 1 : Wide(static_cast<unsigned long long>(value));
    return SignedSaturated(negative, magnitude * 65536);
}

} // namespace standin
