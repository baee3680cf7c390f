// How the dialog-manager helpers reach the host: suite functions by index through the acquired
// suite globals, and the AcroViewSweetPea and ASExtra tables through guarded host calls. A suite
// that was not acquired, or a table that is not bound, is the framework's error
// kXCHG_NotAvailableCode, never a call through null.
#pragma once

#if GEOMETRY_FLAVOUR_WIN

#include "PDFL_GuardedCall.h"

#include "ADMFunctions.h"
#include "HostTableGlobals.h"

#include <cstdint>

// The framework's error for a dialog-manager suite or host table that the host did not give.
constexpr uint32_t kXCHG_NotAvailableCode = 1155002;
// The framework's error for a size or position that does not fit its type.
constexpr uint32_t kXCHG_DoesNotFitCode = 1155003;

// The suite, or the framework's error when it was not acquired.
ADMSuite iXCHG_ADMRequireSuite(int suite);
// The table, or the framework's error when it is not bound.
HFT iXCHG_RequireTable(HFT table, const char* name);
[[noreturn]] void iXCHG_ThrowDoesNotFit(const char* what);

template <int Suite, int Index, typename... Args>
auto iXCHG_ADMCall(Args... arguments) {
    using Proc = typename ADMFunction<Suite, Index>::Proc;
    return reinterpret_cast<Proc>(iXCHG_ADMRequireSuite(Suite)[Index])(arguments...);
}

template <HostSelector Selector, typename... Args>
auto iXCHG_SweetPeaCall(Args... arguments) {
    const HFT table = iXCHG_RequireTable(gAcroViewSweetPeaHFT, "AcroViewSweetPea");
    return PDFL_GuardedHostCall(iPDFL_Entry<kHostTableAcroViewSweetPea, Selector>(table),
                                "XCHG_ADMSuites", Selector, arguments...);
}

template <HostSelector Selector, typename... Args>
auto iXCHG_ASExtraCall(Args... arguments) {
    const HFT table = iXCHG_RequireTable(gASExtraHFT, "ASExtra");
    return PDFL_GuardedHostCall(iPDFL_Entry<kHostTableASExtra, Selector>(table), "XCHG_ADMText",
                                Selector, arguments...);
}

#endif
