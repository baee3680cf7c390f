/*
 * Mac side of the dialog. Create builds a dialog window from the resource and sets the host window
 * over it. The built UMAC_DialogWindow, kept in m_dialogWindow, serves every later lookup of the
 * window and of controls by 1-based index. Initialize and Finalize register and remove an idle
 * callback whose client data is m_idle, so cb_DoIdle can find the dialog. WillResignKey and
 * DidBecomeKey save and restore the keyboard focus and its text selection across key changes.
 * Control calls silently do nothing when no control has that index.
 */
#include "XCHG_Dialog.h"

#if GEOMETRY_FLAVOUR_MAC

#include "XCHG_AVCalls.h"
#include "XCHG_AutoResFileGuard.h"
#include "XCHG_Globals.h"
#include "XCHG_Locale.h"

#include "PDFL_CallbackBarrier.h"
#include "PDFL_CorCalls.h"

#include "UMAC_AutoGWorld.h"
#include "UMAC_PlatformDetector.h"

#include "GLIB_String.h"

#include <cstring>

namespace {

// Window layers passed to XCHG_AVWindowObj::Create for modal and modeless dialogs.
constexpr int32_t kModalLayer = 3;
constexpr int32_t kModelessLayer = 2;
constexpr ControlFocusPart kFocusNextPart = -1;
constexpr ControlPartCode kIconContentPart = 7;
// Selection end used when a caller passes -1, meaning up to the end of the text.
constexpr int kSelectionToEnd = 32767;
constexpr Size kSelectionSize = sizeof(ControlEditTextSelectionRec);

} // namespace

void XCHG_Dialog::Create(int resourceId, AVWindow*, bool modal, int flags) {
    m_modal = modal;
    // The locale's resource file is tried first; on failure, the failsafe one is tried, with the
    // guard switched to its chain so BuildWindow reads from it.
    m_resourceFile = gLocale.DefaultResourceFile();
    XCHG_AutoResFileGuard guard(m_resourceFile);
    WindowRef window = BuildWindow(static_cast<int16_t>(resourceId));
    if (!window) {
        m_resourceFile = gLocale.FailsafeResourceFile();
        guard.SetupChain(m_resourceFile);
        window = BuildWindow(static_cast<int16_t>(resourceId));
    }
    if (!window) {
        XCHG_AVAlertNote("Plugin resource fork may be damaged. Unable to create dialog.");
        // Neither file gave a window: the user is told, and the dialog object is torn down.
        Destroy();
        return;
    }
    XCHG_AVWindowObj::Create(window, modal ? kModalLayer : kModelessLayer,
                             static_cast<uint32_t>(flags));
    if (!IsAlive()) {
        // No host window stands on the built window: it goes too.
        m_dialogWindow = UMAC_DialogWindow();
        DisposeWindow(window);
    }
}

WindowRef XCHG_Dialog::BuildWindow(int16_t resourceId) {
    UMAC_DialogWindow dialogWindow;
    // The control font is picked before Create, because the controls are built with it.
    if (UMAC_PlatformDetector::IsOsX()) {
        dialogWindow.SetControlFont("Lucida Grande", 10);
    } else {
        dialogWindow.SetControlFont("Geneva", 9);
    }
    bool built = true;
    try {
        dialogWindow.Create(resourceId);
    } catch (...) {
        // Any exception from the build counts as failure; none leaves this method.
        built = false;
    }
    WindowRef window = dialogWindow.GetWindow();
    if (!built || !window) {
        // A window that the failed build left behind goes before the next attempt.
        if (window) {
            DisposeWindow(window);
        }
        return nullptr;
    }
    // Kept only on success, so a failed attempt leaves m_dialogWindow as it was.
    m_dialogWindow = dialogWindow;
    return window;
}

void XCHG_Dialog::Initialize() {
    // Registered once; a second Initialize without Finalize adds no second idle procedure.
    if (!m_idle.callback) {
        m_idle.callback =
            PDFL_ASCallbackCreateWithExtensionID(gExtensionID, reinterpret_cast<void*>(&cb_DoIdle));
        // The client data is m_idle, whose dialog field the constructor set to this object.
        XCHG_AVAppRegisterIdleProc(reinterpret_cast<AVIdleProc>(m_idle.callback), &m_idle, 1);
    }
    m_savedFocus = nullptr;
}

void XCHG_Dialog::Finalize() {
    if (m_idle.callback) {
        ASCallback callback = m_idle.callback;
        // Cleared before unregistering, so a later Initialize registers anew and a repeated
        // Finalize does nothing.
        m_idle.callback = nullptr;
        XCHG_AVAppUnregisterIdleProc(reinterpret_cast<AVIdleProc>(callback), &m_idle);
        PDFL_ASCallbackDestroy(callback);
    }
}

