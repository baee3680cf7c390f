/*
 * Supplies what every box-edit tool shares: the dialog's window is made lazily by EnsureDialog,
 * activation shows and raises it, and deactivation takes key status from it. Clicks, the cursor
 * and drawing are limited to single-page layout. Initialize registers a page-view draw callback
 * with the tool as client data, so each redraw of a view draws the sub-tools' boxes while the
 * dialog window is visible, and Destroy takes that registration back. Subclasses supply the
 * sub-tools, the current index and the dialog through GetEditDialog.
 */
#include "QUIV_EditDialogTool.h"

#include "QUIV_EditDialog.h"
#include "QUIV_Tools.h"

#include "XCHG_AVCalls.h"

#include "PDFL_CallbackBarrier.h"
#include "PDFL_CorCalls.h"

#include "HostTableGlobals.h"

#if GEOMETRY_FLAVOUR_WIN
#include "XCHG_HostCall.h"
#else
#include "Carbon.h"
#endif

namespace {

// The layout mode that counts as single page, as XCHG_AVPageViewGetLayoutMode reports it.
constexpr int kLayoutSinglePage = 1;
constexpr uint32_t kDialogWindowFlags = 0x1A000000;
#if GEOMETRY_FLAVOUR_WIN
// The Windows host's bring-to-front of a window.
constexpr HostSelector kSelAVWindowBringToFront = 198;
#endif

bool IsSinglePage(AVPageViewObj* view) {
    return XCHG_AVPageViewGetLayoutMode(view) == kLayoutSinglePage;
}

// The static_cast makes no check, so every tool that GetTool returns must be a QUIV_RectTool for
// Draw and Erase to work.
QUIV_RectTool* BoxTool(XCHG_AVToolObj* tool) {
    return static_cast<QUIV_RectTool*>(tool);
}

} // namespace

QUIV_EditDialogTool::QUIV_EditDialogTool()
    : m_drawCallback(nullptr), m_dialogCreationFailed(false) {}

// Creation is tried only when the dialog has no live window and no earlier attempt failed; the
// parent window is the active document's, or null when no document is open.
QUIV_EditDialog& QUIV_EditDialogTool::EnsureDialog(QUIV_EditDialog& dialog, int resourceId) {
    if (!dialog.IsAlive() && !m_dialogCreationFailed) {
        // Set first: a creation that throws counts as failed too.
        m_dialogCreationFailed = true;
        AVDoc* document = XCHG_AVAppGetActiveDoc();
        AVWindow* parent = document ? XCHG_AVDocGetAVWindow(document) : nullptr;
        dialog.Create(resourceId, parent, false, static_cast<int>(kDialogWindowFlags));
        dialog.SetOwningTool(this);
        // SetOwningTool has already run even if Create produced no window; the flag now follows
        // whether a window exists.
        m_dialogCreationFailed = !dialog.IsAlive();
    }
    return dialog;
}

void QUIV_EditDialogTool::Initialize() {
    // Clearing the flag lets a tool that is registered again retry a dialog that failed before.
    m_dialogCreationFailed = false;
    XCHG_MultiTool::Initialize();
    // The static trampoline is wrapped with the extension ID and registered with this as client
    // data, which cb_Notification_AVPageViewDrawProc casts back.
    m_drawCallback = PDFL_ASCallbackCreateWithExtensionID(
        gExtensionID, reinterpret_cast<void*>(&cb_Notification_AVPageViewDrawProc));
    XCHG_AVAppRegisterForPageViewDrawing(reinterpret_cast<AVPageViewDrawProc>(m_drawCallback),
                                         this);
}

void QUIV_EditDialogTool::Destroy() {
    // The null check makes a second Destroy, or one without Initialize, do nothing.
    if (m_drawCallback) {
        XCHG_AVAppUnregisterForPageViewDrawing(m_drawCallback);
        PDFL_ASCallbackDestroy(m_drawCallback);
        m_drawCallback = nullptr;
    }
}

