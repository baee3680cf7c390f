/*
 * Dialog parts shared by both platforms: construction with no resource file and, on Mac, an idle
 * registration that points back at this dialog, teardown through Destroy, and text-area calls that
 * forward to the control-text calls.
 */
#include "XCHG_Dialog.h"

#include "PDFL_NoThrowHostCall.h"

XCHG_Dialog::XCHG_Dialog()
    : m_modal(false), m_resourceFile()
#if GEOMETRY_FLAVOUR_MAC
      ,
      m_idle{nullptr, this}, m_savedFocus(nullptr), m_savedSelection{0, 0}
#endif
{
}

XCHG_Dialog::~XCHG_Dialog() {
    // Destroy runs inside PDFL_NoThrowHostCall, labelled with this method's name.
    PDFL_NoThrowHostCall("XCHG_Dialog::Destroy", [this] { Destroy(); });
}

XCHG_ResourceSource XCHG_Dialog::ResourceFile() const {
    return m_resourceFile;
}

void XCHG_Dialog::GetTextAreaText(int16_t item, char* buffer, int size) {
    GetControlText(item, buffer, size);
}

void XCHG_Dialog::SetTextAreaText(int item, const char* text) {
    // The item number is cut to 16 bits for the control calls.
    SetControlText(static_cast<int16_t>(item), text);
}

void XCHG_Dialog::DoAction(int, int) {}

void XCHG_Dialog::SetPopupListSelection(int16_t item, int entry) {
#if GEOMETRY_FLAVOUR_MAC
    // Mac popup values count from 1, so entry 0 is value 1; GetPopupListSelection subtracts the 1
    // again.
    SetControlValue(item, entry + 1);
#else
    // The entry is cut to 16 bits and sign-extended, so -1 stays -1, which CB_SETCURSEL takes as
    // no selection.
    SendItemMessage(item, CB_SETCURSEL, static_cast<WPARAM>(static_cast<int16_t>(entry)), 0);
#endif
}
