// How the arguments of a host call are written into its record.
#pragma once

#include "HostCallRecorder.h"
#include "HostFunctions.h"
#include "HostTypes.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <tuple>
#include <type_traits>
#include <utility>

namespace standin {

// The text argument that a host function takes with its length (in the argument right after it)
// instead of a terminating NUL: its index among the arguments, -1 when it has none.
template <int TableIndex, HostSelector Selector>
inline constexpr int kCountedTextArgument = -1;
template <>
inline constexpr int kCountedTextArgument<kHostTableCos, kSelCosNewString> = 2;

// A text that ends at its NUL.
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

// A text of `length` bytes, which need not end at a NUL and are never read past their end.
template <typename Length>
void AppendCountedText(HostCall& call, const char* text, Length length) {
    static_assert(std::is_integral_v<Length>, "a text's length is an integer");
    call.words.push_back(reinterpret_cast<uintptr_t>(text));
    if (text && call.text.empty()) {
        call.text.assign(text, static_cast<size_t>(std::max<int64_t>(length, 0)));
    }
}

template <int CountedText, size_t Index, typename Arguments>
void AppendArgumentAt(HostCall& call, const Arguments& arguments) {
    if constexpr (static_cast<int>(Index) == CountedText) {
        AppendCountedText(call, std::get<Index>(arguments), std::get<Index + 1>(arguments));
    } else {
        AppendArgument(call, std::get<Index>(arguments));
    }
}

template <int CountedText, typename Arguments, size_t... Indices>
void AppendArgumentsAt(HostCall& call, const Arguments& arguments,
                       std::index_sequence<Indices...>) {
    (AppendArgumentAt<CountedText, Indices>(call, arguments), ...);
}

// Every argument in order; the one at index CountedText (none when -1) is a counted text.
template <int CountedText = -1, typename... Args>
void AppendArguments(HostCall& call, const Args&... args) {
    static_assert(CountedText < 0 || CountedText + 1 < static_cast<int>(sizeof...(Args)),
                  "a counted text is followed by its length");
    AppendArgumentsAt<CountedText>(call, std::tie(args...), std::index_sequence_for<Args...>());
}

} // namespace standin
