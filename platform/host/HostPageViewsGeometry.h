// A page view of the stand-in viewer and its page <-> device conversions. The view shows one
// page: its media box, turned by the page's rotation and scaled by the zoom, with the box's
// displayed top-left corner at the view's origin; device y grows downwards.
#pragma once

#include "HostDrawing.h"

#include "AcroViewTypes.h"
#include "HostTypes.h"

#include <cstdint>

namespace standin {

constexpr int16_t kLayoutSinglePage = 1;
constexpr int16_t kLayoutContinuous = 2;

// Flags of the page-view-did-change notification.
constexpr int16_t kPageViewScrolled = 0x01;
constexpr int16_t kPageViewPageChanged = 0x02;
constexpr int16_t kPageViewLayoutChanged = 0x04;
constexpr int16_t kPageViewZoomChanged = 0x08;

// The zoom factors that a page view takes: the positive steps of a 16.16 scale.
constexpr double kSmallestZoom = 1.0 / 65536;
constexpr double kLargestZoom = 2147483647.0 / 65536;

} // namespace standin

struct AVPageViewObj {
    AVDoc* document;
    // Held acquired while the view shows it.
    PDPage* page;
    double zoom;
    int16_t layout;
    // The visible part of the view.
    standin::DeviceRect aperture;
    // Where the displayed top-left corner of the page lies.
    int32_t originX;
    int32_t originY;
};

namespace standin {

// Normalised: left <= right, top <= bottom; each coordinate rounded to the nearest unit.
DeviceRect PageRectToDevice(const AVPageViewObj& view, const ASFixedRect& rect);
// Normalised: left <= right, bottom <= top; each coordinate rounded to the nearest 1/65536.
ASFixedRect DeviceRectToPage(const AVPageViewObj& view, const DeviceRect& rect);

// The page move, in points along page x and y, of a move of dx, dy device units at the view's
// zoom and rotation; not rounded, not bounded.
void DeviceMoveToPage(const AVPageViewObj& view, double dx, double dy, double* x, double* y);

// The rotation (0, 90, 180, 270) and media box of the page shown, as the viewer reads them.
int PageRotation(const AVPageViewObj& view);
ASFixedRect PageMediaBox(const AVPageViewObj& view);

// The zoom at which the page's media box, as rotated, fits into the aperture with the margins
// that the origin leaves at its top and left also at its bottom and right; held within the
// zoom range.
double FitZoom(const AVPageViewObj& view);

} // namespace standin
