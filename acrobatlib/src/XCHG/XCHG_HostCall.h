// The AcroView members that are known only by their selector (Windows flavour): one guarded call
// keyed by table and selector. The arguments are the caller's argument words, checked against the
// member's count (a record passed by value counts its 32-bit words); the result is the member's
// kind: nothing, a 16-bit word, a machine word, a 64-bit value or a double.
#pragma once

#if GEOMETRY_FLAVOUR_WIN

#include "XCHG_AVMemberShapes.h"

#include "PDFL_GuardedCall.h"

#include "HostTableGlobals.h"
#include "HostTables.h"

#include <cstddef>
#include <cstdint>
#include <type_traits>

template <typename Argument>
constexpr int iXCHG_ArgumentWords = std::is_class_v<Argument>
                                        ? static_cast<int>((sizeof(Argument) + 3) / 4)
                                        : 1;

template <size_t Count>
constexpr iXCHG_MemberShape iXCHG_FindMember(const iXCHG_MemberShape (&members)[Count],
                                             int selector) {
    for (const iXCHG_MemberShape& member : members) {
        if (member.selector == selector) {
            return member;
        }
    }
    return iXCHG_MemberShape{0, iXCHG_ResultKind::kNone, 0};
}

template <iXCHG_ResultKind Kind>
struct iXCHG_ResultType;
template <>
struct iXCHG_ResultType<iXCHG_ResultKind::kNone> {
    using type = void;
};
template <>
struct iXCHG_ResultType<iXCHG_ResultKind::kHalf> {
    using type = uint16_t;
};
template <>
struct iXCHG_ResultType<iXCHG_ResultKind::kWord> {
    using type = uintptr_t;
};
template <>
struct iXCHG_ResultType<iXCHG_ResultKind::kTwoWords> {
    using type = uint64_t;
};
template <>
struct iXCHG_ResultType<iXCHG_ResultKind::kDouble> {
    using type = double;
};

template <int Table, HostSelector Selector, typename... Args>
auto XCHG_HostCall(Args... arguments) {
    static_assert(Table == kHostTableAcroView, "no members known only by selector in this table");
    constexpr iXCHG_MemberShape shape = iXCHG_FindMember(iXCHG_kAcroViewMembers, Selector);
    static_assert(shape.selector == Selector, "no member known only by this selector");
    static_assert(shape.words == (0 + ... + iXCHG_ArgumentWords<Args>),
                  "the member takes another number of argument words");
    using Result = typename iXCHG_ResultType<shape.result>::type;
    using Proc = Result (*)(Args...);
    return PDFL_GuardedHostCall(reinterpret_cast<Proc>(gAcroViewHFT[Selector]),
                                "..\\acrobatlib\\src\\XCHG\\XCHG_AVCalls5.cpp", __LINE__,
                                arguments...);
}

#endif