void XCHG_Dialog::cb_DoIdle(void* clientData) {
    // The client data is the IdleRegistration given at registration, so the owning dialog comes
    // from its dialog field.
    XCHG_Dialog* dialog = static_cast<IdleRegistration*>(clientData)->dialog;
    PDFL_CallbackBarrier("XCHG_Dialog", "DoIdle", [&] { dialog->DoIdle(); });
}

void XCHG_Dialog::DoIdle() {
    // Controls get idle time only while the dialog is alive and its window is key.
    if (IsAlive() && XCHG_AVWindowIsKey(GetAVWindow())) {
        IdleControls(m_dialogWindow.GetWindow());
    }
}

void XCHG_Dialog::MouseDown(int32_t, int32_t, void* event) {
    if (!IsAlive() || !event) {
        return;
    }
    // The click makes the window key before the dialog window handles it.
    XCHG_AVWindowBecomeKey(GetAVWindow());
    const SInt16 item = m_dialogWindow.HandleMouseDown(*static_cast<const EventRecord*>(event));
    // Zero means the click hit no control; any other index goes to DoAction.
    if (item != 0) {
        DoAction(item, 0);
    }
}

void XCHG_Dialog::DidActivate() {
    if (IsAlive()) {
        XCHG_AVWindowBecomeKey(GetAVWindow());
    }
}

void XCHG_Dialog::DidBecomeKey() {
    WindowRef window = m_dialogWindow.GetWindow();
    if (!window) {
        return;
    }
    ControlRef root = nullptr;
    if (GetRootControl(window, &root) == noErr && root) {
        ::ActivateControl(root);
    }
    // Focus and selection saved by WillResignKey are given back, so editing resumes where it
    // stopped.
    if (m_savedFocus) {
        SetKeyboardFocus(window, m_savedFocus, kFocusNextPart);
        SetControlData(m_savedFocus, kControlEntireControl, kControlEditTextSelectionTag,
                       kSelectionSize, &m_savedSelection);
    }
}

void XCHG_Dialog::WillResignKey() {
    WindowRef window = m_dialogWindow.GetWindow();
    if (!window) {
        return;
    }
    // The focused control is kept only if its edit-text selection could be read; a control without
    // one, such as a button, is forgotten.
    if (GetKeyboardFocus(window, &m_savedFocus) == noErr && m_savedFocus &&
        GetControlData(m_savedFocus, kControlEntireControl, kControlEditTextSelectionTag,
                       kSelectionSize, &m_savedSelection, nullptr) != noErr) {
        m_savedFocus = nullptr;
    }
    // Focus is cleared while the window is not key.
    ClearKeyboardFocus(window);
}

void XCHG_Dialog::DidMove(const AVRect&) {
    WindowRef window = m_dialogWindow.GetWindow();
    if (!window) {
        return;
    }
    // The whole port rectangle is invalidated so the window redraws fully at its new place.
    UMAC_AutoGWorld port(GetWindowPort(window), nullptr);
    Rect bounds;
    GetPortBounds(GetWindowPort(window), &bounds);
    InvalWindowRect(window, &bounds);
}

void XCHG_Dialog::KeyDown(int, void* event) {
    if (m_dialogWindow.GetWindow() && event) {
        m_dialogWindow.HandleKeyDown(*static_cast<const EventRecord*>(event));
    }
}

void XCHG_Dialog::Draw(AVRect*) {
    if (m_dialogWindow.GetWindow()) {
        m_dialogWindow.HandleUpdate();
    }
}

void XCHG_Dialog::DestroyPlatformThing(void* platformThing) {
    auto* window = static_cast<WindowRef>(platformThing);
    // When the window is this dialog's own, its controls go with it, so the saved focus and the
    // dialog window are reset to avoid stale references.
    if (window && window == m_dialogWindow.GetWindow()) {
        // Its controls go with it.
        m_dialogWindow = UMAC_DialogWindow();
        m_savedFocus = nullptr;
    }
    DisposeWindow(window);
}

ControlRef XCHG_Dialog::GetControlHandle(int16_t item) const {
    return m_dialogWindow.GetControlByIndex(item);
}

void XCHG_Dialog::ActivateControl(int16_t item) {
    if (ControlRef control = GetControlHandle(item)) {
        ::ActivateControl(control);
    }
}

void XCHG_Dialog::DeactivateControl(int16_t item) {
    if (ControlRef control = GetControlHandle(item)) {
        ::DeactivateControl(control);
    }
}

void XCHG_Dialog::HideControl(int16_t item) {
    if (ControlRef control = GetControlHandle(item)) {
        ::HideControl(control);
    }
}

void XCHG_Dialog::ShowControl(int16_t item) {
    if (ControlRef control = GetControlHandle(item)) {
        ::ShowControl(control);
    }
}

