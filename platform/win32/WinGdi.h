// Stand-in for the device contexts and text measurement of GDI. A device context keeps its
// selected font; text is measured with the font's character widths and metrics, which tests
// set. Device contexts must be given back with ReleaseDC; tests can count those still out.
#pragma once

#include "WinDef.h"
#include "WinError.h"

struct HDC__;
typedef HDC__* HDC;
struct HFONT__;
typedef HFONT__* HFONT;

struct SIZE {
    LONG cx;
    LONG cy;
};

struct TEXTMETRICA {
    LONG tmHeight;
    LONG tmAscent;
    LONG tmDescent;
    LONG tmInternalLeading;
    LONG tmExternalLeading;
    LONG tmAveCharWidth;
    LONG tmMaxCharWidth;
    LONG tmWeight;
    LONG tmOverhang;
};

enum : int { SYSTEM_FONT = 13, DEFAULT_GUI_FONT = 17 };

// A new device context of the window (null: the screen), with the system font selected.
HDC GetDC(HWND window);
// 1 when the context was handed out for that window, else 0.
int ReleaseDC(HWND window, HDC dc);
// SYSTEM_FONT and DEFAULT_GUI_FONT; null for anything else.
HGDIOBJ GetStockObject(int object);
// Selects a font; returns the one selected before, null for an unknown context or object.
HGDIOBJ SelectObject(HDC dc, HGDIOBJ object);
BOOL GetTextExtentPoint32A(HDC dc, LPCSTR text, int length, SIZE* size);
BOOL GetTextMetricsA(HDC dc, TEXTMETRICA* metrics);

namespace standin {

// Character widths and metrics of a stock font (by default every character is 6 pixels wide in
// DEFAULT_GUI_FONT and 8 in SYSTEM_FONT, heights 13 and 16, no leading or overhang).
void WinSetFontCharacterWidth(int stockFont, char character, int width);
void WinSetFontMetrics(int stockFont, LONG height, LONG externalLeading, LONG overhang);
void WinResetFonts();

// Device contexts handed out and not released.
int WinDeviceContextsOut();
// The stock font selected into the context (0 for none or an unknown context).
int WinSelectedStockFont(HDC dc);

} // namespace standin
