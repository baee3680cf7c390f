// Dragging a box there and back: a moved box keeps its size bit for bit and comes back exactly;
// an edge or corner drag leaves the edges it did not grab untouched; under every rotation and at
// zoom levels where device units are no whole page units.
#include "QUIV_ToolsFixture.h"

#include <cmath>
#include <cstdint>
#include <limits>
#include <string>

namespace {

// 190 x 277 mm at 10 mm from the corner of an A4 page, as the file writes it.
const char kBoxEntry[] = "/TrimBox [28.346457 28.346457 566.929134 813.543307]";

// Where the drag grabs the box, as device sides: 1 top, 2 left, 4 bottom, 8 right; 15 inside.
enum Grip { kGripTop = 1, kGripLeft = 2, kGripBottom = 4, kGripRight = 8, kGripInside = 15 };

standin::MousePoint GripPoint(const standin::DeviceRect& d, int grip) {
    const auto midX = static_cast<int32_t>((int64_t{d.left} + d.right) / 2);
    const auto midY = static_cast<int32_t>((int64_t{d.top} + d.bottom) / 2);
    return {grip == kGripInside   ? midX
            : (grip & kGripLeft)  ? d.left
            : (grip & kGripRight) ? d.right
                                  : midX,
            grip == kGripInside    ? midY
            : (grip & kGripTop)    ? d.top
            : (grip & kGripBottom) ? d.bottom
                                   : midY};
}

// The page sides that the grabbed device sides show, as a mask of page sides in the same
// encoding (1 top, 2 left, 4 bottom, 8 right), under rotation index r.
int PageSidesShown(int grip, int r) {
    int sides = 0;
    for (int bit = 0; bit < 4; ++bit) {
        if (grip & (1 << bit)) {
            // Device top, left, bottom, right show, turned by 90 degrees per step, the page's
            // left, bottom, right, top.
            sides |= 1 << ((bit + r) % 4);
        }
    }
    return sides;
}

class QUIV_ToolsMoveTest : public QUIV_ToolsTest {
protected:
    QUIV_TrimBoxTool tool;
};

TEST_F(QUIV_ToolsMoveTest, ThereAndBackUnderEachRotationZoomAndGrip) {
    const double kZooms[] = {0.5, 1.5, 2, 0.95};
    const int kGrips[] = {kGripInside, kGripLeft, kGripTop, kGripRight | kGripBottom,
                          kGripTop | kGripLeft};
    for (int r = 0; r < 4; ++r) {
        for (double zoom : kZooms) {
            for (int grip : kGrips) {
                SCOPED_TRACE("rotation " + std::to_string(90 * r) + " zoom " +
                             std::to_string(zoom) + " grip " + std::to_string(grip));
                standin::SamplePdf pdf;
                pdf.pageTreeEntries = "/MediaBox [0 0 595.275591 841.889764]";
                pdf.pageEntries = {std::string(kBoxEntry) + " /Rotate " + std::to_string(90 * r)};
                PDDoc* document = Open(pdf);
                AVPageViewObj* view = Show(document);
                m_host.PageViews().SetZoom(view, zoom);
                tool.PrivateActivate(1);
                const ASFixedRect start = Read(document, 0, "TrimBox");

                const int32_t dx = 10;
                const int32_t dy = -7;
                standin::MousePoint grab = GripPoint(DeviceOf(view, start), grip);
                ASSERT_TRUE(
                    Drag(tool, view, grab, {{grab.x + 4, grab.y}, {grab.x + dx, grab.y + dy}}));
                const ASFixedRect there = Read(document, 0, "TrimBox");
                EXPECT_FALSE(there == start);

                grab = GripPoint(DeviceOf(view, there), grip);
                ASSERT_TRUE(Drag(tool, view, grab, {{grab.x - dx, grab.y - dy}}));
                const ASFixedRect back = Read(document, 0, "TrimBox");

                if (grip == kGripInside) {
                    EXPECT_EQ(there.right - there.left, start.right - start.left);
                    EXPECT_EQ(there.top - there.bottom, start.top - start.bottom);
                    // Moved by the page length of the device movement, in the page's directions.
                    const double x = (there.left - start.left) / 65536.0 * zoom;
                    const double y = (there.bottom - start.bottom) / 65536.0 * zoom;
                    const double kExpected[4][2] = {{dx, -dy}, {dy, dx}, {-dx, dy}, {-dy, -dx}};
                    EXPECT_NEAR(x, kExpected[r][0], 0.001);
                    EXPECT_NEAR(y, kExpected[r][1], 0.001);
                    EXPECT_EQ(back, start);
                } else {
                    const int moved = PageSidesShown(grip, r);
                    for (const ASFixedRect* after : {&there, &back}) {
                        if (!(moved & kGripTop)) {
                            EXPECT_EQ(after->top, start.top);
                        }
                        if (!(moved & kGripLeft)) {
                            EXPECT_EQ(after->left, start.left);
                        }
                        if (!(moved & kGripBottom)) {
                            EXPECT_EQ(after->bottom, start.bottom);
                        }
                        if (!(moved & kGripRight)) {
                            EXPECT_EQ(after->right, start.right);
                        }
                    }
                }
                tool.PrivateDeactivate();
            }
        }
    }
}

TEST_F(QUIV_ToolsMoveTest, AMovedBoxStopsAtTheEndsOfTheFixedRangeKeepingItsSize) {
    const struct {
        const char* box;
        int32_t dx;
        ASFixed left;
        ASFixed right;
    } kCases[] = {
        {"[31000 0 32767 3000]", 20, Pt(31000) + 0xFFFF, INT32_MAX},
        {"[-32767.5 0 -31000 3000]", -20, INT32_MIN, Pt(-31000) - 0x8000},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.box);
        standin::SamplePdf pdf;
        pdf.pageTreeEntries = "/MediaBox [-32768 0 32767 3000]";
        pdf.pageEntries = {std::string("/TrimBox ") + c.box};
        PDDoc* document = Open(pdf);
        AVPageViewObj* view = Show(document);
        m_host.PageViews().SetZoom(view, 0.01);
        tool.PrivateActivate(1);
        const ASFixedRect start = Read(document, 0, "TrimBox");
        const standin::MousePoint grab = GripPoint(DeviceOf(view, start), kGripInside);
        ASSERT_TRUE(Drag(tool, view, grab, {{grab.x + c.dx, grab.y}}));
        const ASFixedRect moved = Read(document, 0, "TrimBox");
        EXPECT_EQ(moved.left, c.left);
        EXPECT_EQ(moved.right, c.right);
        EXPECT_EQ(moved.top, start.top);
        EXPECT_EQ(moved.bottom, start.bottom);
        tool.PrivateDeactivate();
    }
}

