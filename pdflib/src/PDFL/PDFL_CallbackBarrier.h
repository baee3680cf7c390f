// The callback barrier that every host callback trampoline goes through. It raises the report
// level, calls the method and lowers the level again. A GLIB_Exception or a bad allocation is
// reported and raised in the host as the code the exception module gives for it; any other
// exception is reported and rethrown. A host error raised under the callback passes through: the
// barrier's own host frame catches it, lowers the level and raises the same code again. Host
// errors are raised only after the catch block has been left, so the C++ exception is gone.
#pragma once

#include "PDFL_Exception.h"
#include "PDFL_HostFrames.h"

#include "GLIB_Exception.h"

#include <cstdint>
#include <new>
#include <type_traits>

// Thrown by the restore routine of a barrier's host frame; caught by that barrier only.
struct iPDFL_BarrierUnwind {
    const void* frame;
};

struct iPDFL_BarrierFrame {
    int32_t unused;
};

void iPDFL_RestoreBarrierFrame(void* frame);

template <typename Result>
struct iPDFL_BarrierResult {
    Result value;
};

template <>
struct iPDFL_BarrierResult<void> {};

template <typename Method>
auto PDFL_CallbackBarrier(const char* className, const char* methodName, Method&& method)
    -> decltype(method()) {
    using Result = decltype(method());
    static_assert(std::is_void_v<Result> || std::is_trivially_copyable_v<Result>,
                  "callbacks give the host plain values");
    iPDFL_BarrierResult<Result> result{};
    int32_t error = 0;
    iPDFL_BarrierFrame frame{0};
    PDFL_ExceptionIncReportLevel();
    iPDFL_PushHostFrame(&frame, &iPDFL_RestoreBarrierFrame);
    try {
        if constexpr (std::is_void_v<Result>) {
            method();
        } else {
            result.value = method();
        }
        iPDFL_PopHostFrame();
        PDFL_ExceptionDecReportLevel();
        if constexpr (!std::is_void_v<Result>) {
            return result.value;
        } else {
            return;
        }
    } catch (const iPDFL_BarrierUnwind& unwind) {
        iPDFL_PopHostFrame();
        PDFL_ExceptionDecReportLevel();
        if (unwind.frame != &frame) {
            throw;
        }
        error = iPDFL_CurrentHostError();
    } catch (GLIB_Exception& e) {
        iPDFL_PopHostFrame();
        error = PDFL_GlibExceptionReport(e, className, methodName);
    } catch (const std::bad_alloc&) {
        iPDFL_PopHostFrame();
        error = PDFL_BadAllocExceptionReport(className, methodName);
    } catch (...) {
        iPDFL_PopHostFrame();
        PDFL_ExceptionReport(className, methodName);
        throw;
    }
    iPDFL_RaiseHostError(error);
    if constexpr (!std::is_void_v<Result>) {
        return Result{};
    }
}
