/*
 * Compares two UTF-16 texts ordinally, one unit at a time, after optionally folding full-width
 * forms and letter case, and reports CSTR_LESS_THAN, CSTR_EQUAL or CSTR_GREATER_THAN. The locale
 * argument is ignored.
 */
#include "WinCompareString.h"

#include "WinError.h"

#include <algorithm>

namespace {

unsigned Normalised(WCHAR c, DWORD flags) {
    unsigned unit = static_cast<unsigned>(c) & 0xFFFF;
    // Width folding runs before case folding, so full-width 0xFF41 first becomes 0x61 and then,
    // with NORM_IGNORECASE, 0x41; for example 0xFF21 - 0xFEE0 gives 0x41.
    if ((flags & NORM_IGNOREWIDTH) && unit >= 0xFF01 && unit <= 0xFF5E) {
        unit -= 0xFEE0;
    }
    if (flags & NORM_IGNORECASE) {
        bool asciiLower = unit >= 'a' && unit <= 'z';
        // 0xF7 is left alone so it never folds to 0xD7, and 0xFF is outside the range, so it is
        // not folded either.
        bool latinLower = unit >= 0xE0 && unit <= 0xFE && unit != 0xF7;
        if (asciiLower || latinLower) {
            unit -= 0x20;
        }
    }
    return unit;
}

// With a count of -1 the scan stops at the terminator, which is not counted.
int Length(LPCWSTR text, int count) {
    if (count >= 0) {
        return count;
    }
    int length = 0;
    while (text[length] != 0) {
        ++length;
    }
    return length;
}

} // namespace

int CompareStringW(LCID, DWORD flags, LPCWSTR first, int firstCount, LPCWSTR second,
                   int secondCount) {
    if (!first || !second || firstCount < -1 || secondCount < -1) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return 0;
    }
    // Any flag bit beyond the two supported ones fails the call rather than being ignored.
    if (flags & ~(NORM_IGNORECASE | NORM_IGNOREWIDTH)) {
        SetLastError(ERROR_INVALID_FLAGS);
        return 0;
    }
    int firstLength = Length(first, firstCount);
    int secondLength = Length(second, secondCount);
    for (int i = 0; i < std::min(firstLength, secondLength); ++i) {
        unsigned a = Normalised(first[i], flags);
        unsigned b = Normalised(second[i], flags);
        if (a != b) {
            return a < b ? CSTR_LESS_THAN : CSTR_GREATER_THAN;
        }
    }
    // When one text is a prefix of the other, the shorter one sorts first: "ab" against "abc"
    // gives CSTR_LESS_THAN.
    if (firstLength == secondLength) {
        return CSTR_EQUAL;
    }
    return firstLength < secondLength ? CSTR_LESS_THAN : CSTR_GREATER_THAN;
}
