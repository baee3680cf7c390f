/*
 * Converts between page space, in points with y growing upwards, and device space, with y growing
 * downwards, for one page view. The page's media box and /Rotate are read again through the page's
 * document on each conversion. ToDevice and ToPage are inverses before rounding. The public
 * functions round the results to whole device units or to 16.16 fixed values and normalise the
 * rectangles.
 */
#include "HostPageViewsGeometry.h"

#include "HostDocument.h"
#include "PageBoxReader.h"

#include <qpdf/QPDFObjectHandle.hh>

#include <algorithm>
#include <cmath>
#include <string>

namespace standin {
namespace {

QPDFObjectHandle PageObject(const AVPageViewObj& view) {
    // Looks the page object up by the shown page's number in its document, so every caller needs a
    // page shown.
    return view.page->document->PageObject(view.page->number);
}

double FixedToDouble(ASFixed value) {
    // 16.16 fixed point: 98304 gives 1.5.
    return value / 65536.0;
}

// The media box as left, bottom, right, top, normalised, in the 16.16 values that
// PDPageGetMediaBox gives: a page length then depends only on the device distance and the zoom,
// not on where the media box lies, so that a box moved there and back comes back exactly.
void MediaBox(const AVPageViewObj& view, double box[4]) {
    const ASFixedRect read = PageMediaBoxFixed(PageObject(view));
    box[0] = FixedToDouble(read.left);
    box[1] = FixedToDouble(read.bottom);
    box[2] = FixedToDouble(read.right);
    box[3] = FixedToDouble(read.top);
}

ASFixed DoubleToFixed(double value) {
    // Rounds half up, so 1.5 becomes 98304, then clamps to the 32-bit range so the cast cannot
    // overflow.
    const double scaled = std::floor(value * 65536.0 + 0.5);
    return static_cast<ASFixed>(std::clamp(scaled, -2147483648.0, 2147483647.0));
}

int32_t RoundToDevice(double value) {
    // Rounds halves towards positive infinity: 2.5 becomes 3 and -2.5 becomes -2, then clamps to
    // the 32-bit range.
    return static_cast<int32_t>(std::clamp(std::floor(value + 0.5), -2147483648.0, 2147483647.0));
}

struct Point {
    double x;
    double y;
};

// Page space to device space, before rounding.
Point ToDevice(const AVPageViewObj& view, const double box[4], int rotation, Point page) {
    const double left = box[0], bottom = box[1], right = box[2], top = box[3];
    Point unscaled{};
    // Each case measures from the media-box corner that the rotation puts at the top left. With
    // rotation 0, box 0,0,612,792, zoom 2 and origin (10, 20), page point (100, 700) lies 100
    // right of and 92 below that corner, giving device (210, 204).
    switch (rotation) {
    case 90:
        unscaled = {page.y - bottom, page.x - left};
        break;
    case 180:
        unscaled = {right - page.x, page.y - bottom};
        break;
    case 270:
        unscaled = {top - page.y, right - page.x};
        break;
    default:
        unscaled = {page.x - left, top - page.y};
        break;
    }
    return {view.originX + unscaled.x * view.zoom, view.originY + unscaled.y * view.zoom};
}

// The page move of a move of u points right and v points down the device space.
Point PageMove(int rotation, double u, double v) {
    // Turns a device move back into page axes; at rotation 0 a move down the device, positive v,
    // lowers page y.
    switch (rotation) {
    case 90:
        return {v, u};
    case 180:
        return {-u, v};
    case 270:
        return {-v, -u};
    default:
        return {u, -v};
    }
}

Point ToPage(const AVPageViewObj& view, const double box[4], int rotation, Point device) {
    const double left = box[0], bottom = box[1], right = box[2], top = box[3];
    // The corner of the media box shown at the origin.
    const Point corner = rotation == 90    ? Point{left, bottom}
                         : rotation == 180 ? Point{right, bottom}
                         : rotation == 270 ? Point{right, top}
                                           : Point{left, top};
    // Undoes ToDevice: in its example, device (210, 204) gives u 100 and v 92, a page move of
    // (100, -92) and, from corner (0, 792), page point (100, 700).
    const Point move = PageMove(rotation, (device.x - view.originX) / view.zoom,
                                (device.y - view.originY) / view.zoom);
    return {corner.x + move.x, corner.y + move.y};
}

} // namespace

int PageRotation(const AVPageViewObj& view) {
    // An inherited /Rotate counts, and anything but an integer means 0.
    QPDFObjectHandle rotate = InheritedValue(PageObject(view), "/Rotate");
    if (!rotate.isInteger()) {
        return 0;
    }
    // Brought into 0..359 first, negative values included, then rounded down to a multiple of 90:
    // -90 gives 270 and 100 gives 90.
    const long long degrees = ((rotate.getIntValue() % 360) + 360) % 360;
    return static_cast<int>(degrees - degrees % 90);
}

ASFixedRect PageMediaBox(const AVPageViewObj& view) {
    return PageMediaBoxFixed(PageObject(view));
}

double FitZoom(const AVPageViewObj& view) {
    double box[4];
    MediaBox(view, box);
    // At 90 or 270 degrees the box's width and height swap.
    const bool turned = PageRotation(view) % 180 == 90;
    const double width = turned ? box[3] - box[1] : box[2] - box[0];
    const double height = turned ? box[2] - box[0] : box[3] - box[1];
    // The aperture width less twice the left margin: aperture 0..620 with originX 10 leaves 600,
    // and with a 600 by 800 box, aperture height 840 and originY 20 the zoom is min(1, 1) = 1.
    const double roomX = double(view.aperture.right) - view.aperture.left -
                         2.0 * (double(view.originX) - view.aperture.left);
    const double roomY = double(view.aperture.bottom) - view.aperture.top -
                         2.0 * (double(view.originY) - view.aperture.top);
    const double zoom = std::min(roomX / width, roomY / height);
    // A NaN from the first ratio, such as 0/0 for an empty box with no room, gives the largest
    // zoom; an infinite ratio is clamped to it.
    return std::isnan(zoom) ? kLargestZoom : std::clamp(zoom, kSmallestZoom, kLargestZoom);
}

DeviceRect PageRectToDevice(const AVPageViewObj& view, const ASFixedRect& rect) {
    double box[4];
    MediaBox(view, box);
    const int rotation = PageRotation(view);
    // Opposite corners are converted and then sorted with min and max, because a rotation can swap
    // which corner ends up left or top.
    const Point a =
        ToDevice(view, box, rotation, {FixedToDouble(rect.left), FixedToDouble(rect.top)});
    const Point b =
        ToDevice(view, box, rotation, {FixedToDouble(rect.right), FixedToDouble(rect.bottom)});
    return DeviceRect{RoundToDevice(std::min(a.x, b.x)), RoundToDevice(std::min(a.y, b.y)),
                      RoundToDevice(std::max(a.x, b.x)), RoundToDevice(std::max(a.y, b.y))};
}

void DeviceMoveToPage(const AVPageViewObj& view, double dx, double dy, double* x, double* y) {
    // Only zoom and rotation matter for a move; the origin and media box cancel out.
    const Point move = PageMove(PageRotation(view), dx / view.zoom, dy / view.zoom);
    *x = move.x;
    *y = move.y;
}

ASFixedRect DeviceRectToPage(const AVPageViewObj& view, const DeviceRect& rect) {
    double box[4];
    MediaBox(view, box);
    const int rotation = PageRotation(view);
    const Point a = ToPage(view, box, rotation, {double(rect.left), double(rect.top)});
    const Point b = ToPage(view, box, rotation, {double(rect.right), double(rect.bottom)});
    // Page y grows upwards, so the larger y becomes the top and the smaller the bottom.
    return ASFixedRect{DoubleToFixed(std::min(a.x, b.x)), DoubleToFixed(std::max(a.y, b.y)),
                       DoubleToFixed(std::max(a.x, b.x)), DoubleToFixed(std::min(a.y, b.y))};
}

} // namespace standin
