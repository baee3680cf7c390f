/*
 * Exercises the edit dialog end to end. It checks how the four fields are loaded from a box of the
 * page in view, how typed numbers in each unit and layout become a box, and how invalid or
 * out-of-range input is refused with one alert. Each case opens a fresh document, shows it,
 * activates a tool, drives the dialog through the fixture's Type, Pick and Apply, and then reads
 * the page dictionary back with Read, Has and Stamped. Because the dialogs are static, loops that
 * change the unit or layout pick 0 for both before the next case. Further tests cover page regions
 * and the progress monitor, recovery after a host error, page turns and a missing dialog resource.
 */
#include "QUIV_DialogsFixture.h"

#include "StandInFaults.h"

#include "HostFunctions.h"
#include "HostWindows.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cmath>

namespace {

using ::testing::ElementsAre;

// Converts 16.16 fixed point to a double, so 0x10000 gives 1.0 point.
double Points(ASFixed value) {
    return value / 65536.0;
}

// Builds count Letter pages that each carry the same added entries.
standin::SamplePdf Pages(int count, const std::string& entries = "") {
    return standin::SamplePdf{kLetterTree, std::vector<std::string>(count, entries), ""};
}

TEST_F(QUIV_DialogsTest, TheTrimToolShowsItsDialogOnTheTrimBoxOfThePageInView) {
    PDDoc* document = Open(Pages(1, "/TrimBox [36 36 576 756]"));
    Show(document);
    Activate(QUIV_Plugin::sm_trimTool);
    ASSERT_TRUE(Visible(Trim()));
    // The trim box 36 36 576 756 shows as width 540 and height 720, and its offsets are the
    // negatives of its left and bottom edges.
    EXPECT_EQ(Field(Trim(), 1), "540.00");
    EXPECT_EQ(Field(Trim(), 2), "720.00");
    EXPECT_EQ(Field(Trim(), 3), "-36.00");
    EXPECT_EQ(Field(Trim(), 4), "-36.00");
}

// One typed case. Layout 0 takes width, height and offsets, and layout 1 takes edge coordinates.
// Units 0 to 3 are points, inches, centimetres and millimetres. The last four numbers are the
// expected box in points.
struct TypedBox {
    int layout;
    int unit;
    const char* fields[4];
    double left, bottom, right, top; // points
};

// Field 1 to 4: width, height, X offset, Y offset; or right, top, left, bottom.
const TypedBox kTypedBoxes[] = {
    {0, 0, {"500", "700", "-10", "-20"}, 10, 20, 510, 720},
    {0, 1, {"7.5", "10", "-0.5", "-0.5"}, 36, 36, 576, 756},
    {0, 3, {"100", "50", "-10", "0"}, 28.346457, 0, 311.81103, 141.73228},
    {1, 0, {"600", "780", "12", "12.5"}, 12, 12.5, 600, 780},
    {1, 2, {"21", "29.7", "1", "1.5"}, 28.346457, 42.519685, 595.27559, 841.88976},
    {1, 3, {"210", "297", "0", "0"}, 0, 0, 595.27559, 841.88976},
};

// For example, the second case gives 7.5 in = 540 pt wide and an X offset of -0.5 in, so left = 36
// and right = 36 + 540 = 576; the millimetre case turns 100 mm into 283.46457 pt.
TEST_F(QUIV_DialogsTest, AppliesTypedNumbersInEachUnitAndLayoutToThePageInView) {
    for (const TypedBox& typed : kTypedBoxes) {
        SCOPED_TRACE(std::string("layout ") + std::to_string(typed.layout) + " unit " +
                     std::to_string(typed.unit));
        PDDoc* document = Open(Pages(1));
        Show(document);
        Activate(QUIV_Plugin::sm_geomTool);
        // Layout is picked before unit, and both go back to 0 at the end of the iteration, because
        // the static dialog keeps them.
        Pick(Geometry(), QUIV_ItemLayoutList, typed.layout);
        Pick(Geometry(), QUIV_ItemUnitList, typed.unit);
        for (int field = 1; field <= 4; ++field) {
            Type(Geometry(), field, typed.fields[field - 1]);
        }
        ASSERT_EQ(Apply(Geometry(), QUIV_EditDialog::QUIV_ApplyToThisPage).kind,
                  standin::PluginCallOutcome::kReturned);
        const ASFixedRect box = Read(document, 0, "TrimBox");
        // The tolerance absorbs rounding from unit conversion into fixed point.
        EXPECT_NEAR(Points(box.left), typed.left, 0.001);
        EXPECT_NEAR(Points(box.bottom), typed.bottom, 0.001);
        EXPECT_NEAR(Points(box.right), typed.right, 0.001);
        EXPECT_NEAR(Points(box.top), typed.top, 0.001);
        EXPECT_TRUE(Stamped(document));
        Pick(Geometry(), QUIV_ItemUnitList, 0);
        Pick(Geometry(), QUIV_ItemLayoutList, 0);
    }
}

TEST_F(QUIV_DialogsTest, TypingTheXOffsetMovesTheLeftEdgeToItsNegative) {
    PDDoc* document = Open(Pages(1, "/TrimBox [36 36 576 756]"));
    Show(document);
    Activate(QUIV_Plugin::sm_trimTool);
    Type(Trim(), 3, "10");
    Apply(Trim(), QUIV_EditDialog::QUIV_ApplyToThisPage);
    // Typing 10 as the X offset puts the left edge at -10 and keeps the width of 540, so the right
    // edge becomes 530.
    EXPECT_EQ(Read(document, 0, "TrimBox"), PdfRect(Pt(-10), Pt(36), Pt(530), Pt(756)));
}

TEST_F(QUIV_DialogsTest, ApplyWithoutEditsNeverMovesTheBox) {
    // Values that no unit shows exactly, and whose width and height differ from the shown ones
    // by more than the tolerance once the rounded offsets are added back.
    const char kAwkwardBox[] = "/TrimBox [10.004 20.004 500.0085 700.0085]";
    // Each of two layouts and four units is tried on a fresh document. An unchanged box and an
    // unstamped document show that Apply wrote nothing while the fields still held what was shown.
    for (int layout = 0; layout < 2; ++layout) {
        for (int unit = 0; unit < 4; ++unit) {
            SCOPED_TRACE("layout " + std::to_string(layout) + " unit " + std::to_string(unit));
            PDDoc* document = Open(Pages(1, kAwkwardBox));
            Show(document);
            Activate(QUIV_Plugin::sm_geomTool);
            const ASFixedRect before = Read(document, 0, "TrimBox");
            Pick(Geometry(), QUIV_ItemLayoutList, layout);
            Pick(Geometry(), QUIV_ItemUnitList, unit);
            Apply(Geometry(), QUIV_EditDialog::QUIV_ApplyToThisPage);
            EXPECT_EQ(Read(document, 0, "TrimBox"), before);
            EXPECT_FALSE(Stamped(document));
            Pick(Geometry(), QUIV_ItemUnitList, 0);
            Pick(Geometry(), QUIV_ItemLayoutList, 0);
        }
    }
}

// written holds the 0-based pages expected to get a TrimBox, and progress holds the values
// reported to the monitor.
struct Region {
    int pages;
    int current;
    QUIV_EditDialog::QUIV_ApplyToType applyTo;
    std::vector<int> written;
    int32_t duration; // the page range from its first index to its end, whatever the step
    std::vector<int32_t> progress;
};

TEST_F(QUIV_DialogsTest, AppliesToThisAllEvenOrOddPagesWithTheProgressMonitor) {
    // Page 2 is current in the five-page cases. Progress values count from the range's first
    // index, so odd pages 0, 2, 4 report 1, 3, 5 of a duration of 5, and even pages 1, 3 report 1,
    // 3 of 4. A single page has no even page, yet one operation with duration 0 still starts and
    // ends.
    const Region kRegions[] = {
        {5, 2, QUIV_EditDialog::QUIV_ApplyToThisPage, {2}, 1, {1}},
        {5, 2, QUIV_EditDialog::QUIV_ApplyToAllPages, {0, 1, 2, 3, 4}, 5, {1, 2, 3, 4, 5}},
        {5, 2, QUIV_EditDialog::QUIV_ApplyToEvenPages, {1, 3}, 4, {1, 3}},
        {5, 2, QUIV_EditDialog::QUIV_ApplyToOddPages, {0, 2, 4}, 5, {1, 3, 5}},
        {1, 0, QUIV_EditDialog::QUIV_ApplyToEvenPages, {}, 0, {}},
    };
    for (const Region& region : kRegions) {
        SCOPED_TRACE(std::to_string(region.pages) + " pages, region " +
                     std::to_string(region.applyTo));
        PDDoc* document = Open(Pages(region.pages));
        Show(document, region.current);
        Activate(QUIV_Plugin::sm_trimTool);
        // The pages carry no TrimBox, so the fields start from the MediaBox 0 0 612 792, and width
        // 100 gives the box 0 0 100 792 on each written page.
        Type(Trim(), 1, "100");
        // Counted before Apply, so the assertion below proves there is exactly one new progress
        // operation.
        const size_t operations = m_host.Progress().Operations().size();
        Apply(Trim(), region.applyTo);
        std::vector<int> written;
        for (int page = 0; page < region.pages; ++page) {
            if (Has(document, page, "TrimBox")) {
                written.push_back(page);
                EXPECT_EQ(Read(document, page, "TrimBox"), PdfRect(0, 0, Pt(100), Pt(792)));
            }
        }
        EXPECT_EQ(written, region.written);
        ASSERT_EQ(m_host.Progress().Operations().size(), operations + 1);
        const standin::ProgressOperation& progress = m_host.Progress().Operations().back();
        EXPECT_EQ(progress.duration, region.duration);
        EXPECT_EQ(progress.values, region.progress);
        EXPECT_TRUE(progress.ended);
    }
}

TEST_F(QUIV_DialogsTest, InvalidFieldsAreNamedInOneAlertAndNothingIsWritten) {
    struct Case {
        std::vector<std::pair<int, const char*>> typed;
        std::string alert;
    };
    // Letters, a second decimal point and an empty field are all rejected. One name gets the
    // singular heading and several get the plural, with the names after a blank line and each
    // ending in a separator.
    const Case kCases[] = {
        {{{1, "abc"}, {3, "1.2.3"}},
         std::string("The following fields do not contain valid numbers:") + kSeparator +
             kSeparator + "Width" + kSeparator + "X Offset" + kSeparator},
        {{{4, ""}},
         std::string("The following field does not contain a valid number:") + kSeparator +
             kSeparator + "Y Offset" + kSeparator},
    };
    for (const Case& c : kCases) {
        PDDoc* document = Open(Pages(1));
        Show(document);
        Activate(QUIV_Plugin::sm_trimTool);
        for (const auto& typed : c.typed) {
            Type(Trim(), typed.first, typed.second);
        }
        m_host.Viewer().ClearAlerts();
        // Even though the region is all pages, no page gets a box and the document stays
        // unstamped.
        Apply(Trim(), QUIV_EditDialog::QUIV_ApplyToAllPages);
        ASSERT_EQ(m_host.Viewer().Alerts().size(), 1u);
        EXPECT_EQ(m_host.Viewer().Alerts()[0].text, c.alert);
        EXPECT_THAT(m_host.Viewer().Alerts()[0].buttons, ElementsAre("OK"));
        EXPECT_FALSE(Has(document, 0, "TrimBox"));
        EXPECT_FALSE(Stamped(document));
    }
}

TEST_F(QUIV_DialogsTest, NumbersBeyondWhatABoxHoldsAreNamedAndNothingIsWritten) {
    // Over TrimBox [36 36 576 756]; layout 0 offsets, 1 coordinates; units 0 pt, 1 in, 2 cm, 3 mm.
    struct Case {
        int layout;
        int unit;
        std::vector<std::pair<int, const char*>> typed;
        // named lists the heading and then each field's range; when it is empty, the typed values
        // are accepted and written must match the page's box.
        std::vector<std::string> named; // empty: the box below is written
        ASFixedRect written;
    };
    const std::string kOne = "The following field is out of range:";
    const std::string kTwo = "The following fields are out of range:";
    const std::string kWidthInches = "Width: from -455.111 to 454.611 Inches";
    // Ranges come from the fixed-point limits of -32768 to 32767.99 points, less the other edge.
    // With left 36, the widest width is 32767.99 - 36 = 32731.99 points, or 454.611 inches at 72
    // per inch, and the narrowest is -32768 points, or -455.111 inches.
    const Case kCases[] = {
        {0, 1, {{1, "500"}}, {kOne, kWidthInches}, {}},
        {0, 1, {{1, "800"}}, {kOne, kWidthInches}, {}},
        {0, 3, {{1, "12000"}}, {kOne, "Width: from -11559.82 to 11547.12 Millimeters"}, {}},
        {0, 0, {{1, "32767"}}, {kOne, "Width: from -32768.00 to 32731.99 Points"}, {}},
        {0, 0, {{1, "40000"}}, {kOne, "Width: from -32768.00 to 32731.99 Points"}, {}},
        {0, 2, {{2, "-1200"}}, {kOne, "Height: from -1155.982 to 1154.712 Centimeters"}, {}},
        {0,
         1,
         {{1, "455"}, {2, "455"}},
         {kTwo, kWidthInches, "Height: from -455.111 to 454.611 Inches"},
         {}},
        {0, 0, {{3, "-32767"}}, {kOne, "X Offset: from -32227.99 to 32767.99 Points"}, {}},
        // Two fields typed together: each range comes from the other as typed.
        {0,
         1,
         {{1, "455"}, {3, "-1"}},
         {kTwo, "Width: from -455.111 to 454.111 Inches",
          "X Offset: from -0.111 to 455.111 Inches"},
         {}},
        {0,
         0,
         {{2, "32700"}, {4, "-100"}},
         {kTwo, "Height: from -32768.00 to 32667.99 Points",
          "Y Offset: from -67.99 to 32767.99 Points"},
         {}},
        {1, 3, {{1, "12000"}}, {kOne, "Right: from -11559.82 to 11559.82 Millimeters"}, {}},
        {1, 1, {{3, "-455.12"}}, {kOne, "Left: from -455.111 to 455.111 Inches"}, {}},
        {0, 1, {{1, "400"}, {3, "-1"}}, {}, PdfRect(Pt(72), Pt(36), Pt(28872), Pt(756))},
        {0, 0, {{1, "32000"}, {3, "-700"}}, {}, PdfRect(Pt(700), Pt(36), Pt(32700), Pt(756))},
    };
    // With width 455 in and X offset -1 in, the left edge is 72 points, so width may reach
    // (32767.99 - 72) / 72 = 454.111 in. A 32760-point width leaves at most 7.99 points for the
    // left edge, so the X offset can be no lower than -0.111 in. The accepted 400 in case writes
    // right = 72 + 28800 = 28872.
    for (const Case& c : kCases) {
        SCOPED_TRACE("layout " + std::to_string(c.layout) + " unit " + std::to_string(c.unit) +
                     " " + c.typed[0].second);
        PDDoc* document = Open(Pages(1, "/TrimBox [36 36 576 756]"));
        Show(document);
        Activate(QUIV_Plugin::sm_geomTool);
        Pick(Geometry(), QUIV_ItemLayoutList, c.layout);
        Pick(Geometry(), QUIV_ItemUnitList, c.unit);
        for (const auto& typed : c.typed) {
            Type(Geometry(), typed.first, typed.second);
        }
        m_host.Viewer().ClearAlerts();
        ASSERT_EQ(Apply(Geometry(), QUIV_EditDialog::QUIV_ApplyToAllPages).kind,
                  standin::PluginCallOutcome::kReturned);
        if (c.named.empty()) {
            EXPECT_TRUE(m_host.Viewer().Alerts().empty());
            EXPECT_EQ(Read(document, 0, "TrimBox"), c.written);
        } else {
            // Rebuilds the expected alert: the heading, a blank line, then each range line ending
            // in the separator.
            std::string alert = c.named[0] + kSeparator + kSeparator;
            for (size_t i = 1; i < c.named.size(); ++i) {
                alert += c.named[i] + kSeparator;
            }
            ASSERT_EQ(m_host.Viewer().Alerts().size(), 1u);
            EXPECT_EQ(m_host.Viewer().Alerts()[0].text, alert);
            // A rejected Apply leaves the original box and no stamp.
            EXPECT_EQ(Read(document, 0, "TrimBox"), PdfRect(Pt(36), Pt(36), Pt(576), Pt(756)));
            EXPECT_FALSE(Stamped(document));
        }
        // Back to points and offsets for the next case, since the static dialog keeps its picks.
        Pick(Geometry(), QUIV_ItemUnitList, 0);
        Pick(Geometry(), QUIV_ItemLayoutList, 0);
    }
}

TEST_F(QUIV_DialogsTest, BoxesAtTheEdgesOfTheRangeShowHeldNumbersAndApplyUnchanged) {
    // A legal page 64,000 points wide, and an edge at -32768.
    const struct {
        const char* box;
        const char* fields[4];
    } kCases[] = {
        {"/TrimBox [-32000 -32000 32000 100]", {"32768.00", "32100.00", "32000.00", "32000.00"}},
        {"/TrimBox [-32768 -32768 100 0]", {"32768.00", "32768.00", "32768.00", "32768.00"}},
    };
    // A 64000-point width and edges at -32768 both show as 32768.00, the most the fields hold,
    // while the 32100 height fits exactly.
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.box);
        PDDoc* document = Open(Pages(1, c.box));
        Show(document);
        Activate(QUIV_Plugin::sm_trimTool);
        for (int field = 1; field <= 4; ++field) {
            EXPECT_EQ(Field(Trim(), field), c.fields[field - 1]) << field;
        }
        const ASFixedRect before = Read(document, 0, "TrimBox");
        // Applying the untouched fields must not clamp the box to what they show.
        Apply(Trim(), QUIV_EditDialog::QUIV_ApplyToThisPage);
        EXPECT_EQ(Read(document, 0, "TrimBox"), before);
        EXPECT_FALSE(Stamped(document));
        // Moving one edge keeps the other, wider than the fields show.
        Type(Trim(), 2, "200");
        Apply(Trim(), QUIV_EditDialog::QUIV_ApplyToThisPage);
        ASFixedRect expected = before;
        // Only the top moves, to bottom + 200 points; every other edge keeps its earlier value.
        expected.top = before.bottom + Pt(200);
        EXPECT_EQ(Read(document, 0, "TrimBox"), expected);
    }
}

