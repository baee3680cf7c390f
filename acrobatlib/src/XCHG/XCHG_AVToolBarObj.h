// A host tool bar with the operations that place buttons on it. Every operation does nothing
// (or answers false) while GetAVToolBar gives no host tool bar.
#pragma once

#include "XCHG_AVToolButtonObj.h"

#include "AcroViewTypes.h"
#include "HostTypes.h"

class XCHG_AVToolBarObj {
public:
    XCHG_AVToolBarObj() = default;
    virtual ~XCHG_AVToolBarObj();
    XCHG_AVToolBarObj(const XCHG_AVToolBarObj&) = delete;
    XCHG_AVToolBarObj& operator=(const XCHG_AVToolBarObj&) = delete;

    // The host tool bar, null when there is none.
    virtual AVToolBarObj* GetAVToolBar() const = 0;

    // Beside the button of that name; without such a button the host places it (before: at the
    // start, after: at the end).
    void AddButtonAfter(const XCHG_AVToolButtonObj& button, const char* name);
    void AddButtonBefore(const XCHG_AVToolButtonObj& button, const char* name);
#if GEOMETRY_FLAVOUR_WIN
    void AddButtonAfter(const XCHG_AVToolButtonObj& button, const XCHG_AVToolButtonObj& other);
    void AddButtonBefore(const XCHG_AVToolButtonObj& button, const XCHG_AVToolButtonObj& other);
    void AddButtonAtStart(const XCHG_AVToolButtonObj& button);
    void AddButtonAtEnd(const XCHG_AVToolButtonObj& button);
#endif
    ASBool IsRoomFor(int16_t buttons, int16_t separators) const;

private:
    void AddButtonBesideNamed(const XCHG_AVToolButtonObj& button, const char* name, ASBool before);
#if GEOMETRY_FLAVOUR_WIN
    void AddButton(const XCHG_AVToolButtonObj& button, ASBool before, AVToolButtonObj* other);
#endif
};
