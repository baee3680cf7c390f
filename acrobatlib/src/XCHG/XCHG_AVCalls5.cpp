// The AcroView wrappers of the Windows flavour, against the older declarations (16-bit device
// rectangles and coordinates), in selector order.
#include "XCHG_AVCalls.h"

#if GEOMETRY_FLAVOUR_WIN

#include "PDFL_GuardedCall.h"

#include "AcroViewFunctions.h"
#include "HostTableGlobals.h"

namespace {

// The name that the host-error handler receives with the line of the host call.
const char* const kSourceFile = "..\\acrobatlib\\src\\XCHG\\XCHG_AVCalls5.cpp";

// Typed by HostFunction, so each wrapper calls through a pointer with the host's declared
// signature for that selector.
template <HostSelector Selector>
typename HostFunction<kHostTableAcroView, Selector>::Proc Entry() {
    // Looks the function up in gAcroViewHFT on every call rather than caching it, so a wrapper
    // always calls whatever the global holds at that moment.
    return iPDFL_Entry<kHostTableAcroView, Selector>(gAcroViewHFT);
}

} // namespace

// Every wrapper below has this shape: the entry for its selector, then kSourceFile and __LINE__
// for the host-error handler, then the parameters in the host's order, with any result returned
// unchanged.
int32_t XCHG_AVAlert(int32_t icon, const char* message, const char* button1, const char* button2,
                     const char* button3, ASBool beep) {
    // __LINE__ expands to the line where it is written, so moving or reflowing a wrapper changes
    // the line the handler reports.
    return PDFL_GuardedHostCall(Entry<kSelAVAlert>(), kSourceFile, __LINE__, icon, message, button1,
                                button2, button3, beep);
}

// Only the message reaches the host.
void XCHG_AVAlertNote(const char* message) {
    PDFL_GuardedHostCall(Entry<kSelAVAlertNote>(), kSourceFile, __LINE__, message);
}

// The host writes both numbers through the pointers; the wrapper does not check them for null.
void XCHG_AVAppGetVersion(int16_t* major, int16_t* minor) {
    PDFL_GuardedHostCall(Entry<kSelAVAppGetVersion>(), kSourceFile, __LINE__, major, minor);
}

// The buffer goes to the host without a length.
void XCHG_AVAppGetLanguage(char* buffer) {
    PDFL_GuardedHostCall(Entry<kSelAVAppGetLanguage>(), kSourceFile, __LINE__, buffer);
}

// The document is passed straight back; the wrapper adds no null check, so callers must handle a
// null answer from the host.
AVDoc* XCHG_AVAppGetActiveDoc() {
    return PDFL_GuardedHostCall(Entry<kSelAVAppGetActiveDoc>(), kSourceFile, __LINE__);
}

// The host calls procedure with clientData; the wrapper never reads clientData itself.
void XCHG_AVAppEnumDocs(AVDocEnumProc procedure, void* clientData) {
    PDFL_GuardedHostCall(Entry<kSelAVAppEnumDocs>(), kSourceFile, __LINE__, procedure, clientData);
}

// The client data comes back through the out pointer, the monitor as the result.
void* XCHG_AVAppGetDocProgressMonitor(void** clientData) {
    return PDFL_GuardedHostCall(Entry<kSelAVAppGetDocProgressMonitor>(), kSourceFile, __LINE__,
                                clientData);
}

// The getters that take no arguments pass only the entry and the call site.
AVMenubar* XCHG_AVAppGetMenubar() {
    return PDFL_GuardedHostCall(Entry<kSelAVAppGetMenubar>(), kSourceFile, __LINE__);
}

AVToolBarObj* XCHG_AVAppGetToolBar() {
    return PDFL_GuardedHostCall(Entry<kSelAVAppGetToolBar>(), kSourceFile, __LINE__);
}

AVTool* XCHG_AVAppGetActiveTool() {
    return PDFL_GuardedHostCall(Entry<kSelAVAppGetActiveTool>(), kSourceFile, __LINE__);
}

AVTool* XCHG_AVAppGetDefaultTool() {
    return PDFL_GuardedHostCall(Entry<kSelAVAppGetDefaultTool>(), kSourceFile, __LINE__);
}

// persistent goes to the host as the ASBool given.
void XCHG_AVAppSetActiveTool(AVTool* tool, ASBool persistent) {
    PDFL_GuardedHostCall(Entry<kSelAVAppSetActiveTool>(), kSourceFile, __LINE__, tool, persistent);
}

