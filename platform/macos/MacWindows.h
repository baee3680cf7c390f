// Stand-in for the Window Manager calls of the dialog code, headless: windows keep their
// rectangle, title, flags and background for tests to read. Also the event record.
#pragma once

#include "MacQuickDraw.h"
#include "MacTypes.h"

#include <string>

typedef struct OpaqueWindowPtr* WindowRef;
typedef WindowRef WindowPtr;

typedef UInt16 EventModifiers;
enum : EventModifiers { shiftKey = 0x0200 };

struct EventRecord {
    UInt16 what;
    UInt32 message;
    UInt32 when;
    Point where;
    EventModifiers modifiers;
};

typedef SInt16 ThemeBrush;
enum : ThemeBrush { kThemeBrushModelessDialogBackgroundActive = 5 };

constexpr OSStatus errInvalidWindowRef = -5600;

// bounds are the content rectangle in global coordinates; behind (WindowRef)-1 puts the window
// in front of all others. Null when the stand-in is told to fail.
WindowRef NewCWindow(void* storage, const Rect* bounds, ConstStr255Param title, Boolean visible,
                     SInt16 procID, WindowRef behind, Boolean goAwayFlag, SInt32 refCon);
// Disposes of the window and its controls.
void DisposeWindow(WindowRef window);
CGrafPtr GetWindowPort(WindowRef window);
WindowRef GetWindowFromPort(CGrafPtr port);
OSStatus SetThemeWindowBackground(WindowRef window, ThemeBrush brush, Boolean update);

namespace standin {

struct MacWindowInfo {
    Rect bounds;
    std::string title; // Mac Roman
    bool visible;
    SInt16 procID;
    bool goAway;
    SInt32 refCon;
    ThemeBrush background;
    int drawCount; // DrawControls calls
};

MacWindowInfo MacDescribeWindow(WindowRef window);
// The windows that exist now.
int MacWindowCount();

} // namespace standin
