/*
 * Reads the page boxes from Cos dictionaries with fall-backs: MediaBox is inherited up the Parent
 * chain, else the host's media box is used; CropBox is inherited, else the media box; TrimBox or
 * TALV_TrimBox is read on the page, else the crop box; ArtBox and BleedBox are read on the page,
 * else the crop box. Every reader normalises the corner order and, when asked, reports edges held
 * at the ends of the 16.16 range. The visible setters write only the dictionary entry while the
 * part of the page that shows stays the same, otherwise also update the host's box, and ask for a
 * content refresh only when that part grows.
 */
#include "QUIV_Utils.h"

#include "GLIB_LogMessage.h"
#include "GLIB_String.h"
#include "PDFL_CorCalls.h"
#include "PDFL_CosCalls.h"
#include "PDFL_PDCalls.h"

#include "HostFunctions.h"

#if GEOMETRY_FLAVOUR_MAC
#include "Carbon.h"
#else
#include "windows.h"
#endif

#include <algorithm>
#include <cstdint>
#include <vector>

const char* const QUIV_MediaBox = "MediaBox";
const char* const QUIV_CropBox = "CropBox";
const char* const QUIV_TrimBox = "TrimBox";
const char* const QUIV_ArtBox = "ArtBox";
const char* const QUIV_BleedBox = "BleedBox";
// ReadTrimBox tries TrimBox before this key and QUIV_SetTrimBox writes both, so the two keys hold
// equal values once a trim box has been stored through this code.
const char* const QUIV_TalvTrimBox = "TALV_TrimBox";
const char* const QUIV_KeyTalvTools = "TALV_Tools";
const char* const QUIV_KeyGeometry = "Geometry";
const char* const QUIV_KeyModDate = "ModDate";

