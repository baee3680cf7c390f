// A picture of a page view as the user would see it: its window, with the part of the shown page
// that lies in it rendered by poppler at the view's zoom, rotation and scroll, the drawing record
// of the view replayed on top (repaints, outlines in their colours, inverted outlines), and under
// it a band with the key of the boxes whose outlines show.
#pragma once

#include "HostDrawing.h"
#include "HostPageViewsGeometry.h"
#include "ViewerPictureChild.h"

#include <string>
#include <vector>

namespace standin {

// Writes the PNG file completely or not at all; throws HostError when the page cannot be
// rendered within `seconds` (1 to kMostPictureSeconds) or the file cannot be written.
void WritePageViewPicture(const AVPageViewObj& view, const std::vector<DrawOp>& ops,
                          const std::string& path, int seconds = kDefaultPictureSeconds);

} // namespace standin
