// Every AcroView member of the flavour reaches its own entry of the AcroView table with the
// caller's argument words: the named wrappers through the stand-in's recording table, and on
// Windows every member known only by its selector through a recording entry of its own.
#include "XCHG_AVTestHost.h"
#include "XCHG_TestFlavour.h"

#include "XCHG_AVCalls.h"
#include "XCHG_HostCall.h"

#include "AcroViewFunctions.h"
#include "HostCallWords.h"
#include "HostEntryFor.h"

#include <functional>
#include <set>
#include <type_traits>
#include <utility>
#include <vector>

namespace {

// Texts for text arguments, picked by parameter position, so a text parameter must sit at position
// zero to seven.
const char* const kTexts[] = {"zero", "one", "two", "three", "four", "five", "six", "seven"};

// The i-th argument of a call: a text, an address or a number unlike the others.
template <typename Type>
Type Arg(size_t i) {
    // A text parameter gets the text at its position: Arg<const char*>(2) is "two".
    if constexpr (std::is_same_v<Type, const char*>) {
        return kTexts[i];
    } else if constexpr (std::is_pointer_v<Type>) {
        // Addresses step by 8 per position, so no two pointer arguments of one call are equal:
        // position 1 gives 0x5A008.
        return reinterpret_cast<Type>(uintptr_t{0x5A000} + 8 * i);
    } else {
        // Numbers count down from -2 by position (position 0 gives -2, position 3 gives -5); being
        // negative, they also show whether sign or width survives the trip to the host.
        return static_cast<Type>(-2 - static_cast<int>(i));
    }
}

// Both the call and the expected words use Arg on the same positions, which gives the same values
// each time, so the host must have seen exactly what AppendArguments produces for them.
template <typename Result, typename... Params, size_t... Index>
std::vector<uint64_t> CallWith(Result (*wrapper)(Params...), std::index_sequence<Index...>) {
    // The wrapper runs first, so its host call is recorded before the expected words are built;
    // building them makes no host call.
    wrapper(Arg<Params>(Index)...);
    standin::HostCall expected;
    standin::AppendArguments(expected, Arg<Params>(Index)...);
    return expected.words;
}

// Calls the wrapper with distinct arguments and gives the words that the host must have seen.
template <typename Result, typename... Params>
std::function<std::vector<uint64_t>()> Call(Result (*wrapper)(Params...)) {
    // The lambda defers the call, so building the table runs no wrapper; each row runs only when
    // the test invokes it, after the recorded calls are cleared.
    return [wrapper] { return CallWith(wrapper, std::index_sequence_for<Params...>()); };
}

// One AcroView wrapper to check: the selector it must reach, its name for failure messages, the
// deferred call that returns the expected words, and the step that installs an inert entry for
// that selector.
struct NamedRow {
    HostSelector selector;
    const char* name;
    std::function<std::vector<uint64_t>()> call;
    std::function<void(standin::HostTableRegistry&)> makeInert;
};

// Records without acting, in place of the stand-in's bodies that read or write through their
// arguments.
template <typename Proc>
struct Inert;

// Matches the entry's function-pointer type, so Call has exactly the entry's signature and can be
// installed in its place.
template <typename Result, typename... Args>
struct Inert<Result (*)(Args...)> {
    static Result Call(Args...) {
        if constexpr (!std::is_void_v<Result>) {
            // Non-void entries answer a value-initialised result, zero or null, whatever the
            // arguments were.
            return Result{};
        }
    }
};

// A row whose selector answers through a recording entry that does not act, so that the
// made-up arguments never reach the stand-in's real bodies.
template <HostSelector Selector, typename Result, typename... Params>
NamedRow Row(const char* name, Result (*wrapper)(Params...)) {
    // The selector is a template argument, so the inert entry's signature comes from HostFunction
    // for that very selector and cannot drift from the wrapper's table slot.
    return {Selector, name, Call(wrapper), [](standin::HostTableRegistry& tables) {
                standin::InstallHostFunction<
                    kHostTableAcroView, Selector,
                    &Inert<typename HostFunction<kHostTableAcroView, Selector>::Proc>::Call>(
                    tables);
            }};
}

// Each call builds a fresh list; the test walks it once to install the inert entries and once more
// to make the calls.
std::vector<NamedRow> NamedRows() {
    // The last two rows exist only in the Mac flavour.
    return {
        Row<4>("XCHG_AVAlert", &XCHG_AVAlert), Row<5>("XCHG_AVAlertNote", &XCHG_AVAlertNote),
            Row<7>("XCHG_AVAppGetVersion", &XCHG_AVAppGetVersion),
            Row<8>("XCHG_AVAppGetLanguage", &XCHG_AVAppGetLanguage),
            Row<12>("XCHG_AVAppGetActiveDoc", &XCHG_AVAppGetActiveDoc),
            Row<14>("XCHG_AVAppEnumDocs", &XCHG_AVAppEnumDocs),
            Row<15>("XCHG_AVAppGetDocProgressMonitor", &XCHG_AVAppGetDocProgressMonitor),
            Row<16>("XCHG_AVAppGetMenubar", &XCHG_AVAppGetMenubar),
            Row<17>("XCHG_AVAppGetToolBar", &XCHG_AVAppGetToolBar),
            Row<18>("XCHG_AVAppGetActiveTool", &XCHG_AVAppGetActiveTool),
            Row<20>("XCHG_AVAppGetDefaultTool", &XCHG_AVAppGetDefaultTool),
            Row<21>("XCHG_AVAppSetActiveTool", &XCHG_AVAppSetActiveTool),
            Row<At(24, 443)>("XCHG_AVAppRegisterTool", &XCHG_AVAppRegisterTool),
            Row<39>("XCHG_AVAppRegisterIdleProc", &XCHG_AVAppRegisterIdleProc),
            Row<40>("XCHG_AVAppUnregisterIdleProc", &XCHG_AVAppUnregisterIdleProc),
            Row<41>("XCHG_AVAppRegisterNotification", &XCHG_AVAppRegisterNotification),
            Row<42>("XCHG_AVAppUnregisterNotification", &XCHG_AVAppUnregisterNotification),
            Row<At(45, 486)>("XCHG_AVDocOpenFromPDDoc", &XCHG_AVDocOpenFromPDDoc),
            Row<48>("XCHG_AVDocGetPDDoc", &XCHG_AVDocGetPDDoc),
            Row<49>("XCHG_AVDocGetPageView", &XCHG_AVDocGetPageView),
            Row<50>("XCHG_AVDocGetAVWindow", &XCHG_AVDocGetAVWindow),
            Row<71>("XCHG_AVMenubarAcquireMenuByName", &XCHG_AVMenubarAcquireMenuByName),
            Row<74>("XCHG_AVMenubarAcquireMenuItemByName", &XCHG_AVMenubarAcquireMenuItemByName),
            Row<78>("XCHG_AVMenuNew", &XCHG_AVMenuNew),
            Row<80>("XCHG_AVMenuRelease", &XCHG_AVMenuRelease),
            Row<84>("XCHG_AVMenuGetNumMenuItems", &XCHG_AVMenuGetNumMenuItems),
            Row<86>("XCHG_AVMenuGetMenuItemIndex", &XCHG_AVMenuGetMenuItemIndex),
            Row<89>("XCHG_AVMenuAddMenuItem", &XCHG_AVMenuAddMenuItem),
            Row<90>("XCHG_AVMenuItemNew", &XCHG_AVMenuItemNew),
            Row<92>("XCHG_AVMenuItemRelease", &XCHG_AVMenuItemRelease),
            Row<93>("XCHG_AVMenuItemRemove", &XCHG_AVMenuItemRemove),
            Row<95>("XCHG_AVMenuItemGetTitle", &XCHG_AVMenuItemGetTitle),
            Row<99>("XCHG_AVMenuItemSetExecuteProc", &XCHG_AVMenuItemSetExecuteProc),
            Row<100>("XCHG_AVMenuItemSetComputeEnabledProc", &XCHG_AVMenuItemSetComputeEnabledProc),
            Row<101>("XCHG_AVMenuItemSetComputeMarkedProc", &XCHG_AVMenuItemSetComputeMarkedProc),
            Row<102>("XCHG_AVMenuItemAcquireSubmenu", &XCHG_AVMenuItemAcquireSubmenu),
            Row<107>("XCHG_AVPageViewGetAVDoc", &XCHG_AVPageViewGetAVDoc),
            Row<At(108, 406)>("XCHG_AVPageViewGetAperture", &XCHG_AVPageViewGetAperture),
            Row<109>("XCHG_AVPageViewGetPage", &XCHG_AVPageViewGetPage),
            Row<114>("XCHG_AVPageViewSetColor", &XCHG_AVPageViewSetColor),
            Row<115>("XCHG_AVPageViewBeginOperation", &XCHG_AVPageViewBeginOperation),
            Row<116>("XCHG_AVPageViewEndOperation", &XCHG_AVPageViewEndOperation),
            Row<At(126, 408)>("XCHG_AVPageViewInvalidateRect", &XCHG_AVPageViewInvalidateRect),
            Row<127>("XCHG_AVPageViewDrawNow", &XCHG_AVPageViewDrawNow),
            Row<At(129, 438)>("XCHG_AVPageViewInvertRectOutline",
                              &XCHG_AVPageViewInvertRectOutline),
            Row<At(130, 410)>("XCHG_AVPageViewDrawRectOutline", &XCHG_AVPageViewDrawRectOutline),
            Row<At(132, 423)>("XCHG_AVPageViewGetMousePosition", &XCHG_AVPageViewGetMousePosition),
            Row<At(135, 397)>("XCHG_AVAppRegisterForPageViewDrawing",
                              &XCHG_AVAppRegisterForPageViewDrawing),
            Row<136>("XCHG_AVAppUnregisterForPageViewDrawing",
                     &XCHG_AVAppUnregisterForPageViewDrawing),
            Row<At(154, 413)>("XCHG_AVPageViewRectToDevice", &XCHG_AVPageViewRectToDevice),
            Row<At(155, 414)>("XCHG_AVPageViewDeviceRectToPage", &XCHG_AVPageViewDeviceRectToPage),
            Row<156>("XCHG_AVSysGetModifiers", &XCHG_AVSysGetModifiers),
            Row<157>("XCHG_AVSysMouseIsStillDown", &XCHG_AVSysMouseIsStillDown),
            Row<159>("XCHG_AVSysGetStandardCursor", &XCHG_AVSysGetStandardCursor),
            Row<160>("XCHG_AVSysSetCursor", &XCHG_AVSysSetCursor),
            Row<163>("XCHG_AVToolBarGetButtonByName", &XCHG_AVToolBarGetButtonByName),
            Row<165>("XCHG_AVToolBarAddButton", &XCHG_AVToolBarAddButton),
            Row<167>("XCHG_AVToolBarIsRoomFor", &XCHG_AVToolBarIsRoomFor),
            Row<169>("XCHG_AVToolButtonNew", &XCHG_AVToolButtonNew),
            Row<170>("XCHG_AVToolButtonDestroy", &XCHG_AVToolButtonDestroy),
            Row<173>("XCHG_AVToolButtonGetName", &XCHG_AVToolButtonGetName),
            Row<175>("XCHG_AVToolButtonSetExecuteProc", &XCHG_AVToolButtonSetExecuteProc),
            Row<176>("XCHG_AVToolButtonSetComputeEnabledProc",
                     &XCHG_AVToolButtonSetComputeEnabledProc),
            Row<177>("XCHG_AVToolButtonSetComputeMarkedProc",
                     &XCHG_AVToolButtonSetComputeMarkedProc),
            Row<181>("XCHG_AVToolIsPersistent", &XCHG_AVToolIsPersistent),
            Row<At(183, 445)>("XCHG_AVWindowNewFromPlatformThing",
                              &XCHG_AVWindowNewFromPlatformThing),
            Row<184>("XCHG_AVWindowDestroy", &XCHG_AVWindowDestroy),
            Row<187>("XCHG_AVWindowShow", &XCHG_AVWindowShow),
            Row<188>("XCHG_AVWindowHide", &XCHG_AVWindowHide),
            Row<189>("XCHG_AVWindowIsVisible", &XCHG_AVWindowIsVisible),
            Row<190>("XCHG_AVWindowGetPlatformThing", &XCHG_AVWindowGetPlatformThing),
            Row<191>("XCHG_AVWindowGetOwnerData", &XCHG_AVWindowGetOwnerData),
            Row<192>("XCHG_AVWindowSetOwnerData", &XCHG_AVWindowSetOwnerData),
            Row<At(197, 448)>("XCHG_AVWindowGetInterior", &XCHG_AVWindowGetInterior),
            Row<201>("XCHG_AVWindowSetWantsKey", &XCHG_AVWindowSetWantsKey),
            Row<202>("XCHG_AVWindowIsKey", &XCHG_AVWindowIsKey),
            Row<203>("XCHG_AVWindowBecomeKey", &XCHG_AVWindowBecomeKey),
            Row<204>("XCHG_AVWindowResignKey", &XCHG_AVWindowResignKey),
            Row<214>("XCHG_AVToolButtonSetHelpText", &XCHG_AVToolButtonSetHelpText),
            Row<245>("XCHG_AVPageViewGetLayoutMode", &XCHG_AVPageViewGetLayoutMode),
            Row<275>("XCHG_AVToolBarNewFlyout", &XCHG_AVToolBarNewFlyout),
            Row<276>("XCHG_AVToolButtonSetFlyout", &XCHG_AVToolButtonSetFlyout),
            Row<348>("XCHG_AVToolBarNew", &XCHG_AVToolBarNew),
            Row<At(349, 534)>("XCHG_AVAppRegisterToolBarPosition",
                              &XCHG_AVAppRegisterToolBarPosition),
            Row<383>("XCHG_AVAppGetToolBarByName", &XCHG_AVAppGetToolBarByName),
#if GEOMETRY_FLAVOUR_MAC
            Row<446>("XCHG_AVWindowGetFrame", &XCHG_AVWindowGetFrame),
#endif
#if GEOMETRY_FLAVOUR_MAC
            Row<447>("XCHG_AVWindowSetFrame", &XCHG_AVWindowSetFrame),
#endif
    };
}

// Installed in the guarded run: any report through the handler fails the test, since every call
// here should return normally.
void NeverCalledHandler(int32_t, const char*, int) {
    ADD_FAILURE() << "handler called";
}

// The bool parameter chooses between running without an exception handler and running with
// NeverCalledHandler installed.
class XCHG_AVSelectorTest : public XCHG_AVTest, public ::testing::WithParamInterface<bool> {};

TEST_P(XCHG_AVSelectorTest, EveryNamedWrapperCallsItsSelectorWithTheCallersWords) {
    for (const NamedRow& row : NamedRows()) {
        row.makeInert(host.Tables());
    }
    const bool guarded = GetParam();
    if (guarded) {
        PDFL_InstallExceptionHandler(&NeverCalledHandler);
    }
    for (const NamedRow& row : NamedRows()) {
        // Clearing first leaves only this row's calls in the record.
        host.ClearCalls();
        const std::vector<uint64_t> expected = row.call();
        // For example, a row with selector 48 expects "AcroView:48".
        const std::string hostCall = "AcroView:" + std::to_string(row.selector);
        // With the handler installed the AcroView call must sit between Core:2 and Core:3, giving
        // for example "Core:2 AcroView:48 Core:3"; without it the call must be alone.
        EXPECT_EQ(Sequence(), guarded ? "Core:2 " + hostCall + " Core:3" : hostCall) << row.name;
        for (const standin::HostCall& call : host.Calls()) {
            // Only the AcroView call carries the caller's words; the Core calls are skipped.
            if (call.table == "AcroView") {
                EXPECT_EQ(call.words, expected) << row.name;
            }
        }
    }
}

// ::testing::Bool runs every row twice, once passing through and once guarded.
INSTANTIATE_TEST_SUITE_P(PassThroughAndGuarded, XCHG_AVSelectorTest, ::testing::Bool());

#if GEOMETRY_FLAVOUR_WIN

// Maps every index to uintptr_t, so expanding an index pack gives as many word parameters as the
// member has words.
template <size_t>
using Word = uintptr_t;

struct Seen {
    HostSelector selector = 0;
    std::vector<uint64_t> words;
};
// A global, because the recorder is a static function with no other place to leave what it saw.
Seen g_seen;

// A result that shows its selector in every bit range that the caller should get back.
template <typename Result>
Result ResultFor(HostSelector selector) {
    // Every branch folds the selector into the result, so each member answers something of its
    // own.
    const uint32_t s = static_cast<uint32_t>(selector);
    if constexpr (std::is_same_v<Result, uint16_t>) {
        // Selector 7 gives 0x8007; the set top bit shows whether all 16 bits come back.
        return static_cast<uint16_t>(0x8000 | s);
    } else if constexpr (std::is_same_v<Result, double>) {
        // Selector 7 gives 7.25; the fraction shows whether the value came back as a double and
        // not as an integer.
        return s + 0.25;
    } else if constexpr (std::is_same_v<Result, uint64_t>) {
        // Selector 7 gives 0xFEDC0007 in the high half and 0x89AB0007 in the low half, so losing
        // or swapping a half changes the value.
        return (uint64_t{0xFEDC0000u | s} << 32) | (0x89AB0000u | s);
    } else {
        // The complement sets the high bits of the word, so a result cut down to a narrower type
        // would not compare equal.
        return ~uintptr_t{s};
    }
}

template <HostSelector Selector, typename Result, typename... Words>
struct WordRecorder {
    // Stores the selector, which is known only as a template argument, with each word widened to
    // 64 bits, then answers the selector's own result.
    static Result Call(Words... words) {
        g_seen = Seen{Selector, {words...}};
        if constexpr (!std::is_void_v<Result>) {
            return ResultFor<Result>(Selector);
        }
    }
};

template <size_t Member, size_t... Index>
void CheckUnnamed(standin::Host& host, std::index_sequence<Index...>) {
    // The member's shape is read at compile time; it gives the selector, the result kind and the
    // word count that the call is built from.
    constexpr iPDFL_MemberShape shape = iXCHG_kAcroViewMembers[Member];
    using Result = typename iPDFL_ResultType<shape.result>::type;
    // The recorder replaces whatever the AcroView table held for this selector, so the call ends
    // in the recorder.
    host.Tables().Install(
        "AcroView", shape.selector,
        reinterpret_cast<HostEntry>(&WordRecorder<shape.selector, Result, Word<Index>...>::Call));
    // Reset so a call that never reaches the recorder cannot pass on what the previous member
    // left.
    g_seen = Seen{};
    // Words are selector times 100 plus position: selector 9 with three words passes 900, 901 and
    // 902, so a dropped, swapped or misrouted word shows.
    const std::vector<uint64_t> words{(shape.selector * 100u + Index)...};
    if constexpr (std::is_void_v<Result>) {
        PDFL_HostCall<kHostTableAcroView, shape.selector>(Word<Index>{words[Index]}...);
    } else {
        const Result result =
            PDFL_HostCall<kHostTableAcroView, shape.selector>(Word<Index>{words[Index]}...);
        // The caller must get back the exact result the recorder made for this selector.
        EXPECT_EQ(result, ResultFor<Result>(shape.selector)) << shape.selector;
    }
    EXPECT_EQ(g_seen.selector, shape.selector);
    EXPECT_EQ(g_seen.words, words) << shape.selector;
}

// The comma fold checks the members one by one in table order, each with its own word count.
template <size_t... Member>
void CheckAllUnnamed(standin::Host& host, std::index_sequence<Member...>) {
    (CheckUnnamed<Member>(host, std::make_index_sequence<iXCHG_kAcroViewMembers[Member].words>()),
     ...);
}

TEST_F(XCHG_AVTest, EveryMemberKnownByItsSelectorForwardsWordsAndResult) {
    // The count comes from the array itself, so every entry of the table is checked.
    constexpr size_t kCount = sizeof(iXCHG_kAcroViewMembers) / sizeof(iXCHG_kAcroViewMembers[0]);
    CheckAllUnnamed(host, std::make_index_sequence<kCount>());
}

TEST(XCHG_AVMembers, WindowsHasOneMemberForEverySelectorUpTo392) {
    // A multiset keeps duplicates, so a selector claimed twice counts 2 and fails.
    std::multiset<int> selectors;
    for (const NamedRow& row : NamedRows()) {
        // The named rows' selectors count as well, so together the two lists must cover each
        // selector once.
        selectors.insert(row.selector);
    }
    for (const iPDFL_MemberShape& member : iXCHG_kAcroViewMembers) {
        selectors.insert(member.selector);
    }
    // Each selector from 1 to 392 must appear exactly once, which fails both a gap and an overlap
    // between the lists.
    for (int selector = 1; selector <= 392; ++selector) {
        EXPECT_EQ(selectors.count(selector), 1u) << selector;
    }
    // The largest selector must be 392, so no entry lies above the range checked.
    EXPECT_EQ(*selectors.rbegin(), 392);
}

#endif

} // namespace
