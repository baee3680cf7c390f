/*
 * Initialize requires the CanEdit configuration and registers both tools. It puts them in a flyout
 * on the main toolbar when there is room, or else in the Tools menu when
 * XCHG_RunTimeCheckForAcro6OrHighier is false; when that check is true, InitializeFinished adds
 * them as toolbar items. The menu items launch a tool only while the front view shows one page,
 * and they are checked for the active tool. Unload destroys the buttons and menu items,
 * unregisters the tools and takes back the dialogs' notifications.
 */
#include "QUIV_Plugin.h"

#include "XCHG_AVCalls.h"
#include "XCHG_Alert.h"
#include "XCHG_MainToolBar.h"
#include "XCHG_Utils.h"

#include "PDFL_CorCalls.h"

#include "GLIB_New.h"

namespace {

constexpr int kLayoutSinglePage = 1;
constexpr int32_t kAppendMenuItem = 9999;
const char kGeometryMenuName[] = "TALV:QUIV_GeometryToolButton";
const char kTrimMenuName[] = "TALV:QUIV_TrimToolButton";
const char kHelpDocument[] = "Geometry.pdf";

bool IsActiveTool(XCHG_AVToolObj& tool) {
    return XCHG_AVAppGetActiveTool() == tool.GetAVTool();
}

void MakeActive(XCHG_AVToolObj& tool) {
    // An already active tool is not set again.
    if (!IsActiveTool(tool)) {
        XCHG_AVAppSetActiveTool(tool.GetAVTool(), true);
    }
}

// The tools work only while the front document shows one page at a time.
bool FrontViewShowsOnePage() {
    AVDoc* document = XCHG_AVAppGetActiveDoc();
    AVPageViewObj* view = document ? XCHG_AVDocGetPageView(document) : nullptr;
    // False when there is no document or no page view.
    return view && XCHG_AVPageViewGetLayoutMode(view) == kLayoutSinglePage;
}

bool DialogIsVisible(QUIV_EditDialogTool& tool) {
    // GetEditDialog may create the dialog's window as a side effect.
    QUIV_EditDialog& dialog = tool.GetEditDialog();
    return dialog.IsAlive() && XCHG_AVWindowIsVisible(dialog.GetAVWindow());
}

} // namespace

QUIV_SPMToolButtonTool QUIV_Plugin::sm_geomToolButton;
QUIV_SPMToolButtonTool QUIV_Plugin::sm_trimToolButton;
XCHG_FlyoutToolBar QUIV_Plugin::sm_flyoutToolBar;
XCHG_AboutMenuItem QUIV_Plugin::sm_aboutMenuItem;
XCHG_FreebieAboutDialog QUIV_Plugin::sm_aboutDialog;
XCHG_HelpMenuItem QUIV_Plugin::sm_helpMenuItem;
QUIV_GeomTool QUIV_Plugin::sm_geomTool;
QUIV_TrimTool QUIV_Plugin::sm_trimTool;

ASBool QUIV_SPMToolButtonTool::ComputeEnabled() const {
    return FrontViewShowsOnePage();
}

QUIV_Plugin::~QUIV_Plugin() = default;

const char* QUIV_Plugin::GetName() const {
    return "TALV_QUIV_Geometry";
}

int32_t QUIV_Plugin::GetRequiredAcrobatVersion() const {
#if GEOMETRY_FLAVOUR_WIN
    return 0x40000;
#else
    return 0x50000;
#endif
}

ASBool QUIV_Plugin::ImportReplaceAndRegister() {
    return true;
}

ASBool QUIV_Plugin::Initialize() {
    // Without CanEdit the plug-in alerts, registers no tools, and still returns true.
    if (!PDFL_ASGetConfiguration(PDFL_ASAtomFromString("CanEdit"))) {
        char text[256];
        XCHG_AVAlertNote(XCHG_LoadString(128, text, sizeof text));
        return true;
    }
    sm_geomTool.Register();
    sm_trimTool.Register();
    m_toolsRegistered = true;

    XCHG_MainToolBar& toolBar = XCHG_MainToolBar::GetToolBar();
    if (toolBar.IsRoomFor(1, 1)) {
        sm_flyoutToolBar.Create();
        sm_geomToolButton.Create(sm_geomTool, "TALV:QUIV_GeomToolButton", 1001, 1101);
        sm_trimToolButton.Create(sm_trimTool, "TALV:QUIV_TrimToolButton", 1002, 1102);
        // The trim button anchors the flyout and the geometry button follows it; only the anchor
        // is placed on the main toolbar, before "endToolsGroup".
        sm_flyoutToolBar.AddAnchorButton(sm_trimToolButton);
        sm_flyoutToolBar.AddButtonAfter(sm_geomToolButton, "");
        toolBar.AddButtonBefore(sm_trimToolButton, "endToolsGroup");
    } else if (!XCHG_RunTimeCheckForAcro6OrHighier()) {
        AVMenu* tools = XCHG_AVMenubarAcquireMenuByName(XCHG_AVAppGetMenubar(), "Tools");
        if (!tools) {
            // Nowhere to put the tools: none stays registered, and the user is told why.
            sm_geomTool.Unregister();
            sm_trimTool.Unregister();
            m_toolsRegistered = false;
            char text[256];
            XCHG_Alert(1, XCHG_LoadString(1050, text, sizeof text), 1);
            return false;
        }
        MakeMenuItems();
        XCHG_AVMenuAddMenuItem(tools, m_geomMenuItem->GetAVMenuItem(), kAppendMenuItem);
        XCHG_AVMenuAddMenuItem(tools, m_trimMenuItem->GetAVMenuItem(), kAppendMenuItem);
        // Releases the menu acquired above once both items are added.
        XCHG_AVMenuRelease(tools);
    }

    // Help and About are installed on every path that reaches here.
    sm_helpMenuItem.Install(1107, kHelpDocument);
    sm_aboutDialog.SetName(1109);
    sm_aboutMenuItem.Install(1108, &sm_aboutDialog);
    return true;
}

