// Where a box moved by an inside drag must lie: moved by the page length of the move, held where
// an edge would leave the 16.16 range, to within the rounding of the view's conversions.
#include "ViewerDrag.h"
#include "ViewerScriptPlayer.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>

namespace standin {
namespace {

constexpr ASFixed Pt(double points) {
    return static_cast<ASFixed>(points * 65536);
}

// left, bottom, right, top in points.
ASFixedRect PageBox(double left, double bottom, double right, double top) {
    return ASFixedRect{Pt(left), Pt(top), Pt(right), Pt(bottom)};
}

TEST(ViewerDragTest, AMovedBoxLiesWhereTheMovesPageLengthTakesIt) {
    const ASFixedRect kA4 = PageBox(0, 0, 595.5, 842);
    const struct {
        const char* name;
        ASFixedRect before;
        ASFixedRect after;
        double x;
        double y;
        const char* failure; // null when the box lies where it should
    } kCases[] = {
        {"moved whole", kA4, PageBox(-13000, 10, -12404.5, 852), -13000, 10, nullptr},
        {"a few roundings off", kA4,
         ASFixedRect{Pt(-13000) + 12, Pt(842), Pt(-12404.5) + 12, Pt(0) - 12}, -13000, 0, nullptr},
        {"held at the end of the range", PageBox(31000, 0, 32767, 3000),
         ASFixedRect{Pt(31000) + 0xFFFF, Pt(3000), INT32_MAX, Pt(0)}, 200, 0, nullptr},
        {"held short of the page length", kA4, PageBox(-12768, 0, -12172.5, 842), -13000, 0,
         "the plug-in moved the box to [-12768 0 -12172.5 842], not by (-13000, 0) points to "
         "[-13000 0 -12404.5 842] as the move at the view's zoom shifts it"},
        {"left where it was", kA4, kA4, 0, 20000,
         "the plug-in left the box at [0 0 595.5 842], not moved by (0, 20000) points to "
         "[0 20000 595.5 20842] as the move at the view's zoom shifts it"},
        {"not held at the end of the range", PageBox(31000, 0, 32767, 3000),
         PageBox(31000, 0, 32767, 3000), 200, 0,
         "the plug-in left the box at [31000 0 32767 3000], not moved by (0.99998, 0) points to "
         "[31000.99998 0 32767.99998 3000] as the move at the view's zoom shifts it"},
        {"resized", kA4, PageBox(100, 0, 695, 842), 100, 0,
         "the plug-in moved the box to [100 0 695 842], not by (100, 0) points to "
         "[100 0 695.5 842] as the move at the view's zoom shifts it"},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.name);
        try {
            RequireMovedBy(c.before, c.after, c.x, c.y);
            EXPECT_EQ(c.failure, nullptr);
        } catch (const ViewerActionFailure& e) {
            ASSERT_NE(c.failure, nullptr) << e.what();
            EXPECT_EQ(std::string(e.what()), c.failure);
        }
    }
}

} // namespace
} // namespace standin
