// Dragging a box with the box tools: which page values a drag changes under each rotation, and
// that the values it does not move keep their exact bits.
#include "QUIV_ToolsFixture.h"

#include "QUIV_GeometryListener.h"

#include <functional>
#include <limits>
#include <string>
#include <utility>
#include <vector>

namespace {

// Names a side of either a device rectangle or a page box; kShown is indexed first by rotation
// over 90 and then by device side.
enum Side { kTop, kLeft, kBottom, kRight };

// The page side that each device side shows, by rotation 0, 90, 180, 270.
constexpr Side kShown[4][4] = {
    {kTop, kLeft, kBottom, kRight},
    {kLeft, kBottom, kRight, kTop},
    {kBottom, kRight, kTop, kLeft},
    {kRight, kTop, kLeft, kBottom},
};

// Returns a reference, so a test can read or overwrite one page side chosen by a Side value;
// kRight is the default case.
ASFixed& SideOf(ASFixedRect& rect, Side side) {
    switch (side) {
    case kTop:
        return rect.top;
    case kLeft:
        return rect.left;
    case kBottom:
        return rect.bottom;
    default:
        return rect.right;
    }
}

// The same for a device rectangle, in whole device units.
int32_t& SideOf(standin::DeviceRect& rect, Side side) {
    switch (side) {
    case kTop:
        return rect.top;
    case kLeft:
        return rect.left;
    case kBottom:
        return rect.bottom;
    default:
        return rect.right;
    }
}

// A trim box of exact binary fractions on a 600 x 800 page; shown at zoom 1.5 the host's
// conversion back to page space is inexact.
const ASFixedRect kTrim =
    PdfRect(Pt(100) + 0x4000, Pt(200) + 0x8000, Pt(400) + 0xC000, Pt(600) + 0x2000);

// Writes the same trim box as kTrim in PDF array order, so the page starts with kTrim's exact bits
// under every rotation.
standin::SamplePdf RotatedPage(int rotation) {
    standin::SamplePdf pdf;
    pdf.pageTreeEntries = "/MediaBox [0 0 600 800]";
    pdf.pageEntries = {"/Rotate " + std::to_string(rotation) +
                       " /TrimBox [100.25 200.5 400.75 600.125]"};
    return pdf;
}

// Records each SetBox call in arrival order, with box and box type in parallel vectors.
struct RecordingListener : QUIV_GeometryListener {
    void SetBox(const ASFixedRect& box, QUIV_BoxType which) override {
        boxes.push_back(box);
        types.push_back(which);
    }
    std::vector<ASFixedRect> boxes;
    std::vector<QUIV_BoxType> types;
};

class QUIV_ToolsDragTest : public QUIV_ToolsTest {
protected:
    // Opens and shows the rotated page at zoom 1.5 and hands back the document through the out
    // parameter.
    AVPageViewObj* ShowRotated(int rotation, PDDoc** document) {
        *document = Open(RotatedPage(rotation));
        AVPageViewObj* view = Show(*document);
        m_host.PageViews().SetZoom(view, 1.5);
        return view;
    }

