// The one tool bar on which the plug-in puts its buttons: the host's main tool bar before host
// 6, from host 6 on the maker's shared tool bar, found by name or made when missing.
#pragma once

#include "XCHG_AVMenuItemObj.h"
#include "XCHG_AVToolBarObj.h"
#include "XCHG_ToolBar.h"

class XCHG_MainToolBar : public XCHG_AVToolBarObj {
public:
    XCHG_MainToolBar();
    ~XCHG_MainToolBar() override;

    // The plug-in's single main tool bar, made on the first call; set up again while it has no
    // host tool bar.
    static XCHG_MainToolBar& GetToolBar();

    AVToolBarObj* GetAVToolBar() const override { return m_toolBar; }

    void Initialize();
    // Places the created menu item in the shared tools menu.
    void AddToolBarItem(const XCHG_AVMenuItemObj& item);

private:
    AVToolBarObj* m_toolBar;
    XCHG_ToolBar m_sharedToolBar;
};
