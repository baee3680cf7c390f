// Wrappers of the host's AcroView table: one guarded host call each, named after the host
// function, with its parameters and result. The names are the same in both flavours; the Mac
// flavour binds the page-view rectangle and mouse functions, drawing and tool registration,
// window creation and frames, opening a document and tool-bar positions to the newer selectors
// with 32-bit rectangles and coordinates, the Windows flavour to the older ones with 16-bit.
// The Mac flavour carries only the wrappers it calls; on Windows the functions without a wrapper
// name are reached through PDFL_HostCall (XCHG_HostCall.h).
#pragma once

#include "AcroViewTypes.h"
#include "HostTypes.h"

#include <cstdint>

// Application, alerts and notifications
int32_t XCHG_AVAlert(int32_t icon, const char* message, const char* button1, const char* button2,
                     const char* button3, ASBool beep);
// Takes only the message: no icon, buttons or beep flag, unlike XCHG_AVAlert above, whose int32_t
// result is the host's answer passed back unchanged.
void XCHG_AVAlertNote(const char* message);
// Both parts of the version come back through the two pointers, so the caller must supply two
// writable int16_t values.
void XCHG_AVAppGetVersion(int16_t* major, int16_t* minor);
// The language is written into the caller's buffer, but no size goes with it, so the caller must
// supply a buffer big enough for the host's answer.
void XCHG_AVAppGetLanguage(char* buffer);
AVDoc* XCHG_AVAppGetActiveDoc();
void XCHG_AVAppEnumDocs(AVDocEnumProc procedure, void* clientData);
// The monitor is the result and its client data comes back through the out pointer, so the caller
// passes the address of a void* to receive it.
void* XCHG_AVAppGetDocProgressMonitor(void** clientData);
AVMenubar* XCHG_AVAppGetMenubar();
AVToolBarObj* XCHG_AVAppGetToolBar();
AVTool* XCHG_AVAppGetActiveTool();
AVTool* XCHG_AVAppGetDefaultTool();
// persistent is passed to the host as given; XCHG_AVToolIsPersistent below asks the host about a
// tool's persistence.
void XCHG_AVAppSetActiveTool(AVTool* tool, ASBool persistent);
// period is passed on unchanged; unregistering takes the same procedure and client-data pair, so
// the caller must keep both until then.
void XCHG_AVAppRegisterIdleProc(AVIdleProc procedure, void* clientData, uint32_t period);
void XCHG_AVAppUnregisterIdleProc(AVIdleProc procedure, void* clientData);
// The procedure travels as an untyped void*, so its real signature must be the one the host
// expects for that notification; unregistering passes the same four values.
void XCHG_AVAppRegisterNotification(int32_t notification, ASExtension* extension, void* procedure,
                                    void* clientData);
void XCHG_AVAppUnregisterNotification(int32_t notification, ASExtension* extension, void* procedure,
                                      void* clientData);
// Registering takes the drawing procedure and its client data, but unregistering takes only the
// procedure, as an untyped pointer.
void XCHG_AVAppRegisterForPageViewDrawing(AVPageViewDrawProc procedure, void* clientData);
void XCHG_AVAppUnregisterForPageViewDrawing(void* procedure);
// Tool registration is among the calls bound to a different selector in each flavour.
void XCHG_AVAppRegisterTool(AVTool* tool);
AVToolBarObj* XCHG_AVAppGetToolBarByName(const char* name);
// The position is passed by pointer to the caller's AVToolBarPosition, and flag is passed on as
// given.
void XCHG_AVAppRegisterToolBarPosition(const char* toolBarName, ASBool flag,
                                       AVToolBarPosition* position);

