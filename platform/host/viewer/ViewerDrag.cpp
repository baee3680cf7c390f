#include "ViewerDrag.h"

#include "ViewerScriptPlayer.h"

#include "HostTypes.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <limits>
#include <string>
#include <utility>
#include <vector>

namespace standin {
namespace {

constexpr int kTop = 1;
constexpr int kLeft = 2;
constexpr int kBottom = 4;
constexpr int kRight = 8;
constexpr int kInside = kTop | kLeft | kBottom | kRight;

// The device coordinates of the flavour: 16-bit on Windows, 32-bit on the Mac.
constexpr int64_t kLowest = std::numeric_limits<AVDevCoord>::min();
constexpr int64_t kHighest = std::numeric_limits<AVDevCoord>::max();

struct Point {
    int64_t x;
    int64_t y;
};

bool Within(int64_t value) {
    return value >= kLowest && value <= kHighest;
}

bool Within(const Point& point) {
    return Within(point.x) && Within(point.y);
}

// Where the tool sees a coordinate: held to the device range.
int64_t Held(int64_t value) {
    return std::clamp(value, kLowest, kHighest);
}

std::string RangeText() {
    return "(" + std::to_string(kLowest) + " to " + std::to_string(kHighest) + ")";
}

std::string PointText(const Point& point) {
    return "(" + std::to_string(point.x) + ", " + std::to_string(point.y) + ")";
}

std::string BoxText(const DeviceRect& box, int64_t dx, int64_t dy) {
    return PointText({box.left + dx, box.top + dy}) + " to " +
           PointText({box.right + dx, box.bottom + dy});
}

Point GripPoint(const DeviceRect& box, int sides) {
    Point point{(int64_t{box.left} + box.right) / 2, (int64_t{box.top} + box.bottom) / 2};
    if (sides == kInside) {
        return point;
    }
    if (sides & kLeft) {
        point.x = box.left;
    }
    if (sides & kRight) {
        point.x = box.right;
    }
    if (sides & kTop) {
        point.y = box.top;
    }
    if (sides & kBottom) {
        point.y = box.bottom;
    }
    return point;
}

// One unit along an axis, away from the end of the device range where the press or a side of the
// box as the tool sees it lies, so that every side that follows the mouse moves.
int64_t ProbeStep(int64_t press, int64_t side, int64_t otherSide) {
    if (press < kHighest && Held(std::max(side, otherSide)) < kHighest) {
        return 1;
    }
    if (press > kLowest && Held(std::min(side, otherSide)) > kLowest) {
        return -1;
    }
    return press < kHighest ? 1 : -1;
}

MousePoint ToMouse(const Point& point) {
    return MousePoint{static_cast<int32_t>(point.x), static_cast<int32_t>(point.y)};
}

constexpr double kFixedOne = 65536.0;
// How far, in 1/65536 point, a moved edge may lie from the exact page length: the view rounds
// every page value that it gives to 1/65536 point, and the plug-in reads the box and measures a
// long move through a few of them.
constexpr double kRounding = 16;

// A shift in 1/65536 point of the edges low and high of an axis, held so that both stay within
// the 16.16 range.
double HeldShift(double shift, ASFixed low, ASFixed high) {
    return std::clamp(shift, double{INT32_MIN} - low, double{INT32_MAX} - high);
}

// A value in 1/65536 point as points, with up to five decimals.
std::string PointsText(double value) {
    char text[48];
    std::snprintf(text, sizeof text, "%.5f", value / kFixedOne);
    std::string points = text;
    points.erase(points.find_last_not_of('0') + 1);
    if (points.back() == '.') {
        points.pop_back();
    }
    return points == "-0" ? "0" : points;
}

// Left, bottom, right, top, as PDF files and `print boxes` give a box.
std::string PageBoxText(double left, double bottom, double right, double top) {
    return "[" + PointsText(left) + " " + PointsText(bottom) + " " + PointsText(right) + " " +
           PointsText(top) + "]";
}

} // namespace

int GripSides(ScriptHandle grip) {
    switch (grip) {
    case ScriptHandle::kLeft:
        return kLeft;
    case ScriptHandle::kRight:
        return kRight;
    case ScriptHandle::kTop:
        return kTop;
    case ScriptHandle::kBottom:
        return kBottom;
    case ScriptHandle::kTopLeft:
        return kTop | kLeft;
    case ScriptHandle::kTopRight:
        return kTop | kRight;
    case ScriptHandle::kBottomLeft:
        return kBottom | kLeft;
    case ScriptHandle::kBottomRight:
        return kBottom | kRight;
    default:
        return kInside;
    }
}

std::string GripName(int sides) {
    if (sides == 0) {
        return "no grip";
    }
    if (sides == kInside) {
        return "the inside";
    }
    const char* const vertical = sides & kTop ? "top" : sides & kBottom ? "bottom" : nullptr;
    const char* const horizontal = sides & kLeft ? "left" : sides & kRight ? "right" : nullptr;
    const bool opposite = (sides & (kTop | kBottom)) == (kTop | kBottom) ||
                          (sides & (kLeft | kRight)) == (kLeft | kRight);
    if (!opposite && vertical && horizontal) {
        return std::string("the ") + vertical + "-" + horizontal + " corner";
    }
    std::vector<std::string> named;
    for (const auto& [bit, word] : {std::pair<int, const char*>{kTop, "top"},
                                    {kLeft, "left"},
                                    {kBottom, "bottom"},
                                    {kRight, "right"}}) {
        if (sides & bit) {
            named.push_back(word);
        }
    }
    if (named.size() == 1) {
        return "the " + named[0] + " edge";
    }
    std::string list = "the ";
    for (size_t i = 0; i < named.size(); ++i) {
        list += (i == 0 ? "" : i + 1 == named.size() ? " and " : ", ") + named[i];
    }
    return list + " edges";
}

DragPoints PlanDrag(const DeviceRect& box, ScriptHandle grip, int dx, int dy) {
    const int sides = GripSides(grip);
    const Point press = GripPoint(box, sides);
    const Point release{press.x + dx, press.y + dy};
    if (!Within(press)) {
        throw ViewerActionFailure(
            (sides == kInside ? std::string("the box's middle") : GripName(sides)) + " lies at " +
            PointText(press) + ", beyond the device coordinates " + RangeText());
    }
    if (sides == kInside) {
        // The tool moves the sides of the box along each axis that the move has: those must lie
        // within the range where they are and where they go.
        const auto within = [](int64_t side, int64_t otherSide, int64_t move) {
            return Within(side + move) && Within(otherSide + move);
        };
        // Sides held at both ends of the range could not both be seen to follow the mouse.
        const auto spansRange = [](int64_t side, int64_t otherSide) {
            return Held(std::min(side, otherSide)) == kLowest &&
                   Held(std::max(side, otherSide)) == kHighest;
        };
        if ((dx != 0 && !within(box.left, box.right, 0)) ||
            (dy != 0 && !within(box.top, box.bottom, 0)) || spansRange(box.left, box.right) ||
            spansRange(box.top, box.bottom)) {
            throw ViewerActionFailure("the box reaches beyond the device coordinates " +
                                      RangeText() + ": it lies at " + BoxText(box, 0, 0));
        }
        if ((dx != 0 && !within(box.left, box.right, dx)) ||
            (dy != 0 && !within(box.top, box.bottom, dy))) {
            throw ViewerActionFailure("the move ends beyond the range of device coordinates " +
                                      RangeText() + ": the box would lie at " +
                                      BoxText(box, dx, dy));
        }
    } else if (!Within(release)) {
        throw ViewerActionFailure("the move ends beyond the range of device coordinates " +
                                  RangeText() + ": " + GripName(sides) + " would be at " +
                                  PointText(release));
    }
    const Point probe{press.x + ProbeStep(press.x, box.left, box.right),
                      press.y + ProbeStep(press.y, box.top, box.bottom)};
    return DragPoints{ToMouse(press), ToMouse(probe), ToMouse(release)};
}

int GuideSides(const std::vector<DeviceRect>& atPress, const std::vector<DeviceRect>& atProbe) {
    // The probe erases the guides shown at the press and shows each again where it now lies.
    const size_t count = atPress.size();
    if (atProbe.size() != 2 * count ||
        !std::equal(atPress.begin(), atPress.end(), atProbe.begin())) {
        return -1;
    }
    int sides = 0;
    for (size_t i = 0; i < count; ++i) {
        const DeviceRect& before = atPress[i];
        const DeviceRect& after = atProbe[count + i];
        sides |= (before.top != after.top ? kTop : 0) | (before.left != after.left ? kLeft : 0) |
                 (before.bottom != after.bottom ? kBottom : 0) |
                 (before.right != after.right ? kRight : 0);
    }
    return sides;
}

void RequireMovedBy(const ASFixedRect& before, const ASFixedRect& after, double x, double y) {
    const double shiftX = HeldShift(x * kFixedOne, before.left, before.right);
    const double shiftY = HeldShift(y * kFixedOne, before.bottom, before.top);
    const auto movedBy = [](ASFixed from, ASFixed to, double shift) {
        return std::abs(static_cast<double>(to) - from - shift) <= kRounding;
    };
    if (movedBy(before.left, after.left, shiftX) && movedBy(before.right, after.right, shiftX) &&
        movedBy(before.bottom, after.bottom, shiftY) && movedBy(before.top, after.top, shiftY)) {
        return;
    }
    const bool stayed = after.left == before.left && after.bottom == before.bottom &&
                        after.right == before.right && after.top == before.top;
    throw ViewerActionFailure(
        (stayed ? "the plug-in left the box at " : "the plug-in moved the box to ") +
        PageBoxText(after.left, after.bottom, after.right, after.top) +
        (stayed ? ", not moved by (" : ", not by (") + PointsText(shiftX) + ", " +
        PointsText(shiftY) + ") points to " +
        PageBoxText(before.left + shiftX, before.bottom + shiftY, before.right + shiftX,
                    before.top + shiftY) +
        " as the move at the view's zoom shifts it");
}

} // namespace standin
