// Reading and writing the page boxes of a page and the modification stamp of a document. Every
// access goes through the host's Cos and PDModel tables.
#pragma once

#include "QUIV_BoxType.h"

#include "GLIB_String.h"

#include "HostTypes.h"

// Dictionary keys, turned into atoms at each use.
extern const char* const QUIV_MediaBox;
extern const char* const QUIV_CropBox;
extern const char* const QUIV_TrimBox;
extern const char* const QUIV_ArtBox;
extern const char* const QUIV_BleedBox;
extern const char* const QUIV_TalvTrimBox;
extern const char* const QUIV_KeyTalvTools;
extern const char* const QUIV_KeyGeometry;
extern const char* const QUIV_KeyModDate;

// An integer or fixed Cos number as 16.16 fixed (integers saturate); false and value untouched
// for any other type.
ASBool QUIV_CosNumberValue(OPAQUE_64_BITS object, ASFixed* value);

// The rectangle array under key in the dictionary, normalised so that left <= right and
// bottom <= top. False (rect all zero) when missing or malformed; malformed entries log a warning.
ASBool QUIV_GetRect(OPAQUE_64_BITS cosDict, ASAtom key, ASFixedRect* rect);

// Writes rect as a direct array [left bottom right top] of direct fixed numbers under key.
void QUIV_SetRect(OPAQUE_64_BITS cosDict, ASAtom key, const ASFixedRect& rect);

// QUIV_GetRect on the dictionary and up its "Parent" chain. A cycle or an overly deep chain ends
// the walk with an error logged and false.
ASBool QUIV_GetInheritedRect(OPAQUE_64_BITS cosDict, ASAtom key, ASFixedRect* rect);

// Larger left and bottom, smaller right and top; no emptiness test. Returns out.
ASFixedRect* QUIV_IntersectFixedRect(const ASFixedRect& a, const ASFixedRect& b, ASFixedRect* out);

// Each getter fills box in every case (with its fall-back) and answers whether the page has the
// box explicitly.
ASBool QUIV_GetMediaBox(PDPage* page, ASFixedRect* box);
ASBool QUIV_GetCropBox(PDPage* page, ASFixedRect* box);
ASBool QUIV_GetTrimBox(PDPage* page, ASFixedRect* box);
ASBool QUIV_GetArtBox(PDPage* page, ASFixedRect* box);
ASBool QUIV_GetBleedBox(PDPage* page, ASFixedRect* box);

// The edges of a box read from a page that lie beyond the 16.16 range and were read as its ends.
struct QUIV_ClampedEdges {
    bool left = false;
    bool top = false;
    bool right = false;
    bool bottom = false;

    bool Any() const { return left || top || right || bottom; }
};

// The getter of the box (QUIV_GetMediaBox ... QUIV_GetBleedBox), also telling which edges of the
// box it filled were held at the ends of the range (the host's own media box never is).
ASBool QUIV_GetBox(QUIV_BoxType which, PDPage* page, ASFixedRect* box, QUIV_ClampedEdges* clamped);

void QUIV_SetTrimBox(PDPage* page, const ASFixedRect& box);
void QUIV_SetArtBox(PDPage* page, const ASFixedRect& box);
void QUIV_SetBleedBox(PDPage* page, const ASFixedRect& box);
void QUIV_SetVisibleCropBox(PDPage* page, const ASFixedRect& box);
void QUIV_SetVisibleMediaBox(PDPage* page, const ASFixedRect& box);

// The current local date and time as a PDF date ("D:YYYYMMDDHHmmSS" then "Z" or +HH'mm').
GLIB_String QUIV_DateStr();

// Writes QUIV_DateStr under TALV_Tools -> Geometry -> ModDate in the document's catalog.
void QUIV_SetTimeStamp(PDDoc* document);
