// Stand-in for the QuickDraw calls of the dialog code: the current graphics port and device,
// local coordinates of the current port, and font numbers. Ports are the windows' ports.
#pragma once

#include "MacTypes.h"

typedef struct OpaqueGrafPtr* CGrafPtr;
typedef CGrafPtr GrafPtr;

struct GDevice {
    SInt16 gdRefNum;
    Rect gdRect;
};
typedef GDevice* GDPtr;
typedef GDPtr* GDHandle;

void GetGWorld(CGrafPtr* port, GDHandle* device);
void SetGWorld(CGrafPtr port, GDHandle device);
GDHandle GetMainDevice();
GDHandle GetGDevice();
// From global coordinates to those of the current port (its window's content origin).
void GlobalToLocal(Point* point);
// The font number of a font name; 0 (the system font) for an unknown name.
void GetFNum(ConstStr255Param name, SInt16* familyID);

namespace standin {

// The main screen's rectangle (by default 0, 0, 768, 1024).
void MacSetMainScreen(const Rect& bounds);

} // namespace standin
