// What the box tools draw, which cursor they set over each zone, and the tool set.
#include "QUIV_ToolSet.h"
#include "QUIV_ToolsFixture.h"

#include "XCHG_Utils.h"

#include <string>
#include <vector>

namespace {

// The art box that ArtPage writes, in page points; the fixture maps it to device pixels as box,
// and every expected rectangle below is built from that.
const ASFixedRect kArt = PdfRect(Pt(100), Pt(200), Pt(400), Pt(600));

// A one-page PDF whose 600 by 800 point media box comes from the page tree, while the art box sits
// on the page itself.
standin::SamplePdf ArtPage() {
    standin::SamplePdf pdf;
    pdf.pageTreeEntries = "/MediaBox [0 0 600 800]";
    pdf.pageEntries = {"/ArtBox [100 200 400 600]"};
    return pdf;
}

// Two colours match only when the space and all four components are equal.
bool SameColour(const PDColorValueRec& a, const PDColorValueRec& b) {
    return a.space == b.space && a.value[0] == b.value[0] && a.value[1] == b.value[1] &&
           a.value[2] == b.value[2] && a.value[3] == b.value[3];
}

class QUIV_ToolsDrawTest : public QUIV_ToolsTest {
protected:
    // The view must be shown before DeviceOf runs, because the device rectangle depends on it;
    // Show also makes this view the active one that activation later draws into.
    QUIV_ToolsDrawTest() {
        document = Open(ArtPage());
        view = Show(document);
        tool.Initialize();
        box = DeviceOf(view, kArt);
    }

