/*
 * Strings are vectors of UTF-16 units. C strings come in as Mac Roman, one unit per byte, and
 * CFStringGetBytes turns units back into Mac Roman bytes by a linear search of the same 128-entry
 * table. The getters do not check their ranges, so callers keep each range inside the string.
 */
#include "CFString.h"

#include "CFObject.h"
#include "StandInFaults.h"

#include <algorithm>
#include <vector>

// Derives from CFStandInObject so that CFRelease can delete it.
struct __CFString : CFStandInObject {
    std::vector<UniChar> units;
};

namespace {

// Unicode of the Mac Roman bytes 0x80 to 0xFF; the bytes below are ASCII.
const UniChar kMacRomanHighHalf[128] = {
    0x00C4, 0x00C5, 0x00C7, 0x00C9, 0x00D1, 0x00D6, 0x00DC, 0x00E1, 0x00E0, 0x00E2, 0x00E4, 0x00E3,
    0x00E5, 0x00E7, 0x00E9, 0x00E8, 0x00EA, 0x00EB, 0x00ED, 0x00EC, 0x00EE, 0x00EF, 0x00F1, 0x00F3,
    0x00F2, 0x00F4, 0x00F6, 0x00F5, 0x00FA, 0x00F9, 0x00FB, 0x00FC, 0x2020, 0x00B0, 0x00A2, 0x00A3,
    0x00A7, 0x2022, 0x00B6, 0x00DF, 0x00AE, 0x00A9, 0x2122, 0x00B4, 0x00A8, 0x2260, 0x00C6, 0x00D8,
    0x221E, 0x00B1, 0x2264, 0x2265, 0x00A5, 0x00B5, 0x2202, 0x2211, 0x220F, 0x03C0, 0x222B, 0x00AA,
    0x00BA, 0x03A9, 0x00E6, 0x00F8, 0x00BF, 0x00A1, 0x00AC, 0x221A, 0x0192, 0x2248, 0x2206, 0x00AB,
    0x00BB, 0x2026, 0x00A0, 0x00C0, 0x00C3, 0x00D5, 0x0152, 0x0153, 0x2013, 0x2014, 0x201C, 0x201D,
    0x2018, 0x2019, 0x00F7, 0x25CA, 0x00FF, 0x0178, 0x2044, 0x20AC, 0x2039, 0x203A, 0xFB01, 0xFB02,
    0x2021, 0x00B7, 0x201A, 0x201E, 0x2030, 0x00C2, 0x00CA, 0x00C1, 0x00CB, 0x00C8, 0x00CD, 0x00CE,
    0x00CF, 0x00CC, 0x00D3, 0x00D4, 0xF8FF, 0x00D2, 0x00DA, 0x00DB, 0x00D9, 0x0131, 0x02C6, 0x02DC,
    0x00AF, 0x02D8, 0x02D9, 0x02DA, 0x00B8, 0x02DD, 0x02DB, 0x02C7,
};

UniChar MacRomanToUnicode(unsigned char byte) {
    return byte < 0x80 ? byte : kMacRomanHighHalf[byte - 0x80];
}

// The Mac Roman byte of a character, false when the encoding lacks it.
bool UnicodeToMacRoman(UniChar unit, UInt8* byte) {
    if (unit < 0x80) {
        *byte = static_cast<UInt8>(unit);
        return true;
    }
    // The byte is 0x80 plus the table position of the first matching entry.
    const UniChar* end = kMacRomanHighHalf + 128;
    const UniChar* found = std::find(kMacRomanHighHalf, end, unit);
    if (found == end) {
        return false;
    }
    *byte = static_cast<UInt8>(0x80 + (found - kMacRomanHighHalf));
    return true;
}

bool IsHighSurrogate(UniChar unit) {
    return unit >= 0xD800 && unit <= 0xDBFF;
}

bool IsLowSurrogate(UniChar unit) {
    return unit >= 0xDC00 && unit <= 0xDFFF;
}

} // namespace

TextEncoding GetApplicationTextEncoding() {
    return kTextEncodingMacRoman;
}

// Returns null when standin::ShouldFail returns true for this call's name, when text is null, or
// for any encoding except Mac Roman; conversion stops at the first zero byte.
CFStringRef CFStringCreateWithCString(CFAllocatorRef, const char* text, CFStringEncoding encoding) {
    if (standin::ShouldFail("CFStringCreateWithCString", nullptr) || text == nullptr ||
        encoding != kCFStringEncodingMacRoman) {
        return nullptr;
    }
    __CFString* string = new __CFString;
    for (const char* c = text; *c != 0; ++c) {
        string->units.push_back(MacRomanToUnicode(static_cast<unsigned char>(*c)));
    }
    return string;
}

CFStringRef CFStringCreateWithCharacters(CFAllocatorRef, const UniChar* characters, CFIndex count) {
    if (standin::ShouldFail("CFStringCreateWithCharacters", nullptr)) {
        return nullptr;
    }
    __CFString* string = new __CFString;
    // A count of zero or less gives an empty string and characters is not read.
    if (count > 0) {
        string->units.assign(characters, characters + count);
    }
    return string;
}

CFIndex CFStringGetLength(CFStringRef string) {
    return static_cast<CFIndex>(string->units.size());
}

void CFStringGetCharacters(CFStringRef string, CFRange range, UniChar* buffer) {
    std::copy_n(string->units.begin() + range.location, range.length, buffer);
}

// Only Mac Roman converts; for any other encoding the call returns 0 and sets *usedBufLen to 0.
// Example: "A" followed by a surrogate pair, with loss byte '?', writes 'A' and '?', returns 3
// units and sets *usedBufLen to 2.
CFIndex CFStringGetBytes(CFStringRef string, CFRange range, CFStringEncoding encoding,
                         UInt8 lossByte, Boolean, UInt8* buffer, CFIndex maxBufLen,
                         CFIndex* usedBufLen) {
    CFIndex converted = 0;
    CFIndex used = 0;
    if (encoding == kCFStringEncodingMacRoman) {
        const UniChar* units = string->units.data() + range.location;
        while (converted < range.length) {
            CFIndex unitCount = 1;
            if (IsHighSurrogate(units[converted]) && converted + 1 < range.length &&
                IsLowSurrogate(units[converted + 1])) {
                unitCount = 2;
            }
            UInt8 byte = 0;
            // A surrogate pair never has a Mac Roman byte, so it always takes the loss byte or
            // ends the loop.
            if (unitCount == 2 || !UnicodeToMacRoman(units[converted], &byte)) {
                if (lossByte == 0) {
                    break;
                }
                byte = lossByte;
            }
            if (buffer != nullptr) {
                // The byte limit applies only when there is a buffer; a count with a null buffer
                // runs to the end of the range.
                if (used == maxBufLen) {
                    break;
                }
                buffer[used] = byte;
            }
            ++used;
            converted += unitCount;
        }
    }
    if (usedBufLen != nullptr) {
        *usedBufLen = used;
    }
    return converted;
}

// Mac Roman takes one byte per unit, so the result is the length itself.
CFIndex CFStringGetMaximumSizeForEncoding(CFIndex length, CFStringEncoding encoding) {
    return encoding == kCFStringEncodingMacRoman ? length : kCFNotFound;
}