TEST_F(QUIV_DialogsTest, AListWithNoEntryPickedChangesNothing) {
    PDDoc* document = Open(Pages(1, "/TrimBox [36 36 576 756]"));
    Show(document);
    Activate(QUIV_Plugin::sm_geomTool);
    for (int16_t list :
         {QUIV_ItemUnitList, QUIV_ItemBoxList, QUIV_ItemLayoutList, QUIV_ItemApplyToList}) {
        // PickNothing leaves each list with no entry and runs its action; none of these changes
        // the shown width, the box type or the target region.
        PickNothing(Geometry(), list);
    }
    EXPECT_EQ(Field(Geometry(), 1), "540.00");
    EXPECT_EQ(Geometry()->GetBoxType(), QUIV_TrimBoxType);
    Type(Geometry(), 1, "100");
    // Apply runs without picking a region, so it uses the one already set, this page; width 100
    // from left 36 gives right 136.
    InPlugin([&] { Geometry()->DoAction(QUIV_ItemApply, 0); });
    EXPECT_EQ(Read(document, 0, "TrimBox"), PdfRect(Pt(36), Pt(36), Pt(136), Pt(756)));
}

TEST_F(QUIV_DialogsTest, AFailureInTheMiddleOfApplyLeavesTheDialogUsable) {
    PDDoc* document = Open(Pages(3));
    Show(document);
    Activate(QUIV_Plugin::sm_trimTool);
    Type(Trim(), 1, "100");
    // The next page acquisition through the host fails with the given code, so Apply ends in a
    // host error instead of returning.
    m_host.FailNextCall(kHostTablePDModel, kSelPDDocAcquirePage, 0x40000001);
    const standin::PluginCallOutcome failed = Apply(Trim(), QUIV_EditDialog::QUIV_ApplyToAllPages);
    EXPECT_EQ(failed.kind, standin::PluginCallOutcome::kHostError);
    // The progress monitor is closed even on that error path.
    EXPECT_TRUE(m_host.Progress().Operations().back().ended);

    // The fields may show the page again (the Mac reloads them when the dialog becomes key).
    Type(Trim(), 1, "100");
    // A second Apply then writes all three pages, so the failed run left no state in the dialog
    // that blocks it.
    ASSERT_EQ(Apply(Trim(), QUIV_EditDialog::QUIV_ApplyToAllPages).kind,
              standin::PluginCallOutcome::kReturned);
    for (int page = 0; page < 3; ++page) {
        EXPECT_EQ(Read(document, page, "TrimBox"), PdfRect(0, 0, Pt(100), Pt(792)));
    }
}