TEST_F(QUIV_ToolsMoveTest, AMoveThatTheViewHoldsShortStillStopsAtTheEndOfTheRange) {
    // A view scrolled so that the page's corner lies at the end of the device range: the long
    // move's pieces can be measured only leftwards from it, where at zoom 0.1 a piece (32,760
    // points) from page x = -1000 ends beyond the 16.16 range and the view holds it at the end.
    // Even the length held short carries the box past that end, so it stops there.
    standin::SamplePdf pdf;
    pdf.pageEntries = {"/MediaBox [-1000 0 0 800] /TrimBox [-3000 100 -2500 500]"};
    PDDoc* document = Open(pdf);
    AVPageViewObj* view = Show(document);
    m_host.PageViews().SetZoom(view, 0.1);
    view->originX = std::numeric_limits<AVDevCoord>::max();
    tool.PrivateActivate(1);
    const ASFixedRect start = Read(document, 0, "TrimBox");
    const standin::MousePoint grab = GripPoint(DeviceOf(view, start), kGripInside);
    ASSERT_TRUE(Drag(tool, view, grab, {{grab.x - 3300, grab.y}}));
    const ASFixedRect moved = Read(document, 0, "TrimBox");
    EXPECT_EQ(moved.left, INT32_MIN);
    EXPECT_EQ(moved.right, INT32_MIN + Pt(500));
    EXPECT_EQ(moved.top, start.top);
    EXPECT_EQ(moved.bottom, start.bottom);
    tool.PrivateDeactivate();
}

} // namespace