// Uses the older tool-registration selector, as the other calls bound to a flavour-dependent
// selector do in this flavour.
void XCHG_AVAppRegisterTool(AVTool* tool) {
    PDFL_GuardedHostCall(Entry<kSelOlderAVAppRegisterTool>(), kSourceFile, __LINE__, tool);
}

// period is the uint32_t given, passed on unchanged.
void XCHG_AVAppRegisterIdleProc(AVIdleProc procedure, void* clientData, uint32_t period) {
    PDFL_GuardedHostCall(Entry<kSelAVAppRegisterIdleProc>(), kSourceFile, __LINE__, procedure,
                         clientData, period);
}

// Must be given the same procedure and client data as the registration.
void XCHG_AVAppUnregisterIdleProc(AVIdleProc procedure, void* clientData) {
    PDFL_GuardedHostCall(Entry<kSelAVAppUnregisterIdleProc>(), kSourceFile, __LINE__, procedure,
                         clientData);
}

// The procedure is untyped here; the host receives it exactly as passed.
void XCHG_AVAppRegisterNotification(int32_t notification, ASExtension* extension, void* procedure,
                                    void* clientData) {
    PDFL_GuardedHostCall(Entry<kSelAVAppRegisterNotification>(), kSourceFile, __LINE__,
                         notification, extension, procedure, clientData);
}

// Takes the same four values as the registration above.
void XCHG_AVAppUnregisterNotification(int32_t notification, ASExtension* extension, void* procedure,
                                      void* clientData) {
    PDFL_GuardedHostCall(Entry<kSelAVAppUnregisterNotification>(), kSourceFile, __LINE__,
                         notification, extension, procedure, clientData);
}

// Uses the older selector for opening; title is passed by pointer.
AVDoc* XCHG_AVDocOpenFromPDDoc(PDDoc* document, ASTextRec* title) {
    return PDFL_GuardedHostCall(Entry<kSelOlderAVDocOpenFromPDDoc>(), kSourceFile, __LINE__,
                                document, title);
}

PDDoc* XCHG_AVDocGetPDDoc(AVDoc* document) {
    return PDFL_GuardedHostCall(Entry<kSelAVDocGetPDDoc>(), kSourceFile, __LINE__, document);
}

AVPageViewObj* XCHG_AVDocGetPageView(AVDoc* document) {
    return PDFL_GuardedHostCall(Entry<kSelAVDocGetPageView>(), kSourceFile, __LINE__, document);
}

AVWindow* XCHG_AVDocGetAVWindow(AVDoc* document) {
    return PDFL_GuardedHostCall(Entry<kSelAVDocGetAVWindow>(), kSourceFile, __LINE__, document);
}

// The acquired menu must be given back with XCHG_AVMenuRelease.
AVMenu* XCHG_AVMenubarAcquireMenuByName(AVMenubar* menubar, const char* name) {
    return PDFL_GuardedHostCall(Entry<kSelAVMenubarAcquireMenuByName>(), kSourceFile, __LINE__,
                                menubar, name);
}

// The acquired item must be given back with XCHG_AVMenuItemRelease.
AVMenuItem* XCHG_AVMenubarAcquireMenuItemByName(AVMenubar* menubar, const char* name) {
    return PDFL_GuardedHostCall(Entry<kSelAVMenubarAcquireMenuItemByName>(), kSourceFile, __LINE__,
                                menubar, name);
}

// The new menu is given back with XCHG_AVMenuRelease, like an acquired one.
AVMenu* XCHG_AVMenuNew(const char* title, const char* name, ASExtension* extension) {
    return PDFL_GuardedHostCall(Entry<kSelAVMenuNew>(), kSourceFile, __LINE__, title, name,
                                extension);
}

void XCHG_AVMenuRelease(AVMenu* menu) {
    PDFL_GuardedHostCall(Entry<kSelAVMenuRelease>(), kSourceFile, __LINE__, menu);
}

// The count comes back as the host's int32_t.
int32_t XCHG_AVMenuGetNumMenuItems(AVMenu* menu) {
    return PDFL_GuardedHostCall(Entry<kSelAVMenuGetNumMenuItems>(), kSourceFile, __LINE__, menu);
}

