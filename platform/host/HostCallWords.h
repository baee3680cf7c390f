// How the arguments of a host call are written into its record.
#pragma once

#include "HostCallRecorder.h"
#include "HostTypes.h"

#include <cstdint>
#include <type_traits>

namespace standin {

inline void AppendArgument(HostCall& call, const char* text) {
    call.words.push_back(reinterpret_cast<uintptr_t>(text));
    if (text && call.text.empty()) {
        call.text = text;
    }
}

inline void AppendArgument(HostCall& call, OPAQUE_64_BITS object) {
    call.words.push_back(object.first);
    call.words.push_back(object.second);
}

inline void AppendArgument(HostCall& call, const ASFixedRect& rect) {
    for (ASFixed field : {rect.left, rect.top, rect.right, rect.bottom}) {
        call.words.push_back(static_cast<uint64_t>(static_cast<int64_t>(field)));
    }
}

template <typename Value>
void AppendArgument(HostCall& call, Value value) {
    if constexpr (std::is_pointer_v<Value>) {
        call.words.push_back(reinterpret_cast<uintptr_t>(value));
    } else {
        static_assert(std::is_integral_v<Value>, "record this argument kind explicitly");
        if constexpr (std::is_signed_v<Value>) {
            call.words.push_back(static_cast<uint64_t>(static_cast<int64_t>(value)));
        } else {
            call.words.push_back(static_cast<uint64_t>(value));
        }
    }
}

template <typename... Args>
void AppendArguments(HostCall& call, const Args&... args) {
    (AppendArgument(call, args), ...);
}

} // namespace standin
