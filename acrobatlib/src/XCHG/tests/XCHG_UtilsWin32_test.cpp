// The Windows-only utilities and the Windows version text.
#if GEOMETRY_FLAVOUR_WIN

#include "XCHG_LocaleTestHost.h"

#include "XCHG_Utils.h"

#include "GLIB_FatalException.h"
#include "GLIB_LogMessage.h"
#include "StandInFaults.h"

#include "windows.h"

#include <fstream>
#include <string>
#include <vector>

namespace utils_win32_tests {

// One point and the edge mask that XCHG_HitTestStrict must give for it against the test's
// rectangle.
struct HitCase {
    AVDevCoord x;
    AVDevCoord y;
    int32_t expected;
};

// With a tolerance of one the rectangle grows to 9..101 by 9..51: (11, 30) is one from the left
// edge and hits it, (12, 30) is inside, and (99, 49) touches right and bottom. A point outside the
// grown rectangle is none even when one axis is near an edge, so (50, 8) gives XCHG_HitNone where
// XCHG_HitTest would report the top.
TEST(XCHG_HitTestStrict, ToleranceOneAndNothingOutsideTheGrownRectangle) {
    const AVRect rect{10, 10, 100, 50};
    const HitCase cases[] = {
        {5, 8, XCHG_HitNone},
        {200, 30, XCHG_HitNone},
        {9, 9, XCHG_HitLeft | XCHG_HitTop},
        {11, 30, XCHG_HitLeft},
        {12, 30, XCHG_HitInside},
        {98, 48, XCHG_HitInside},
        {99, 49, XCHG_HitRight | XCHG_HitBottom},
        {102, 30, XCHG_HitNone},
        {101, 51, XCHG_HitRight | XCHG_HitBottom},
        {50, 8, XCHG_HitNone},
    };
    for (const HitCase& c : cases) {
        EXPECT_EQ(XCHG_HitTestStrict(c.x, c.y, rect), c.expected)
            << "(" << c.x << ", " << c.y << ")";
    }
}

// Both distances count up to three inclusive: (13, 7) is 3 off on each axis and hits, while 4 off
// on either axis misses.
TEST(XCHG_PointHitTest, WithinThreeOnBothAxes) {
    EXPECT_TRUE(XCHG_PointHitTest(10, 10, 13, 7));
    EXPECT_FALSE(XCHG_PointHitTest(10, 10, 14, 10));
    EXPECT_FALSE(XCHG_PointHitTest(10, 10, 10, 6));
}

TEST(XCHG_RectToString, IntoTheCallersBufferOrTheModulesOwn) {
    const AVRect rect{-1, 2, 300, 4};
    // Ten bytes hold nine characters and the terminator, so the text is cut to "(-1, 2)-(" in the
    // caller's buffer. A null buffer or a size of zero gives the full text in the module's own
    // storage instead.
    char buffer[10];
    EXPECT_EQ(XCHG_RectToString(rect, buffer, sizeof buffer), buffer);
    EXPECT_STREQ(buffer, "(-1, 2)-(");
    EXPECT_STREQ(XCHG_RectToString(rect, nullptr, 0), "(-1, 2)-(300, 4)");
    EXPECT_STREQ(XCHG_RectToString(rect, buffer, 0), "(-1, 2)-(300, 4)");
}

std::vector<std::string> g_log;

void RecordLog(GLIB_SEVERITY severity, const wchar_t* message, const char*, int) {
    g_log.push_back(SeverityToStr(severity) + std::string(": ") + GLIB_WToNString(message));
}

class XCHG_TextMeasure : public ::testing::Test {
protected:
    // SetHandler returns the handler it replaced, which the destructor puts back.
    XCHG_TextMeasure() : m_saved(GLIB_LogMessage::SetHandler(&RecordLog)) {
        g_log.clear();
        standin::WinResetFonts();
    }
    ~XCHG_TextMeasure() override {
        GLIB_LogMessage::SetHandler(m_saved);
        standin::WinResetFonts();
    }

private:
    GLIB_LogHandlerPtr m_saved;
};

TEST_F(XCHG_TextMeasure, ExtentInTheGuiFontWithOverhangAndLeading) {
    // The expected extent reads 13, 2 and 1 as height, leading and overhang: four characters at
    // six pixels plus 1 across, 13 plus 2 down.
    standin::WinSetFontMetrics(DEFAULT_GUI_FONT, 13, 2, 1);
    HDC dc = GetDC(nullptr);
    const MATH_DoublePoint extent = XCHG_GetTextExtent("abcd", dc);
    EXPECT_EQ(extent.x, 4 * 6 + 1);
    EXPECT_EQ(extent.y, 13 + 2);
    // After measuring, the device context holds the stock SYSTEM_FONT again.
    EXPECT_EQ(standin::WinSelectedStockFont(dc), SYSTEM_FONT);
    ReleaseDC(nullptr, dc);
    EXPECT_TRUE(g_log.empty());
}

TEST_F(XCHG_TextMeasure, AFailedMeasurementIsLoggedAndGivesNothing) {
    const struct {
        const char* call;
        const char* logged;
    } cases[] = {{"GetTextExtentPoint32A", "ERROR: Error ::GetTextExtentPoint32() "},
                 {"GetTextMetricsA", "ERROR: Error ::GetTextMetrics() "}};
    for (const auto& c : cases) {
        g_log.clear();
        HDC dc = GetDC(nullptr);
        // Either failing call gives an extent of zero, still puts the device context's font back
        // and logs exactly one ERROR entry.
        standin::FailNextCall(c.call, ERROR_INVALID_PARAMETER);
        const MATH_DoublePoint extent = XCHG_GetTextExtent("abcd", dc);
        EXPECT_EQ(extent.x, 0);
        EXPECT_EQ(extent.y, 0);
        EXPECT_EQ(standin::WinSelectedStockFont(dc), SYSTEM_FONT) << c.call;
        ReleaseDC(nullptr, dc);
        ASSERT_EQ(g_log.size(), 1u) << c.call;
        // rfind from position 0 is a starts-with test; the next check requires the system's error
        // text after the prefix.
        EXPECT_EQ(g_log[0].rfind(c.logged, 0), 0u) << g_log[0];
        EXPECT_GT(g_log[0].size(), std::string(c.logged).size()) << "system text missing";
    }
}

TEST_F(XCHG_TextMeasure, PaddingByModeWithTheDeviceContextGivenBack) {
    // "wide" is 40 pixels, "." 6: half of the 60 missing pixels takes 5 dots.
    for (char c : std::string("wide")) {
        standin::WinSetFontCharacterWidth(DEFAULT_GUI_FONT, c, 10);
    }
    // Each dot is six pixels. To 100 the 60 missing pixels take ten dots, five and five when
    // centred; to 52 the 12 missing take one dot each side; to 41 no dot fits; at or below the
    // text's own width the text comes back uncut.
    const struct {
        int32_t mode;
        uint16_t width;
        const char* expected;
    } cases[] = {
        {XCHG_PadCentred, 100, ".....wide....."},
        {XCHG_PadLeftAligned, 100, "wide.........."},
        {XCHG_PadRightAligned, 100, "..........wide"},
        {XCHG_PadCentred, 52, ".wide."},
        {XCHG_PadCentred, 41, "wide"},
        {XCHG_PadCentred, 40, "wide"},
        {XCHG_PadCentred, 10, "wide"},
    };
    const int contextsBefore = standin::WinDeviceContextsOut();
    for (const auto& c : cases) {
        EXPECT_EQ(XCHG_PadText("wide", c.width, nullptr, '.', c.mode), c.expected)
            << c.mode << " to " << c.width;
        EXPECT_EQ(standin::WinDeviceContextsOut(), contextsBefore);
    }
}

TEST_F(XCHG_TextMeasure, APaddingCharacterOfNoWidthPadsNothing) {
    // With a padding character of width zero the text comes back unpadded, even with 60 pixels to
    // fill.
    standin::WinSetFontCharacterWidth(DEFAULT_GUI_FONT, '\t', 0);
    EXPECT_EQ(XCHG_PadText("wide", 100, nullptr, '\t', XCHG_PadCentred), "wide");
}

TEST_F(XCHG_TextMeasure, AnUnknownModeIsFatal) {
    const int contextsBefore = standin::WinDeviceContextsOut();
    // Mode 3 is none of the three padding modes: the call logs a FATAL entry, throws
    // GLIB_FatalException and still gives back its device context.
    EXPECT_THROW(XCHG_PadText("wide", 100, nullptr, '.', 3), GLIB_FatalException);
    EXPECT_EQ(standin::WinDeviceContextsOut(), contextsBefore);
    ASSERT_FALSE(g_log.empty());
    EXPECT_EQ(g_log.back(), "FATAL: Unexpected padding mode 3");
}

// Each test copies a fixture as NAME.api into the plug-in folder and points the extension's file
// name at it, so each fixture replaces the one before.
class XCHG_VersionText : public XCHG_LocaleTest {
protected:
    // Makes the fixture module the file whose version the plug-in reads.
    void UseVersionFile(const std::string& fixture) {
        std::ifstream in(std::string(XCHG_FIXTURE_FOLDER) + "/" + fixture + ".res",
                         std::ios::binary);
        ASSERT_TRUE(in) << fixture;
        std::ofstream(PluginFolder() + fixture + ".api", std::ios::binary) << in.rdbuf();
        host.Resources().Extension()->fileName = fixture + ".api";
    }
};

// Only the fixture with a product version gives a number, in four dotted parts; no translation
// table, a translation of another language, or no version resource at all each give "(unknown)".
TEST_F(XCHG_VersionText, ProductVersionOfTheFirstTranslationElseUnknown) {
    const struct {
        const char* fixture;
        const char* expected;
    } cases[] = {
        {"Version302", "3.0.2.0"},
        {"VersionWithoutTranslation", "(unknown)"},
        {"VersionOfAnotherLanguage", "(unknown)"},
        {"NoVersion", "(unknown)"},
    };
    for (const auto& c : cases) {
        UseVersionFile(c.fixture);
        EXPECT_EQ(XCHG_VersionString(), c.expected) << c.fixture;
    }
}

} // namespace utils_win32_tests

#endif