// Documents and page views
PDDoc* XCHG_AVDocGetPDDoc(AVDoc* document);
AVPageViewObj* XCHG_AVDocGetPageView(AVDoc* document);
AVWindow* XCHG_AVDocGetAVWindow(AVDoc* document);
// Opening from a PDDoc also binds to a flavour-dependent selector; the title is a host text record
// passed by pointer.
AVDoc* XCHG_AVDocOpenFromPDDoc(PDDoc* document, ASTextRec* title);
AVDoc* XCHG_AVPageViewGetAVDoc(AVPageViewObj* pageView);
PDPage* XCHG_AVPageViewGetPage(AVPageViewObj* pageView);
void XCHG_AVPageViewSetColor(AVPageViewObj* pageView, PDColorValueRec* color);
void XCHG_AVPageViewBeginOperation(AVPageViewObj* pageView);
void XCHG_AVPageViewEndOperation(AVPageViewObj* pageView);
void XCHG_AVPageViewDrawNow(AVPageViewObj* pageView);
int16_t XCHG_AVPageViewGetLayoutMode(AVPageViewObj* pageView);
// From here to the outline inversion, rectangles and coordinates use the flavour's AVRect and
// AVDevCoord, so callers must not assume a field width.
void XCHG_AVPageViewGetAperture(AVPageViewObj* pageView, AVRect* rect);
void XCHG_AVPageViewInvalidateRect(AVPageViewObj* pageView, AVRect* rect);
// dashArray and dashCount go to the host as a pair; the rectangle is const but the dash array is
// not.
void XCHG_AVPageViewDrawRectOutline(AVPageViewObj* pageView, const AVRect* rect, int32_t lineWidth,
                                    int32_t* dashArray, int32_t dashCount);
// Converts a page rectangle in ASFixed units to a device AVRect; the function after it converts
// the other way.
void XCHG_AVPageViewRectToDevice(AVPageViewObj* pageView, ASFixedRect* pageRect,
                                 AVRect* deviceRect);
void XCHG_AVPageViewDeviceRectToPage(AVPageViewObj* pageView, const AVRect* deviceRect,
                                     ASFixedRect* pageRect);
void XCHG_AVPageViewGetMousePosition(AVPageViewObj* pageView, AVDevCoord* x, AVDevCoord* y);
void XCHG_AVPageViewInvertRectOutline(AVPageViewObj* pageView, const AVRect* rect);

// Menu bar, menus and menu items
AVMenu* XCHG_AVMenubarAcquireMenuByName(AVMenubar* menubar, const char* name);
AVMenuItem* XCHG_AVMenubarAcquireMenuItemByName(AVMenubar* menubar, const char* name);
AVMenu* XCHG_AVMenuNew(const char* title, const char* name, ASExtension* extension);
void XCHG_AVMenuRelease(AVMenu* menu);
int32_t XCHG_AVMenuGetNumMenuItems(AVMenu* menu);
int32_t XCHG_AVMenuGetMenuItemIndex(AVMenu* menu, AVMenuItem* item);
void XCHG_AVMenuAddMenuItem(AVMenu* menu, AVMenuItem* item, int32_t index);
// The eight parameters are in the host's order; shortcut is a single char and flags an int16_t,
// both passed without conversion.
AVMenuItem* XCHG_AVMenuItemNew(const char* title, const char* name, AVMenu* submenu,
                               ASBool longMenusOnly, char shortcut, int16_t flags, void* icon,
                               ASExtension* extension);
void XCHG_AVMenuItemRelease(AVMenuItem* item);
void XCHG_AVMenuItemRemove(AVMenuItem* item);
// bufferSize goes with buffer so the host knows its room; the int32_t result is the host's answer.
int32_t XCHG_AVMenuItemGetTitle(AVMenuItem* item, char* buffer, int32_t bufferSize);
void XCHG_AVMenuItemSetExecuteProc(AVMenuItem* item, AVExecuteProc procedure, void* clientData);
void XCHG_AVMenuItemSetComputeEnabledProc(AVMenuItem* item, AVComputeEnabledProc procedure,
                                          void* clientData);
// The marked procedure has the same type as the enabled one, AVComputeEnabledProc.
void XCHG_AVMenuItemSetComputeMarkedProc(AVMenuItem* item, AVComputeEnabledProc procedure,
                                         void* clientData);
AVMenu* XCHG_AVMenuItemAcquireSubmenu(AVMenuItem* item);

