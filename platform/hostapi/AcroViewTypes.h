// Types of the host's AcroView table: the viewer's objects, held only by pointer, the device
// rectangles of the older (16-bit) and newer (32-bit) declarations, and the records that the
// plug-in fills for the host (tool, tool-bar position, window handler).
#pragma once

#include "HostTypes.h"

#include <cstdint>

// Viewer objects that the plug-in only holds by pointer and hands back.
struct AVDoc;
struct AVPageViewObj;
struct AVWindow;
struct AVMenubar;
struct AVMenu;
struct AVMenuItem;
struct AVToolBarObj;
struct AVToolButtonObj;
struct AVCursor;
struct PDColorValueRec;
struct ASTextRec;

// The device rectangles of both declaration generations: 16-bit fields in the older, 32-bit in
// the newer; AVRect is the flavour's own one.
#if GEOMETRY_FLAVOUR_WIN
using AVRect16 = AVRect;
struct AVRect32 {
    int32_t left;
    int32_t top;
    int32_t right;
    int32_t bottom;
};
#else
struct AVRect16 {
    int16_t left;
    int16_t top;
    int16_t right;
    int16_t bottom;
};
using AVRect32 = AVRect;
#endif

// Procedures handed to the host.
using AVExecuteProc = void (*)(void* clientData);
using AVComputeEnabledProc = ASBool (*)(void* clientData);
using AVIdleProc = void (*)(void* clientData);
using AVDocEnumProc = ASBool (*)(AVDoc* document, void* clientData);
using AVPageViewDrawProc = void (*)(AVPageViewObj* pageView, AVRect* update, void* clientData);
// The drawing procedures of the older and the newer drawing registration.
using AVPageViewDrawProc16 = void (*)(AVPageViewObj* pageView, AVRect16* update, void* clientData);
using AVPageViewDrawProc32 = void (*)(AVPageViewObj* pageView, AVRect32* update, void* clientData);

// Notification selectors of the application.
constexpr int32_t kAVAppDidInitialize = 0;
constexpr int32_t kAVAppWillQuit = 1;
constexpr int32_t kAVAppFrontDocDidChange = 2;
constexpr int32_t kAVPageViewDidChange = 14;

// The tool record. The Mac record keeps the click and cursor callbacks after the common part and
// hands them 32-bit coordinates; the Windows record has them in the common part.
struct AVTool;
using AVToolActivateProc = void (*)(AVTool* tool, ASBool persistent);
using AVToolDeactivateProc = void (*)(AVTool* tool);
using AVToolDoClickProc = ASBool (*)(AVTool* tool, AVPageViewObj* pageView, AVDevCoord x,
                                     AVDevCoord y, int16_t flags, int16_t clickCount);
using AVToolAdjustCursorProc = ASBool (*)(AVTool* tool, AVPageViewObj* pageView, AVDevCoord x,
                                          AVDevCoord y);
using AVToolDoKeyDownProc = ASBool (*)(AVTool* tool, uint16_t key, int16_t flags);
using AVToolGetTypeProc = ASAtom (*)(AVTool* tool);
using AVToolIsPersistentProc = ASBool (*)(AVTool* tool);

struct AVTool {
    uint32_t size;
    AVToolActivateProc activate;
    AVToolDeactivateProc deactivate;
#if GEOMETRY_FLAVOUR_WIN
    AVToolDoClickProc doClick;
    AVToolAdjustCursorProc adjustCursor;
#else
    void* unused12;
    void* unused16;
#endif
    AVToolDoKeyDownProc doKeyDown;
    AVToolGetTypeProc getType;
    AVToolIsPersistentProc isPersistent;
    void* unused32;
    AVComputeEnabledProc computeEnabled;
    void* computeEnabledData;
    uintptr_t reserved44[3];
#if GEOMETRY_FLAVOUR_MAC
    AVToolDoClickProc doClick;
    AVToolAdjustCursorProc adjustCursor;
    uintptr_t reserved64[6];
#endif
};

// The default position of a tool bar (Mac record size 48, Windows 40); the words not named are 0.
struct AVToolBarPosition {
    int32_t size;
    int32_t word4;
    int32_t word8;
    int32_t word12;
    int32_t word16;
    int32_t word20;
#if GEOMETRY_FLAVOUR_WIN
    int32_t reserved24[4];
#else
    int32_t reserved24[6];
#endif
};

// The window-handler record: 15 callbacks, each given the host window first (the Mac record has
// three further entries, all 0).
using AVWindowMouseDownProc = void (*)(AVWindow* window, int32_t x, int32_t y, void* event);
using AVWindowWillCloseProc = ASBool (*)(AVWindow* window, ASBool quitting);
using AVWindowNotifyProc = void (*)(AVWindow* window);
using AVWindowKeyDownProc = void (*)(AVWindow* window, char key, void* event);
using AVWindowDrawProc = void (*)(AVWindow* window, AVRect* update);
using AVWindowWillBeResizedProc = ASBool (*)(AVWindow* window, AVRect* newFrame);
using AVWindowPerformEditOpProc = void (*)(AVWindow* window, ASAtom operation);
using AVWindowCanPerformEditOpProc = ASBool (*)(AVWindow* window, ASAtom operation);
using AVWindowAdjustCursorProc = void (*)(AVWindow* window, int32_t x, int32_t y);
using AVWindowDidResizeProc = void (*)(AVWindow* window, AVRect* newFrame);
using AVWindowDestroyPlatformThingProc = void (*)(AVWindow* window, void* platformThing);

struct AVWindowHandler {
    uint32_t size;
    AVWindowMouseDownProc mouseDown;
    AVWindowWillCloseProc willClose;
    AVWindowNotifyProc didClose;
    AVWindowNotifyProc didActivate;
    AVWindowNotifyProc didBecomeKey;
    AVWindowKeyDownProc keyDown;
    AVWindowNotifyProc willResignKey;
    AVWindowNotifyProc willDeactivate;
    AVWindowDrawProc draw;
    AVWindowWillBeResizedProc willBeResized;
    AVWindowPerformEditOpProc performEditOp;
    AVWindowCanPerformEditOpProc canPerformEditOp;
    AVWindowAdjustCursorProc adjustCursor;
    AVWindowDidResizeProc didResize;
    AVWindowDestroyPlatformThingProc destroyPlatformThing;
#if GEOMETRY_FLAVOUR_MAC
    void* reserved64[3];
#endif
};

// A colour for page-view drawing: a 16-bit colour space, then four 16.16 fixed components.
struct PDColorValueRec {
    int16_t space;
    ASFixed value[4];
};
