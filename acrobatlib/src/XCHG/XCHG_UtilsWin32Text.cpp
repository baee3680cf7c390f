// Windows-only utilities: the strict hit tests, rectangle text, text measurement and padding.
#if GEOMETRY_FLAVOUR_WIN

#include "XCHG_Utils.h"

#include "GLIB_LogMessage.h"
#include "GLIB_String.h"
#include "GLIB_Win32TextUtils.h"

#include <cstdio>
#include <cstring>
#include <string>

namespace {

// A hit on an edge counts from one unit outside the rectangle to one unit inside it.
constexpr int kStrictTolerance = 1;
// Both coordinates may be off by up to 3 units each way, so a point is hit anywhere in a 7 by 7
// square around it.
constexpr int kPointTolerance = 3;

// The edge bits of one axis with a tolerance of 1; -1 outside the grown range.
int32_t StrictAxis(int value, int nearEdge, int farEdge, int32_t nearBit, int32_t farBit) {
    // With nearEdge 10 and farEdge 20, values below 9 or above 21 are outside the grown range.
    if (value < nearEdge - kStrictTolerance || value > farEdge + kStrictTolerance) {
        return -1;
    }
    // Tested before the far edge, so where the two bands overlap in a narrow range the near edge
    // wins. In the example, values 9 to 11 give nearBit.
    if (value <= nearEdge + kStrictTolerance) {
        return nearBit;
    }
    // In the example, values 12 to 18 are inside, and 19 to 21 fall through to farBit.
    if (value < farEdge - kStrictTolerance) {
        return XCHG_HitInside;
    }
    return farBit;
}

bool Within(int value, int centre, int tolerance) {
    return value >= centre - tolerance && value <= centre + tolerance;
}

// Must run straight after the failing call, since GetLastError reports the thread's latest error
// and later API calls can replace it. The line is the caller's, so the log names that call.
void LogMeasurementError(const char* call, int line) {
    const GLIB_String text =
        std::string("Error ::") + call + " " + GLIB_Win32ErrorString(GetLastError());
    GLIB_LogMessage::Log(GLIB_ERROR, text.c_str(), __FILE__, line);
}

// Gives the device context back however the measuring ends.
class WindowDC {
public:
    explicit WindowDC(HWND window) : m_window(window), m_dc(GetDC(window)) {}
    ~WindowDC() {
        if (m_dc) {
            ReleaseDC(m_window, m_dc);
        }
    }
    WindowDC(const WindowDC&) = delete;
    WindowDC& operator=(const WindowDC&) = delete;

    HDC Get() const { return m_dc; }

private:
    HWND m_window;
    HDC m_dc;
};

} // namespace

int32_t XCHG_HitTestStrict(AVDevCoord x, AVDevCoord y, const AVRect& rect) {
    const int32_t horizontal = StrictAxis(x, rect.left, rect.right, XCHG_HitLeft, XCHG_HitRight);
    const int32_t vertical = StrictAxis(y, rect.top, rect.bottom, XCHG_HitTop, XCHG_HitBottom);
    if (horizontal < 0 || vertical < 0) {
        return XCHG_HitNone;
    }
    // Two inside axes would OR to 0, so the inside value is returned whole instead.
    if (horizontal == XCHG_HitInside && vertical == XCHG_HitInside) {
        return XCHG_HitInside;
    }
    // An axis inside adds no bit. For example, x on the left edge with y mid-height gives
    // XCHG_HitLeft alone, and x = left with y = top gives XCHG_HitLeft | XCHG_HitTop.
    return (horizontal == XCHG_HitInside ? 0 : horizontal) |
           (vertical == XCHG_HitInside ? 0 : vertical);
}

bool XCHG_PointHitTest(AVDevCoord x, AVDevCoord y, AVDevCoord x2, AVDevCoord y2) {
    return Within(x, x2, kPointTolerance) && Within(y, y2, kPointTolerance);
}

const char* XCHG_RectToString(const AVRect& rect, char* buffer, uint32_t size) {
    // Shared by every call: without a caller buffer, the returned text lasts only until the next
    // call.
    static char text[64];
    std::snprintf(text, sizeof text, "(%d, %d)-(%d, %d)", rect.left, rect.top, rect.right,
                  rect.bottom);
    if (buffer && size > 0) {
        return GLIB_StrMaxCpy(buffer, text, size);
    }
    return text;
}

MATH_DoublePoint XCHG_GetTextExtent(const char* text, HDC dc) {
    // Measures in the stock GUI font. The font selected before is put back at the end, so the
    // caller's context is left as it was.
    HGDIOBJ previous = SelectObject(dc, GetStockObject(DEFAULT_GUI_FONT));
    SIZE extent{};
    TEXTMETRICA metrics{};
    // Either failed call is logged and leaves this default-constructed point as the result.
    MATH_DoublePoint result;
    if (!GetTextExtentPoint32A(dc, text, static_cast<int>(std::strlen(text)), &extent)) {
        LogMeasurementError("GetTextExtentPoint32()", __LINE__);
    } else if (!GetTextMetricsA(dc, &metrics)) {
        LogMeasurementError("GetTextMetrics()", __LINE__);
    } else {
        // tmOverhang adds the extra width some fonts get when made bold or italic, and
        // tmExternalLeading adds the space between lines, so y spans a whole line.
        result = MATH_DoublePoint(extent.cx + metrics.tmOverhang,
                                  metrics.tmHeight + metrics.tmExternalLeading);
    }
    SelectObject(dc, previous);
    return result;
}

GLIB_String XCHG_PadText(const char* text, uint16_t width, HWND window, char padding,
                         int32_t mode) {
    double textWidth = 0;
    double paddingWidth = 0;
    {
        WindowDC dc(window);
        const char paddingText[2] = {padding, '\0'};
        textWidth = XCHG_GetTextExtent(text, dc.Get()).x;
        paddingWidth = XCHG_GetTextExtent(paddingText, dc.Get()).x;
    }
    int count = 0;
    // When the text already fills width, count stays 0 and every mode gives the text unchanged.
    if (textWidth < width) {
        // Half the gap, since the pad goes in twice. For example, width 100, text 60 and a 6-unit
        // padding character give half 20 and count 3, so a centred text gets 3 characters on each
        // side.
        const int half = static_cast<int>((width - textWidth) * 0.5);
        // A gap under 2 units truncates to 0: width 100 and text 98.5 give 0.75 and then 0.
        if (half <= 0) {
            return text;
        }
        // A padding character of no width pads nothing.
        count = paddingWidth > 0 ? static_cast<int>(half / paddingWidth) : 0;
    }
    const GLIB_String pad(static_cast<size_t>(count), padding);
    switch (mode) {
    case XCHG_PadLeftAligned:
        return text + pad + pad;
    case XCHG_PadRightAligned:
        return pad + pad + text;
    case XCHG_PadCentred:
        return pad + text + pad;
    // Any other mode is logged as fatal and the text comes back unpadded.
    default:
        GLIB_LogMessage::Log(GLIB_FATAL,
                             ("Unexpected padding mode " + std::to_string(mode)).c_str(), __FILE__,
                             __LINE__);
        return text;
    }
}

#endif
