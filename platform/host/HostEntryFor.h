// Turns the body of a host function into its table entry. The entry records the call (when the
// host keeps a record), raises an armed fault, runs the body under a host frame of its own and
// turns a HostError (or a damaged file) thrown there, or a host error raised to that frame by a
// plug-in callback, into a host error, which it raises only after the body and everything it
// made are gone. Any other exception
// (one that a plug-in callback called by the body let out, or a host frame's unwind on its way to
// the frame it belongs to) is not the host's own error: it continues to the entry's caller once
// the body has ended.
#pragma once

#include "HostErrors.h"
#include "HostFunctions.h"
#include "HostTables.h"
#include "StandinHost.h"

#include "HostCallWords.h"

#include <qpdf/QPDFExc.hh>

#include <cstdint>
#include <exception>
#include <new>
#include <type_traits>

namespace standin {

// Runs one call's bookkeeping and body for a function recorded under the name (a table's, or a
// suite's): records the call, raises the fault that takeFault finds armed, runs the body (under a
// host frame of its own unless ownFrame is false). The host error to raise, 0 when the body
// succeeded or let out an exception that is not the host's own, which is then kept in *escaped.
template <typename TakeFault, typename Describe, typename Body>
int32_t RunRecordedBody(const char* name, HostSelector selector, bool ownFrame, TakeFault takeFault,
                        Describe describe, Body body, std::exception_ptr* escaped) {
    try {
        Host& host = Host::Current();
        if (host.RecordsCalls()) {
            HostCall call{name, selector, {}, {}};
            describe(call);
            host.RecordCall(std::move(call));
        }
        int32_t fault = 0;
        if (takeFault(&fault)) {
            return fault;
        }
        if (!ownFrame) {
            body();
            return 0;
        }
        return host.RunUnderOwnFrame(body);
    } catch (const HostError& e) {
        return e.Error();
    } catch (const QPDFExc&) {
        return kHostErrorDamagedFile;
    } catch (...) {
        *escaped = std::current_exception();
        return 0;
    }
}

// As RunRecordedBody; an exception that is not the host's own is rethrown here, outside every
// catch block, so that nothing with a destructor is left in the frame that raises the host error.
template <typename TakeFault, typename Describe, typename Body>
int32_t RunRecordedBodyPassingOn(const char* name, HostSelector selector, bool ownFrame,
                                 TakeFault takeFault, Describe describe, Body body) {
    std::exception_ptr escaped;
    const int32_t error =
        RunRecordedBody(name, selector, ownFrame, takeFault, describe, body, &escaped);
    if (escaped) {
        std::rethrow_exception(escaped);
    }
    return error;
}

// RunRecordedBodyPassingOn for the table's selector.
template <typename Describe, typename Body>
int32_t RunHostBodyPassingOn(int tableIndex, HostSelector selector, Describe describe, Body body) {
    auto takeFault = [&](int32_t* fault) {
        return Host::Current().TakeFault(tableIndex, selector, fault);
    };
    // The frame functions change the chain themselves and call nothing of the plug-in.
    const bool frameFunction =
        tableIndex == kHostTableCore &&
        (selector == kCorePushFrameSelector || selector == kCorePopFrameSelector);
    return RunRecordedBodyPassingOn(HostTableName(tableIndex), selector, !frameFunction, takeFault,
                                    describe, body);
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
        auto describe = [&](HostCall& call) {
            AppendArguments<kCountedTextArgument<TableIndex, Selector>>(call, args...);
        };
        if constexpr (std::is_void_v<Result>) {
            const int32_t error =
                RunHostBodyPassingOn(TableIndex, Selector, describe, [&] { Body(args...); });
            if (error != 0) {
                RaiseHostError(error);
            }
        } else {
            Result result{};
            const int32_t error = RunHostBodyPassingOn(TableIndex, Selector, describe,
                                                       [&] { result = Body(args...); });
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