namespace {

const char* const kSourceFile = "QUIV_Utils";
const char* const kParentKey = "Parent";

// The smallest width and height that QUIV_SetVisibleCropBox leaves showing, so a crop box moved
// off the media box still leaves a strip of page.
constexpr ASFixed kMinimumVisibleSize = 0x30000; // 3 points

// Page trees are shallow; a longer "Parent" chain is damaged.
constexpr int kMaxParentDepth = 256;

void LogWarning(const char* text, int line) {
    GLIB_LogMessage::Log(GLIB_WARNING, text, kSourceFile, line);
}

// A damaged page tree: the chain comes back to a node it passed, or never ends.
void LogBrokenParentChain(bool loops, ASAtom key, int line) {
    char message[256];
    if (loops) {
        GLIB_snprintf(message, sizeof(message),
                      "QUIV_GetInheritedRect: the Parent chain loops looking for %s",
                      PDFL_ASAtomGetString(key));
    } else {
        GLIB_snprintf(message, sizeof(message),
                      "QUIV_GetInheritedRect: the Parent chain is deeper than %d looking for %s",
                      kMaxParentDepth, PDFL_ASAtomGetString(key));
    }
    GLIB_LogMessage::Log(GLIB_ERROR, message, kSourceFile, line);
}

ASAtom Key(const char* name) {
    return PDFL_ASAtomFromString(name);
}

bool IsDictionary(OPAQUE_64_BITS object) {
    return PDFL_CosObjGetType(object) == kCosDictType;
}

// The parent walk treats handles with both halves equal as the same dictionary when looking for a
// loop.
bool SameObject(OPAQUE_64_BITS a, OPAQUE_64_BITS b) {
    return a.first == b.first && a.second == b.second;
}

OPAQUE_64_BITS PageDict(PDPage* page) {
    return PDFL_PDPageGetCosObj(page);
}

// Widths and offsets near the saturated coordinates need more than 32 bits.
int64_t Span(ASFixed low, ASFixed high) {
    // Example: Span(INT32_MIN, INT32_MAX) is 4294967295, which a 32-bit subtraction would
    // overflow.
    return int64_t{high} - int64_t{low};
}

// Saturates instead of wrapping: Offset(INT32_MAX - 1, 0x30000) gives INT32_MAX.
ASFixed Offset(ASFixed value, ASFixed by) {
    const int64_t moved = int64_t{value} + int64_t{by};
    return static_cast<ASFixed>(std::clamp<int64_t>(moved, INT32_MIN, INT32_MAX));
}

bool SameRect(const ASFixedRect& a, const ASFixedRect& b) {
    return a.left == b.left && a.top == b.top && a.right == b.right && a.bottom == b.bottom;
}

struct LocalTime {
    int year;
    int month;
    int day;
    int hour;
    int minute;
    int second;
    int32_t offsetSeconds; // local time minus UTC, daylight saving included
};

#if GEOMETRY_FLAVOUR_MAC
LocalTime CurrentLocalTime() {
    UInt32 seconds = 0;
    GetDateTime(&seconds);
    DateTimeRec date{};
    SecondsToDate(seconds, &date);
    MachineLocation location{};
    ReadLocation(&location);
    // The offset is the low 24 bits, signed.
    int32_t offset = location.u.gmtDelta & 0x00FFFFFF;
    // Sign extension of the 24-bit field: 0xFFF1F0 has bit 23 set and becomes 0xFFF1F0 - 0x1000000
    // = -3600.
    if (offset & 0x00800000) {
        offset -= 0x01000000;
    }
    return LocalTime{date.year, date.month, date.day, date.hour, date.minute, date.second, offset};
}
#else
LocalTime CurrentLocalTime() {
    SYSTEMTIME date{};
    GetLocalTime(&date);
    struct _timeb zone {};
    _ftime(&zone);
    // _ftime gives minutes west of UTC, hence the negation, and daylight saving adds an hour:
    // timezone 300 with dstflag set gives -240 minutes, stored as -14400 seconds.
    const int32_t offsetMinutes = -zone.timezone + (zone.dstflag ? 60 : 0);
    return LocalTime{date.wYear,   date.wMonth,  date.wDay,         date.wHour,
                     date.wMinute, date.wSecond, offsetMinutes * 60};
}
#endif

// True when some edge of inner lies outside outer; the visible setters notify a contents change
// only in that case.
bool ReachesBeyond(const ASFixedRect& inner, const ASFixedRect& outer) {
    return inner.left < outer.left || inner.right > outer.right || inner.bottom < outer.bottom ||
           inner.top > outer.top;
}

// The readers below also tell which edges lie beyond the 16.16 range and were held at its ends
// (clamped may be null).

// An integer beyond -32768 to 32767 lies beyond the range. A real number that the host holds at an
// end of the range lies beyond it when its integer value does: the host gives a real's whole part
// rounded down, so -32768.5 lies beyond (-32769) and -32768.0 or 32767.99998 within.
ASBool NumberValue(OPAQUE_64_BITS object, ASFixed* value, bool* clamped) {
    int32_t integer = 0;
    // integer stays 0 unless set below, so a fixed number inside the range never counts as
    // clamped.
    switch (PDFL_CosObjGetType(object)) {
    case kCosIntegerType:
        integer = PDFL_CosIntegerValue(object);
        // Whole numbers shift into the high half through uint32_t, so -1 becomes 0xFFFF0000, that
        // is -1.0; -32768 takes the INT32_MIN branch, which is the same value, and is not marked
        // clamped because the test below is against -32768.
        if (integer < -32767) {
            *value = INT32_MIN;
        } else if (integer > 32767) {
            *value = INT32_MAX;
        } else {
            *value = static_cast<ASFixed>(static_cast<uint32_t>(integer) << 16);
        }
        break;
    case kCosFixedType:
        *value = PDFL_CosFixedValue(object);
        if (clamped && (*value == INT32_MIN || *value == INT32_MAX)) {
            integer = PDFL_CosIntegerValue(object);
        }
        break;
    default:
        return false;
    }
    if (clamped) {
        *clamped = integer < -32768 || integer > 32767;
    }
    return true;
}

ASBool ReadRect(OPAQUE_64_BITS cosDict, ASAtom key, ASFixedRect* rect, QUIV_ClampedEdges* clamped) {
    *rect = ASFixedRect{0, 0, 0, 0};
    if (clamped) {
        *clamped = QUIV_ClampedEdges{};
    }
    if (!IsDictionary(cosDict)) {
        LogWarning("QUIV_GetRect: cosDict isn't a dictionary", __LINE__);
        return false;
    }
    // A missing key is a plain absence: false without a warning, unlike the malformed cases below;
    // rect and clamped are already zeroed.
    if (!PDFL_CosDictKnown(cosDict, key)) {
        return false;
    }
    char message[256];
    const OPAQUE_64_BITS array = PDFL_CosDictGet(cosDict, key);
    if (PDFL_CosObjGetType(array) != kCosArrayType || PDFL_CosArrayLength(array) != 4) {
        GLIB_snprintf(message, sizeof(message), "QUIV_GetRect: Key %s isn't an array of length 4",
                      PDFL_ASAtomGetString(key));
        LogWarning(message, __LINE__);
        return false;
    }
    ASFixed values[4];
    bool beyond[4] = {false, false, false, false};
    for (int32_t index = 0; index < 4; ++index) {
        if (!NumberValue(PDFL_CosArrayGet(array, index), &values[index],
                         clamped ? &beyond[index] : nullptr)) {
            GLIB_snprintf(message, sizeof(message), "QUIV_GetRect: %s[ %d ] isn't a numeric type",
                          PDFL_ASAtomGetString(key), index);
            LogWarning(message, __LINE__);
            return false;
        }
    }
    // A rectangle may be stored by any two opposite corners.
    const int left = values[0] <= values[2] ? 0 : 2;
    const int bottom = values[1] <= values[3] ? 1 : 3;
    // Example: [612 792 0 0] gives left index 2 and bottom index 3, so left 0, bottom 0, right
    // 612, top 792; the clamped flags follow the same indices.
    rect->left = values[left];
    rect->bottom = values[bottom];
    rect->right = values[2 - left];
    rect->top = values[4 - bottom];
    if (clamped) {
        *clamped =
            QUIV_ClampedEdges{beyond[left], beyond[4 - bottom], beyond[2 - left], beyond[bottom]};
    }
    return true;
}

ASBool ReadInheritedRect(OPAQUE_64_BITS cosDict, ASAtom key, ASFixedRect* rect,
                         QUIV_ClampedEdges* clamped) {
    // Every dictionary passed is kept so a chain that returns to one is caught; the linear search
    // is bounded by kMaxParentDepth entries.
    std::vector<OPAQUE_64_BITS> visited;
    OPAQUE_64_BITS node = cosDict;
    while (IsDictionary(node)) {
        const bool seen = std::any_of(visited.begin(), visited.end(), [&](OPAQUE_64_BITS other) {
            return SameObject(node, other);
        });
        // The test runs before reading, so at most 256 dictionaries are read; a repeat is reported
        // as a loop, a longer chain as too deep.
        if (seen || visited.size() == static_cast<size_t>(kMaxParentDepth)) {
            LogBrokenParentChain(seen, key, __LINE__);
            *rect = ASFixedRect{0, 0, 0, 0};
            if (clamped) {
                *clamped = QUIV_ClampedEdges{};
            }
            return false;
        }
        visited.push_back(node);
        // A malformed entry only logs inside ReadRect and the walk goes on to the parent, so an
        // ancestor's valid box can still be found.
        if (ReadRect(node, key, rect, clamped)) {
            return true;
        }
        node = PDFL_CosDictGet(node, Key(kParentKey));
    }
    // When no node has the key, rect holds the zeros left by the last ReadRect.
    return false;
}

// The host's own media box of a page is not told apart: it is never marked clamped.
ASBool ReadMediaBox(PDPage* page, ASFixedRect* box, QUIV_ClampedEdges* clamped) {
    if (ReadInheritedRect(PageDict(page), Key(QUIV_MediaBox), box, clamped)) {
        return true;
    }
    // The host's media box fills box, while false still tells the caller the page tree has no
    // MediaBox entry.
    PDFL_PDPageGetMediaBox(page, box);
    if (clamped) {
        *clamped = QUIV_ClampedEdges{};
    }
    return false;
}

ASBool ReadCropBox(PDPage* page, ASFixedRect* box, QUIV_ClampedEdges* clamped) {
    if (ReadInheritedRect(PageDict(page), Key(QUIV_CropBox), box, clamped)) {
        return true;
    }
    // The media box result is dropped: false here means only that no CropBox was found, and
    // clamped comes from the media box reader.
    ReadMediaBox(page, box, clamped);
    return false;
}

ASBool ReadTrimBox(PDPage* page, ASFixedRect* box, QUIV_ClampedEdges* clamped) {
    // Only the page's own dictionary is read, never its parents; TrimBox wins when both keys
    // exist, and a second read overwrites what the failed first left.
    if (ReadRect(PageDict(page), Key(QUIV_TrimBox), box, clamped) ||
        ReadRect(PageDict(page), Key(QUIV_TalvTrimBox), box, clamped)) {
        return true;
    }
    ReadCropBox(page, box, clamped);
    return false;
}

// The art and bleed boxes: on the page only, else the crop box.
ASBool ReadPageBox(const char* key, PDPage* page, ASFixedRect* box, QUIV_ClampedEdges* clamped) {
    if (ReadRect(PageDict(page), Key(key), box, clamped)) {
        return true;
    }
    ReadCropBox(page, box, clamped);
    return false;
}

} // namespace

