/*
 * Keeps every device context that GetDC hands out in one process-wide map inside State(), keyed by
 * the handle, which is the context's own address. A context records its window and the id of its
 * selected stock font. Measuring looks that id up in a table of font models, which the standin
 * setters change and WinResetFonts restores. Calls named in the fault table fail with the chosen
 * error before they do anything.
 */
#include "WinGdi.h"

#include "StandInFaults.h"

#include <map>
#include <memory>

struct HDC__ {
    HWND window;
    int font;
};

struct HFONT__ {
    int stockFont;
};

namespace {

// A character missing from widths measures defaultWidth.
struct FontModel {
    int defaultWidth;
    std::map<char, int> widths;
    LONG height;
    LONG externalLeading;
    LONG overhang;
};

// The two stock font objects live here, so GetStockObject always returns the same addresses.
// SelectObject compares against these addresses to accept a font.
struct GdiState {
    std::map<HDC, std::unique_ptr<HDC__>> contexts;
    HFONT__ systemFont{SYSTEM_FONT};
    HFONT__ guiFont{DEFAULT_GUI_FONT};
    std::map<int, FontModel> fonts;
};

std::map<int, FontModel> DefaultFonts() {
    return {{SYSTEM_FONT, {8, {}, 16, 0, 0}}, {DEFAULT_GUI_FONT, {6, {}, 13, 0, 0}}};
}

GdiState& State() {
    static GdiState state{{}, {SYSTEM_FONT}, {DEFAULT_GUI_FONT}, DefaultFonts()};
    return state;
}

HDC__* ContextOf(HDC dc) {
    auto found = State().contexts.find(dc);
    return found == State().contexts.end() ? nullptr : found->second.get();
}

HFONT__* StockFont(int font) {
    switch (font) {
    case SYSTEM_FONT:
        return &State().systemFont;
    case DEFAULT_GUI_FONT:
        return &State().guiFont;
    default:
        return nullptr;
    }
}

// The context's font model, or null with ERROR_INVALID_HANDLE.
const FontModel* FontOf(HDC dc) {
    HDC__* context = ContextOf(dc);
    if (!context) {
        SetLastError(ERROR_INVALID_HANDLE);
        return nullptr;
    }
    return &State().fonts[context->font];
}

// True when the named call is armed to fail; the armed error code then becomes the last error.
bool Armed(const char* name) {
    int32_t error = 0;
    if (!standin::ShouldFail(name, &error)) {
        return false;
    }
    SetLastError(static_cast<DWORD>(error));
    return true;
}

} // namespace

HDC GetDC(HWND window) {
    if (Armed("GetDC")) {
        return nullptr;
    }
    // The heap address is the handle, so it stays unique while the map owns the context. Erasing
    // the context on release frees it.
    auto context = std::make_unique<HDC__>(HDC__{window, SYSTEM_FONT});
    HDC dc = context.get();
    State().contexts[dc] = std::move(context);
    return dc;
}

int ReleaseDC(HWND window, HDC dc) {
    HDC__* context = ContextOf(dc);
    // A context released with the wrong window is kept, so WinDeviceContextsOut still counts it.
    if (!context || context->window != window) {
        return 0;
    }
    State().contexts.erase(dc);
    return 1;
}

HGDIOBJ GetStockObject(int object) {
    return StockFont(object);
}

HGDIOBJ SelectObject(HDC dc, HGDIOBJ object) {
    HDC__* context = ContextOf(dc);
    if (!context || (object != &State().systemFont && object != &State().guiFont)) {
        return nullptr;
    }
    HGDIOBJ previous = StockFont(context->font);
    // Stores the font id rather than the pointer, so FontOf and StockFont can look the font up
    // from it.
    context->font = static_cast<HFONT__*>(object)->stockFont;
    return previous;
}

BOOL GetTextExtentPoint32A(HDC dc, LPCSTR text, int length, SIZE* size) {
    if (Armed("GetTextExtentPoint32A")) {
        return FALSE;
    }
    const FontModel* font = FontOf(dc);
    // FontOf has already set ERROR_INVALID_HANDLE for an unknown context. A length of 0 with null
    // text is allowed and gives width 0 at the font's height.
    if (!font || !size || length < 0 || (length > 0 && !text)) {
        if (font) {
            SetLastError(ERROR_INVALID_PARAMETER);
        }
        return FALSE;
    }
    LONG width = 0;
    for (int i = 0; i < length; ++i) {
        // In DEFAULT_GUI_FONT with 'a' set to 7, "ab" measures 7 + 6 = 13 wide and 13 high.
        auto found = font->widths.find(text[i]);
        width += found == font->widths.end() ? font->defaultWidth : found->second;
    }
    size->cx = width;
    size->cy = font->height;
    return TRUE;
}

BOOL GetTextMetricsA(HDC dc, TEXTMETRICA* metrics) {
    if (Armed("GetTextMetricsA")) {
        return FALSE;
    }
    const FontModel* font = FontOf(dc);
    if (!font || !metrics) {
        return FALSE;
    }
    *metrics = TEXTMETRICA{};
    metrics->tmHeight = font->height;
    // Integer division: a height of 16 gives ascent 12 and descent 4.
    metrics->tmAscent = font->height * 3 / 4;
    metrics->tmDescent = font->height - metrics->tmAscent;
    metrics->tmExternalLeading = font->externalLeading;
    metrics->tmAveCharWidth = font->defaultWidth;
    metrics->tmMaxCharWidth = font->defaultWidth;
    metrics->tmWeight = 400;
    metrics->tmOverhang = font->overhang;
    return TRUE;
}

namespace standin {

void WinSetFontCharacterWidth(int stockFont, char character, int width) {
    // An id not yet in the table gets a value-initialized model, so its default width and metrics
    // are 0.
    State().fonts[stockFont].widths[character] = width;
}

void WinSetFontMetrics(int stockFont, LONG height, LONG externalLeading, LONG overhang) {
    FontModel& font = State().fonts[stockFont];
    font.height = height;
    font.externalLeading = externalLeading;
    font.overhang = overhang;
}

void WinResetFonts() {
    State().fonts = DefaultFonts();
}

int WinDeviceContextsOut() {
    return static_cast<int>(State().contexts.size());
}

int WinSelectedStockFont(HDC dc) {
    HDC__* context = ContextOf(dc);
    return context ? context->font : 0;
}

} // namespace standin
