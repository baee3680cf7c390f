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

private:
    AVToolBarObj* m_flyout;
};
