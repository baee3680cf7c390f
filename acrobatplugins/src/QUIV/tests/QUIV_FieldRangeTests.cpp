// Numbers typed into the box-edit dialogs that are numbers but lie beyond what a box holds: the
// alert says they are out of range and gives each field's range in its unit, and the ends it
// gives are taken when typed.
#include "QUIV_DialogsFixture.h"
#include "QUIV_FieldRange.h"
#include "QUIV_HostFixture.h"

#include "HostFunctions.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>

namespace {

standin::SamplePdf OneTrimmedPage() {
    return standin::SamplePdf{"/MediaBox [0 0 612 792]", {"/TrimBox [36 36 576 756]"}, ""};
}

// The two ends that the alert's line for a field gives.
bool RangeOf(const std::string& alert, const std::string& label, std::string* low,
             std::string* high) {
    const size_t at = alert.find(label + ": from ");
    if (at == std::string::npos) {
        return false;
    }
    char lowText[32] = "";
    char highText[32] = "";
    if (std::sscanf(alert.c_str() + at + label.size(), ": from %31s to %31s", lowText, highText) !=
        2) {
        return false;
    }
    *low = lowText;
    *high = highText;
    return true;
}

TEST_F(QUIV_DialogsTest, TheEndsThatTheRangeAlertGivesAreTakenInEachUnitAndLayout) {
    // Layout 0 offsets (field 1 width, 3 X offset), 1 coordinates (field 1 right, 3 left).
    const struct {
        int layout;
        const char* label;
        const char* partner;
    } kLayouts[] = {{0, "Width", "X Offset"}, {1, "Right", "Left"}};
    for (const auto& layout : kLayouts) {
        for (int unit = 0; unit < 4; ++unit) {
            SCOPED_TRACE(std::string(layout.label) + " unit " + std::to_string(unit));
            PDDoc* document = Open(OneTrimmedPage());
            Show(document);
            Activate(QUIV_Plugin::sm_geomTool);
            Pick(Geometry(), QUIV_ItemLayoutList, layout.layout);
            Pick(Geometry(), QUIV_ItemUnitList, unit);

            // Too far both ways: the alert names the field and its range.
            for (const char* far : {"99999", "-99999"}) {
                Type(Geometry(), 1, far);
                m_host.Viewer().ClearAlerts();
                Apply(Geometry(), QUIV_EditDialog::QUIV_ApplyToThisPage);
                ASSERT_EQ(m_host.Viewer().Alerts().size(), 1u);
                EXPECT_EQ(m_host.Viewer().Alerts()[0].text.find(
                              std::string("The following field is out of range:") + kSeparator),
                          0u);
                EXPECT_FALSE(Stamped(document));
            }
            std::string low;
            std::string high;
            ASSERT_TRUE(RangeOf(m_host.Viewer().Alerts()[0].text, layout.label, &low, &high))
                << m_host.Viewer().Alerts()[0].text;

            // Each end is taken, typed over the same box; one last decimal beyond the upper end
            // is not.
            std::string beyond = high;
            beyond.back() = static_cast<char>(beyond.back() + 1);
            const struct {
                std::string text;
                bool taken;
            } kEnds[] = {{low, true}, {high, true}, {beyond, false}};
            for (const auto& end : kEnds) {
                if (end.text.back() > '9') {
                    continue;
                }
                PDDoc* fresh = Open(OneTrimmedPage());
                Show(fresh);
                Type(Geometry(), 1, end.text.c_str());
                m_host.Viewer().ClearAlerts();
                Apply(Geometry(), QUIV_EditDialog::QUIV_ApplyToThisPage);
                EXPECT_EQ(m_host.Viewer().Alerts().empty(), end.taken) << end.text;
                EXPECT_EQ(Stamped(fresh), end.taken) << end.text;
            }
            Pick(Geometry(), QUIV_ItemUnitList, 0);
            Pick(Geometry(), QUIV_ItemLayoutList, 0);
        }
    }
}

TEST_F(QUIV_DialogsTest, TextThatIsNoNumberIsNamedBeforeNumbersOutOfRange) {
    PDDoc* document = Open(OneTrimmedPage());
    Show(document);
    Activate(QUIV_Plugin::sm_trimTool);
    Pick(Trim(), QUIV_ItemUnitList, 1);
    Type(Trim(), 1, "1,5");
    Type(Trim(), 2, "800");
    m_host.Viewer().ClearAlerts();
    Apply(Trim(), QUIV_EditDialog::QUIV_ApplyToAllPages);
    ASSERT_EQ(m_host.Viewer().Alerts().size(), 1u);
    EXPECT_EQ(m_host.Viewer().Alerts()[0].text,
              std::string("The following field does not contain a valid number:") + kSeparator +
                  kSeparator + "Width" + kSeparator);
    EXPECT_EQ(Read(document, 0, "TrimBox"), PdfRect(Pt(36), Pt(36), Pt(576), Pt(756)));

    Type(Trim(), 1, "7.5");
    m_host.Viewer().ClearAlerts();
    Apply(Trim(), QUIV_EditDialog::QUIV_ApplyToAllPages);
    ASSERT_EQ(m_host.Viewer().Alerts().size(), 1u);
    EXPECT_EQ(m_host.Viewer().Alerts()[0].text,
              std::string("The following field is out of range:") + kSeparator + kSeparator +
                  "Height: from -455.111 to 454.611 Inches" + kSeparator);
    EXPECT_FALSE(Stamped(document));
}

// The number conversions run through the host.
class QUIV_FieldRangeTest : public QUIV_HostFixture {};

TEST_F(QUIV_FieldRangeTest, OffsetsDependOnThePartnerFieldCoordinatesDoNot) {
    // Field values in points (16.16 in 64 bits): width, height, X offset, Y offset.
    const int64_t kMin = INT32_MIN;
    const int64_t kMax = INT32_MAX;
    const int64_t values[4] = {Pt(540), Pt(720), -Pt(36), Pt(100)};
    const struct {
        int index;
        bool offsets;
        int64_t low;
        int64_t high;
    } kCases[] = {
        {0, true, kMin, kMax - Pt(36)},  // right = width + 36
        {1, true, kMin + Pt(100), kMax}, // top = height - 100
        {2, true, Pt(540) - kMax, kMax}, // left = -X offset, right = 540 - X offset
        {3, true, Pt(720) - kMax, kMax}, // bottom = -Y offset, top = 720 - Y offset
        {0, false, kMin, kMax},          {3, false, kMin, kMax},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(std::to_string(c.index) + (c.offsets ? " offsets" : " coordinates"));
        const QUIV_FieldRange range = QUIV_GetFieldRange(c.index, c.offsets, values);
        EXPECT_EQ(range.low, c.low);
        EXPECT_EQ(range.high, c.high);
    }
}

TEST_F(QUIV_FieldRangeTest, EndsAreWrittenInwardsWithTheUnitsDecimals) {
    const struct {
        int64_t low;
        int64_t high;
        QUIV_UnitType unit;
        const char* lowText;
        const char* highText;
    } kCases[] = {
        {INT32_MIN, INT32_MAX, QUIV_UnitPoints, "-32768.00", "32767.99"},
        {INT32_MIN, INT32_MAX, QUIV_UnitInches, "-455.111", "455.111"},
        {Pt(-1) - 1, Pt(1) + 1, QUIV_UnitInches, "-0.013", "0.013"},
        {Pt(10), Pt(20), QUIV_UnitMillimeters, "3.53", "7.05"},
        {Pt(-20), Pt(-10), QUIV_UnitCentimeters, "-0.705", "-0.353"},
    };
    for (const auto& c : kCases) {
        char low[32];
        char high[32];
        QUIV_FormatFieldRange({c.low, c.high}, c.unit, low, high, sizeof low);
        EXPECT_STREQ(low, c.lowText);
        EXPECT_STREQ(high, c.highText);
    }
}

} // namespace
