// The callback barrier that every host callback trampoline goes through. It raises the report
// level, calls the method and lowers the level again. A GLIB_Exception or a bad allocation is
// reported and raised in the host as the code the exception module gives for it; any other
// exception is reported and rethrown. A host error raised under the callback passes through: the
// barrier's own host frame catches it, puts the level back to its value on entry and raises the
// same code again. The reports run after the catch block has been left, with the barrier's frame
// still pushed, so a host error raised by a report hook comes back to the barrier too. Host
// errors are raised only once the barrier's work is done and nothing with a destructor is left.
#pragma once

#include "PDFL_Exception.h"
#include "PDFL_HostFrames.h"

#include "GLIB_Exception.h"

#include <cstdint>
#include <new>
#include <type_traits>

// Thrown by the restore routine of a barrier's host frame; caught by that barrier only.
struct iPDFL_BarrierUnwind : HostFrameUnwind {};

void iPDFL_RestoreBarrierFrame(void* frame);

// Runs invoke(context) under the barrier: true when it returned, false when the host error *error
// is to be raised; rethrows an exception of any other kind after its report. The level and the
// frame chain are as on entry when it returns or throws.
bool iPDFL_CallThroughBarrier(const char* className, const char* methodName,
                              void (*invoke)(void* context), void* context, int32_t* error);

template <typename Method, typename Result>
struct iPDFL_BarrierContext {
    Method* method;
    Result result{};

    static void Invoke(void* context) {
        auto& self = *static_cast<iPDFL_BarrierContext*>(context);
        self.result = (*self.method)();
    }
};

template <typename Method>
struct iPDFL_BarrierContext<Method, void> {
    Method* method;

    static void Invoke(void* context) { (*static_cast<iPDFL_BarrierContext*>(context)->method)(); }
};

template <typename Method>
auto PDFL_CallbackBarrier(const char* className, const char* methodName, Method&& method)
    -> decltype(method()) {
    using Result = decltype(method());
    static_assert(std::is_void_v<Result> || std::is_trivially_copyable_v<Result>,
                  "callbacks give the host plain values");
    using Context = iPDFL_BarrierContext<std::remove_reference_t<Method>, Result>;
    Context context;
    context.method = &method;
    int32_t error = 0;
    if (!iPDFL_CallThroughBarrier(className, methodName, &Context::Invoke, &context, &error)) {
        // Does not return: the host resumes at its innermost frame.
        iPDFL_RaiseHostError(error);
    }
    if constexpr (!std::is_void_v<Result>) {
        return context.result;
    }
}