void QUIV_Plugin::InitializeFinished() {
    // Runs only when the tools are registered and the check is true, so it never repeats the
    // Tools-menu path of Initialize.
    if (!m_toolsRegistered || !XCHG_RunTimeCheckForAcro6OrHighier()) {
        return;
    }
    MakeMenuItems();
    XCHG_MainToolBar::GetToolBar().AddToolBarItem(*m_geomMenuItem);
    XCHG_MainToolBar::GetToolBar().AddToolBarItem(*m_trimMenuItem);
}

void QUIV_Plugin::MakeMenuItems() {
    // Both menu items share EnableGeometry, so each is enabled only for a single-page front view.
    m_geomMenuItem.Reset(new (__LINE__, "QUIV_Plugin") MenuItem(this, &QUIV_Plugin::LaunchGeometry,
                                                                &QUIV_Plugin::EnableGeometry,
                                                                &QUIV_Plugin::CheckmarkGeometry));
    m_geomMenuItem->Create(1101, kGeometryMenuName, 0, 0, 1001);
    m_trimMenuItem.Reset(new (__LINE__, "QUIV_Plugin") MenuItem(
        this, &QUIV_Plugin::LaunchTrim, &QUIV_Plugin::EnableGeometry, &QUIV_Plugin::CheckmarkTrim));
    m_trimMenuItem->Create(1102, kTrimMenuName, 0, 0, 1002);
}

ASBool QUIV_Plugin::Unload() {
    sm_geomToolButton.Destroy();
    sm_trimToolButton.Destroy();
    sm_flyoutToolBar.Destroy();
    sm_helpMenuItem.Destroy();
    sm_aboutMenuItem.Destroy();
    sm_geomTool.Unregister();
    sm_trimTool.Unregister();
    // The two static dialogs' notifications are taken back after the tools are unregistered.
    QUIV_GeomTool::sm_editDialog.UnregisterNotifications();
    QUIV_TrimTool::sm_editDialog.UnregisterNotifications();
    // The menu items exist only if MakeMenuItems ran.
    if (!m_geomMenuItem.IsNull()) {
        m_geomMenuItem->Destroy();
    }
    if (!m_trimMenuItem.IsNull()) {
        m_trimMenuItem->Destroy();
    }
    m_toolsRegistered = false;
    return true;
}

void QUIV_Plugin::Notification_AVPageViewDrawProc(AVPageViewObj* pageView, AVRect*) {
    // Only the geometry tool's boxes are drawn here.
    sm_geomTool.Draw(pageView);
}

void QUIV_Plugin::AssignActiveTool() {
    // The trim dialog is checked first, so it wins when both are visible; with neither visible,
    // the host's default tool becomes active.
    if (DialogIsVisible(sm_trimTool)) {
        XCHG_AVAppSetActiveTool(sm_trimTool.GetAVTool(), true);
    } else if (DialogIsVisible(sm_geomTool)) {
        XCHG_AVAppSetActiveTool(sm_geomTool.GetAVTool(), true);
    } else {
        XCHG_AVAppSetActiveTool(XCHG_AVAppGetDefaultTool(), true);
    }
}

void QUIV_Plugin::LaunchGeometry() {
    if (FrontViewShowsOnePage()) {
        MakeActive(sm_geomTool);
    }
}

void QUIV_Plugin::LaunchTrim() {
    if (FrontViewShowsOnePage()) {
        MakeActive(sm_trimTool);
    }
}

ASBool QUIV_Plugin::EnableGeometry() {
    return FrontViewShowsOnePage();
}

ASBool QUIV_Plugin::CheckmarkGeometry() {
    return IsActiveTool(sm_geomTool);
}

ASBool QUIV_Plugin::CheckmarkTrim() {
    return IsActiveTool(sm_trimTool);
}

XCHG_Plugin* XCHG_GetPlugin() {
    // A function-local static, made on the first call and the same on every later call.
    static QUIV_Plugin plugin;
    return &plugin;
}