    QUIV_TrimBoxTool tool;
};

// For every rotation and every device edge, grabs the edge at its middle and drags through an
// intermediate point to (+7, +5). The expected box converts the device rectangle with that one
// edge moved back to page space and takes only the page side the edge shows; the other three sides
// must keep kTrim's exact bits despite the inexact conversion.
TEST_F(QUIV_ToolsDragTest, EdgeDragChangesOnlyThePageSideThatEdgeShows) {
    const Side deviceSides[] = {kTop, kLeft, kBottom, kRight};
    for (int r = 0; r < 4; ++r) {
        for (Side edge : deviceSides) {
            SCOPED_TRACE("rotation " + std::to_string(90 * r) + ", device side " +
                         std::to_string(edge));
            PDDoc* document = nullptr;
            AVPageViewObj* view = ShowRotated(90 * r, &document);
            tool.PrivateActivate(1);
            const standin::DeviceRect start = DeviceOf(view, kTrim);
            const int32_t midX = (start.left + start.right) / 2;
            const int32_t midY = (start.top + start.bottom) / 2;
            standin::MousePoint grab{midX, midY};
            // The grab point is the middle of the chosen edge.
            if (edge == kTop || edge == kBottom) {
                grab.y = edge == kTop ? start.top : start.bottom;
            } else {
                grab.x = edge == kLeft ? start.left : start.right;
            }
            const int32_t dx = 7;
            const int32_t dy = 5;
            ASSERT_TRUE(
                Drag(tool, view, grab, {{grab.x + 3, grab.y + 2}, {grab.x + dx, grab.y + dy}}));

            standin::DeviceRect moved = start;
            // Only the motion across the edge counts: top and bottom move by dy = 5, left and
            // right by dx = 7.
            SideOf(moved, edge) += (edge == kTop || edge == kBottom) ? dy : dx;
            ASFixedRect expected = kTrim;
            // For example, at rotation 90 (r = 1) the device top shows the page's left side.
            const Side pageSide = kShown[r][edge];
            ASFixedRect converted = standin::DeviceRectToPage(*view, moved);
            SideOf(expected, pageSide) = SideOf(converted, pageSide);

            const ASFixedRect written = Read(document, 0, "TrimBox");
            EXPECT_EQ(written, expected);
            ASFixedRect original = kTrim;
            // Guards against a drag that changed nothing passing the equality check.
            EXPECT_NE(SideOf(expected, pageSide), SideOf(original, pageSide));
            EXPECT_EQ(Read(document, 0, "TALV_TrimBox"), written);
            EXPECT_TRUE(Stamped(document));
            // After the drag no inverted outline is left on screen and every drawing operation was
            // closed.
            EXPECT_TRUE(m_host.PageViews().Drawing().InvertedOutlines(view).empty());
            EXPECT_EQ(m_host.PageViews().Drawing().OpenOperations(view), 0);
            // Deactivating lets the next iteration activate the tool afresh on a new view.
            tool.PrivateDeactivate();
        }
    }
}

TEST_F(QUIV_ToolsDragTest, CornerMovesTwoValuesAndInsideMovesTheWholeBox) {
    PDDoc* document = nullptr;
    AVPageViewObj* view = ShowRotated(90, &document);
    tool.PrivateActivate(1);
    standin::DeviceRect start = DeviceOf(view, kTrim);

    // Device top-left under rotation 90 shows the page's left and bottom.
    ASSERT_TRUE(Drag(tool, view, {start.left, start.top}, {{start.left - 6, start.top - 4}}));
    // kShown[1] maps device top to page left and device left to page bottom, so the page's top and
    // right keep their values.
    ASFixedRect corner = Read(document, 0, "TrimBox");
    EXPECT_EQ(corner.top, kTrim.top);
    EXPECT_EQ(corner.right, kTrim.right);
    EXPECT_NE(corner.left, kTrim.left);
    EXPECT_NE(corner.bottom, kTrim.bottom);

    // The device rectangle is recomputed from the box the corner drag left.
    start = DeviceOf(view, corner);
    const int32_t midX = (start.left + start.right) / 2;
    const int32_t midY = (start.top + start.bottom) / 2;
    ASSERT_TRUE(Drag(tool, view, {midX, midY}, {{midX + 9, midY + 12}}));
    const ASFixedRect moved = Read(document, 0, "TrimBox");
    // Device +x is page +y and device +y is page +x under rotation 90: 9 and 12 units at zoom 1.5.
    const double points = 65536.0 / 1.5;
    // At zoom 1.5 one device unit is 65536 / 1.5 = 43690.67 fixed units, so 9 units is about
    // 393216. The half-unit tolerance allows for rounding in the host's conversion.
    EXPECT_NEAR(moved.bottom - corner.bottom, 9 * points, 0.5 * points);
    EXPECT_NEAR(moved.top - corner.top, 9 * points, 0.5 * points);
    EXPECT_NEAR(moved.left - corner.left, 12 * points, 0.5 * points);
    EXPECT_NEAR(moved.right - corner.right, 12 * points, 0.5 * points);
}

TEST_F(QUIV_ToolsDragTest, TopDraggedBelowBottomTakesTheOldBottomExactly) {
    for (int r = 0; r < 4; ++r) {
        SCOPED_TRACE("rotation " + std::to_string(90 * r));
        // Clearing the calls makes the count of new strings cover only this rotation's drag.
        m_host.ClearCalls();
        PDDoc* document = nullptr;
        AVPageViewObj* view = ShowRotated(90 * r, &document);
        tool.PrivateActivate(1);
        const standin::DeviceRect start = DeviceOf(view, kTrim);
        const int32_t midX = (start.left + start.right) / 2;
        const int32_t below = start.bottom + 30;
        // The top edge is dragged 30 units below the bottom, so the two sides pass each other.
        ASSERT_TRUE(Drag(tool, view, {midX, start.top}, {{midX, below}}));

        // The page side shown at the device top takes the old value of the one at the device
        // bottom; the sides shown left and right keep theirs.
        ASFixedRect written = Read(document, 0, "TrimBox");
        ASFixedRect original = kTrim;
        EXPECT_EQ(SideOf(written, kShown[r][kTop]), SideOf(original, kShown[r][kBottom]));
        EXPECT_EQ(SideOf(written, kShown[r][kLeft]), SideOf(original, kShown[r][kLeft]));
        EXPECT_EQ(SideOf(written, kShown[r][kRight]), SideOf(original, kShown[r][kRight]));
        EXPECT_EQ(Read(document, 0, "TALV_TrimBox"), written);
        // One stamp: its date is the only string the commit makes.
        EXPECT_EQ(CallsOf(kHostTableCos, kSelCosNewString), 1);

        // The stored array itself is [left bottom right top].
        const OPAQUE_64_BITS array = PDFL_CosDictGet(PDFL_PDPageGetCosObj(Page(document, 0)),
                                                     PDFL_ASAtomFromString("TrimBox"));
        // Each stored array element must hold exactly the value read back for its side.
        const ASFixed stored[] = {written.left, written.bottom, written.right, written.top};
        for (int32_t i = 0; i < 4; ++i) {
            EXPECT_EQ(PDFL_CosFixedValue(PDFL_CosArrayGet(array, i)), stored[i]) << i;
        }
        tool.PrivateDeactivate();
    }
}

// At the commit the listener runs after the catalog is stamped and before the page is written.
struct CommitWatcher : QUIV_GeometryListener {
    // Ignores the arguments and records a snapshot through look at the moment it is called.
    void SetBox(const ASFixedRect&, QUIV_BoxType) override { seen.push_back(look()); }
    std::function<std::pair<bool, ASFixedRect>()> look;
    std::vector<std::pair<bool, ASFixedRect>> seen;
};

TEST_F(QUIV_ToolsDragTest, ListenersHearTheCommitAfterTheStampAndBeforeThePageChanges) {
    PDDoc* document = nullptr;
    AVPageViewObj* view = ShowRotated(0, &document);
    tool.PrivateActivate(1);
    CommitWatcher watcher;
    // Each snapshot pairs whether the document is stamped with the page's TrimBox as it stands
    // then.
    watcher.look = [&] { return std::make_pair(Stamped(document), Read(document, 0, "TrimBox")); };
    tool.AddGeometryListener(watcher);
    const standin::DeviceRect start = DeviceOf(view, kTrim);
    const int32_t midY = (start.top + start.bottom) / 2;
    ASSERT_TRUE(Drag(tool, view, {start.right, midY}, {{start.right + 5, midY}}));

    // The last entry is the commit; earlier ones came from the moves.
    ASSERT_FALSE(watcher.seen.empty());
    EXPECT_TRUE(watcher.seen.back().first) << "stamped before the listeners hear the commit";
    EXPECT_EQ(watcher.seen.back().second, kTrim) << "the page still holds the old box";
    // Once the drag is over, the page does hold the new box.
    EXPECT_FALSE(Read(document, 0, "TrimBox") == kTrim);
}

TEST_F(QUIV_ToolsDragTest, ClickWithoutMovingOrOutsideEveryZoneWritesNothing) {
    PDDoc* document = nullptr;
    AVPageViewObj* view = ShowRotated(0, &document);
    tool.PrivateActivate(1);
    const standin::DeviceRect start = DeviceOf(view, kTrim);
    RecordingListener listener;
    tool.AddGeometryListener(listener);

    // On the left edge without moving; then 4 units left of the left edge, far above the box,
    // which is in no zone, dragged.
    EXPECT_TRUE(Drag(tool, view, {start.left, start.top + 10}, {}));
    EXPECT_TRUE(Drag(tool, view, {start.left - 4, start.top - 50}, {{start.left + 20, start.top}}));

    // No TALV_TrimBox entry and no stamp means nothing was committed.
    EXPECT_FALSE(Has(document, 0, "TALV_TrimBox"));
    EXPECT_FALSE(Stamped(document));
    // The listener heard the unchanged box while the zone-less drag moved.
    ASSERT_EQ(listener.boxes.size(), 1u);
    EXPECT_EQ(listener.boxes[0], kTrim);
}

TEST_F(QUIV_ToolsDragTest, ABoxThinnerThanADeviceUnitKeepsItsEdges) {
    // [100 400 500 400.4] at zoom 1: its top and bottom meet on one device row.
    const ASFixedRect thin = PdfRect(Pt(100), Pt(400), Pt(500), Pt(400) + 26214);
    for (int r = 0; r < 4; ++r) {
        SCOPED_TRACE("rotation " + std::to_string(90 * r));
        standin::SamplePdf pdf = RotatedPage(90 * r);
        // The page entries are replaced so each rotated page carries the thin box instead of
        // kTrim.
        pdf.pageEntries = {"/Rotate " + std::to_string(90 * r) + " /TrimBox [100 400 500 400.4]"};
        PDDoc* document = Open(pdf);
        AVPageViewObj* view = Show(document);
        tool.PrivateActivate(1);
        const standin::DeviceRect start = DeviceOf(view, thin);
        const int32_t midX = (start.left + start.right) / 2;
        const int32_t midY = (start.top + start.bottom) / 2;

        // Clicked without moving, on the box and on its edge: nothing is written or stamped.
        ASSERT_TRUE(Drag(tool, view, {midX, midY}, {}));
        ASSERT_TRUE(Drag(tool, view, {start.left, midY}, {}));
        EXPECT_FALSE(Has(document, 0, "TALV_TrimBox"));
        EXPECT_FALSE(Stamped(document));

        // An edge dragged along the box's length moves that edge alone.
        const bool upright = r % 2 == 0;
        const standin::MousePoint grab =
            upright ? standin::MousePoint{start.left, midY} : standin::MousePoint{midX, start.top};
        const standin::MousePoint to = upright ? standin::MousePoint{grab.x + 20, grab.y}
                                               : standin::MousePoint{grab.x, grab.y + 20};
        ASSERT_TRUE(Drag(tool, view, grab, {to}));
        const ASFixedRect written = Read(document, 0, "TrimBox");
        EXPECT_EQ(written.bottom, thin.bottom);
        EXPECT_EQ(written.top, thin.top);
        // Exactly one of left and right changed, which one depending on the rotation.
        EXPECT_NE(written.left == thin.left, written.right == thin.right);
        tool.PrivateDeactivate();
    }
}

TEST_F(QUIV_ToolsDragTest, AnEdgePushedPastTheDeviceRangeStopsAtItsEnd) {
    constexpr int32_t kMax = std::numeric_limits<AVDevCoord>::max();
    constexpr int32_t kMin = std::numeric_limits<AVDevCoord>::min();
    const struct {
        // The right edge is grabbed this many units inside its device position.
        int32_t grabInside; // units inside the right edge where the drag starts
        std::vector<int32_t> xs;
    } kCases[] = {
        {2, {kMax}}, {0, {kMax, kMin, 0}}, // 0: back to five units right of the edge
    };
    for (const auto& c : kCases) {
        // The number of moves tells the two cases apart in a failure report.
        SCOPED_TRACE(c.xs.size());
        PDDoc* document = nullptr;
        AVPageViewObj* view = ShowRotated(0, &document);
        tool.PrivateActivate(1);
        const standin::DeviceRect start = DeviceOf(view, kTrim);
        const int32_t midY = (start.top + start.bottom) / 2;
        std::vector<standin::MousePoint> moves;
        for (int32_t x : c.xs) {
            moves.push_back({x == 0 ? start.right + 5 : x, midY});
        }
        ASSERT_TRUE(Drag(tool, view, {start.right - c.grabInside, midY}, moves));
        standin::DeviceRect moved = start;
        // The expected right edge is kMax when the last move was the extreme, otherwise five units
        // right of the start.
        moved.right = c.xs.back() == 0 ? start.right + 5 : kMax;
        ASFixedRect expected = kTrim;
        expected.right = standin::DeviceRectToPage(*view, moved).right;
        EXPECT_EQ(Read(document, 0, "TrimBox"), expected);
        EXPECT_GT(expected.right, kTrim.right);
        tool.PrivateDeactivate();
    }
}

TEST_F(QUIV_ToolsDragTest, LeftZoneReachesThreeUnitsAlongTheWholeGuideLine) {
    PDDoc* document = nullptr;
    AVPageViewObj* view = ShowRotated(0, &document);
    tool.PrivateActivate(1);
    const standin::DeviceRect start = DeviceOf(view, kTrim);
    // The grab is 3 units left of the left edge and 50 above the top; it still takes the left
    // edge, whereas the test above shows 4 units is outside every zone.
    ASSERT_TRUE(Drag(tool, view, {start.left - 3, start.top - 50}, {{start.left + 7, start.top}}));

    const ASFixedRect written = Read(document, 0, "TrimBox");
    EXPECT_NE(written.left, kTrim.left);
    EXPECT_EQ(written.top, kTrim.top);
    EXPECT_EQ(written.right, kTrim.right);
    EXPECT_EQ(written.bottom, kTrim.bottom);
}

TEST_F(QUIV_ToolsDragTest, ListenersHearEveryMoveAndTheCommitInOrder) {
    PDDoc* document = nullptr;
    AVPageViewObj* view = ShowRotated(0, &document);
    tool.PrivateActivate(1);
    RecordingListener first;
    RecordingListener second;
    tool.AddGeometryListener(first);
    tool.AddGeometryListener(second);
    const standin::DeviceRect start = DeviceOf(view, kTrim);
    const int32_t midY = (start.top + start.bottom) / 2;
    ASSERT_TRUE(Drag(tool, view, {start.right, midY},
                     {{start.right + 2, midY}, {start.right + 2, midY}, {start.right + 5, midY}}));

    // Two moves (the repeated point is no move), then the commit.
    ASSERT_EQ(first.boxes.size(), 3u);
    EXPECT_EQ(first.boxes, second.boxes);
    EXPECT_EQ(first.types, std::vector<QUIV_BoxType>(3, QUIV_TrimBoxType));
    EXPECT_EQ(first.boxes.back(), Read(document, 0, "TrimBox"));
    // The first move, 2 units right, leaves the right edge short of the second move's 5.
    EXPECT_LT(first.boxes[0].right, first.boxes[1].right);
}

TEST_F(QUIV_ToolsDragTest, InactiveToolDeclinesClicksAndCursorRequests) {
    PDDoc* document = nullptr;
    AVPageViewObj* view = ShowRotated(0, &document);
    const standin::DeviceRect start = DeviceOf(view, kTrim);
    // A tool that was never activated declines both the drag and the cursor request, and sets no
    // cursor.
    EXPECT_FALSE(Drag(tool, view, {start.left, start.top + 10}, {{start.left + 10, start.top}}));
    EXPECT_FALSE(tool.AdjustCursor(view, start.left, start.top + 10));
    EXPECT_FALSE(Has(document, 0, "TALV_TrimBox"));
    EXPECT_EQ(m_host.PageViews().Cursors().Current(), nullptr);
}

// A drag works on the box of the page it is in, even when the tool last drew another view.
TEST_F(QUIV_ToolsDragTest, DragUsesTheBoxOfTheClickedViewNotTheLastDrawn) {
    standin::SamplePdf pdf = RotatedPage(0);
    // The pdf gains a second page whose trim box differs from kTrim.
    pdf.pageEntries.push_back("/TrimBox [50 60 250 300]");
    PDDoc* document = Open(pdf);
    // The first view shows page 0 of one document; the second shows page 1 of another document
    // opened from the same sample.
    AVPageViewObj* first = Show(document, 0);
    PDDoc* other = Open(pdf);
    AVPageViewObj* second = Show(other, 1);
    tool.PrivateActivate(1);
    // Drawing the second view makes it the tool's last drawn view.
    tool.Draw(second);
    // Committing the first page's own box changes nothing there.
    tool.SetRect(kTrim, first);
    EXPECT_FALSE(Has(document, 0, "TALV_TrimBox"));
    EXPECT_FALSE(Stamped(document));

    tool.Draw(second);
    const standin::DeviceRect start = DeviceOf(first, kTrim);
    const int32_t midY = (start.top + start.bottom) / 2;
    ASSERT_TRUE(Drag(tool, first, {start.right, midY}, {{start.right + 10, midY}}));

    const ASFixedRect written = Read(document, 0, "TrimBox");
    EXPECT_EQ(written.left, kTrim.left);
    EXPECT_EQ(written.top, kTrim.top);
    EXPECT_EQ(written.bottom, kTrim.bottom);
    // The right edge comes from converting the first view's device rectangle with its right side
    // moved 10 units.
    EXPECT_EQ(written.right, standin::DeviceRectToPage(
                                 *first, {start.left, start.top, start.right + 10, start.bottom})
                                 .right);
    // The other document, whose view was drawn last, is untouched.
    EXPECT_FALSE(Has(other, 1, "TALV_TrimBox"));
}

TEST_F(QUIV_ToolsDragTest, CommitInvalidatesAStripAtEachMovedEdgeOnly) {
    PDDoc* document = nullptr;
    AVPageViewObj* view = ShowRotated(0, &document);
    tool.PrivateActivate(1);
    const standin::DeviceRect start = DeviceOf(view, kTrim);
    const standin::DeviceRect aperture = view->aperture;
    const int32_t midY = (start.top + start.bottom) / 2;
    // Clearing the operations leaves only those made by this drag.
    m_host.PageViews().Drawing().ClearOps();
    ASSERT_TRUE(Drag(tool, view, {start.right, midY}, {{start.right + 10, midY}}));

    const std::vector<standin::DrawOp> invalidated = OpsOf(standin::DrawOp::kInvalidateRect);
    ASSERT_EQ(invalidated.size(), 1u);
    // The single invalidated strip is one unit wide, ending at the old right edge, and spans the
    // aperture's height with 2 units of margin above and below.
    EXPECT_EQ(invalidated[0].rect, (standin::DeviceRect{start.right - 1, aperture.top - 2,
                                                        start.right, aperture.bottom + 2}));
    EXPECT_EQ(OpsOf(standin::DrawOp::kRedraw).size(), 1u);
}

TEST_F(QUIV_ToolsDragTest, CropBoxCommitWritesTheBoxWhenThePageHadNone) {
    PDDoc* document = nullptr;
    AVPageViewObj* view = ShowRotated(0, &document);
    QUIV_CropBoxTool crop;
    crop.PrivateActivate(1);
    ASSERT_FALSE(Has(document, 0, "CropBox"));
    // With no CropBox on the page, the drag starts from the 600 x 800 media box.
    const standin::DeviceRect start = DeviceOf(view, PdfRect(0, 0, Pt(600), Pt(800)));
    const int32_t midX = (start.left + start.right) / 2;
    ASSERT_TRUE(Drag(crop, view, {midX, start.bottom}, {{midX, start.bottom - 30}}));

    const ASFixedRect written = Read(document, 0, "CropBox");
    EXPECT_EQ(written.left, 0);
    EXPECT_EQ(written.right, Pt(600));
    EXPECT_EQ(written.top, Pt(800));
    // At zoom 1.5, 30 device units upward move the bottom by 20 points, from 0 to 20; the other
    // three sides keep the media box values.
    EXPECT_EQ(written.bottom, Pt(20));
}

} // namespace