// Returns the host's int32_t index of item within menu.
int32_t XCHG_AVMenuGetMenuItemIndex(AVMenu* menu, AVMenuItem* item) {
    return PDFL_GuardedHostCall(Entry<kSelAVMenuGetMenuItemIndex>(), kSourceFile, __LINE__, menu,
                                item);
}

// index goes to the host unchanged; where the item lands for an out-of-range index is up to the
// host.
void XCHG_AVMenuAddMenuItem(AVMenu* menu, AVMenuItem* item, int32_t index) {
    PDFL_GuardedHostCall(Entry<kSelAVMenuAddMenuItem>(), kSourceFile, __LINE__, menu, item, index);
}

// The eight arguments pass in declaration order, shortcut as a char and flags as an int16_t.
AVMenuItem* XCHG_AVMenuItemNew(const char* title, const char* name, AVMenu* submenu,
                               ASBool longMenusOnly, char shortcut, int16_t flags, void* icon,
                               ASExtension* extension) {
    return PDFL_GuardedHostCall(Entry<kSelAVMenuItemNew>(), kSourceFile, __LINE__, title, name,
                                submenu, longMenusOnly, shortcut, flags, icon, extension);
}

void XCHG_AVMenuItemRelease(AVMenuItem* item) {
    PDFL_GuardedHostCall(Entry<kSelAVMenuItemRelease>(), kSourceFile, __LINE__, item);
}

void XCHG_AVMenuItemRemove(AVMenuItem* item) {
    PDFL_GuardedHostCall(Entry<kSelAVMenuItemRemove>(), kSourceFile, __LINE__, item);
}

// bufferSize tells the host the room in buffer; the int32_t result is returned as is.
int32_t XCHG_AVMenuItemGetTitle(AVMenuItem* item, char* buffer, int32_t bufferSize) {
    return PDFL_GuardedHostCall(Entry<kSelAVMenuItemGetTitle>(), kSourceFile, __LINE__, item,
                                buffer, bufferSize);
}

// The host keeps procedure and clientData for the item; the wrapper stores neither.
void XCHG_AVMenuItemSetExecuteProc(AVMenuItem* item, AVExecuteProc procedure, void* clientData) {
    PDFL_GuardedHostCall(Entry<kSelAVMenuItemSetExecuteProc>(), kSourceFile, __LINE__, item,
                         procedure, clientData);
}

// Same pairing of procedure and client data as the execute procedure.
void XCHG_AVMenuItemSetComputeEnabledProc(AVMenuItem* item, AVComputeEnabledProc procedure,
                                          void* clientData) {
    PDFL_GuardedHostCall(Entry<kSelAVMenuItemSetComputeEnabledProc>(), kSourceFile, __LINE__, item,
                         procedure, clientData);
}

// Takes the enabled-procedure type for the marked state too.
void XCHG_AVMenuItemSetComputeMarkedProc(AVMenuItem* item, AVComputeEnabledProc procedure,
                                         void* clientData) {
    PDFL_GuardedHostCall(Entry<kSelAVMenuItemSetComputeMarkedProc>(), kSourceFile, __LINE__, item,
                         procedure, clientData);
}

// The acquired submenu must be given back with XCHG_AVMenuRelease.
AVMenu* XCHG_AVMenuItemAcquireSubmenu(AVMenuItem* item) {
    return PDFL_GuardedHostCall(Entry<kSelAVMenuItemAcquireSubmenu>(), kSourceFile, __LINE__, item);
}

AVDoc* XCHG_AVPageViewGetAVDoc(AVPageViewObj* pageView) {
    return PDFL_GuardedHostCall(Entry<kSelAVPageViewGetAVDoc>(), kSourceFile, __LINE__, pageView);
}

// Uses the older selector, so the aperture is written into the caller's AVRect in this flavour's
// layout.
void XCHG_AVPageViewGetAperture(AVPageViewObj* pageView, AVRect* rect) {
    PDFL_GuardedHostCall(Entry<kSelOlderAVPageViewGetAperture>(), kSourceFile, __LINE__, pageView,
                         rect);
}

PDPage* XCHG_AVPageViewGetPage(AVPageViewObj* pageView) {
    return PDFL_GuardedHostCall(Entry<kSelAVPageViewGetPage>(), kSourceFile, __LINE__, pageView);
}

void XCHG_AVPageViewSetColor(AVPageViewObj* pageView, PDColorValueRec* color) {
    PDFL_GuardedHostCall(Entry<kSelAVPageViewSetColor>(), kSourceFile, __LINE__, pageView, color);
}

