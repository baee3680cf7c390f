/*
 * Keeps headless windows in two process-wide containers: a set that answers whether a window
 * exists, and a vector holding the front-to-back order. NewCWindow puts a window into both, and
 * DisposeWindow takes it out of both before deleting it. Each window's port points back at its
 * window, so GetWindowFromPort and GetPortBounds reach the window through the port. SetPort and
 * GetPort go through GetGWorld and SetGWorld, keeping the current device. BringToFront,
 * DisposeWindow and InvalWindowRect ignore or refuse windows missing from the set, while the
 * standin accessors dereference the window directly.
 */
#include "MacWindows.h"

#include "MacWindowRecords.h"
#include "StandInFaults.h"

#include <algorithm>
#include <cstdint>
#include <set>
#include <vector>

namespace {

std::set<WindowRef>& Windows() {
    static std::set<WindowRef> windows;
    return windows;
}

// Front to back.
std::vector<WindowRef>& Order() {
    static std::vector<WindowRef> order;
    return order;
}

void RemoveFromOrder(WindowRef window) {
    std::vector<WindowRef>& order = Order();
    order.erase(std::remove(order.begin(), order.end(), window), order.end());
}

// Compared with behind as an integer; any other behind, null included, appends the window at the
// back.
constexpr intptr_t kInFrontOfAll = -1;

} // namespace

WindowRef NewCWindow(void*, const Rect* bounds, ConstStr255Param title, Boolean visible,
                     SInt16 procID, WindowRef behind, Boolean goAwayFlag, SInt32 refCon) {
    int32_t error = 0;
    // A fault that is armed wins even over valid bounds, so the caller gets null and nothing is
    // registered.
    if (standin::ShouldFail("NewCWindow", &error) || !bounds)
        return nullptr;
    auto* window = new OpaqueWindowPtr;
    window->bounds = *bounds;
    if (title)
        window->title.assign(reinterpret_cast<const char*>(title + 1), title[0]);
    window->visible = visible != 0;
    window->procID = procID;
    window->goAway = goAwayFlag != 0;
    window->refCon = refCon;
    window->port.window = window;
    Windows().insert(window);
    if (reinterpret_cast<intptr_t>(behind) == kInFrontOfAll) {
        Order().insert(Order().begin(), window);
    } else {
        Order().push_back(window);
    }
    return window;
}

void BringToFront(WindowRef window) {
    if (Windows().count(window) == 0)
        return;
    RemoveFromOrder(window);
    // Removing the window first keeps it from appearing twice in the order.
    Order().insert(Order().begin(), window);
}

void DisposeWindow(WindowRef window) {
    // erase returns 0 for an unknown or already disposed window, so disposing twice does nothing.
    if (!Windows().erase(window))
        return;
    RemoveFromOrder(window);
    CGrafPtr current = nullptr;
    GDHandle device = nullptr;
    GetGWorld(&current, &device);
    // Resetting the current port keeps a later GetPort from returning the port of the deleted
    // window.
    if (current == &window->port)
        SetGWorld(nullptr, device);
    if (window->root)
        standin::MacDeleteControlTree(window->root);
    delete window;
}

CGrafPtr GetWindowPort(WindowRef window) {
    return window ? &window->port : nullptr;
}

WindowRef GetWindowFromPort(CGrafPtr port) {
    return port ? port->window : nullptr;
}

OSStatus SetThemeWindowBackground(WindowRef window, ThemeBrush brush, Boolean) {
    if (!window)
        return errInvalidWindowRef;
    window->background = brush;
    return noErr;
}

namespace standin {

MacWindowInfo MacDescribeWindow(WindowRef window) {
    return {window->bounds, window->title,  window->visible,    window->procID,
            window->goAway, window->refCon, window->background, window->drawCount};
}

int MacWindowCount() {
    return static_cast<int>(Windows().size());
}

WindowRef MacFrontWindow() {
    return Order().empty() ? nullptr : Order().front();
}

} // namespace standin

void GetPort(GrafPtr* port) {
    GDHandle device = nullptr;
    GetGWorld(port, &device);
}

void SetPort(GrafPtr port) {
    CGrafPtr current = nullptr;
    GDHandle device = nullptr;
    GetGWorld(&current, &device);
    SetGWorld(port, device);
}

// A frame of {10, 20, 110, 220} gives {0, 0, 100, 200}; a null or windowless port gives all zeros.
Rect* GetPortBounds(CGrafPtr port, Rect* bounds) {
    *bounds = Rect{0, 0, 0, 0};
    if (port && port->window) {
        const Rect& frame = port->window->bounds;
        *bounds = Rect{0, 0, static_cast<SInt16>(frame.bottom - frame.top),
                       static_cast<SInt16>(frame.right - frame.left)};
    }
    return bounds;
}

OSStatus InvalWindowRect(WindowRef window, const Rect* bounds) {
    if (!window || !Windows().count(window))
        return errInvalidWindowRef;
    if (!bounds)
        return paramErr;
    // The first rectangle is taken as it is, and later ones widen the bounding box: {0,0,10,10}
    // and then {5,5,20,30} give {0,0,20,30}.
    if (!window->hasInvalid) {
        window->invalid = *bounds;
        window->hasInvalid = true;
    } else {
        Rect& area = window->invalid;
        area.top = std::min(area.top, bounds->top);
        area.left = std::min(area.left, bounds->left);
        area.bottom = std::max(area.bottom, bounds->bottom);
        area.right = std::max(area.right, bounds->right);
    }
    return noErr;
}

namespace standin {

bool MacInvalidRect(WindowRef window, Rect* area) {
    *area = window->invalid;
    return window->hasInvalid;
}

int MacIdleCount(WindowRef window) {
    return window->idleCount;
}

} // namespace standin
