/*
 * Gives the plug-in one shared tool bar object, a function-local static set up on first use.
 * Initialize picks the host's main tool bar before host 6. From host 6 on, it looks up the shared
 * tool bar by name and creates it, with a position record, when it is missing. AddToolBarItem
 * always goes through the shared tool bar member.
 */
#include "XCHG_MainToolBar.h"

#include "XCHG_AVCalls.h"
#include "XCHG_Utils.h"

namespace {

#if GEOMETRY_FLAVOUR_WIN
constexpr int32_t kPositionRecordSize = 40;
#else
constexpr int32_t kPositionRecordSize = 48;
#endif

} // namespace

XCHG_MainToolBar::XCHG_MainToolBar() : m_toolBar(nullptr) {}

XCHG_MainToolBar::~XCHG_MainToolBar() = default;

XCHG_MainToolBar& XCHG_MainToolBar::GetToolBar() {
    static XCHG_MainToolBar toolBar;
    // A null tool bar from the host leaves m_toolBar null, so every later call runs Initialize
    // again.
    if (!toolBar.m_toolBar) {
        toolBar.Initialize();
    }
    return toolBar;
}

void XCHG_MainToolBar::Initialize() {
    if (!XCHG_RunTimeCheckForAcro6OrHighier()) {
        m_toolBar = XCHG_AVAppGetToolBar();
        return;
    }
    m_toolBar = XCHG_AVAppGetToolBarByName(TalvToolBarName.c_str());
    if (m_toolBar) {
        return;
    }
    // The record starts zeroed, and only its size field and three position words are set.
    AVToolBarPosition position{};
    position.size = kPositionRecordSize;
    position.word12 = 1;
    position.word16 = 0x7FFFFFFF;
    position.word20 = 0x7FFFFFFF;
    m_sharedToolBar.Create(TalvToolBarName, TalvToolBarNameTitle, &position);
    // If creation gave no host tool bar, m_toolBar stays null and the next GetToolBar retries.
    m_toolBar = m_sharedToolBar.GetAVToolBar();
}

void XCHG_MainToolBar::AddToolBarItem(const XCHG_AVMenuItemObj& item) {
    // The item goes to the shared tool bar by name, even when m_toolBar is the host's main tool
    // bar.
    m_sharedToolBar.AddToolBarItem(TalvToolBarName, item);
}