void XCHG_AVPageViewBeginOperation(AVPageViewObj* pageView) {
    PDFL_GuardedHostCall(Entry<kSelAVPageViewBeginOperation>(), kSourceFile, __LINE__, pageView);
}

void XCHG_AVPageViewEndOperation(AVPageViewObj* pageView) {
    PDFL_GuardedHostCall(Entry<kSelAVPageViewEndOperation>(), kSourceFile, __LINE__, pageView);
}

// Uses the older selector; rect is in the 16-bit device rectangle layout.
void XCHG_AVPageViewInvalidateRect(AVPageViewObj* pageView, AVRect* rect) {
    PDFL_GuardedHostCall(Entry<kSelOlderAVPageViewInvalidateRect>(), kSourceFile, __LINE__,
                         pageView, rect);
}

void XCHG_AVPageViewDrawNow(AVPageViewObj* pageView) {
    PDFL_GuardedHostCall(Entry<kSelAVPageViewDrawNow>(), kSourceFile, __LINE__, pageView);
}

// Uses the older selector with a const rectangle.
void XCHG_AVPageViewInvertRectOutline(AVPageViewObj* pageView, const AVRect* rect) {
    PDFL_GuardedHostCall(Entry<kSelOlderAVPageViewInvertRectOutline>(), kSourceFile, __LINE__,
                         pageView, rect);
}

// Uses the older selector; dashArray and dashCount pass as a pair.
void XCHG_AVPageViewDrawRectOutline(AVPageViewObj* pageView, const AVRect* rect, int32_t lineWidth,
                                    int32_t* dashArray, int32_t dashCount) {
    PDFL_GuardedHostCall(Entry<kSelOlderAVPageViewDrawRectOutline>(), kSourceFile, __LINE__,
                         pageView, rect, lineWidth, dashArray, dashCount);
}

// Uses the older selector, writing x and y as this flavour's AVDevCoord.
void XCHG_AVPageViewGetMousePosition(AVPageViewObj* pageView, AVDevCoord* x, AVDevCoord* y) {
    PDFL_GuardedHostCall(Entry<kSelOlderAVPageViewGetMousePosition>(), kSourceFile, __LINE__,
                         pageView, x, y);
}

// Registration uses the older selector, but the unregistration below uses the current one and
// takes only the procedure.
void XCHG_AVAppRegisterForPageViewDrawing(AVPageViewDrawProc procedure, void* clientData) {
    PDFL_GuardedHostCall(Entry<kSelOlderAVAppRegisterForPageViewDrawing>(), kSourceFile, __LINE__,
                         procedure, clientData);
}

void XCHG_AVAppUnregisterForPageViewDrawing(void* procedure) {
    PDFL_GuardedHostCall(Entry<kSelAVAppUnregisterForPageViewDrawing>(), kSourceFile, __LINE__,
                         procedure);
}

// Uses the older selector: an ASFixed page rectangle in, a 16-bit device AVRect out.
void XCHG_AVPageViewRectToDevice(AVPageViewObj* pageView, ASFixedRect* pageRect,
                                 AVRect* deviceRect) {
    PDFL_GuardedHostCall(Entry<kSelOlderAVPageViewRectToDevice>(), kSourceFile, __LINE__, pageView,
                         pageRect, deviceRect);
}

// The reverse conversion, also on the older selector.
void XCHG_AVPageViewDeviceRectToPage(AVPageViewObj* pageView, const AVRect* deviceRect,
                                     ASFixedRect* pageRect) {
    PDFL_GuardedHostCall(Entry<kSelOlderAVPageViewDeviceRectToPage>(), kSourceFile, __LINE__,
                         pageView, deviceRect, pageRect);
}

// The modifiers come back as the host's int32_t.
int32_t XCHG_AVSysGetModifiers() {
    return PDFL_GuardedHostCall(Entry<kSelAVSysGetModifiers>(), kSourceFile, __LINE__);
}

ASBool XCHG_AVSysMouseIsStillDown() {
    return PDFL_GuardedHostCall(Entry<kSelAVSysMouseIsStillDown>(), kSourceFile, __LINE__);
}

// cursor is the int32_t standard-cursor number, passed unchanged.
AVCursor* XCHG_AVSysGetStandardCursor(int32_t cursor) {
    return PDFL_GuardedHostCall(Entry<kSelAVSysGetStandardCursor>(), kSourceFile, __LINE__, cursor);
}

