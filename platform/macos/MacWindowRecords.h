// The records behind WindowRef, CGrafPtr and ControlRef, shared by the window and control
// stand-ins.
#pragma once

#include "MacControls.h"

#include <memory>
#include <string>
#include <vector>

struct OpaqueGrafPtr {
    WindowRef window;
};

struct OpaqueControlRef {
    WindowRef window = nullptr;
    ControlRef parent = nullptr;
    std::vector<ControlRef> children;
    standin::MacControlKind kind = standin::MacControlKind::Root;
    Rect bounds{0, 0, 0, 0};
    std::string text;
    SInt32 value = 0;
    SInt32 minimum = 0;
    SInt32 maximum = 0;
    SInt16 procID = 0;
    std::vector<std::string> menuItems;
    bool hasFontStyle = false;
    ControlFontStyleRec fontStyle{};
    SInt16 contentType = 0;
    SInt16 contentResID = 0;
    bool active = true;
    bool visible = true;
    ControlPartCode hilite = 0;
    SInt16 selectionStart = 0;
    SInt16 selectionEnd = 0;
    Handle iconSuite = nullptr;
    int drawCount = 0;
};

struct OpaqueWindowPtr {
    Rect bounds{0, 0, 0, 0};
    std::string title;
    bool visible = false;
    SInt16 procID = 0;
    bool goAway = false;
    SInt32 refCon = 0;
    ThemeBrush background = 0;
    int drawCount = 0;
    OpaqueGrafPtr port{nullptr};
    ControlRef root = nullptr;
    ControlRef focus = nullptr;
    bool hasInvalid = false;
    Rect invalid{0, 0, 0, 0};
    int idleCount = 0;
};

namespace standin {

// Deletes the control and its children; clears the window's focus when it goes.
void MacDeleteControlTree(ControlRef control);

} // namespace standin
