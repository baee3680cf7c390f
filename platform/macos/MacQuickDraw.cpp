#include "MacQuickDraw.h"

#include "MacWindows.h"

#include <cstring>

namespace {

struct Graphics {
    CGrafPtr port = nullptr;
    // Rect order is top, left, bottom, right, so the default screen is 1024 wide and 768 tall.
    GDevice mainDevice{0, {0, 0, 768, 1024}};
    GDPtr mainPointer = &mainDevice;
    GDHandle device = &mainPointer;
};

Graphics& State() {
    static Graphics graphics;
    return graphics;
}

} // namespace

void GetGWorld(CGrafPtr* port, GDHandle* device) {
    if (port)
        *port = State().port;
    if (device)
        *device = State().device;
}

void SetGWorld(CGrafPtr port, GDHandle device) {
    State().port = port;
    // A null device falls back to the main device, so GetGDevice does not return null after
    // SetGWorld.
    State().device = device ? device : GetMainDevice();
}

GDHandle GetMainDevice() {
    return &State().mainPointer;
}

GDHandle GetGDevice() {
    return State().device;
}

void GlobalToLocal(Point* point) {
    // When the current port is no window's port, the point is left unchanged. For example, bounds
    // left 100 and top 50 turn a global (h 130, v 70) into (30, 20).
    WindowRef window = GetWindowFromPort(State().port);
    if (!point || !window)
        return;
    Rect bounds = standin::MacDescribeWindow(window).bounds;
    point->h = static_cast<SInt16>(point->h - bounds.left);
    point->v = static_cast<SInt16>(point->v - bounds.top);
}

void GetFNum(ConstStr255Param name, SInt16* familyID) {
    // Names match exactly and case-sensitively, comparing the Pascal length byte first. Any other
    // name leaves the 0 set below.
    static const struct {
        const char* name;
        SInt16 id;
    } kFonts[] = {{"Chicago", 0},    {"Geneva", 3},   {"Monaco", 4},          {"Times", 20},
                  {"Helvetica", 21}, {"Courier", 22}, {"Lucida Grande", 1024}};
    if (!familyID)
        return;
    *familyID = 0;
    if (!name)
        return;
    for (const auto& font : kFonts) {
        if (std::strlen(font.name) == name[0] && std::memcmp(font.name, name + 1, name[0]) == 0)
            *familyID = font.id;
    }
}

namespace standin {

void MacSetMainScreen(const Rect& bounds) {
    State().mainDevice.gdRect = bounds;
}

} // namespace standin
