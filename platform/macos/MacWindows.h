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
// Puts the window in front of all others.
void BringToFront(WindowRef window);
CGrafPtr GetWindowPort(WindowRef window);
WindowRef GetWindowFromPort(CGrafPtr port);
OSStatus SetThemeWindowBackground(WindowRef window, ThemeBrush brush, Boolean update);

// The current port, as GetGWorld and SetGWorld keep it.
void GetPort(GrafPtr* port);
void SetPort(GrafPtr port);
// The port's rectangle in its own coordinates: the window's content from 0, 0.
Rect* GetPortBounds(CGrafPtr port, Rect* bounds);
// Adds the rectangle (local coordinates) to the window's area that needs redrawing.
OSStatus InvalWindowRect(WindowRef window, const Rect* bounds);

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

// The area invalidated since the window was made; false when none.
bool MacInvalidRect(WindowRef window, Rect* area);
// IdleControls calls.
int MacIdleCount(WindowRef window);

MacWindowInfo MacDescribeWindow(WindowRef window);
// The windows that exist now.
int MacWindowCount();
// The window in front of all others, null when there is none.
WindowRef MacFrontWindow();

} // namespace standin
