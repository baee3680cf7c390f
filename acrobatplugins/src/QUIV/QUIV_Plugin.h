// The page-geometry plug-in object: checks that the viewer can edit, registers the two user
// tools, places their buttons or menu items by viewer generation, installs help and about, and
// takes all of it down at unload.
#pragma once

#include "QUIV_GeomTool.h"
#include "QUIV_TrimTool.h"

#include "XCHG_AboutMenuItem.h"
#include "XCHG_FlyoutToolBar.h"
#include "XCHG_FreebieAboutDialog.h"
#include "XCHG_HelpMenuItem.h"
#include "XCHG_MenuItem.h"
#include "XCHG_Plugin.h"
#include "XCHG_ToolButtonTool.h"

#include "TMPL_AutoPtr.h"

// A tool button that works only while the front document shows one page at a time.
class QUIV_SPMToolButtonTool : public XCHG_ToolButtonTool {
public:
    ASBool ComputeEnabled() const override;
};

class QUIV_Plugin : public XCHG_Plugin {
public:
    QUIV_Plugin() = default;
    ~QUIV_Plugin() override;

    const char* GetName() const override;
    int32_t GetRequiredAcrobatVersion() const override;
    ASBool ImportReplaceAndRegister() override;
    ASBool Initialize() override;
    void InitializeFinished() override;
    ASBool Unload() override;
    virtual void Notification_AVPageViewDrawProc(AVPageViewObj* pageView, AVRect* updateRect);

    // Called when a box-edit dialog goes away: the tool of a dialog still visible, else the
    // viewer's default tool, becomes active.
    static void AssignActiveTool();

    void LaunchGeometry();
    void LaunchTrim();
    ASBool EnableGeometry();
    ASBool CheckmarkGeometry();
    ASBool CheckmarkTrim();

    static QUIV_SPMToolButtonTool sm_geomToolButton;
    static QUIV_SPMToolButtonTool sm_trimToolButton;
    static XCHG_FlyoutToolBar sm_flyoutToolBar;
    static XCHG_AboutMenuItem sm_aboutMenuItem;
    static XCHG_FreebieAboutDialog sm_aboutDialog;
    static XCHG_HelpMenuItem sm_helpMenuItem;
    static QUIV_GeomTool sm_geomTool;
    static QUIV_TrimTool sm_trimTool;

private:
    using MenuItem = XCHG_MenuItem<QUIV_Plugin>;

    void MakeMenuItems();

    TMPL_AutoPtr<MenuItem> m_geomMenuItem;
    TMPL_AutoPtr<MenuItem> m_trimMenuItem;
    // The viewer can edit and the tools are registered: only then are menu items added later.
    bool m_toolsRegistered = false;
};
