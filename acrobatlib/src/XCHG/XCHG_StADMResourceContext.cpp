#include "XCHG_StADMResourceContext.h"

#if GEOMETRY_FLAVOUR_WIN

#include "XCHG_ADMCalls.h"
#include "XCHG_ADMSuites.h"
#include "XCHG_AVCalls.h"
#include "XCHG_Globals.h"
#include "XCHG_WinCalls5.h"

namespace {

void* PluginRef() {
    return iXCHG_SweetPeaCall<kSelSweetPeaPluginRef>();
}

} // namespace

StADMResourceContext::StADMResourceContext(AVDoc* document, HMODULE module)
    : m_module(module ? module : gPluginModule), m_savedAccess(nullptr),
      m_savedModalParent(nullptr) {
    iXCHG_SweetPeaCall<kSelSweetPeaGetResourceAccess>(PluginRef(), &m_savedAccess);
    if (gADMWinHostSuite) {
        m_savedModalParent = iXCHG_ADMCall<kADMWinHostSuite, 3>();
        AVDoc* const shown = document ? document : XCHG_AVAppGetActiveDoc();
        if (shown) {
            iXCHG_ADMCall<kADMWinHostSuite, 4>(static_cast<void*>(XCHG_WinCall4(shown)));
        }
    }
    iXCHG_SweetPeaCall<kSelSweetPeaSetResourceAccess>(PluginRef(), static_cast<void*>(m_module));
}

StADMResourceContext::~StADMResourceContext() {
    iXCHG_SweetPeaCall<kSelSweetPeaSetResourceAccess>(PluginRef(), m_savedAccess);
    if (gADMWinHostSuite) {
        iXCHG_ADMCall<kADMWinHostSuite, 4>(m_savedModalParent);
    }
}

#endif
