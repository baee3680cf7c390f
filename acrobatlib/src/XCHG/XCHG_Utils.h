// The framework's resource loaders and small utilities. Every loader looks a resource up in the
// default source of gLocale (the locale file or module) first and in its failsafe source (the
// plug-in's own resources) second.
#pragma once

#include "GLIB_String.h"
#if GEOMETRY_FLAVOUR_WIN
#include "MATH_DoublePoint.h"

#include "windows.h"
#endif

#include "AcroViewTypes.h"
#include "HostTypes.h"

#include <cstdint>

// Hit codes of XCHG_HitTest: edge bits, or inside.
enum XCHG_HitCode : int32_t {
    XCHG_HitNone = 0,
    XCHG_HitTop = 1,
    XCHG_HitLeft = 2,
    XCHG_HitBottom = 4,
    XCHG_HitRight = 8,
    XCHG_HitInside = 15
};

// The string resource id, or "*** Unknown string ID: <id> ***"; at most size - 1 characters
// and a NUL. Returns buffer.
char* XCHG_LoadString(int32_t id, char* buffer, uint32_t size);
// XCHG_LoadString for a text used as a printf format: a string whose conversions are not
// exactly those given (one conversion letter each, in order, e.g. "ssd") is passed over for the
// plug-in's own.
char* XCHG_LoadFormatString(int32_t id, const char* conversions, char* buffer, uint32_t size);
// Whether the format's conversions are exactly those given ("%%" is no conversion).
bool XCHG_FormatHasConversions(const char* format, const char* conversions);

// The colour space and up to four components (0 to 255 made 16.16 fixed) of the "PDCL"
// resource id; without one the space and the components are zero.
void XCHG_LoadColor(int32_t id, PDColorValueRec* colour);
// The cursor resource id, or null.
AVCursor* XCHG_LoadCursor(int32_t id);
// With the flag a small picture (Mac: a 'SICN' or icon-family resource, Windows: a bitmap),
// without it an icon (Mac: an icon suite); null when there is none. Free it with
// XCHG_DeleteIcon and the same flag.
void* XCHG_LoadIcon(int32_t id, bool flag);
void XCHG_DeleteIcon(void* icon, bool flag);

// Where the point lies against the rectangle, with a tolerance of 3 on each axis.
int32_t XCHG_HitTest(AVDevCoord x, AVDevCoord y, const AVRect& rect);

// The platform path of a device-independent path: Mac "Disk:Folder:File", Windows
// "C:\Folder\File" or "\\server\share\File".
GLIB_String XCHG_DIPath2DDPath(const GLIB_String& diPath);
// The plug-in's version text, "(unknown)" when it has none.
GLIB_String XCHG_VersionString();

// Whether the host's major version is at least 6, at least 7.
bool XCHG_RunTimeCheckForAcro6OrHighier();
bool XCHG_RunTimeCheckForAcro7OrHighier();

#if GEOMETRY_FLAVOUR_WIN
// XCHG_HitTest with a tolerance of 1; 0 for a point outside the rectangle grown by 1.
int32_t XCHG_HitTestStrict(AVDevCoord x, AVDevCoord y, const AVRect& rect);
// Whether (x, y) lies within 3 of (x2, y2) on both axes.
bool XCHG_PointHitTest(AVDevCoord x, AVDevCoord y, AVDevCoord x2, AVDevCoord y2);
// "(left, top)-(right, bottom)", copied into buffer when one is given (size above 0), else in a
// buffer of the module that the next call overwrites.
const char* XCHG_RectToString(const AVRect& rect, char* buffer, uint32_t size);

// Width (with the overhang) and height (with the external leading) of the text in the default
// GUI font on the device context; (0, 0), logged, when the measurement fails.
MATH_DoublePoint XCHG_GetTextExtent(const char* text, HDC dc);

enum XCHG_PaddingMode : int32_t { XCHG_PadLeftAligned, XCHG_PadRightAligned, XCHG_PadCentred };
// The text padded with the character towards the width in pixels on the window, the padding
// split in two equal runs placed by the mode.
GLIB_String XCHG_PadText(const char* text, uint16_t width, HWND window, char padding, int32_t mode);

// Shows the system's colour dialog over the owner, starting from the colour (16-bit components),
// and writes the chosen colour (each 8-bit component shifted left by 8) to the three outputs; on
// cancel they get the given colour. The prompt is not shown.
void XCHG_ChooseColor(uint16_t red, uint16_t green, uint16_t blue, const char* prompt, HWND owner,
                      uint16_t* redOut, uint16_t* greenOut, uint16_t* blueOut);

// The index in the menu of the first item of the menu bar whose name does not sort before the
// string resource id; -1 when there is none.
int32_t XCHG_FindMenuItemIndex(AVMenu* menu, int32_t id);

// The viewer document's file as a device-independent path, as a DOS path, and its file name
// (the part after the last "/").
GLIB_String XCHG_GetDocumentDIPath(AVDoc* document);
GLIB_String XCHG_GetDocumentDOSPath(AVDoc* document);
GLIB_String XCHG_GetDocumentFileName(AVDoc* document);

// The host window's title; empty for a null window.
GLIB_String XCHG_GetAVWindowTitle(AVWindow* window);
#endif