TEST_F(QUIV_DialogsTest, APageTurnInAnotherDocumentNeverReachesTheFrontDocument) {
    PDDoc* other = Open(Pages(2, "/TrimBox [100 100 200 200]"));
    AVPageViewObj* otherView = Show(other);
    PDDoc* front = Open(Pages(1, "/TrimBox [36 36 576 756]"));
    Show(front);
    Activate(QUIV_Plugin::sm_trimTool);
    // Turning a page in the document behind must not reload the trim dialog, which still shows the
    // front page's width of 540.
    m_host.PageViews().GoToPage(otherView, 1);
    EXPECT_EQ(Field(Trim(), 1), "540.00");
    // Applying those unchanged fields leaves the front box as it was and the document unstamped.
    Apply(Trim(), QUIV_EditDialog::QUIV_ApplyToThisPage);
    EXPECT_EQ(Read(front, 0, "TrimBox"), PdfRect(Pt(36), Pt(36), Pt(576), Pt(756)));
    EXPECT_FALSE(Stamped(front));
}

TEST_F(QUIV_DialogsTest, PageTurnsReloadTheFieldsAndContinuousLayoutHidesTheDialog) {
    PDDoc* document = Open(standin::SamplePdf{
        kLetterTree, {"/TrimBox [36 36 576 756]", "/TrimBox [0 0 300 400]"}, ""});
    AVPageViewObj* view = Show(document);
    Activate(QUIV_Plugin::sm_trimTool);
    // Page index 1 has the box 0 0 300 400, so the width field reloads as 300.
    m_host.PageViews().GoToPage(view, 1);
    EXPECT_EQ(Field(Trim(), 1), "300.00");
    m_host.PageViews().SetLayout(view, standin::kLayoutContinuous);
    EXPECT_FALSE(Visible(Trim()));
    // Returning to single-page layout does not show the dialog again on its own.
    m_host.PageViews().SetLayout(view, standin::kLayoutSinglePage);
    EXPECT_FALSE(Visible(Trim()));
}

