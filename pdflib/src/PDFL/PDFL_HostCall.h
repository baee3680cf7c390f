// The host-table members that are known only by their selector (Windows flavour): one guarded
// call keyed by table and selector. Each table that has such members names them, the table of
// entries and the source file that the host-error handler receives in a specialisation of
// PDFL_HostCallTable; the handler gets the member's selector as the line, which names the member
// as the line of a named wrapper's host call does. The arguments are the caller's argument words
// (a record passed by value counts its 32-bit words: a Cos object two, a rectangle four), checked
// against the member's count where it is fixed; the result is the member's kind.
#pragma once

#if GEOMETRY_FLAVOUR_WIN

#include "PDFL_GuardedCall.h"
#include "PDFL_MemberShapes.h"

#include "HostTableGlobals.h"
#include "HostTables.h"
#include "HostTypes.h"

#include <cstddef>
#include <cstdint>
#include <type_traits>

// Specialised for each table with members known only by their selector: kMembers (their
// shapes), kSourceFile (what the host-error handler receives) and Entries() (the table).
template <int Table>
struct PDFL_HostCallTable;

template <>
struct PDFL_HostCallTable<kHostTableAcroSupport> {
    static constexpr const auto& kMembers = iPDFL_kAcroSupportMembers;
    static constexpr const char* kSourceFile = "PDFL_ASCalls";
    static HFT Entries() { return gAcroSupportHFT; }
};

template <>
struct PDFL_HostCallTable<kHostTableCore> {
    static constexpr const auto& kMembers = iPDFL_kCoreMembers;
    static constexpr const char* kSourceFile = "PDFL_CorCalls";
    static HFT Entries() { return gCoreHFT; }
};

template <>
struct PDFL_HostCallTable<kHostTableCos> {
    static constexpr const auto& kMembers = iPDFL_kCosMembers;
    static constexpr const char* kSourceFile = "PDFL_CosCalls";
    static HFT Entries() { return gCosHFT; }
};

template <>
struct PDFL_HostCallTable<kHostTablePDModel> {
    static constexpr const auto& kMembers = iPDFL_kPDModelMembers;
    static constexpr const char* kSourceFile = "PDFL_PDCalls";
    static HFT Entries() { return gPDModelHFT; }
};

template <typename Argument>
constexpr int iPDFL_ArgumentWords = std::is_class_v<Argument>
                                        ? static_cast<int>((sizeof(Argument) + 3) / 4)
                                        : 1;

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
struct iPDFL_ResultType<iPDFL_ResultKind::kTwoWords> {
    using type = uint64_t;
};
template <>
struct iPDFL_ResultType<iPDFL_ResultKind::kDouble> {
    using type = double;
};
template <>
struct iPDFL_ResultType<iPDFL_ResultKind::kCosObj> {
    using type = OPAQUE_64_BITS;
};

template <int Table, HostSelector Selector, typename... Args>
auto PDFL_HostCall(Args... arguments) {
    using Members = PDFL_HostCallTable<Table>;
    constexpr iPDFL_MemberShape shape = iPDFL_FindMember(Members::kMembers, Selector);
    static_assert(shape.selector == Selector, "no member known only by this selector");
    static_assert(shape.words < 0 || shape.words == (0 + ... + iPDFL_ArgumentWords<Args>),
                  "the member takes another number of argument words");
    using Result = typename iPDFL_ResultType<shape.result>::type;
    using Proc = Result (*)(Args...);
    return PDFL_GuardedHostCall(reinterpret_cast<Proc>(Members::Entries()[Selector]),
                                Members::kSourceFile, Selector, arguments...);
}

#endif
