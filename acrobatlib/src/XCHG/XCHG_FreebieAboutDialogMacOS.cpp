/*
 * Mac half of the about box. Show builds the dialog from resource 20000 and stops if no live
 * window came of it. Otherwise it places the window, hides picture items 7 to 10 except the chosen
 * one, and shows it. Initialize writes the family name and version into item 1, and any mouse-down
 * destroys the box.
 */
#if GEOMETRY_FLAVOUR_MAC

#include "XCHG_FreebieAboutDialog.h"

#include "XCHG_AVCalls.h"
#include "XCHG_Utils.h"

#include "PDFL_NoThrowHostCall.h"

#include "GLIB_String.h"

#include "Carbon.h"

namespace {

constexpr int kAboutDialogId = 20000;
constexpr uint32_t kAboutWindowFlags = 0x12000000;
constexpr int32_t kFamilyNameStringId = 20019;
constexpr int16_t kVersionItem = 1;
constexpr int16_t kFirstPictureItem = 7;
constexpr int16_t kLastPictureItem = 10;
constexpr uint32_t kTextSize = 256;

} // namespace

XCHG_FreebieAboutDialog::XCHG_FreebieAboutDialog()
    : m_nameStringId(0), m_pictureId(kFirstPictureItem) {}

XCHG_FreebieAboutDialog::~XCHG_FreebieAboutDialog() {
    PDFL_NoThrowHostCall("XCHG_FreebieAboutDialog::Destroy", [this] { Destroy(); });
}

void XCHG_FreebieAboutDialog::Show() {
    // When Create fails, IsAlive is false and Show returns before touching the frame or the
    // controls.
    Create(kAboutDialogId, nullptr, true, static_cast<int>(kAboutWindowFlags));
    if (!IsAlive()) {
        return;
    }

    // Centred across the screen, its lower edge on the screen's middle line.
    const Rect& screen = (**GetGDevice()).gdRect;
    const int screenWidth = screen.right - screen.left;
    const int screenHeight = screen.bottom - screen.top;
    int width = 0;
    int height = 0;
    GetSize(&width, &height);
    AVRect frame;
    // Worked case: on a 1024×768 screen, a 400×300 box gets left 312, right 712, top 84 and bottom
    // 384.
    frame.left = (screenWidth - width) / 2;
    frame.right = frame.left + width;
    frame.bottom = screenHeight / 2;
    frame.top = screenHeight / 2 - height;
    XCHG_AVWindowSetFrame(GetAVWindow(), &frame);

    // All four picture items are hidden first, so only the item named by m_pictureId is shown
    // again.
    for (int16_t item = kFirstPictureItem; item <= kLastPictureItem; ++item) {
        HideControl(item);
    }
    ShowControl(static_cast<int16_t>(m_pictureId));
    XCHG_AVWindowObj::Show();
}

void XCHG_FreebieAboutDialog::Initialize() {
    char family[kTextSize];
    XCHG_LoadString(kFamilyNameStringId, family, kTextSize);
    // The version line is the family-name string, one space, then the version string.
    const GLIB_String text = GLIB_String(family) + " " + XCHG_VersionString();
    SetControlText(kVersionItem, text.c_str());
}

void XCHG_FreebieAboutDialog::MouseDown(int32_t /*x*/, int32_t /*y*/, void* /*event*/) {
    Destroy();
}

#endif
