// Turns the body of a host function into its table entry. The entry records the call, raises an
// armed fault, runs the body and turns a HostError (or any failure) thrown there into a host
// error, which it raises only after the body and everything it made are gone.
#pragma once

#include "HostErrors.h"
#include "HostFunctions.h"
#include "HostTables.h"
#include "StandinHost.h"

#include "HostCallWords.h"

#include <qpdf/QPDFExc.hh>

#include <cstdint>
#include <new>
#include <type_traits>

namespace standin {

// Runs one call's bookkeeping and body; the host error to raise, 0 when the body succeeded.
template <typename Describe, typename Body>
int32_t RunHostBody(int tableIndex, HostSelector selector, Describe describe, Body body) {
    try {
        Host& host = Host::Current();
        HostCall call{HostTableName(tableIndex), selector, {}, {}};
        describe(call);
        host.RecordCall(std::move(call));
        int32_t fault = 0;
        if (host.TakeFault(tableIndex, selector, &fault)) {
            return fault;
        }
        body();
        return 0;
    } catch (const HostError& e) {
        return e.Error();
    } catch (const QPDFExc&) {
        return kHostErrorDamagedFile;
    } catch (...) {
        return kHostErrorInternal;
    }
}

template <int TableIndex, HostSelector Selector, auto Body>
struct HostEntryFor;

template <int TableIndex, HostSelector Selector, typename Result, typename... Args,
          Result (*Body)(Args...)>
struct HostEntryFor<TableIndex, Selector, Body> {
    static_assert(
        std::is_same_v<Result (*)(Args...), typename HostFunction<TableIndex, Selector>::Proc>,
        "the body does not have the host function's signature");

    static Result Call(Args... args) {
        auto describe = [&](HostCall& call) { AppendArguments(call, args...); };
        if constexpr (std::is_void_v<Result>) {
            const int32_t error =
                RunHostBody(TableIndex, Selector, describe, [&] { Body(args...); });
            if (error != 0) {
                RaiseHostError(error);
            }
        } else {
            Result result{};
            const int32_t error =
                RunHostBody(TableIndex, Selector, describe, [&] { result = Body(args...); });
            if (error != 0) {
                RaiseHostError(error);
            }
            return result;
        }
    }

    static HostEntry Entry() { return reinterpret_cast<HostEntry>(&Call); }
};

// Installs the body as the entry of its table's selector.
template <int TableIndex, HostSelector Selector, auto Body>
void InstallHostFunction(HostTableRegistry& tables) {
    tables.Install(HostTableName(TableIndex), Selector,
                   HostEntryFor<TableIndex, Selector, Body>::Entry());
}

} // namespace standin
