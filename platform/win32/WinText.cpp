/*
 * Converts between code page 1252 bytes and UTF-16, using a 32-entry table for bytes 0x80 to 0x9F
 * and the identity elsewhere. Both conversions first pass Refuses, which honours an armed fault
 * and checks the arguments. Each then builds the whole result in a vector and hands it over
 * through Deliver, which answers the needed size or copies and reports a short buffer. The
 * wide-to-narrow direction also tries composition and best-fit look-alikes through ICU
 * normalization before it falls back to the default character.
 */
#include "WinText.h"

#include "StandInFaults.h"
#include "WinError.h"

#include <unicode/unorm2.h>

#include <algorithm>
#include <cstring>
#include <vector>

namespace {

// Only CP_ACP and this number are accepted as code pages.
const UINT kWindowsLatin1 = 1252;

// Unicode of the bytes 0x80 to 0x9F of code page 1252; the five bytes it leaves undefined stand
// for the control characters of the same value. Every other byte is its own code point.
const WCHAR kHighControlBlock[32] = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178,
};

// Example: byte 0x85 reads table entry 5, while bytes 0x41 and 0xA9 stay as they are.
WCHAR ByteToUnicode(unsigned char byte) {
    return byte >= 0x80 && byte < 0xA0 ? kHighControlBlock[byte - 0x80] : byte;
}

// Units below 0x80 and from 0xA0 to 0xFF are their own byte. Any other unit is looked up in the
// table and gives 0x80 plus its index, so a unit at index 3 becomes 0x83; a unit missing from the
// table fails.
bool UnicodeToByte(WCHAR unit, char* byte) {
    if (unit < 0x80 || (unit >= 0xA0 && unit <= 0xFF)) {
        *byte = static_cast<char>(unit);
        return true;
    }
    const WCHAR* end = kHighControlBlock + 32;
    const WCHAR* found = std::find(kHighControlBlock, end, unit);
    if (found == end) {
        return false;
    }
    *byte = static_cast<char>(0x80 + (found - kHighControlBlock));
    return true;
}

// The letter that a letter and a combining mark compose to, when code page 1252 has it.
bool ComposedByte(WCHAR letter, WCHAR mark, char* byte) {
    UErrorCode status = U_ZERO_ERROR;
    const UNormalizer2* nfc = unorm2_getNFCInstance(&status);
    if (U_FAILURE(status)) {
        return false;
    }
    // A negative answer means the pair does not compose; composed code points above 0xFFFF are
    // refused because a WCHAR holds one unit.
    UChar32 composed = unorm2_composePair(nfc, letter, mark);
    return composed >= 0 && composed <= 0xFFFF && UnicodeToByte(static_cast<WCHAR>(composed), byte);
}

// The look-alike of a character the code page lacks: the ASCII form of a full-width form, or the
// base of a letter with marks.
bool BestFitByte(WCHAR unit, char* byte) {
    // Full-width forms 0xFF01 to 0xFF5E sit 0xFEE0 above ASCII, so 0xFF21 becomes 0x41.
    if (unit >= 0xFF01 && unit <= 0xFF5E) {
        *byte = static_cast<char>(unit - 0xFEE0);
        return true;
    }
    UErrorCode status = U_ZERO_ERROR;
    const UNormalizer2* nfd = unorm2_getNFDInstance(&status);
    UChar decomposed[8];
    int32_t length =
        U_SUCCESS(status) ? unorm2_getDecomposition(nfd, unit, decomposed, 8, &status) : -1;
    // Only a decomposition of more than one unit counts, and its first unit, the base, must itself
    // be in the code page.
    return U_SUCCESS(status) && length > 1 && UnicodeToByte(decomposed[0], byte);
}

bool IsHighSurrogate(WCHAR unit) {
    return unit >= 0xD800 && unit <= 0xDBFF;
}

bool IsLowSurrogate(WCHAR unit) {
    return unit >= 0xDC00 && unit <= 0xDFFF;
}

int Fail(DWORD error) {
    SetLastError(error);
    return 0;
}

