/*
 * Windows half of the about box. Show runs it modally through RunBox, which passes this to the
 * shared dialog procedure, first from the locale's default module and then from the failsafe
 * module. Initialize fills the version control and loads the chosen bitmap into its picture
 * control. MouseDown, WillClose and HandleCommand all end the loop through End. m_bitmap is owned
 * here and deleted both on a new Initialize and in the destructor.
 */
#if GEOMETRY_FLAVOUR_WIN

#include "XCHG_FreebieAboutDialog.h"

#include "XCHG_Globals.h"
#include "XCHG_Locale.h"
#include "XCHG_Utils.h"

#include "PDFL_NoThrowHostCall.h"

#include "GLIB_String.h"

namespace {

constexpr int kAboutDialogId = 20000;
constexpr int32_t kFamilyNameStringId = 20019;
constexpr int kVersionControl = 20010;
constexpr int kFirstPictureControl = 20015;
constexpr int kLastPictureControl = 20018;
constexpr uint32_t kTextSize = 256;
constexpr INT_PTR kClicked = 1;

// The host window is the owner, so the box is modal to the host for as long as it runs.
INT_PTR RunBox(HMODULE module, XCHG_FreebieAboutDialog* box) {
    return DialogBoxParamA(module, MAKEINTRESOURCE(kAboutDialogId), gHostWindow,
                           &XCHG_Dialog::DlgProc, reinterpret_cast<LPARAM>(box));
}

} // namespace

XCHG_FreebieAboutDialog::XCHG_FreebieAboutDialog()
    : m_nameStringId(0), m_pictureId(kFirstPictureControl), m_bitmap(nullptr) {}

XCHG_FreebieAboutDialog::~XCHG_FreebieAboutDialog() {
    // The bitmap is freed here because Initialize may have loaded one that is still held.
    if (m_bitmap) {
        DeleteObject(m_bitmap);
        m_bitmap = nullptr;
    }
    PDFL_NoThrowHostCall("XCHG_FreebieAboutDialog::Destroy", [this] { Destroy(); });
}

void XCHG_FreebieAboutDialog::Show() {
    // End only passes 1 or IDCANCEL (2), so a result of 0 or -1 means the box did not run from
    // that module. The failsafe module is then tried once.
    if (RunBox(gLocale.DefaultResourceFile(), this) <= 0) {
        RunBox(gLocale.FailsafeResourceFile(), this);
    }
}

void XCHG_FreebieAboutDialog::Initialize() {
    HWND window = GetPlatformWindow();
    char family[kTextSize];
    XCHG_LoadString(kFamilyNameStringId, family, kTextSize);
    const GLIB_String text = GLIB_String(family) + " " + XCHG_VersionString();
    SetDlgItemTextA(window, kVersionControl, text.c_str());

    // Each showing runs Initialize again, and the earlier bitmap is freed first so only one handle
    // is ever held.
    if (m_bitmap) {
        DeleteObject(m_bitmap);
        m_bitmap = nullptr;
    }
    // The same id is tried in the locale module and then in the plug-in's own. If both fail, a
    // null bitmap is sent to the control.
    m_bitmap = LoadBitmapA(gLocale.DefaultResourceFile(), MAKEINTRESOURCE(m_pictureId));
    if (!m_bitmap) {
        m_bitmap = LoadBitmapA(gLocale.FailsafeResourceFile(), MAKEINTRESOURCE(m_pictureId));
    }
    SendDlgItemMessageA(window, m_pictureId, STM_SETIMAGE, IMAGE_BITMAP,
                        reinterpret_cast<LPARAM>(m_bitmap));
    for (int control = kFirstPictureControl; control <= kLastPictureControl; ++control) {
        // Of controls 20015 to 20018, only the one that got the bitmap stays visible.
        if (control != m_pictureId) {
            ShowWindow(GetDlgItem(window, control), SW_HIDE);
        }
    }
}

void XCHG_FreebieAboutDialog::MouseDown(int32_t /*x*/, int32_t /*y*/, void* /*event*/) {
    End(kClicked);
}

bool XCHG_FreebieAboutDialog::WillClose(int16_t /*quitting*/) {
    End(IDCANCEL);
    // Returning false keeps the base from closing the window itself, and the modal loop ends with
    // IDCANCEL instead.
    return false;
}

LRESULT XCHG_FreebieAboutDialog::HandleCommand(UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_LBUTTONDOWN) {
        // The coordinates are taken as signed 16-bit values, although MouseDown ignores them.
        MouseDown(static_cast<int16_t>(LOWORD(lParam)), static_cast<int16_t>(HIWORD(lParam)),
                  nullptr);
        return 1;
    }
    if (message == WM_COMMAND && (LOWORD(wParam) == IDOK || LOWORD(wParam) == IDCANCEL)) {
        // OK ends the box with 1, the same result as a click, and cancel ends it with IDCANCEL.
        // Returning 1 marks the message as handled.
        End(LOWORD(wParam) == IDOK ? kClicked : static_cast<INT_PTR>(IDCANCEL));
        return 1;
    }
    return XCHG_Dialog::HandleCommand(message, wParam, lParam);
}

void XCHG_FreebieAboutDialog::End(INT_PTR result) {
    // With no window yet, or none left, End does nothing.
    if (HWND window = GetPlatformWindow()) {
        EndDialog(window, result);
    }
}

#endif
