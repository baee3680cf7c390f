// The guarded host call, the common form of every host-function wrapper. With no host-error
// handler installed it calls the table entry and hands back what it gives. With a handler it
// puts a host exception frame around the call: the frame is popped on every path, an exception
// leaving the host function is rethrown, and after a host error the handler gets the host's
// code with the wrapper's source file and line; the wrapper then gives a zeroed result.
#pragma once

#include "PDFL_Exception.h"

#include "HostFunctions.h"
#include "HostTables.h"

#include <tuple>
#include <type_traits>
#include <utility>

// Runs invoke(context) inside a host exception frame; false when a host error ended it and the
// handler has been called.
bool iPDFL_CallInHostFrame(PDFL_ExceptionHandlerPtr handler, const char* file, int line,
                           void (*invoke)(void* context), void* context);

template <typename Type>
struct iPDFL_Exactly {
    using type = Type;
};

template <typename Result, typename... Params>
struct iPDFL_GuardedContext {
    Result (*proc)(Params...);
    std::tuple<Params...> arguments;
    Result result;

    static void Invoke(void* context) {
        auto& self = *static_cast<iPDFL_GuardedContext*>(context);
        self.result = std::apply(self.proc, self.arguments);
    }
};

template <typename... Params>
struct iPDFL_GuardedContext<void, Params...> {
    void (*proc)(Params...);
    std::tuple<Params...> arguments;

    static void Invoke(void* context) {
        auto& self = *static_cast<iPDFL_GuardedContext*>(context);
        std::apply(self.proc, self.arguments);
    }
};

// The guarded call of the host function proc, which the caller has just read from its table.
template <typename Result, typename... Params>
Result PDFL_GuardedHostCall(Result (*proc)(Params...), const char* file, int line,
                            typename iPDFL_Exactly<Params>::type... arguments) {
    static_assert(std::is_void_v<Result> || std::is_trivially_copyable_v<Result>,
                  "host results are plain values");
    static_assert((std::is_trivially_copyable_v<Params> && ...), "host arguments are plain values");
    const PDFL_ExceptionHandlerPtr handler = PDFL_GetExceptionHandler();
    if (!handler) {
        return proc(arguments...);
    }
    if constexpr (std::is_void_v<Result>) {
        iPDFL_GuardedContext<void, Params...> context{proc, {arguments...}};
        iPDFL_CallInHostFrame(handler, file, line, &decltype(context)::Invoke, &context);
    } else {
        iPDFL_GuardedContext<Result, Params...> context{proc, {arguments...}, Result{}};
        if (!iPDFL_CallInHostFrame(handler, file, line, &decltype(context)::Invoke, &context)) {
            return Result{};
        }
        return context.result;
    }
}

// The entry of a host function known by name, read from the table now.
template <int Table, HostSelector Selector>
typename HostFunction<Table, Selector>::Proc iPDFL_Entry(HFT table) {
    return reinterpret_cast<typename HostFunction<Table, Selector>::Proc>(table[Selector]);
}
