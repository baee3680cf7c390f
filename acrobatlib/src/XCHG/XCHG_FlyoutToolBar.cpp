/*
 * Wraps one host fly-out tool bar. Create asks the host for a new fly-out and keeps it in
 * m_flyout, which GetAVToolBar hands out and AddAnchorButton attaches to a tool button. On
 * Windows, CallSelector168 also passes m_flyout to the host.
 */
#include "XCHG_FlyoutToolBar.h"

#include "XCHG_AVCalls.h"

#include "PDFL_NoThrowHostCall.h"

#if GEOMETRY_FLAVOUR_WIN
#include "XCHG_HostCall.h"

namespace {

constexpr HostSelector kSelFlyoutCall168 = 168;

} // namespace
#endif

XCHG_FlyoutToolBar::XCHG_FlyoutToolBar() : m_flyout(nullptr) {}

XCHG_FlyoutToolBar::~XCHG_FlyoutToolBar() {
    PDFL_NoThrowHostCall("XCHG_FlyoutToolBar::Destroy", [this] { Destroy(); });
}

void XCHG_FlyoutToolBar::Create() {
    // Destroy runs before the pointer is replaced, so a second Create goes through the same
    // teardown step as the destructor.
    Destroy();
    m_flyout = XCHG_AVToolBarNewFlyout();
}

void XCHG_FlyoutToolBar::Destroy() {}

void XCHG_FlyoutToolBar::AddAnchorButton(const XCHG_AVToolButtonObj& button) {
    if (!m_flyout || !button.GetAVToolButton()) {
        return;
    }
    XCHG_AVToolButtonSetFlyout(button.GetAVToolButton(), m_flyout);
}

#if GEOMETRY_FLAVOUR_WIN
void XCHG_FlyoutToolBar::CallSelector168() {
    if (m_flyout) {
        PDFL_HostCall<kHostTableAcroView, kSelFlyoutCall168>(m_flyout);
    }
}
#endif
