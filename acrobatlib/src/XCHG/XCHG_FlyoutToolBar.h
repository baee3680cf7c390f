// A fly-out tool bar that opens from an anchor button. The host fly-out is never released.
#pragma once

#include "XCHG_AVToolBarObj.h"

class XCHG_FlyoutToolBar : public XCHG_AVToolBarObj {
public:
    XCHG_FlyoutToolBar();
    ~XCHG_FlyoutToolBar() override;

    AVToolBarObj* GetAVToolBar() const override { return m_flyout; }

    void Create();
    // Releases nothing.
    void Destroy();
    // The fly-out opens from the button; nothing while either has no host object.
    void AddAnchorButton(const XCHG_AVToolButtonObj& button);
#if GEOMETRY_FLAVOUR_WIN
    // The host's AcroView function of selector 168 for the fly-out (it gives nothing back);
    // nothing while there is no host fly-out.
    void CallSelector168();
#endif

private:
    AVToolBarObj* m_flyout;
};