ASBool QUIV_CosNumberValue(OPAQUE_64_BITS object, ASFixed* value) {
    return NumberValue(object, value, nullptr);
}

ASBool QUIV_GetRect(OPAQUE_64_BITS cosDict, ASAtom key, ASFixedRect* rect) {
    return ReadRect(cosDict, key, rect, nullptr);
}

void QUIV_SetRect(OPAQUE_64_BITS cosDict, ASAtom key, const ASFixedRect& rect) {
    if (!IsDictionary(cosDict)) {
        LogWarning("QUIV_SetRect: cosDict isn't a dictionary", __LINE__);
        return;
    }
    CosDoc* document = PDFL_CosObjGetDoc(cosDict);
    const OPAQUE_64_BITS array = PDFL_CosNewArray(document, false, 4);
    // The PDF rectangle order left, bottom, right, top, which ReadRect reads back through its
    // normalisation.
    const ASFixed values[4] = {rect.left, rect.bottom, rect.right, rect.top};
    for (int32_t index = 0; index < 4; ++index) {
        PDFL_CosArrayPut(array, index, PDFL_CosNewFixed(document, false, values[index]));
    }
    PDFL_CosDictPut(cosDict, key, array);
}

ASBool QUIV_GetInheritedRect(OPAQUE_64_BITS cosDict, ASAtom key, ASFixedRect* rect) {
    return ReadInheritedRect(cosDict, key, rect, nullptr);
}