void QUIV_EditDialogTool::Activate(uint16_t persistent) {
    // The dialog is fetched, and so created if needed, before the sub-tool activates; when
    // creation fails the sub-tool stays active but no window is shown.
    QUIV_EditDialog& dialog = GetEditDialog();
    GetTool(GetCurrentToolIndex())->PrivateActivate(persistent);
    if (!dialog.IsAlive()) {
        return;
    }
    AVWindow* window = dialog.GetAVWindow();
    // A hidden window is shown first; a visible one is only brought to the front.
    if (!XCHG_AVWindowIsVisible(window)) {
        dialog.Show();
    }
#if GEOMETRY_FLAVOUR_WIN
    PDFL_HostCall<kHostTableAcroView, kSelAVWindowBringToFront>(window);
#else
    BringToFront(static_cast<WindowRef>(XCHG_AVWindowGetPlatformThing(window)));
#endif
}

void QUIV_EditDialogTool::Deactivate() {
    GetTool(GetCurrentToolIndex())->PrivateDeactivate();
    QUIV_EditDialog& dialog = GetEditDialog();
    if (dialog.IsAlive()) {
        // The dialog stays open but is no longer key.
        XCHG_AVWindowResignKey(dialog.GetAVWindow());
    }
}

ASBool QUIV_EditDialogTool::ComputeEnabled() const {
    AVDoc* document = XCHG_AVAppGetActiveDoc();
    AVPageViewObj* view = document ? XCHG_AVDocGetPageView(document) : nullptr;
    // Also enabled when there is no document or page view at all.
    return !view || IsSinglePage(view);
}

// Outside single-page layout the page that the view reports need not be the one under the
// mouse, so the tool takes no click and sets no cursor there.
ASBool QUIV_EditDialogTool::AdjustCursor(AVPageViewObj* pageView, int32_t x, int32_t y) {
    return IsSinglePage(pageView) && XCHG_MultiTool::AdjustCursor(pageView, x, y);
}

ASBool QUIV_EditDialogTool::DoClick(AVPageViewObj* pageView, int32_t x, int32_t y, int16_t flags,
                                    int16_t clickCount) {
    return IsSinglePage(pageView) && XCHG_MultiTool::DoClick(pageView, x, y, flags, clickCount);
}

void QUIV_EditDialogTool::Draw(AVPageViewObj* pageView) {
    QUIV_EditDialog& dialog = GetEditDialog();
    // Nothing is drawn unless the tool is active or the dialog has a window, and only in
    // single-page layout.
    if ((!IsActive() && !dialog.IsAlive()) || !IsSinglePage(pageView)) {
        return;
    }
    // The current box tool is drawn after the others, so its box ends up on top.
    const int current = GetCurrentToolIndex();
    for (int index = 0; index < GetNumTools(); ++index) {
        if (index != current) {
            BoxTool(GetTool(index))->Draw(pageView);
        }
    }
    BoxTool(GetTool(current))->Draw(pageView);
}

void QUIV_EditDialogTool::Erase(AVPageViewObj* pageView) {
    for (int index = 0; index < GetNumTools(); ++index) {
        BoxTool(GetTool(index))->Invalidate(pageView);
    }
    // The view is drawn at once rather than at the next update.
    XCHG_AVPageViewDrawNow(pageView);
}

void QUIV_EditDialogTool::Notification_AVPageViewDrawProc(AVPageViewObj* pageView, AVRect*) {
    // GetEditDialog runs on every redraw and may try to create the window, which is why
    // EnsureDialog stops retrying after a failure.
    QUIV_EditDialog& dialog = GetEditDialog();
    if (dialog.IsAlive() && XCHG_AVWindowIsVisible(dialog.GetAVWindow())) {
        Draw(pageView);
    }
}

void QUIV_EditDialogTool::cb_Notification_AVPageViewDrawProc(AVPageViewObj* pageView,
                                                             AVRect* updateRect, void* clientData) {
    auto* self = static_cast<QUIV_EditDialogTool*>(clientData);
    // The handler runs inside PDFL_CallbackBarrier, labelled with the class and method names.
    PDFL_CallbackBarrier("QUIV_EditDialogTool", "Notification_AVPageViewDrawProc",
                         [&] { self->Notification_AVPageViewDrawProc(pageView, updateRect); });
}