void XCHG_AVSysSetCursor(AVCursor* cursor) {
    PDFL_GuardedHostCall(Entry<kSelAVSysSetCursor>(), kSourceFile, __LINE__, cursor);
}

// The button is looked up by its ASAtom name.
AVToolButtonObj* XCHG_AVToolBarGetButtonByName(AVToolBarObj* toolBar, ASAtom name) {
    return PDFL_GuardedHostCall(Entry<kSelAVToolBarGetButtonByName>(), kSourceFile, __LINE__,
                                toolBar, name);
}

// before and otherButton together place the button.
void XCHG_AVToolBarAddButton(AVToolBarObj* toolBar, AVToolButtonObj* button, ASBool before,
                             AVToolButtonObj* otherButton) {
    PDFL_GuardedHostCall(Entry<kSelAVToolBarAddButton>(), kSourceFile, __LINE__, toolBar, button,
                         before, otherButton);
}

// The counts are int16_t, as the host declares them.
ASBool XCHG_AVToolBarIsRoomFor(AVToolBarObj* toolBar, int16_t buttons, int16_t separators) {
    return PDFL_GuardedHostCall(Entry<kSelAVToolBarIsRoomFor>(), kSourceFile, __LINE__, toolBar,
                                buttons, separators);
}

// The name, icon and both flags pass unchanged.
AVToolButtonObj* XCHG_AVToolButtonNew(ASAtom name, void* icon, ASBool flag1, ASBool flag2) {
    return PDFL_GuardedHostCall(Entry<kSelAVToolButtonNew>(), kSourceFile, __LINE__, name, icon,
                                flag1, flag2);
}

void XCHG_AVToolButtonDestroy(AVToolButtonObj* button) {
    PDFL_GuardedHostCall(Entry<kSelAVToolButtonDestroy>(), kSourceFile, __LINE__, button);
}

ASAtom XCHG_AVToolButtonGetName(AVToolButtonObj* button) {
    return PDFL_GuardedHostCall(Entry<kSelAVToolButtonGetName>(), kSourceFile, __LINE__, button);
}

void XCHG_AVToolButtonSetExecuteProc(AVToolButtonObj* button, AVExecuteProc procedure,
                                     void* clientData) {
    PDFL_GuardedHostCall(Entry<kSelAVToolButtonSetExecuteProc>(), kSourceFile, __LINE__, button,
                         procedure, clientData);
}

void XCHG_AVToolButtonSetComputeEnabledProc(AVToolButtonObj* button, AVComputeEnabledProc procedure,
                                            void* clientData) {
    PDFL_GuardedHostCall(Entry<kSelAVToolButtonSetComputeEnabledProc>(), kSourceFile, __LINE__,
                         button, procedure, clientData);
}

void XCHG_AVToolButtonSetComputeMarkedProc(AVToolButtonObj* button, AVComputeEnabledProc procedure,
                                           void* clientData) {
    PDFL_GuardedHostCall(Entry<kSelAVToolButtonSetComputeMarkedProc>(), kSourceFile, __LINE__,
                         button, procedure, clientData);
}

ASBool XCHG_AVToolIsPersistent(AVTool* tool) {
    return PDFL_GuardedHostCall(Entry<kSelAVToolIsPersistent>(), kSourceFile, __LINE__, tool);
}

// Uses the older selector; layer, flags, handler and the platform window pass unchanged.
AVWindow* XCHG_AVWindowNewFromPlatformThing(int32_t layer, uint32_t flags, AVWindowHandler* handler,
                                            ASExtension* extension, void* platformThing) {
    return PDFL_GuardedHostCall(Entry<kSelOlderAVWindowNewFromPlatformThing>(), kSourceFile,
                                __LINE__, layer, flags, handler, extension, platformThing);
}

void XCHG_AVWindowDestroy(AVWindow* window) {
    PDFL_GuardedHostCall(Entry<kSelAVWindowDestroy>(), kSourceFile, __LINE__, window);
}

void XCHG_AVWindowShow(AVWindow* window) {
    PDFL_GuardedHostCall(Entry<kSelAVWindowShow>(), kSourceFile, __LINE__, window);
}

void XCHG_AVWindowHide(AVWindow* window) {
    PDFL_GuardedHostCall(Entry<kSelAVWindowHide>(), kSourceFile, __LINE__, window);
}

