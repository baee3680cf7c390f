// Process-wide values that the entry keeps at load, besides the bound host tables
// (HostTableGlobals.h): the optional debugger-window table and what the start record passed.
#pragma once

#include "HostTableGlobals.h"

#if GEOMETRY_FLAVOUR_WIN
#include "windows.h"
#else
#include "MacTypes.h"
#endif

// Bound by the import step; null while the host has no debugger window.
extern HFT gDebuggerWindowHFT;

#if GEOMETRY_FLAVOUR_WIN
extern HWND gHostWindow;
extern HINSTANCE gPluginModule;
#else
extern void* gPluginBundle;
extern void* gAppBundle;
extern SInt16 gResFile;
#endif
