/*
 * Drives the geometry and trim tools through the host as a user would, and checks when they are
 * enabled, how a picked box is shown and dragged, what deactivation keeps, how sub-tool indices
 * behave and which window comes to the front. Both tools and their dialogs are static objects
 * reached through QUIV_Plugin and QUIV_ToolSet, so each test starts from the state the fixture's
 * destructor restores. Work that must run as the plug-in goes through InPlugin. Clicks, drags,
 * layout changes and window closes go through the host, which calls back into the tools.
 */
#include "QUIV_DialogsFixture.h"

#include "QUIV_ToolSet.h"

#if GEOMETRY_FLAVOUR_MAC
#include "Carbon.h"
#endif

#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace {

// Builds a document of one Letter page with the given dictionary entries added to that page; with
// no entries the page has only the MediaBox from the page tree.
standin::SamplePdf OnePage(const std::string& entries = "") {
    return standin::SamplePdf{kLetterTree, {entries}, ""};
}

// Both accessors return the plug-in's static tool objects, so state set on them carries over
// between tests.
QUIV_GeomTool& GeomTool() {
    return QUIV_Plugin::sm_geomTool;
}

QUIV_TrimTool& TrimTool() {
    return QUIV_Plugin::sm_trimTool;
}

TEST_F(QUIV_DialogsTest, BothToolsAreEnabledWithoutADocumentAndOnlyInSinglePageLayout) {
    // With no document open both tools are enabled; with one open, only single-page layout enables
    // them, and both continuous layout and layout value 3 disable them.
    const struct {
        bool document;
        int16_t layout;
        bool enabled;
    } kCases[] = {{false, 0, true},
                  {true, standin::kLayoutSinglePage, true},
                  {true, standin::kLayoutContinuous, false},
                  {true, 3, false}};
    for (const auto& c : kCases) {
        SCOPED_TRACE(std::to_string(c.document) + " layout " + std::to_string(c.layout));
        if (c.document) {
            AVPageViewObj* view = Show(Open(OnePage()));
            m_host.PageViews().SetLayout(view, c.layout);
        }
        for (XCHG_AVToolObj* tool : {static_cast<XCHG_AVToolObj*>(&GeomTool()),
                                     static_cast<XCHG_AVToolObj*>(&TrimTool())}) {
            // Starts at the opposite of the expectation, so the check fails if the plug-in call
            // never runs the lambda.
            bool enabled = !c.enabled;
            InPlugin([&] { enabled = tool->ComputeEnabled() != 0; });
            EXPECT_EQ(enabled, c.enabled);
        }
    }
}

TEST_F(QUIV_DialogsTest, ChoosingABoxMakesItsToolCurrentAndDrawsItLast) {
    Show(Open(OnePage("/ArtBox [72 72 540 720]")));
    Activate(GeomTool());
    ASSERT_TRUE(Visible(Geometry()));
    EXPECT_EQ(GeomTool().GetCurrentToolIndex(), QUIV_TrimBoxType);
    EXPECT_TRUE(QUIV_ToolSet::sm_trimBoxTool.IsActive());

    // Drops earlier drawing so that only the operations caused by the pick are counted below.
    m_host.PageViews().Drawing().ClearOps();
    Pick(Geometry(), QUIV_ItemBoxList, QUIV_ArtBoxType);
    EXPECT_EQ(GeomTool().GetCurrentToolIndex(), QUIV_ArtBoxType);
    EXPECT_TRUE(QUIV_ToolSet::sm_artBoxTool.IsActive());
    EXPECT_FALSE(QUIV_ToolSet::sm_trimBoxTool.IsActive());
    EXPECT_EQ(m_host.Tools().ActiveTool(), GeomTool().GetAVTool());
    // Field 1 is the art box's width in points: 540 - 72 = 468.
    EXPECT_EQ(Field(Geometry(), 1), "468.00");

    // The switch redraws the two box tools (2 and 3 outlines), then every box: two guide
    // outlines each and the full outline of the art box, drawn last.
    const std::vector<standin::DrawOp> outlines = OpsOf(standin::DrawOp::kDrawRectOutline);
    // The 11 matches two guide outlines for each of five boxes plus the art box's single full
    // outline.
    ASSERT_EQ(outlines.size(), 5u + 11u);
    // ASFixed is 16.16 fixed point, so 0x10000 is a full color component; the last outline must
    // have components 1, 0, 1.
    const ASFixed kFull = 0x10000;
    EXPECT_EQ(outlines.back().color.value[0], kFull);
    EXPECT_EQ(outlines.back().color.value[1], 0);
    EXPECT_EQ(outlines.back().color.value[2], kFull);
}