ASFixedRect* QUIV_IntersectFixedRect(const ASFixedRect& a, const ASFixedRect& b, ASFixedRect* out) {
    // Disjoint inputs give an inverted result: left edges 0 and 20 with right edges 10 and 30
    // yield left 20, right 10; QUIV_SetVisibleCropBox meets this as a negative span.
    const ASFixedRect result{std::max(a.left, b.left), std::min(a.top, b.top),
                             std::min(a.right, b.right), std::max(a.bottom, b.bottom)};
    *out = result;
    return out;
}

ASBool QUIV_GetMediaBox(PDPage* page, ASFixedRect* box) {
    return ReadMediaBox(page, box, nullptr);
}

ASBool QUIV_GetCropBox(PDPage* page, ASFixedRect* box) {
    return ReadCropBox(page, box, nullptr);
}

ASBool QUIV_GetTrimBox(PDPage* page, ASFixedRect* box) {
    return ReadTrimBox(page, box, nullptr);
}

ASBool QUIV_GetArtBox(PDPage* page, ASFixedRect* box) {
    return ReadPageBox(QUIV_ArtBox, page, box, nullptr);
}

ASBool QUIV_GetBleedBox(PDPage* page, ASFixedRect* box) {
    return ReadPageBox(QUIV_BleedBox, page, box, nullptr);
}

