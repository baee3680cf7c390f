/*
 * Holds a dialog resource context in the Windows build. The constructor saves the current resource
 * access and, with the Win Host suite, the current modal parent. It then points the parent at the
 * document's window and the resource access at the module. The destructor sets the saved values
 * back, each in its own no-throw call, so that one failure doesn't stop the other.
 */
#include "XCHG_StADMResourceContext.h"

#if GEOMETRY_FLAVOUR_WIN

#include "XCHG_ADMCalls.h"
#include "XCHG_ADMHostFrame.h"
#include "XCHG_ADMSuites.h"
#include "XCHG_AVCalls.h"
#include "XCHG_Globals.h"
#include "XCHG_WinCalls5.h"

#include "PDFL_NoThrowHostCall.h"

namespace {

void* PluginRef() {
    return iXCHG_SweetPeaCall<kSelSweetPeaPluginRef>();
}

void SetModalParent(void* window) {
    iXCHG_ADMCall<kADMWinHostSuite, 4>(window);
}

void SetResourceAccess(HMODULE& module) {
    iXCHG_SweetPeaCall<kSelSweetPeaSetResourceAccess>(PluginRef(), static_cast<void*>(module));
}

} // namespace

// A null module falls back to gPluginModule, the handle kept from the start record.
StADMResourceContext::StADMResourceContext(AVDoc* document, HMODULE module)
    : m_module(module ? module : gPluginModule), m_savedAccess(nullptr),
      m_savedModalParent(nullptr) {
    iXCHG_SweetPeaCall<kSelSweetPeaGetResourceAccess>(PluginRef(), &m_savedAccess);
    bool parentChanged = false;
    if (gADMWinHostSuite) {
        m_savedModalParent = iXCHG_ADMCall<kADMWinHostSuite, 3>();
        AVDoc* const shown = document ? document : XCHG_AVAppGetActiveDoc();
        if (shown) {
            SetModalParent(static_cast<void*>(XCHG_WinCall4(shown)));
            parentChanged = true;
        }
    }
    // Under a frame of its own, so that the modal parent is put back whatever ends the call.
    auto undo = [this, parentChanged] {
        if (parentChanged) {
            PDFL_NoThrowHostCall("StADMResourceContext: modal parent",
                                 [this] { SetModalParent(m_savedModalParent); });
        }
    };
    // If this call ends the constructor by an exception, no destructor runs, so the undo is then
    // the only thing that restores the parent.
    iXCHG_RunOrUndo(&SetResourceAccess, m_module, undo);
}

StADMResourceContext::~StADMResourceContext() {
    PDFL_NoThrowHostCall("StADMResourceContext: resource access", [this] {
        iXCHG_SweetPeaCall<kSelSweetPeaSetResourceAccess>(PluginRef(), m_savedAccess);
    });
    if (gADMWinHostSuite) {
        PDFL_NoThrowHostCall("StADMResourceContext: modal parent",
                             [this] { SetModalParent(m_savedModalParent); });
    }
}

#endif