    PDDoc* document;
    AVPageViewObj* view;
    QUIV_ArtBoxTool tool;
    standin::DeviceRect box;
};

TEST_F(QUIV_ToolsDrawTest, GuideLinesInHalfColourAndTheOutlineOnlyWhileActive) {
    PDColorValueRec full{};
    XCHG_LoadColor(1004, &full);
    ASSERT_EQ(full.space, 1); // the plug-in's magenta
    ASSERT_EQ(full.value[0], 0x10000);
    // The expected half colour has 0x8000 where the full colour's first component has 0x10000.
    const PDColorValueRec half{1, {0x8000, 0, 0x8000, 0}};
    const standin::DeviceRect a = view->aperture;
    // Each guide is drawn as a rectangle outline two pixels beyond the aperture on its long axis,
    // so two of its sides are the lines through the box's edges and the other two fall outside the
    // visible area.
    const std::vector<standin::DeviceRect> guides = {
        {box.left, a.top - 2, box.right, a.bottom + 2},
        {a.left - 2, box.top, a.right + 2, box.bottom},
    };

    m_host.PageViews().Drawing().ClearOps();
    tool.Draw(view);
    std::vector<standin::DrawOp> outlines = OpsOf(standin::DrawOp::kDrawRectOutline);
    ASSERT_EQ(outlines.size(), 2u);
    for (size_t i = 0; i < 2; ++i) {
        EXPECT_EQ(outlines[i].rect, guides[i]);
        EXPECT_TRUE(SameColour(outlines[i].color, half));
        EXPECT_EQ(outlines[i].lineWidth, 1);
        EXPECT_TRUE(outlines[i].dashes.empty());
    }

    // Activation draws into the active document's view, now with the outline of the box.
    m_host.PageViews().Drawing().ClearOps();
    // Activation draws the box outline in full colour after the two guides, so the order of the
    // outlines is also checked.
    tool.PrivateActivate(0);
    outlines = OpsOf(standin::DrawOp::kDrawRectOutline);
    ASSERT_EQ(outlines.size(), 3u);
    EXPECT_EQ(outlines[2].rect, box);
    EXPECT_TRUE(SameColour(outlines[2].color, full));

    m_host.PageViews().Drawing().ClearOps();
    tool.PrivateDeactivate();
    EXPECT_EQ(OpsOf(standin::DrawOp::kDrawRectOutline).size(), 2u);
}

TEST_F(QUIV_ToolsDrawTest, InvalidateMarksTheStripsUnderTheFourGuideLines) {
    const standin::DeviceRect a = view->aperture;
    m_host.PageViews().Drawing().ClearOps();
    tool.Invalidate(view);
    // A null view must add nothing, so all four strips come from the first call.
    tool.Invalidate(nullptr);
    const std::vector<standin::DrawOp> strips = OpsOf(standin::DrawOp::kInvalidateRect);
    // Each strip is one pixel wide, lies on the inner side of a box edge, and runs one pixel past
    // the aperture so the guide's full length is marked.
    const std::vector<standin::DeviceRect> expected = {
        {box.left, a.top - 1, box.left + 1, a.bottom + 1},
        {box.right - 1, a.top - 1, box.right, a.bottom + 1},
        {a.left - 1, box.top, a.right + 1, box.top + 1},
        {a.left - 1, box.bottom - 1, a.right + 1, box.bottom},
    };
    ASSERT_EQ(strips.size(), expected.size());
    for (size_t i = 0; i < expected.size(); ++i) {
        EXPECT_EQ(strips[i].rect, expected[i]);
    }
    // Invalidation only marks areas and must not ask for a redraw.
    EXPECT_TRUE(OpsOf(standin::DrawOp::kRedraw).empty());
}

TEST_F(QUIV_ToolsDrawTest, CursorFollowsTheHitZone) {
    tool.PrivateActivate(0);
    const int32_t midX = (box.left + box.right) / 2;
    const int32_t midY = (box.top + box.bottom) / 2;
    struct Case {
        int32_t x;
        int32_t y;
        int16_t cursor; // 0: the host's standard cursor 0
    };
    // Opposite corners share a cursor. A point three pixels off an edge still counts, as does a
    // point on a guide line well beyond the box, while four pixels off both edges of a corner lies
    // outside every zone.
    const Case cases[] = {
        {box.left, box.top, 1001},    {box.right, box.bottom, 1001},
        {box.left, box.bottom, 1002}, {box.right, box.top, 1002},
        {box.left - 3, midY, 1003},   {box.right + 3, box.top - 80, 1003},
        {midX, box.top + 3, 1004},    {box.left - 90, box.bottom, 1004},
        {midX, midY, 1005},           {box.left - 4, box.top - 4, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("at " + std::to_string(c.x) + ", " + std::to_string(c.y));
        EXPECT_TRUE(tool.AdjustCursor(view, c.x, c.y));
        AVCursor* set = m_host.PageViews().Cursors().Current();
        int32_t standard = -1;
        if (c.cursor == 0) {
            ASSERT_TRUE(m_host.PageViews().Cursors().IsStandard(set, &standard));
            EXPECT_EQ(standard, 0);
        } else {
            // Checking that the cursor resource exists first stops a missing cursor from passing
            // as a match of two nulls.
            ASSERT_NE(XCHG_LoadCursor(c.cursor), nullptr);
            EXPECT_FALSE(m_host.PageViews().Cursors().IsStandard(set, &standard));
            EXPECT_EQ(set, XCHG_LoadCursor(c.cursor));
        }
    }
}

TEST(QUIV_ToolSetTest, EachBoxHasItsToolColourAndType) {
    struct Case {
        QUIV_BoxType box;
        int16_t colour;
    };
    const Case cases[] = {{QUIV_MediaBoxType, 1002},
                          {QUIV_CropBoxType, 1001},
                          {QUIV_TrimBoxType, 1003},
                          {QUIV_ArtBoxType, 1004},
                          {QUIV_BleedBoxType, 1005}};
    for (const Case& c : cases) {
        QUIV_RectTool* tool = QUIV_ToolSet::GetTool(c.box);
        ASSERT_NE(tool, nullptr);
        EXPECT_EQ(tool->GetBoxType(), c.box);
        EXPECT_EQ(tool->GetColorId(), c.colour);
        EXPECT_TRUE(tool->IsPersistent());
    }
    // Values outside the five box types get no tool.
    EXPECT_EQ(QUIV_ToolSet::GetTool(static_cast<QUIV_BoxType>(5)), nullptr);
    EXPECT_EQ(QUIV_ToolSet::GetTool(static_cast<QUIV_BoxType>(-1)), nullptr);
}

} // namespace