void XCHG_Dialog::GetControlText(int16_t item, char* buffer, int size) {
    if (!buffer || size <= 0) {
        return;
    }
    buffer[0] = '\0';
    ControlRef control = GetControlHandle(item);
    if (!control) {
        return;
    }
    // Edit-text data is asked for twice; size - 1 bytes leave room for the terminator. For
    // example, size 10 and read 12 set the zero at buffer[9].
    for (int attempt = 0; attempt < 2; ++attempt) {
        Size read = 0;
        if (GetControlData(control, kControlEntireControl, kControlEditTextTextTag, size - 1,
                           buffer, &read) == noErr) {
            buffer[read < size - 1 ? read : size - 1] = '\0';
            return;
        }
    }
    // A control with no edit text, such as a button or a check box, gives its title instead.
    Str255 title;
    GetControlTitle(control, title);
    GLIB_PascalToCString(title, buffer, static_cast<uint32_t>(size));
}

void XCHG_Dialog::SetControlText(int16_t item, const char* text) {
    ControlRef control = GetControlHandle(item);
    if (!control || !text) {
        return;
    }
    WindowRef window = m_dialogWindow.GetWindow();
    ControlRef focus = nullptr;
    ControlEditTextSelectionRec selection{0, 0};
    // A focused edit control loses focus while the text changes, and its selection is kept so both
    // can be restored afterwards.
    if (GetKeyboardFocus(window, &focus) == noErr && focus &&
        GetControlData(focus, kControlEntireControl, kControlEditTextSelectionTag, kSelectionSize,
                       &selection, nullptr) == noErr) {
        ClearKeyboardFocus(window);
    } else {
        focus = nullptr;
    }
    const auto length = static_cast<Size>(std::strlen(text));
    // Edit text is set up to twice; if both attempts fail, the text becomes the control's title.
    if (SetControlData(control, kControlEntireControl, kControlEditTextTextTag, length, text) !=
            noErr &&
        SetControlData(control, kControlEntireControl, kControlEditTextTextTag, length, text) !=
            noErr) {
        Str255 title;
        GLIB_CStringToPascal(text, title);
        SetControlTitle(control, title);
    }
    Draw1Control(control);
    if (focus) {
        SetKeyboardFocus(window, focus, kFocusNextPart);
        SetControlData(focus, kControlEntireControl, kControlEditTextSelectionTag, kSelectionSize,
                       &selection);
    }
}

int XCHG_Dialog::GetControlValue(int16_t item) {
    ControlRef control = GetControlHandle(item);
    return control ? ::GetControlValue(control) : 0;
}

void XCHG_Dialog::SetControlValue(int16_t item, int value) {
    if (ControlRef control = GetControlHandle(item)) {
        ::SetControlValue(control, static_cast<SInt16>(value));
        Draw1Control(control);
    }
}

void XCHG_Dialog::SetControlIcon(int16_t item, void* image, bool) {
    ControlRef control = GetControlHandle(item);
    if (!control) {
        return;
    }
    ControlButtonContentInfo content{};
    // The image must be an icon suite handle; the bitmap flag is ignored here.
    content.contentType = kControlContentIconSuiteHandle;
    content.u.iconSuite = static_cast<Handle>(image);
    SetControlData(control, kIconContentPart, kControlIconContentTag, sizeof content, &content);
    Draw1Control(control);
}

void XCHG_Dialog::SetControlPos(int16_t item, int x, int y, int width, int height) {
    if (ControlRef control = GetControlHandle(item)) {
        // Position and size are each cut to 16 bits.
        MoveControl(control, static_cast<SInt16>(x), static_cast<SInt16>(y));
        SizeControl(control, static_cast<SInt16>(width), static_cast<SInt16>(height));
    }
}

void XCHG_Dialog::SelectTextAreaText(int16_t item, int start, int end) {
    if (ControlRef control = GetControlHandle(item)) {
        SelectTextControlText(control, start, end);
    }
}

void XCHG_Dialog::SelectTextControlText(ControlRef control, int start, int end) {
    ControlEditTextSelectionRec selection{0, 0};
    // A control whose selection cannot be read, such as a non-edit control, is left alone.
    if (GetControlData(control, kControlEntireControl, kControlEditTextSelectionTag, kSelectionSize,
                       &selection, nullptr) != noErr) {
        return;
    }
    selection.selStart = static_cast<SInt16>(start);
    selection.selEnd = static_cast<SInt16>(end == -1 ? kSelectionToEnd : end);
    SetControlData(control, kControlEntireControl, kControlEditTextSelectionTag, kSelectionSize,
                   &selection);
}

int XCHG_Dialog::GetPopupListSelection(int16_t item) {
    // The popup value counts from 1; a missing control gives 0, so the result is -1.
    return GetControlValue(item) - 1;
}

#endif
