/*
 * Shared helpers for both platforms. String loaders try the locale's default source, then its
 * failsafe one, and otherwise write an unknown-ID text. A printf-format check lets
 * XCHG_LoadFormatString reject a translation whose conversions differ. A rectangle hit test
 * combines two per-axis bands. Device-independent paths are split for the platform path
 * converters, and host-version checks are provided.
 */
#include "XCHG_Utils.h"

#include "XCHG_AVCalls.h"
#include "XCHG_Locale.h"
#include "iXCHG_ResourceLookup.h"

#include <cstdio>
#include <cstring>

namespace {

constexpr int kHitTolerance = 3;

enum class Band { Outside, NearEdge, Inside, FarEdge };

// Classifies one coordinate against an edge pair with kHitTolerance on each side. With near 10 and
// far 100, 12 is NearEdge, 50 is Inside, 102 is FarEdge and 104 is Outside. When far is at most 7
// past near, no value is Inside.
Band BandOf(int value, int nearEdge, int farEdge) {
    if (value < nearEdge - kHitTolerance) {
        return Band::Outside;
    }
    if (value <= nearEdge + kHitTolerance) {
        return Band::NearEdge;
    }
    if (value < farEdge - kHitTolerance) {
        return Band::Inside;
    }
    if (value <= farEdge + kHitTolerance) {
        return Band::FarEdge;
    }
    return Band::Outside;
}

int32_t EdgeBits(Band band, int32_t nearBit, int32_t farBit) {
    switch (band) {
    case Band::NearEdge:
        return nearBit;
    case Band::FarEdge:
        return farBit;
    default:
        return XCHG_HitNone;
    }
}

char* UnknownString(int32_t id, char* buffer, uint32_t size) {
    if (size > 0) {
        std::snprintf(buffer, size, "*** Unknown string ID: %d ***", static_cast<int>(id));
    }
    return buffer;
}

int HostMajorVersion() {
    int16_t major = 0;
    int16_t minor = 0;
    XCHG_AVAppGetVersion(&major, &minor);
    return major;
}

// The conversion letter at format (just past a '%'), with format moved past it; 0 for a
// conversion the check does not accept (no '*' widths, no length modifiers).
char NextConversion(const char*& format) {
    // Skips flags, then width digits, then an optional precision, in printf's order; "%-5.2f"
    // yields 'f'.
    while (*format && std::strchr("-+ #0", *format)) {
        ++format;
    }
    while (*format >= '0' && *format <= '9') {
        ++format;
    }
    if (*format == '.') {
        ++format;
        while (*format >= '0' && *format <= '9') {
            ++format;
        }
    }
    const char letter = *format;
    if (!letter || !std::strchr("diouxXcsfgeEG", letter)) {
        return 0;
    }
    ++format;
    // 'i' is reported as 'd', so a conversions string written with 'd' also accepts "%i".
    return letter == 'i' ? 'd' : letter;
}

} // namespace

char* XCHG_LoadString(int32_t id, char* buffer, uint32_t size) {
    XCHG_Locale& locale = XCHG_Locale::GetLocale();
    if (iXCHG_LoadStringFrom(locale.DefaultResourceFile(), id, buffer, size) ||
        iXCHG_LoadStringFrom(locale.FailsafeResourceFile(), id, buffer, size)) {
        return buffer;
    }
    return UnknownString(id, buffer, size);
}

char* XCHG_LoadFormatString(int32_t id, const char* conversions, char* buffer, uint32_t size) {
    XCHG_Locale& locale = XCHG_Locale::GetLocale();
    for (XCHG_ResourceSource source :
         {locale.DefaultResourceFile(), locale.FailsafeResourceFile()}) {
        // A text that loads but fails the check keeps the search going. The buffer holds that text
        // until the next source or UnknownString overwrites it.
        if (iXCHG_LoadStringFrom(source, id, buffer, size) &&
            XCHG_FormatHasConversions(buffer, conversions)) {
            return buffer;
        }
    }
    return UnknownString(id, buffer, size);
}

bool XCHG_FormatHasConversions(const char* format, const char* conversions) {
    while (*format) {
        if (*format++ != '%') {
            continue;
        }
        if (*format == '%') {
            ++format;
            continue;
        }
        const char letter = NextConversion(format);
        // Any mismatch or unsupported conversion fails at once. A lone '%' at the end of the
        // format also fails, because NextConversion sees the NUL.
        if (!letter || *conversions != letter) {
            return false;
        }
        ++conversions;
    }
    // Leftover expected conversions fail too: "Page %d of %s" passes "ds" but fails both "dsd" and
    // "d".
    return *conversions == '\0';
}

int32_t XCHG_HitTest(AVDevCoord x, AVDevCoord y, const AVRect& rect) {
    const Band horizontal = BandOf(x, rect.left, rect.right);
    const Band vertical = BandOf(y, rect.top, rect.bottom);
    if (horizontal == Band::Inside && vertical == Band::Inside) {
        return XCHG_HitInside;
    }
    // Edge bits combine: a point near both the left and top edges gives XCHG_HitLeft |
    // XCHG_HitTop. A point that is Outside on one axis still gets the other axis's edge bit.
    return EdgeBits(horizontal, XCHG_HitLeft, XCHG_HitRight) |
           EdgeBits(vertical, XCHG_HitTop, XCHG_HitBottom);
}

std::vector<GLIB_String> iXCHG_SplitDIPath(const GLIB_String& diPath) {
    std::vector<GLIB_String> components;
    if (diPath.empty()) {
        return components;
    }
    // Starting at 1 skips the first character, whatever it is. "/C/Folder/File" gives C, Folder
    // and File, and a trailing slash adds an empty last component.
    size_t start = 1;
    for (;;) {
        const size_t slash = diPath.find('/', start);
        if (slash == GLIB_String::npos) {
            components.push_back(diPath.substr(start));
            return components;
        }
        components.push_back(diPath.substr(start, slash - start));
        start = slash + 1;
    }
}

bool XCHG_RunTimeCheckForAcro6OrHighier() {
    return HostMajorVersion() >= 6;
}

bool XCHG_RunTimeCheckForAcro7OrHighier() {
    return HostMajorVersion() >= 7;
}