ASBool QUIV_GetBox(QUIV_BoxType which, PDPage* page, ASFixedRect* box, QUIV_ClampedEdges* clamped) {
    switch (which) {
    case QUIV_MediaBoxType:
        return ReadMediaBox(page, box, clamped);
    case QUIV_CropBoxType:
        return ReadCropBox(page, box, clamped);
    case QUIV_ArtBoxType:
        return ReadPageBox(QUIV_ArtBox, page, box, clamped);
    case QUIV_BleedBoxType:
        return ReadPageBox(QUIV_BleedBox, page, box, clamped);
    // Any other value, the trim box type included, reads the trim box.
    default:
        return ReadTrimBox(page, box, clamped);
    }
}

void QUIV_SetTrimBox(PDPage* page, const ASFixedRect& box) {
    // Both keys get the same numbers, so ReadTrimBox returns the same box whichever it finds.
    QUIV_SetRect(PageDict(page), Key(QUIV_TrimBox), box);
    QUIV_SetRect(PageDict(page), Key(QUIV_TalvTrimBox), box);
}

void QUIV_SetArtBox(PDPage* page, const ASFixedRect& box) {
    QUIV_SetRect(PageDict(page), Key(QUIV_ArtBox), box);
}

void QUIV_SetBleedBox(PDPage* page, const ASFixedRect& box) {
    QUIV_SetRect(PageDict(page), Key(QUIV_BleedBox), box);
}

void QUIV_SetVisibleCropBox(PDPage* page, const ASFixedRect& box) {
    ASFixedRect media;
    ASFixedRect crop;
    QUIV_GetMediaBox(page, &media);
    // Without a CropBox, crop is the media box, so the old visible area is the whole media box.
    QUIV_GetCropBox(page, &crop);
    ASFixedRect oldVisible;
    ASFixedRect newVisible;
    QUIV_IntersectFixedRect(crop, media, &oldVisible);
    QUIV_IntersectFixedRect(box, media, &newVisible);
    // With the visible area unchanged only the dictionary entry changes; the host's crop box is
    // left alone and no notification is sent.
    if (SameRect(newVisible, oldVisible)) {
        QUIV_SetRect(PageDict(page), Key(QUIV_CropBox), box);
        return;
    }
    // A width under 3 points, an inverted one included, becomes a 3-point strip at the media box's
    // right edge when box lies wholly to its right, else at its left edge: media 0 to 612 and box
    // 700 to 800 give 609 to 612.
    if (Span(newVisible.left, newVisible.right) < kMinimumVisibleSize) {
        if (media.right < box.left) {
            newVisible.right = media.right;
            newVisible.left = Offset(media.right, -kMinimumVisibleSize);
        } else {
            newVisible.left = media.left;
            newVisible.right = Offset(media.left, kMinimumVisibleSize);
        }
    }
    // The same rule for the height: above the media box the strip sits at its top, otherwise at
    // its bottom.
    if (Span(newVisible.bottom, newVisible.top) < kMinimumVisibleSize) {
        if (media.top < box.bottom) {
            newVisible.top = media.top;
            newVisible.bottom = Offset(media.top, -kMinimumVisibleSize);
        } else {
            newVisible.bottom = media.bottom;
            newVisible.top = Offset(media.bottom, kMinimumVisibleSize);
        }
    }
    // The host gets the adjusted visible rectangle; the dictionary entry is written afterwards, so
    // the CropBox entry ends up holding box itself.
    PDFL_PDPageSetCropBox(page, newVisible);
    QUIV_SetRect(PageDict(page), Key(QUIV_CropBox), box);
    // A pure shrink skips the notification; growth on any edge needs it.
    if (ReachesBeyond(newVisible, oldVisible)) {
        PDFL_PDPageNotifyContentsDidChange(page);
    }
}