ASBool XCHG_AVWindowIsVisible(AVWindow* window) {
    return PDFL_GuardedHostCall(Entry<kSelAVWindowIsVisible>(), kSourceFile, __LINE__, window);
}

void* XCHG_AVWindowGetPlatformThing(AVWindow* window) {
    return PDFL_GuardedHostCall(Entry<kSelAVWindowGetPlatformThing>(), kSourceFile, __LINE__,
                                window);
}

// Returns the untyped owner data stored by XCHG_AVWindowSetOwnerData.
void* XCHG_AVWindowGetOwnerData(AVWindow* window) {
    return PDFL_GuardedHostCall(Entry<kSelAVWindowGetOwnerData>(), kSourceFile, __LINE__, window);
}

void XCHG_AVWindowSetOwnerData(AVWindow* window, void* ownerData) {
    PDFL_GuardedHostCall(Entry<kSelAVWindowSetOwnerData>(), kSourceFile, __LINE__, window,
                         ownerData);
}

// Uses the older selector; the interior is written in the 16-bit AVRect layout.
void XCHG_AVWindowGetInterior(AVWindow* window, AVRect* rect) {
    PDFL_GuardedHostCall(Entry<kSelOlderAVWindowGetInterior>(), kSourceFile, __LINE__, window,
                         rect);
}

// wantsKey goes to the host as the ASBool given.
void XCHG_AVWindowSetWantsKey(AVWindow* window, ASBool wantsKey) {
    PDFL_GuardedHostCall(Entry<kSelAVWindowSetWantsKey>(), kSourceFile, __LINE__, window, wantsKey);
}

ASBool XCHG_AVWindowIsKey(AVWindow* window) {
    return PDFL_GuardedHostCall(Entry<kSelAVWindowIsKey>(), kSourceFile, __LINE__, window);
}

void XCHG_AVWindowBecomeKey(AVWindow* window) {
    PDFL_GuardedHostCall(Entry<kSelAVWindowBecomeKey>(), kSourceFile, __LINE__, window);
}

void XCHG_AVWindowResignKey(AVWindow* window) {
    PDFL_GuardedHostCall(Entry<kSelAVWindowResignKey>(), kSourceFile, __LINE__, window);
}

// These last wrappers come after the window functions because the file follows selector order, not
// the header's grouping.
void XCHG_AVToolButtonSetHelpText(AVToolButtonObj* button, const char* text) {
    PDFL_GuardedHostCall(Entry<kSelAVToolButtonSetHelpText>(), kSourceFile, __LINE__, button, text);
}

// The layout mode comes back as the host's int16_t.
int16_t XCHG_AVPageViewGetLayoutMode(AVPageViewObj* pageView) {
    return PDFL_GuardedHostCall(Entry<kSelAVPageViewGetLayoutMode>(), kSourceFile, __LINE__,
                                pageView);
}

// Takes no arguments; the new flyout is then attached with XCHG_AVToolButtonSetFlyout.
AVToolBarObj* XCHG_AVToolBarNewFlyout() {
    return PDFL_GuardedHostCall(Entry<kSelAVToolBarNewFlyout>(), kSourceFile, __LINE__);
}

void XCHG_AVToolButtonSetFlyout(AVToolButtonObj* button, AVToolBarObj* flyout) {
    PDFL_GuardedHostCall(Entry<kSelAVToolButtonSetFlyout>(), kSourceFile, __LINE__, button, flyout);
}

AVToolBarObj* XCHG_AVToolBarNew(const char* name, const char* title) {
    return PDFL_GuardedHostCall(Entry<kSelAVToolBarNew>(), kSourceFile, __LINE__, name, title);
}

// Uses the older selector; the position is passed by pointer.
void XCHG_AVAppRegisterToolBarPosition(const char* toolBarName, ASBool flag,
                                       AVToolBarPosition* position) {
    PDFL_GuardedHostCall(Entry<kSelOlderAVAppRegisterToolBarPosition>(), kSourceFile, __LINE__,
                         toolBarName, flag, position);
}

// Looks a tool bar up by its name.
AVToolBarObj* XCHG_AVAppGetToolBarByName(const char* name) {
    return PDFL_GuardedHostCall(Entry<kSelAVAppGetToolBarByName>(), kSourceFile, __LINE__, name);
}

#endif