TEST_F(QUIV_DialogsTest, AChosenBoxIsDraggedAndTheDialogFollowsTheDrag) {
    PDDoc* document = Open(OnePage("/CropBox [36 36 576 756]"));
    AVPageViewObj* view = Show(document);
    Activate(GeomTool());
    Pick(Geometry(), QUIV_ItemBoxList, QUIV_CropBoxType);
    const standin::DeviceRect crop = DeviceOf(view, PdfRect(Pt(36), Pt(36), Pt(576), Pt(756)));
    // Grabs the crop box's left edge halfway between its top and bottom.
    const int middle = (crop.top + crop.bottom) / 2;
    // Queues a drag 20 device units to the left, which the tool's click handler then follows.
    m_host.PageViews().Mouse().Drag({crop.left, middle}, {{crop.left - 20, middle}});
    bool handled = false;
    ASSERT_EQ(m_host.Tools().Click(view, crop.left, middle, 0, 1, &handled).kind,
              standin::PluginCallOutcome::kReturned);
    EXPECT_TRUE(handled);
    // Only the left edge moves, from 36 to 16 points, so in this view the 20 device units map to
    // 20 points.
    EXPECT_EQ(Read(document, 0, "CropBox"), PdfRect(Pt(16), Pt(36), Pt(576), Pt(756)));
    // Only the chosen box is written; the TrimBox stays absent.
    EXPECT_FALSE(Has(document, 0, "TrimBox"));
    // Field 3 is the X offset, which is the negative of the new left edge.
    EXPECT_EQ(Field(Geometry(), 3), "-16.00");
}

TEST_F(QUIV_DialogsTest, ADeactivatedToolKeepsItsDialogAndItsDrawing) {
    AVPageViewObj* view = Show(Open(OnePage()));
    Activate(TrimTool());
    // Activating the host's default tool deactivates the trim tool, as a click on another tool
    // would.
    ASSERT_EQ(m_host.Tools().Activate(m_host.Tools().DefaultTool(), true).kind,
              standin::PluginCallOutcome::kReturned);
    EXPECT_FALSE(TrimTool().IsActive());
    EXPECT_TRUE(Visible(Trim()));
    m_host.PageViews().Drawing().ClearOps();
    m_host.PageViews().Redraw(view);
    // The trim box's two guide outlines, without the full outline of an active tool.
    EXPECT_EQ(OpsOf(standin::DrawOp::kDrawRectOutline).size(), 2u);
}

TEST_F(QUIV_DialogsTest, TheTrimToolHasOneSubToolWhateverTheIndex) {
    // The trim tool ignores the requested index: its current index stays 0, and index 4 still
    // returns the trim box tool, while the geometry tool returns null for index 5.
    InPlugin([] { TrimTool().SetCurrentToolIndex(3); });
    EXPECT_EQ(TrimTool().GetCurrentToolIndex(), 0);
    EXPECT_EQ(TrimTool().GetTool(4), &QUIV_ToolSet::sm_trimBoxTool);
    EXPECT_EQ(TrimTool().GetNumTools(), 1);
    EXPECT_EQ(GeomTool().GetTool(5), nullptr);
}

TEST_F(QUIV_DialogsTest, HidingADialogHandsTheActiveToolToTheOtherDialogOrTheDefault) {
    Show(Open(OnePage()));
    Activate(TrimTool());
    Activate(GeomTool());
    ASSERT_TRUE(Visible(Trim()) && Visible(Geometry()));
    // Closing the geometry window passes activity to the trim tool, whose dialog is still shown;
    // closing that one as well falls back to the default tool.
    ASSERT_EQ(m_host.Windows().Close(Geometry()->GetAVWindow(), false).kind,
              standin::PluginCallOutcome::kReturned);
    EXPECT_FALSE(Visible(Geometry()));
    EXPECT_EQ(m_host.Tools().ActiveTool(), TrimTool().GetAVTool());
    ASSERT_EQ(m_host.Windows().Close(Trim()->GetAVWindow(), false).kind,
              standin::PluginCallOutcome::kReturned);
    EXPECT_EQ(m_host.Tools().ActiveTool(), m_host.Tools().DefaultTool());
    // Closing only hides the dialog; its window object stays alive for the next activation.
    EXPECT_TRUE(Trim()->IsAlive());
}

TEST_F(QUIV_DialogsTest, ActivatingAToolWithItsDialogShownBringsTheDialogToTheFront) {
    Show(Open(OnePage()));
    Activate(TrimTool());
    Activate(GeomTool());
#if GEOMETRY_FLAVOUR_MAC
    // On the Mac, the dialog's window ref is compared with the front window after each activation.
    const auto platformWindow = [](QUIV_EditDialog* dialog) {
        return static_cast<WindowRef>(dialog->GetAVWindow()->platformThing);
    };
    EXPECT_EQ(standin::MacFrontWindow(), platformWindow(Geometry()));
    Activate(TrimTool());
    EXPECT_EQ(standin::MacFrontWindow(), platformWindow(Trim()));
#else
    // Elsewhere, the check counts calls through one entry of the AcroView host table and expects
    // exactly one more when the trim tool is activated again.
    const int before = CallsOf(kHostTableAcroView, 198);
    Activate(TrimTool());
    EXPECT_EQ(CallsOf(kHostTableAcroView, 198), before + 1);
#endif
}

} // namespace
