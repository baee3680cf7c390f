// The AcroView functions of viewer documents, page views, drawing, the mouse and cursors. The
// functions with device rectangles or coordinates answer at their older selector (16-bit) and
// their newer one (32-bit).
#include "HostEntryFor.h"
#include "HostErrors.h"
#include "HostFunctionSets.h"
#include "HostPageViews.h"
#include "StandinHost.h"

#include "AcroViewFunctions.h"

#include <algorithm>
#include <limits>
#include <vector>

namespace standin {
namespace {

// Every function below reaches the viewer's state through the current host, so it acts on
// whichever host is current when the plug-in calls in.
HostPageViews& PageViews() {
    return Host::Current().PageViews();
}

// Both checkers hand the lookup to HostAVDocs and give back a reference, before any field is read.
AVDoc& CheckedDoc(AVDoc* document) {
    return PageViews().Docs().Checked(document);
}

AVPageViewObj& CheckedView(AVPageViewObj* view) {
    return PageViews().Docs().CheckedView(view);
}

// Serves both selectors: an AVRect16 or AVRect32 is copied coordinate by coordinate into a
// DeviceRect, and a null rectangle throws.
template <typename Rect>
DeviceRect Widened(const Rect* rect) {
    if (!rect) {
        throw HostError(kHostErrorBadArgument, "no rectangle");
    }
    return DeviceRect{rect->left, rect->top, rect->right, rect->bottom};
}

// Clamps to the target type's range: for int16_t 70000 becomes 32767, and for int32_t every value
// passes through unchanged.
template <typename Coord>
Coord Narrowed(int32_t value) {
    return static_cast<Coord>(std::clamp<int32_t>(value, std::numeric_limits<Coord>::min(),
                                                  std::numeric_limits<Coord>::max()));
}

template <typename Rect>
void Store(const DeviceRect& from, Rect* rect) {
    // A null destination throws before anything is written.
    if (!rect) {
        throw HostError(kHostErrorBadArgument, "no rectangle to fill");
    }
    using Coord = decltype(rect->left);
    // Coord is taken from the rectangle's own field type, so one body fills 16-bit rectangles with
    // clamped values and 32-bit ones unchanged.
    rect->left = Narrowed<Coord>(from.left);
    rect->top = Narrowed<Coord>(from.top);
    rect->right = Narrowed<Coord>(from.right);
    rect->bottom = Narrowed<Coord>(from.bottom);
}

// Documents

AVDoc* AppGetActiveDoc() {
    return PageViews().Docs().Active();
}

void AppEnumDocs(AVDocEnumProc procedure, void* clientData) {
    // A null procedure throws before any visit; otherwise documents are visited in the order All
    // gives them, stopping at the first call that returns false.
    if (!procedure) {
        throw HostError(kHostErrorBadArgument, "enumeration without a procedure");
    }
    for (AVDoc* document : PageViews().Docs().All()) {
        if (!procedure(document, clientData)) {
            break;
        }
    }
}

// The title is ignored. This runs inside a host function, so unlike HostPageViews::Open it sends
// the front-document notification directly, with no plug-in call around it and no repaint.
AVDoc* DocOpenFromPDDoc(PDDoc* document, ASTextRec* /*title*/) {
    AVDoc* shown = PageViews().Docs().Open(document);
    PageViews().NotifyFrontDocDidChange(shown);
    return shown;
}

PDDoc* DocGetPDDoc(AVDoc* document) {
    return CheckedDoc(document).pdDoc;
}

AVPageViewObj* DocGetPageView(AVDoc* document) {
    return &CheckedDoc(document).pageView;
}

// The viewer's document windows are not modelled.
AVWindow* DocGetAVWindow(AVDoc* document) {
    // The document is still checked, so an unknown document raises the same error as the other
    // document functions before null is returned.
    CheckedDoc(document);
    return nullptr;
}

// Page views

AVDoc* PageViewGetAVDoc(AVPageViewObj* view) {
    return CheckedView(view).document;
}

PDPage* PageViewGetPage(AVPageViewObj* view) {
    return CheckedView(view).page;
}

int16_t PageViewGetLayoutMode(AVPageViewObj* view) {
    return CheckedView(view).layout;
}

template <typename Rect>
void PageViewGetAperture(AVPageViewObj* view, Rect* rect) {
    // The older selector gets the aperture clamped into 16 bits by Store.
    Store(CheckedView(view).aperture, rect);
}

template <typename Rect>
void PageViewRectToDevice(AVPageViewObj* view, ASFixedRect* pageRect, Rect* deviceRect) {
    AVPageViewObj& shown = CheckedView(view);
    // Both conversions read the media box and rotation of the page shown, so a view with no page
    // is refused, as is a missing page rectangle.
    if (!pageRect || !shown.page) {
        throw HostError(kHostErrorBadArgument, "no page rectangle or no page shown");
    }
    // PageRectToDevice normalises and rounds the result; Store then narrows it for the older
    // selector.
    Store(PageRectToDevice(shown, *pageRect), deviceRect);
}

template <typename Rect>
void PageViewDeviceRectToPage(AVPageViewObj* view, const Rect* deviceRect, ASFixedRect* pageRect) {
    // The device rectangle itself is checked for null later, inside Widened, after the view and
    // page checks.
    AVPageViewObj& shown = CheckedView(view);
    if (!pageRect || !shown.page) {
        throw HostError(kHostErrorBadArgument, "no page rectangle or no page shown");
    }
    *pageRect = DeviceRectToPage(shown, Widened(deviceRect));
}

// Drawing

void PageViewSetColor(AVPageViewObj* view, PDColorValueRec* color) {
    // A null colour is refused before the view is checked.
    if (!color) {
        throw HostError(kHostErrorBadArgument, "no colour");
    }
    PageViews().Drawing().SetColor(&CheckedView(view), *color);
}

// Begin and end are forwarded to HostDrawing for the checked view; this file does not pair them.
void PageViewBeginOperation(AVPageViewObj* view) {
    PageViews().Drawing().BeginOperation(&CheckedView(view));
}

void PageViewEndOperation(AVPageViewObj* view) {
    PageViews().Drawing().EndOperation(&CheckedView(view));
}

template <typename Rect>
void PageViewDrawRectOutline(AVPageViewObj* view, const Rect* rect, int32_t lineWidth,
                             int32_t* dashes, int32_t dashCount) {
    // A negative count throws, as does a positive count with no array; zero with a null array is
    // allowed and yields an empty list, since dashes + 0 is valid even for null.
    if (dashCount < 0 || (dashCount > 0 && !dashes)) {
        throw HostError(kHostErrorBadArgument, "bad dash array");
    }
    // The dashes are copied, so the plug-in's array need not outlive the call.
    std::vector<int32_t> dashList(dashes, dashes + dashCount);
    PageViews().Drawing().DrawRectOutline(&CheckedView(view), Widened(rect), lineWidth,
                                          std::move(dashList));
}

template <typename Rect>
void PageViewInvertRectOutline(AVPageViewObj* view, const Rect* rect) {
    // Widening gives HostDrawing the same 32-bit form from both selectors.
    PageViews().Drawing().InvertRectOutline(&CheckedView(view), Widened(rect));
}

template <typename Rect>
void PageViewInvalidateRect(AVPageViewObj* view, Rect* rect) {
    AVPageViewObj& shown = CheckedView(view);
    // A null rectangle invalidates the whole aperture, where the other rectangle functions throw.
    PageViews().Drawing().InvalidateRect(&shown, rect ? Widened(rect) : shown.aperture);
}

void PageViewDrawNow(AVPageViewObj* view) {
    // Repaints only what was invalidated; with nothing invalid, no procedure runs.
    PageViews().DrawNow(CheckedView(view));
}

void AppRegisterForPageViewDrawing16(AVPageViewDrawProc16 procedure, void* clientData) {
    // The procedure is stored untyped, and the wide flag records which signature RunDrawProcs
    // casts it back to.
    PageViews().RegisterDrawProc(reinterpret_cast<void*>(procedure), clientData, false);
}

void AppRegisterForPageViewDrawing32(AVPageViewDrawProc32 procedure, void* clientData) {
    PageViews().RegisterDrawProc(reinterpret_cast<void*>(procedure), clientData, true);
}

void AppUnregisterForPageViewDrawing(void* procedure) {
    // An unknown procedure does not throw; the host notes a protocol fault and the call returns
    // normally.
    if (!PageViews().UnregisterDrawProc(procedure)) {
        Host::Current().NoteProtocolFault("page-view drawing unregistered without registration");
    }
}

// Mouse and cursors

ASBool SysMouseIsStillDown() {
    // The bool becomes an ASBool of 1 or 0.
    return PageViews().Mouse().IsStillDown() ? 1 : 0;
}

template <typename Coord>
void PageViewGetMousePosition(AVPageViewObj* view, Coord* x, Coord* y) {
    // The view is checked even though the position comes from the scripted mouse alone, so an
    // unknown view still errors; null outputs throw before either is written.
    CheckedView(view);
    if (!x || !y) {
        throw HostError(kHostErrorBadArgument, "no place for the position");
    }
    // Each coordinate is clamped to the selector's width, so through the older selector a position
    // of 40000 reads as 32767.
    const MousePoint at = PageViews().Mouse().Position();
    *x = Narrowed<Coord>(at.x);
    *y = Narrowed<Coord>(at.y);
}

AVCursor* SysGetStandardCursor(int32_t number) {
    return PageViews().Cursors().Standard(number);
}

void SysSetCursor(AVCursor* cursor) {
    PageViews().Cursors().Set(cursor);
}

// Installs one selector pair in the AcroView table, the older one first; the two bodies may be the
// same function.
template <HostSelector Older, HostSelector Newer, auto OlderBody, auto NewerBody>
void InstallBoth(HostTableRegistry& tables) {
    InstallHostFunction<kHostTableAcroView, Older, OlderBody>(tables);
    InstallHostFunction<kHostTableAcroView, Newer, NewerBody>(tables);
}

} // namespace

// Installs every function of this file in the AcroView table; those with device coordinates go in
// at both selectors, the 16-bit instantiation at the older one and the 32-bit one at the newer.
void InstallPageViewFunctions(HostTableRegistry& tables) {
    InstallHostFunction<kHostTableAcroView, kSelAVAppGetActiveDoc, &AppGetActiveDoc>(tables);
    InstallHostFunction<kHostTableAcroView, kSelAVAppEnumDocs, &AppEnumDocs>(tables);
    // One body serves both selectors, since opening a document involves no device coordinates.
    InstallBoth<kSelOlderAVDocOpenFromPDDoc, kSelNewerAVDocOpenFromPDDoc, &DocOpenFromPDDoc,
                &DocOpenFromPDDoc>(tables);
    InstallHostFunction<kHostTableAcroView, kSelAVDocGetPDDoc, &DocGetPDDoc>(tables);
    InstallHostFunction<kHostTableAcroView, kSelAVDocGetPageView, &DocGetPageView>(tables);
    InstallHostFunction<kHostTableAcroView, kSelAVDocGetAVWindow, &DocGetAVWindow>(tables);

    InstallHostFunction<kHostTableAcroView, kSelAVPageViewGetAVDoc, &PageViewGetAVDoc>(tables);
    InstallHostFunction<kHostTableAcroView, kSelAVPageViewGetPage, &PageViewGetPage>(tables);
    InstallHostFunction<kHostTableAcroView, kSelAVPageViewGetLayoutMode, &PageViewGetLayoutMode>(
        tables);
    InstallBoth<kSelOlderAVPageViewGetAperture, kSelNewerAVPageViewGetAperture,
                &PageViewGetAperture<AVRect16>, &PageViewGetAperture<AVRect32>>(tables);
    InstallBoth<kSelOlderAVPageViewRectToDevice, kSelNewerAVPageViewRectToDevice,
                &PageViewRectToDevice<AVRect16>, &PageViewRectToDevice<AVRect32>>(tables);
    InstallBoth<kSelOlderAVPageViewDeviceRectToPage, kSelNewerAVPageViewDeviceRectToPage,
                &PageViewDeviceRectToPage<AVRect16>, &PageViewDeviceRectToPage<AVRect32>>(tables);

    InstallHostFunction<kHostTableAcroView, kSelAVPageViewSetColor, &PageViewSetColor>(tables);
    InstallHostFunction<kHostTableAcroView, kSelAVPageViewBeginOperation, &PageViewBeginOperation>(
        tables);
    InstallHostFunction<kHostTableAcroView, kSelAVPageViewEndOperation, &PageViewEndOperation>(
        tables);
    InstallBoth<kSelOlderAVPageViewDrawRectOutline, kSelNewerAVPageViewDrawRectOutline,
                &PageViewDrawRectOutline<AVRect16>, &PageViewDrawRectOutline<AVRect32>>(tables);
    InstallBoth<kSelOlderAVPageViewInvertRectOutline, kSelNewerAVPageViewInvertRectOutline,
                &PageViewInvertRectOutline<AVRect16>, &PageViewInvertRectOutline<AVRect32>>(tables);
    InstallBoth<kSelOlderAVPageViewInvalidateRect, kSelNewerAVPageViewInvalidateRect,
                &PageViewInvalidateRect<AVRect16>, &PageViewInvalidateRect<AVRect32>>(tables);
    InstallHostFunction<kHostTableAcroView, kSelAVPageViewDrawNow, &PageViewDrawNow>(tables);
    InstallBoth<kSelOlderAVAppRegisterForPageViewDrawing, kSelNewerAVAppRegisterForPageViewDrawing,
                &AppRegisterForPageViewDrawing16, &AppRegisterForPageViewDrawing32>(tables);
    InstallHostFunction<kHostTableAcroView, kSelAVAppUnregisterForPageViewDrawing,
                        &AppUnregisterForPageViewDrawing>(tables);

    InstallHostFunction<kHostTableAcroView, kSelAVSysMouseIsStillDown, &SysMouseIsStillDown>(
        tables);
    InstallBoth<kSelOlderAVPageViewGetMousePosition, kSelNewerAVPageViewGetMousePosition,
                &PageViewGetMousePosition<int16_t>, &PageViewGetMousePosition<int32_t>>(tables);
    InstallHostFunction<kHostTableAcroView, kSelAVSysGetStandardCursor, &SysGetStandardCursor>(
        tables);
    InstallHostFunction<kHostTableAcroView, kSelAVSysSetCursor, &SysSetCursor>(tables);
}

} // namespace standin
