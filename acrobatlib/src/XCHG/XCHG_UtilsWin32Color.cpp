// The colour chooser of the Windows utilities.
#if GEOMETRY_FLAVOUR_WIN

#include "XCHG_Utils.h"

namespace {

// The system colour dialog's custom-colour table holds 16 entries.
constexpr int kCustomColours = 16;

// Kept from one showing to the next.
COLORREF g_customColours[kCustomColours] = {};

} // namespace

void XCHG_ChooseColor(uint16_t red, uint16_t green, uint16_t blue, const char* /*prompt*/,
                      HWND owner, uint16_t* redOut, uint16_t* greenOut, uint16_t* blueOut) {
    *redOut = red;
    *greenOut = green;
    *blueOut = blue;
    CHOOSECOLORA choose{};
    choose.lStructSize = sizeof(choose);
    choose.hwndOwner = owner;
    choose.lpCustColors = g_customColours;
    // CC_RGBINIT makes rgbResult the starting colour; CC_FULLOPEN shows the custom-colour part at
    // once.
    choose.Flags = CC_RGBINIT | CC_FULLOPEN;
    // Inputs are 16-bit and only their high bytes seed the dialog. Red 0x1234 starts as 0x12 and,
    // if confirmed unchanged, comes back as 0x1200.
    choose.rgbResult = RGB(static_cast<BYTE>(red >> 8), static_cast<BYTE>(green >> 8),
                           static_cast<BYTE>(blue >> 8));
    if (ChooseColorA(&choose)) {
        *redOut = static_cast<uint16_t>(GetRValue(choose.rgbResult) << 8);
        *greenOut = static_cast<uint16_t>(GetGValue(choose.rgbResult) << 8);
        *blueOut = static_cast<uint16_t>(GetBValue(choose.rgbResult) << 8);
    }
}

#endif
