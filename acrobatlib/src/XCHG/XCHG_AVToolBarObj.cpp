/*
 * Places tool buttons on a host tool bar that a subclass supplies through GetAVToolBar. Each
 * public placement form picks a neighbour button (by name, by wrapper, or none) and a before flag
 * of 1 or 0, and hands both to the host's add call. Nothing is added when either the tool bar or
 * the button's host object is missing.
 */
#include "XCHG_AVToolBarObj.h"

#include "XCHG_AVCalls.h"

#include "PDFL_CorCalls.h"

XCHG_AVToolBarObj::~XCHG_AVToolBarObj() = default;

void XCHG_AVToolBarObj::AddButtonAfter(const XCHG_AVToolButtonObj& button, const char* name) {
    // A before flag of 0 puts the button after the named one.
    AddButtonBesideNamed(button, name, 0);
}

void XCHG_AVToolBarObj::AddButtonBefore(const XCHG_AVToolButtonObj& button, const char* name) {
    AddButtonBesideNamed(button, name, 1);
}

#if GEOMETRY_FLAVOUR_WIN
void XCHG_AVToolBarObj::AddButtonAfter(const XCHG_AVToolButtonObj& button,
                                       const XCHG_AVToolButtonObj& other) {
    AddButton(button, 0, other.GetAVToolButton());
}

void XCHG_AVToolBarObj::AddButtonBefore(const XCHG_AVToolButtonObj& button,
                                        const XCHG_AVToolButtonObj& other) {
    AddButton(button, 1, other.GetAVToolButton());
}

void XCHG_AVToolBarObj::AddButtonAtStart(const XCHG_AVToolButtonObj& button) {
    // With no neighbour, a before flag of 1 means the start of the bar and 0 the end.
    AddButton(button, 1, nullptr);
}

void XCHG_AVToolBarObj::AddButtonAtEnd(const XCHG_AVToolButtonObj& button) {
    AddButton(button, 0, nullptr);
}

void XCHG_AVToolBarObj::AddButton(const XCHG_AVToolButtonObj& button, ASBool before,
                                  AVToolButtonObj* other) {
    AVToolBarObj* toolBar = GetAVToolBar();
    if (!toolBar || !button.GetAVToolButton()) {
        return;
    }
    XCHG_AVToolBarAddButton(toolBar, button.GetAVToolButton(), before, other);
}
#endif

ASBool XCHG_AVToolBarObj::IsRoomFor(int16_t buttons, int16_t separators) const {
    AVToolBarObj* toolBar = GetAVToolBar();
    return toolBar ? XCHG_AVToolBarIsRoomFor(toolBar, buttons, separators) : ASBool(false);
}

void XCHG_AVToolBarObj::AddButtonBesideNamed(const XCHG_AVToolButtonObj& button, const char* name,
                                             ASBool before) {
    AVToolBarObj* toolBar = GetAVToolBar();
    if (!toolBar || !button.GetAVToolButton()) {
        return;
    }
    // The name is turned into an atom for the host's lookup; a null result still goes to the add
    // call, which then places the button itself.
    AVToolButtonObj* other = XCHG_AVToolBarGetButtonByName(toolBar, PDFL_ASAtomFromString(name));
    XCHG_AVToolBarAddButton(toolBar, button.GetAVToolButton(), before, other);
}