// System, tool bars, tool buttons and tools
int32_t XCHG_AVSysGetModifiers();
ASBool XCHG_AVSysMouseIsStillDown();
AVCursor* XCHG_AVSysGetStandardCursor(int32_t cursor);
void XCHG_AVSysSetCursor(AVCursor* cursor);
// Buttons are found by ASAtom, the name type that XCHG_AVToolButtonNew takes and
// XCHG_AVToolButtonGetName returns.
AVToolButtonObj* XCHG_AVToolBarGetButtonByName(AVToolBarObj* toolBar, ASAtom name);
// before and otherButton go to the host together to place the new button next to an existing one.
void XCHG_AVToolBarAddButton(AVToolBarObj* toolBar, AVToolButtonObj* button, ASBool before,
                             AVToolButtonObj* otherButton);
// Both counts are int16_t values.
ASBool XCHG_AVToolBarIsRoomFor(AVToolBarObj* toolBar, int16_t buttons, int16_t separators);
AVToolBarObj* XCHG_AVToolBarNew(const char* name, const char* title);
AVToolBarObj* XCHG_AVToolBarNewFlyout();
// flag1 and flag2 are passed through unchanged; what they mean is up to the host.
AVToolButtonObj* XCHG_AVToolButtonNew(ASAtom name, void* icon, ASBool flag1, ASBool flag2);
void XCHG_AVToolButtonDestroy(AVToolButtonObj* button);
ASAtom XCHG_AVToolButtonGetName(AVToolButtonObj* button);
void XCHG_AVToolButtonSetExecuteProc(AVToolButtonObj* button, AVExecuteProc procedure,
                                     void* clientData);
void XCHG_AVToolButtonSetComputeEnabledProc(AVToolButtonObj* button, AVComputeEnabledProc procedure,
                                            void* clientData);
void XCHG_AVToolButtonSetComputeMarkedProc(AVToolButtonObj* button, AVComputeEnabledProc procedure,
                                           void* clientData);
void XCHG_AVToolButtonSetHelpText(AVToolButtonObj* button, const char* text);
// flyout is an AVToolBarObj, the type XCHG_AVToolBarNewFlyout returns.
void XCHG_AVToolButtonSetFlyout(AVToolButtonObj* button, AVToolBarObj* flyout);
ASBool XCHG_AVToolIsPersistent(AVTool* tool);

// Host windows
AVWindow* XCHG_AVWindowNewFromPlatformThing(int32_t layer, uint32_t flags, AVWindowHandler* handler,
                                            ASExtension* extension, void* platformThing);
void XCHG_AVWindowDestroy(AVWindow* window);
void XCHG_AVWindowShow(AVWindow* window);
void XCHG_AVWindowHide(AVWindow* window);
ASBool XCHG_AVWindowIsVisible(AVWindow* window);
void* XCHG_AVWindowGetPlatformThing(AVWindow* window);
// Owner data is stored and returned as an untyped void*, so the caller must cast it back to the
// type it stored.
void* XCHG_AVWindowGetOwnerData(AVWindow* window);
void XCHG_AVWindowSetOwnerData(AVWindow* window, void* ownerData);
// The interior uses the flavour's AVRect, like the page-view rectangles.
void XCHG_AVWindowGetInterior(AVWindow* window, AVRect* rect);
#if GEOMETRY_FLAVOUR_MAC
// Windows window objects read and set the frame of their system window themselves.
void XCHG_AVWindowGetFrame(AVWindow* window, AVRect* rect);
void XCHG_AVWindowSetFrame(AVWindow* window, const AVRect* rect);
#endif
// These four calls control whether the window takes key input: whether it wants it, whether it has
// it, and gaining or giving it up.
void XCHG_AVWindowSetWantsKey(AVWindow* window, ASBool wantsKey);
ASBool XCHG_AVWindowIsKey(AVWindow* window);
void XCHG_AVWindowBecomeKey(AVWindow* window);
void XCHG_AVWindowResignKey(AVWindow* window);
