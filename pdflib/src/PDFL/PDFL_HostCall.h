// The members of the AcroSupport, Core, Cos and PDModel tables that are known only by their
// selector (Windows flavour): one guarded call keyed by table and selector. The arguments are
// the caller's argument words (a Cos object counts two, a rectangle four), checked against the
// member's count where it is fixed; the result is the member's kind: nothing, a byte, a 16-bit
// word, a machine word or a Cos object. After a host error the handler gets the source file of
// the table's wrappers with the member's selector as the line, which names the member as the
// line of a named wrapper's host call does.
#pragma once

#if GEOMETRY_FLAVOUR_WIN

#include "PDFL_GuardedCall.h"
#include "PDFL_MemberShapes.h"

#include "HostTableGlobals.h"
#include "HostTypes.h"

#include <cstddef>
#include <cstdint>
#include <type_traits>

template <typename Argument>
constexpr int iPDFL_ArgumentWords = 1;
template <>
constexpr int iPDFL_ArgumentWords<OPAQUE_64_BITS> = 2;
template <>
constexpr int iPDFL_ArgumentWords<ASFixedRect> = 4;

template <size_t Count>
constexpr iPDFL_MemberShape iPDFL_FindMember(const iPDFL_MemberShape (&members)[Count],
                                             int selector) {
    for (const iPDFL_MemberShape& member : members) {
        if (member.selector == selector) {
            return member;
        }
    }
    return iPDFL_MemberShape{0, iPDFL_ResultKind::kNone, 0};
}

template <int Table>
constexpr iPDFL_MemberShape iPDFL_UnnamedMember(int selector) {
    if constexpr (Table == kHostTableAcroSupport) {
        return iPDFL_FindMember(iPDFL_kAcroSupportMembers, selector);
    } else if constexpr (Table == kHostTableCore) {
        return iPDFL_FindMember(iPDFL_kCoreMembers, selector);
    } else if constexpr (Table == kHostTableCos) {
        return iPDFL_FindMember(iPDFL_kCosMembers, selector);
    } else {
        static_assert(Table == kHostTablePDModel, "not a table of the core API call layer");
        return iPDFL_FindMember(iPDFL_kPDModelMembers, selector);
    }
}

template <iPDFL_ResultKind Kind>
struct iPDFL_ResultType;
template <>
struct iPDFL_ResultType<iPDFL_ResultKind::kNone> {
    using type = void;
};
template <>
struct iPDFL_ResultType<iPDFL_ResultKind::kByte> {
    using type = uint8_t;
};
template <>
struct iPDFL_ResultType<iPDFL_ResultKind::kHalf> {
    using type = uint16_t;
};
template <>
struct iPDFL_ResultType<iPDFL_ResultKind::kWord> {
    using type = uintptr_t;
};
template <>
struct iPDFL_ResultType<iPDFL_ResultKind::kCosObj> {
    using type = OPAQUE_64_BITS;
};

template <int Table>
HFT iPDFL_TableOf() {
    if constexpr (Table == kHostTableAcroSupport) {
        return gAcroSupportHFT;
    } else if constexpr (Table == kHostTableCore) {
        return gCoreHFT;
    } else if constexpr (Table == kHostTableCos) {
        return gCosHFT;
    } else {
        return gPDModelHFT;
    }
}

template <int Table>
constexpr const char* iPDFL_SourceFileOf() {
    if constexpr (Table == kHostTableAcroSupport) {
        return "PDFL_ASCalls";
    } else if constexpr (Table == kHostTableCore) {
        return "PDFL_CorCalls";
    } else if constexpr (Table == kHostTableCos) {
        return "PDFL_CosCalls";
    } else {
        return "PDFL_PDCalls";
    }
}

template <int Table, HostSelector Selector, typename... Args>
auto PDFL_HostCall(Args... arguments) {
    constexpr iPDFL_MemberShape shape = iPDFL_UnnamedMember<Table>(Selector);
    static_assert(shape.selector == Selector, "no member known only by this selector");
    static_assert(shape.words < 0 || shape.words == (0 + ... + iPDFL_ArgumentWords<Args>),
                  "the member takes another number of argument words");
    using Result = typename iPDFL_ResultType<shape.result>::type;
    using Proc = Result (*)(Args...);
    return PDFL_GuardedHostCall(reinterpret_cast<Proc>(iPDFL_TableOf<Table>()[Selector]),
                                iPDFL_SourceFileOf<Table>(), Selector, arguments...);
}

#endif
