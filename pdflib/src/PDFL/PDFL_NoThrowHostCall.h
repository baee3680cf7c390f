// Host calls made where nothing may be thrown: destructors, and the clean-up of objects that the
// host may already have taken down. The call runs under a host frame of its own; a host error
// raised inside ends at that frame and is logged, and an exception is logged too. The frame is
// popped on every path, so the host's frame depth is as before.
#pragma once

#include <cstdint>
#include <type_traits>

// Runs invoke(context) so; the host error it raised, 0 when none did.
int32_t iPDFL_CallWithoutThrowing(const char* what, void (*invoke)(void* context),
                                  void* context) noexcept;

// what names the call in the log line.
template <typename Work>
int32_t PDFL_NoThrowHostCall(const char* what, Work&& work) noexcept {
    auto invoke = [](void* context) { (*static_cast<std::remove_reference_t<Work>*>(context))(); };
    return iPDFL_CallWithoutThrowing(what, invoke, &work);
}