void QUIV_SetVisibleMediaBox(PDPage* page, const ASFixedRect& box) {
    ASFixedRect media;
    ASFixedRect crop;
    QUIV_GetMediaBox(page, &media);
    const bool hasCropBox = QUIV_GetCropBox(page, &crop);
    // Without a CropBox of its own, box is intersected with itself, so the new visible area is
    // box.
    const ASFixedRect& reference = hasCropBox ? crop : box;
    ASFixedRect oldVisible;
    ASFixedRect newVisible;
    // With no CropBox, crop holds the media box, so the old visible area is the media box.
    QUIV_IntersectFixedRect(media, crop, &oldVisible);
    QUIV_IntersectFixedRect(box, reference, &newVisible);
    if (SameRect(newVisible, oldVisible)) {
        QUIV_SetRect(PageDict(page), Key(QUIV_MediaBox), box);
        return;
    }
    // The host itself stores box here; no minimum size is enforced as it is for the crop box.
    PDFL_PDPageSetMediaBox(page, box);
    if (ReachesBeyond(newVisible, oldVisible)) {
        PDFL_PDPageNotifyContentsDidChange(page);
    }
}

GLIB_String QUIV_DateStr() {
    const LocalTime now = CurrentLocalTime();
    const int32_t hours = now.offsetSeconds / 3600;
    // Both parts carry the sign of the offset, since C++ division truncates toward zero: -12600
    // seconds gives -3 hours and -30 minutes; leftover seconds are dropped.
    const int32_t minutes = now.offsetSeconds % 3600 / 60;
    char text[64];
    if (hours == 0 && minutes == 0) {
        GLIB_snprintf(text, sizeof(text), "D:%04d%02d%02d%02d%02d%02dZ", now.year, now.month,
                      now.day, now.hour, now.minute, now.second);
    } else {
        // West of UTC both parts are negated for printing, so -12600 prints as -03'30'.
        const bool west = hours < 0 || minutes < 0;
        GLIB_snprintf(text, sizeof(text), "D:%04d%02d%02d%02d%02d%02d%c%02d'%02d'", now.year,
                      now.month, now.day, now.hour, now.minute, now.second, west ? '-' : '+',
                      west ? -hours : hours, west ? -minutes : minutes);
    }
    return GLIB_String(text);
}

void QUIV_SetTimeStamp(PDDoc* document) {
    CosDoc* cosDoc = PDFL_PDDocGetCosDoc(document);
    const OPAQUE_64_BITS catalog = PDFL_CosDocGetRoot(cosDoc);
    OPAQUE_64_BITS tools = PDFL_CosDictGet(catalog, Key(QUIV_KeyTalvTools));
    // A missing or non-dictionary entry is replaced by a new dictionary; TALV_Tools is created
    // indirect and Geometry direct inside it.
    if (!IsDictionary(tools)) {
        tools = PDFL_CosNewDict(cosDoc, true, 1);
        PDFL_CosDictPut(catalog, Key(QUIV_KeyTalvTools), tools);
    }
    OPAQUE_64_BITS geometry = PDFL_CosDictGet(tools, Key(QUIV_KeyGeometry));
    if (!IsDictionary(geometry)) {
        geometry = PDFL_CosNewDict(cosDoc, false, 1);
        PDFL_CosDictPut(tools, Key(QUIV_KeyGeometry), geometry);
    }
    const GLIB_String date = QUIV_DateStr();
    const OPAQUE_64_BITS stamp =
        PDFL_CosNewString(cosDoc, false, date.c_str(), static_cast<int32_t>(date.size()));
    // Replaces any earlier stamp; the string holds the date's bytes without a terminator.
    PDFL_CosDictPut(geometry, Key(QUIV_KeyModDate), stamp);
}
