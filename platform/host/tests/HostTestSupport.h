// Calls into the stand-in's tables the way the plug-in does, for the stand-in's own tests.
#pragma once

#include "HostErrors.h"
#include "HostFunctions.h"
#include "StandinHost.h"

#include <cstdint>

namespace standin_test {

constexpr HostTableVersion kCoreVersion = 0x50000;
constexpr HostTableVersion kTableVersion = 0x70000;

template <int Table, HostSelector Selector, typename... Args>
auto CallHost(Args... args) {
    using Proc = typename HostFunction<Table, Selector>::Proc;
    const HostTableVersion version = Table == kHostTableCore ? kCoreVersion : kTableVersion;
    HFT table = standin::Host::Current().Table(Table, version);
    return reinterpret_cast<Proc>(table[Selector])(args...);
}

template <HostSelector Selector, typename... Args>
auto Core(Args... args) {
    return CallHost<kHostTableCore, Selector>(args...);
}

template <HostSelector Selector, typename... Args>
auto AS(Args... args) {
    return CallHost<kHostTableAcroSupport, Selector>(args...);
}

template <HostSelector Selector, typename... Args>
auto AV(Args... args) {
    return CallHost<kHostTableAcroView, Selector>(args...);
}

template <HostSelector Selector, typename... Args>
auto Cos(Args... args) {
    return CallHost<kHostTableCos, Selector>(args...);
}

template <HostSelector Selector, typename... Args>
auto PD(Args... args) {
    return CallHost<kHostTablePDModel, Selector>(args...);
}

// The host error that the call raised with no frame pushed, 0 when it raised none.
template <typename Call>
int32_t RaisedBy(Call call) {
    try {
        call();
    } catch (const standin::UnhandledHostError& e) {
        return e.Error();
    }
    return 0;
}

} // namespace standin_test