// Common start of both calls: an armed fault, the code page and the arguments.
bool Refuses(const char* functionName, UINT codePage, const void* source, int sourceCount,
             int destinationCount, int* result) {
    int32_t error = 0;
    if (standin::ShouldFail(functionName, &error)) {
        *result = Fail(static_cast<DWORD>(error));
        return true;
    }
    // Refused: any other code page, a null source, a count of 0 or below -1, and a negative
    // destination size. A count of -1 is the only negative allowed.
    if ((codePage != CP_ACP && codePage != kWindowsLatin1) || source == nullptr ||
        sourceCount == 0 || sourceCount < -1 || destinationCount < 0) {
        *result = Fail(ERROR_INVALID_PARAMETER);
        return true;
    }
    return false;
}

// Hands the converted text to the caller's buffer the way both calls do.
template <typename Char>
int Deliver(const std::vector<Char>& converted, Char* destination, int destinationCount) {
    const int needed = static_cast<int>(converted.size());
    // A destination size of 0 only asks for the size.
    if (destinationCount == 0) {
        return needed;
    }
    // Example: "ab" with count -1 gives 3 units. With a destination size of 2, the caller gets the
    // first two units and the call answers 0 with ERROR_INSUFFICIENT_BUFFER.
    std::copy_n(converted.begin(), std::min(needed, destinationCount), destination);
    if (needed > destinationCount) {
        return Fail(ERROR_INSUFFICIENT_BUFFER);
    }
    return needed;
}

} // namespace

int MultiByteToWideChar(UINT codePage, DWORD, LPCCH multiByteStr, int multiByteCount,
                        LPWSTR wideCharStr, int wideCharCount) {
    int result = 0;
    if (Refuses("MultiByteToWideChar", codePage, multiByteStr, multiByteCount, wideCharCount,
                &result)) {
        return result;
    }
    // With -1 the terminator is converted too, so the answer counts it.
    const size_t count = multiByteCount == -1 ? std::strlen(multiByteStr) + 1 : multiByteCount;
    std::vector<WCHAR> converted;
    for (size_t i = 0; i < count; ++i) {
        converted.push_back(ByteToUnicode(static_cast<unsigned char>(multiByteStr[i])));
    }
    return Deliver(converted, wideCharStr, wideCharCount);
}

int WideCharToMultiByte(UINT codePage, DWORD flags, LPCWCH wideCharStr, int wideCharCount,
                        LPSTR multiByteStr, int multiByteCount, LPCCH defaultChar,
                        LPBOOL usedDefaultChar) {
    int result = 0;
    if (Refuses("WideCharToMultiByte", codePage, wideCharStr, wideCharCount, multiByteCount,
                &result)) {
        return result;
    }
    // A count of -1 scans to the NUL and includes it, so the NUL converts to a 0 byte.
    size_t count = static_cast<size_t>(wideCharCount);
    if (wideCharCount == -1) {
        count = 0;
        while (wideCharStr[count] != 0) {
            ++count;
        }
        ++count;
    }
    const char replacement = defaultChar != nullptr ? *defaultChar : '?';
    bool usedDefault = false;
    std::vector<char> converted;
    for (size_t i = 0; i < count; ++i) {
        char byte = 0;
        // Composition is tried first and consumes both units. For example, a letter followed by a
        // combining mark that compose to a letter of code page 1252 yield one byte.
        if ((flags & WC_COMPOSITECHECK) && i + 1 < count &&
            ComposedByte(wideCharStr[i], wideCharStr[i + 1], &byte)) {
            converted.push_back(byte);
            ++i;
            continue;
        }
        // A surrogate pair is skipped as a whole and falls through to a single default character.
        // A lone surrogate fails both lookups and also takes the default.
        if (IsHighSurrogate(wideCharStr[i]) && i + 1 < count &&
            IsLowSurrogate(wideCharStr[i + 1])) {
            ++i;
        } else if (UnicodeToByte(wideCharStr[i], &byte) ||
                   (!(flags & WC_NO_BEST_FIT_CHARS) && BestFitByte(wideCharStr[i], &byte))) {
            converted.push_back(byte);
            continue;
        }
        converted.push_back(replacement);
        usedDefault = true;
    }
    // Reports whether any default character was produced, counting ones beyond a short buffer.
    if (usedDefaultChar != nullptr) {
        *usedDefaultChar = usedDefault ? TRUE : FALSE;
    }
    return Deliver(converted, multiByteStr, multiByteCount);
}
