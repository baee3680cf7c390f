// A drag of the script in device coordinates: where the mouse presses, moves and releases, held
// within the device coordinates of the viewer's flavour, the grip that the box tool took, read
// from the guide lines that follow the mouse, and where a moved box went.
#pragma once

#include "HostDrawing.h"
#include "HostMouse.h"
#include "HostTypes.h"
#include "ViewerScript.h"

#include <string>
#include <vector>

namespace standin {

// Sides of a box as the tools' hit codes give them: 1 top, 2 left, 4 bottom, 8 right; 15 inside.
int GripSides(ScriptHandle grip);

// "the left edge", "the top-right corner", "the inside", "no grip".
std::string GripName(int sides);

struct DragPoints {
    MousePoint press;
    // One unit away from the press on both axes, where every side that the tool grabbed moves.
    MousePoint probe;
    MousePoint release;
};

// The press at the grip of the box (its device rectangle, not held to the device range), a
// probe, and the release (dx, dy) from the press. Throws ViewerActionFailure when the press or
// the release lies beyond the flavour's device coordinates, or, for the inside, when a side that
// the move moves does before or after the move (or the box spans the whole range).
DragPoints PlanDrag(const DeviceRect& box, ScriptHandle grip, int dx, int dy);

// The sides that the tool took at the press, from the outlines it inverted before the first poll
// (`atPress`) and between the first and the second (`atProbe`): those that moved with the probe.
// -1 when the outlines show no such move: the second group does not erase the first and show
// as many new ones.
int GuideSides(const std::vector<DeviceRect>& atPress, const std::vector<DeviceRect>& atProbe);

// After an inside drag: the box (normalised) must have moved from `before` to `after` by (x, y)
// points, the page length of the move at the view's zoom and rotation, held on each axis where
// an edge would leave the 16.16 range, to within the rounding of the view's conversions. Throws
// ViewerActionFailure, naming the box as it lies and as it should, when it did not.
void RequireMovedBy(const ASFixedRect& before, const ASFixedRect& after, double x, double y);

} // namespace standin