TEST_F(QUIV_DialogsTest, AMissingDialogResourceIsReportedOnceNotOnEveryRedraw) {
#if GEOMETRY_FLAVOUR_WIN
    // Makes the platform's resource lookup fail, so neither dialog can be built.
    standin::FailCalls("FindResourceA", 1813, 1000);
#else
    standin::FailCalls("Get1Resource", -192, 1000);
    standin::FailCalls("GetResource", -192, 1000);
#endif
    PDDoc* document = Open(Pages(1));
    AVPageViewObj* view = Show(document);
    // Each dialog tried once on the first redraw (Windows tells the host of each attempt).
    const size_t alerts = m_host.Viewer().Alerts().size();
    const size_t attempts = m_host.Windows().DialogsCreated().size();
    // Three more redraws must add no alert and no creation attempt, so a dialog that failed to
    // load is not retried on each redraw.
    for (int redraw = 0; redraw < 3; ++redraw) {
        m_host.PageViews().Redraw(view);
    }
    standin::ClearFaults();
    // The geometry dialog stays unbuilt after lookups work again.
    EXPECT_FALSE(Geometry()->IsAlive());
#if GEOMETRY_FLAVOUR_MAC
    // On the Mac, at least one alert must have reported the failure.
    EXPECT_GE(alerts, 1u);
#endif
    EXPECT_EQ(m_host.Viewer().Alerts().size(), alerts);
    EXPECT_EQ(m_host.Windows().DialogsCreated().size(), attempts);
}

} // namespace
