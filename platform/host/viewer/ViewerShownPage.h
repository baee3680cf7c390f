// The page a view shows, rendered alone: copied into a one-page document with the media box and
// rotation the view uses, so that the rest of the file neither costs nor renumbers it, and
// rendered by poppler as pdftoppm renders it (anti-aliased) within one rectangle of the view
// only, in a child process stopped at a time limit.
#pragma once

#include "HostDrawing.h"
#include "HostPageViewsGeometry.h"

#include <cstdint>
#include <vector>

namespace standin {

// RGB pixels, row after row, 3 bytes each.
struct RenderedArea {
    DeviceRect area;
    std::vector<uint8_t> pixels;
};

// Renders the part of the shown page that lies in `window`; the area is empty when none of the
// page does. Throws HostError when the page cannot be rendered, when poppler renders another
// page than the one shown, or an image of another size than asked, or when the render takes
// longer than `seconds`.
RenderedArea RenderShownPage(const AVPageViewObj& view, const DeviceRect& window, int seconds);

} // namespace standin
