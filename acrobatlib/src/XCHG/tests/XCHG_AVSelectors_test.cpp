// Every AcroView member of the flavour reaches its own entry of the AcroView table with the
// caller's argument words: the named wrappers through the stand-in's recording table, and on
// Windows every member known only by its selector through a recording entry of its own.
#include "XCHG_AVTestHost.h"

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

// The selector that the flavour binds an operation to: the older one on Windows, the newer one
// on the Mac.
constexpr HostSelector At([[maybe_unused]] HostSelector older,
                          [[maybe_unused]] HostSelector newer) {
#if GEOMETRY_FLAVOUR_WIN
    return older;
#else
    return newer;
#endif
}

const char* const kTexts[] = {"zero", "one", "two", "three", "four", "five", "six", "seven"};

// The i-th argument of a call: a text, an address or a number unlike the others.
template <typename Type>
Type Arg(size_t i) {
    if constexpr (std::is_same_v<Type, const char*>) {
        return kTexts[i];
    } else if constexpr (std::is_pointer_v<Type>) {
        return reinterpret_cast<Type>(uintptr_t{0x5A000} + 8 * i);
    } else {
        return static_cast<Type>(-2 - static_cast<int>(i));
    }
}

template <typename Result, typename... Params, size_t... Index>
std::vector<uint64_t> CallWith(Result (*wrapper)(Params...), std::index_sequence<Index...>) {
    wrapper(Arg<Params>(Index)...);
    standin::HostCall expected;
    standin::AppendArguments(expected, Arg<Params>(Index)...);
    return expected.words;
}

// Calls the wrapper with distinct arguments and gives the words that the host must have seen.
template <typename Result, typename... Params>
std::function<std::vector<uint64_t>()> Call(Result (*wrapper)(Params...)) {
    return [wrapper] { return CallWith(wrapper, std::index_sequence_for<Params...>()); };
}

struct NamedRow {
    HostSelector selector;
    const char* name;
    std::function<std::vector<uint64_t>()> call;
};

std::vector<NamedRow> NamedRows() {
    return {
        {4, "XCHG_AVAlert", Call(&XCHG_AVAlert)}, {5, "XCHG_AVAlertNote", Call(&XCHG_AVAlertNote)},
            {7, "XCHG_AVAppGetVersion", Call(&XCHG_AVAppGetVersion)},
            {8, "XCHG_AVAppGetLanguage", Call(&XCHG_AVAppGetLanguage)},
            {12, "XCHG_AVAppGetActiveDoc", Call(&XCHG_AVAppGetActiveDoc)},
            {14, "XCHG_AVAppEnumDocs", Call(&XCHG_AVAppEnumDocs)},
            {15, "XCHG_AVAppGetDocProgressMonitor", Call(&XCHG_AVAppGetDocProgressMonitor)},
            {16, "XCHG_AVAppGetMenubar", Call(&XCHG_AVAppGetMenubar)},
            {17, "XCHG_AVAppGetToolBar", Call(&XCHG_AVAppGetToolBar)},
            {18, "XCHG_AVAppGetActiveTool", Call(&XCHG_AVAppGetActiveTool)},
            {20, "XCHG_AVAppGetDefaultTool", Call(&XCHG_AVAppGetDefaultTool)},
            {21, "XCHG_AVAppSetActiveTool", Call(&XCHG_AVAppSetActiveTool)},
            {At(24, 443), "XCHG_AVAppRegisterTool", Call(&XCHG_AVAppRegisterTool)},
            {39, "XCHG_AVAppRegisterIdleProc", Call(&XCHG_AVAppRegisterIdleProc)},
            {40, "XCHG_AVAppUnregisterIdleProc", Call(&XCHG_AVAppUnregisterIdleProc)},
            {41, "XCHG_AVAppRegisterNotification", Call(&XCHG_AVAppRegisterNotification)},
            {42, "XCHG_AVAppUnregisterNotification", Call(&XCHG_AVAppUnregisterNotification)},
            {At(45, 486), "XCHG_AVDocOpenFromPDDoc", Call(&XCHG_AVDocOpenFromPDDoc)},
            {48, "XCHG_AVDocGetPDDoc", Call(&XCHG_AVDocGetPDDoc)},
            {49, "XCHG_AVDocGetPageView", Call(&XCHG_AVDocGetPageView)},
            {50, "XCHG_AVDocGetAVWindow", Call(&XCHG_AVDocGetAVWindow)},
            {71, "XCHG_AVMenubarAcquireMenuByName", Call(&XCHG_AVMenubarAcquireMenuByName)},
            {74, "XCHG_AVMenubarAcquireMenuItemByName", Call(&XCHG_AVMenubarAcquireMenuItemByName)},
            {78, "XCHG_AVMenuNew", Call(&XCHG_AVMenuNew)},
            {80, "XCHG_AVMenuRelease", Call(&XCHG_AVMenuRelease)},
            {84, "XCHG_AVMenuGetNumMenuItems", Call(&XCHG_AVMenuGetNumMenuItems)},
            {86, "XCHG_AVMenuGetMenuItemIndex", Call(&XCHG_AVMenuGetMenuItemIndex)},
            {89, "XCHG_AVMenuAddMenuItem", Call(&XCHG_AVMenuAddMenuItem)},
            {90, "XCHG_AVMenuItemNew", Call(&XCHG_AVMenuItemNew)},
            {92, "XCHG_AVMenuItemRelease", Call(&XCHG_AVMenuItemRelease)},
            {93, "XCHG_AVMenuItemRemove", Call(&XCHG_AVMenuItemRemove)},
            {95, "XCHG_AVMenuItemGetTitle", Call(&XCHG_AVMenuItemGetTitle)},
            {99, "XCHG_AVMenuItemSetExecuteProc", Call(&XCHG_AVMenuItemSetExecuteProc)},
            {100, "XCHG_AVMenuItemSetComputeEnabledProc",
             Call(&XCHG_AVMenuItemSetComputeEnabledProc)},
            {101, "XCHG_AVMenuItemSetComputeMarkedProc",
             Call(&XCHG_AVMenuItemSetComputeMarkedProc)},
            {102, "XCHG_AVMenuItemAcquireSubmenu", Call(&XCHG_AVMenuItemAcquireSubmenu)},
            {107, "XCHG_AVPageViewGetAVDoc", Call(&XCHG_AVPageViewGetAVDoc)},
            {At(108, 406), "XCHG_AVPageViewGetAperture", Call(&XCHG_AVPageViewGetAperture)},
            {109, "XCHG_AVPageViewGetPage", Call(&XCHG_AVPageViewGetPage)},
            {114, "XCHG_AVPageViewSetColor", Call(&XCHG_AVPageViewSetColor)},
            {115, "XCHG_AVPageViewBeginOperation", Call(&XCHG_AVPageViewBeginOperation)},
            {116, "XCHG_AVPageViewEndOperation", Call(&XCHG_AVPageViewEndOperation)},
            {At(126, 408), "XCHG_AVPageViewInvalidateRect", Call(&XCHG_AVPageViewInvalidateRect)},
            {127, "XCHG_AVPageViewDrawNow", Call(&XCHG_AVPageViewDrawNow)},
            {At(129, 438), "XCHG_AVPageViewInvertRectOutline",
             Call(&XCHG_AVPageViewInvertRectOutline)},
            {At(130, 410), "XCHG_AVPageViewDrawRectOutline", Call(&XCHG_AVPageViewDrawRectOutline)},
            {At(132, 423), "XCHG_AVPageViewGetMousePosition",
             Call(&XCHG_AVPageViewGetMousePosition)},
            {At(135, 397), "XCHG_AVAppRegisterForPageViewDrawing",
             Call(&XCHG_AVAppRegisterForPageViewDrawing)},
            {136, "XCHG_AVAppUnregisterForPageViewDrawing",
             Call(&XCHG_AVAppUnregisterForPageViewDrawing)},
            {At(154, 413), "XCHG_AVPageViewRectToDevice", Call(&XCHG_AVPageViewRectToDevice)},
            {At(155, 414), "XCHG_AVPageViewDeviceRectToPage",
             Call(&XCHG_AVPageViewDeviceRectToPage)},
            {156, "XCHG_AVSysGetModifiers", Call(&XCHG_AVSysGetModifiers)},
            {157, "XCHG_AVSysMouseIsStillDown", Call(&XCHG_AVSysMouseIsStillDown)},
            {159, "XCHG_AVSysGetStandardCursor", Call(&XCHG_AVSysGetStandardCursor)},
            {160, "XCHG_AVSysSetCursor", Call(&XCHG_AVSysSetCursor)},
            {163, "XCHG_AVToolBarGetButtonByName", Call(&XCHG_AVToolBarGetButtonByName)},
            {165, "XCHG_AVToolBarAddButton", Call(&XCHG_AVToolBarAddButton)},
            {167, "XCHG_AVToolBarIsRoomFor", Call(&XCHG_AVToolBarIsRoomFor)},
            {169, "XCHG_AVToolButtonNew", Call(&XCHG_AVToolButtonNew)},
            {170, "XCHG_AVToolButtonDestroy", Call(&XCHG_AVToolButtonDestroy)},
            {173, "XCHG_AVToolButtonGetName", Call(&XCHG_AVToolButtonGetName)},
            {175, "XCHG_AVToolButtonSetExecuteProc", Call(&XCHG_AVToolButtonSetExecuteProc)},
            {176, "XCHG_AVToolButtonSetComputeEnabledProc",
             Call(&XCHG_AVToolButtonSetComputeEnabledProc)},
            {177, "XCHG_AVToolButtonSetComputeMarkedProc",
             Call(&XCHG_AVToolButtonSetComputeMarkedProc)},
            {181, "XCHG_AVToolIsPersistent", Call(&XCHG_AVToolIsPersistent)},
            {At(183, 445), "XCHG_AVWindowNewFromPlatformThing",
             Call(&XCHG_AVWindowNewFromPlatformThing)},
            {184, "XCHG_AVWindowDestroy", Call(&XCHG_AVWindowDestroy)},
            {187, "XCHG_AVWindowShow", Call(&XCHG_AVWindowShow)},
            {188, "XCHG_AVWindowHide", Call(&XCHG_AVWindowHide)},
            {189, "XCHG_AVWindowIsVisible", Call(&XCHG_AVWindowIsVisible)},
            {190, "XCHG_AVWindowGetPlatformThing", Call(&XCHG_AVWindowGetPlatformThing)},
            {191, "XCHG_AVWindowGetOwnerData", Call(&XCHG_AVWindowGetOwnerData)},
            {192, "XCHG_AVWindowSetOwnerData", Call(&XCHG_AVWindowSetOwnerData)},
            {At(197, 448), "XCHG_AVWindowGetInterior", Call(&XCHG_AVWindowGetInterior)},
            {201, "XCHG_AVWindowSetWantsKey", Call(&XCHG_AVWindowSetWantsKey)},
            {202, "XCHG_AVWindowIsKey", Call(&XCHG_AVWindowIsKey)},
            {203, "XCHG_AVWindowBecomeKey", Call(&XCHG_AVWindowBecomeKey)},
            {204, "XCHG_AVWindowResignKey", Call(&XCHG_AVWindowResignKey)},
            {214, "XCHG_AVToolButtonSetHelpText", Call(&XCHG_AVToolButtonSetHelpText)},
            {245, "XCHG_AVPageViewGetLayoutMode", Call(&XCHG_AVPageViewGetLayoutMode)},
            {275, "XCHG_AVToolBarNewFlyout", Call(&XCHG_AVToolBarNewFlyout)},
            {276, "XCHG_AVToolButtonSetFlyout", Call(&XCHG_AVToolButtonSetFlyout)},
            {348, "XCHG_AVToolBarNew", Call(&XCHG_AVToolBarNew)},
            {At(349, 534), "XCHG_AVAppRegisterToolBarPosition",
             Call(&XCHG_AVAppRegisterToolBarPosition)},
            {383, "XCHG_AVAppGetToolBarByName", Call(&XCHG_AVAppGetToolBarByName)},
#if GEOMETRY_FLAVOUR_MAC
            {446, "XCHG_AVWindowGetFrame", Call(&XCHG_AVWindowGetFrame)},
#endif
#if GEOMETRY_FLAVOUR_MAC
            {447, "XCHG_AVWindowSetFrame", Call(&XCHG_AVWindowSetFrame)},
#endif
    };
}

// Records without acting, in place of the stand-in's bodies that read or write through their
// arguments.
template <typename Proc>
struct Inert;

template <typename Result, typename... Args>
struct Inert<Result (*)(Args...)> {
    static Result Call(Args...) {
        if constexpr (!std::is_void_v<Result>) {
            return Result{};
        }
    }
};

template <HostSelector... Selectors>
void MakeInert(standin::HostTableRegistry& tables) {
    (standin::InstallHostFunction<
         kHostTableAcroView, Selectors,
         &Inert<typename HostFunction<kHostTableAcroView, Selectors>::Proc>::Call>(tables),
     ...);
}

void NeverCalledHandler(int32_t, const char*, int) {
    ADD_FAILURE() << "handler called";
}

class XCHG_AVSelectorTest : public XCHG_AVTest, public ::testing::WithParamInterface<bool> {};

TEST_P(XCHG_AVSelectorTest, EveryNamedWrapperCallsItsSelectorWithTheCallersWords) {
    MakeInert<kSelAVAlert, kSelAVAlertNote, kSelAVAppGetVersion, kSelAVAppGetLanguage,
              kSelAVAppRegisterNotification, kSelAVAppUnregisterNotification>(host.Tables());
    const bool guarded = GetParam();
    if (guarded) {
        PDFL_InstallExceptionHandler(&NeverCalledHandler);
    }
    for (const NamedRow& row : NamedRows()) {
        host.ClearCalls();
        const std::vector<uint64_t> expected = row.call();
        const std::string hostCall = "AcroView:" + std::to_string(row.selector);
        EXPECT_EQ(Sequence(), guarded ? "Core:2 " + hostCall + " Core:3" : hostCall) << row.name;
        for (const standin::HostCall& call : host.Calls()) {
            if (call.table == "AcroView") {
                EXPECT_EQ(call.words, expected) << row.name;
            }
        }
    }
}

INSTANTIATE_TEST_SUITE_P(PassThroughAndGuarded, XCHG_AVSelectorTest, ::testing::Bool());

#if GEOMETRY_FLAVOUR_WIN

template <size_t>
using Word = uintptr_t;

struct Seen {
    HostSelector selector = 0;
    std::vector<uint64_t> words;
};
Seen g_seen;

// A result that shows its selector in every bit range that the caller should get back.
template <typename Result>
Result ResultFor(HostSelector selector) {
    const uint32_t s = static_cast<uint32_t>(selector);
    if constexpr (std::is_same_v<Result, uint16_t>) {
        return static_cast<uint16_t>(0x8000 | s);
    } else if constexpr (std::is_same_v<Result, double>) {
        return s + 0.25;
    } else if constexpr (std::is_same_v<Result, uint64_t>) {
        return (uint64_t{0xFEDC0000u | s} << 32) | (0x89AB0000u | s);
    } else {
        return ~uintptr_t{s};
    }
}

template <HostSelector Selector, typename Result, typename... Words>
struct WordRecorder {
    static Result Call(Words... words) {
        g_seen = Seen{Selector, {words...}};
        if constexpr (!std::is_void_v<Result>) {
            return ResultFor<Result>(Selector);
        }
    }
};

template <size_t Member, size_t... Index>
void CheckUnnamed(standin::Host& host, std::index_sequence<Index...>) {
    constexpr iPDFL_MemberShape shape = iXCHG_kAcroViewMembers[Member];
    using Result = typename iPDFL_ResultType<shape.result>::type;
    host.Tables().Install(
        "AcroView", shape.selector,
        reinterpret_cast<HostEntry>(&WordRecorder<shape.selector, Result, Word<Index>...>::Call));
    g_seen = Seen{};
    const std::vector<uint64_t> words{(shape.selector * 100u + Index)...};
    if constexpr (std::is_void_v<Result>) {
        PDFL_HostCall<kHostTableAcroView, shape.selector>(Word<Index>{words[Index]}...);
    } else {
        const Result result =
            PDFL_HostCall<kHostTableAcroView, shape.selector>(Word<Index>{words[Index]}...);
        EXPECT_EQ(result, ResultFor<Result>(shape.selector)) << shape.selector;
    }
    EXPECT_EQ(g_seen.selector, shape.selector);
    EXPECT_EQ(g_seen.words, words) << shape.selector;
}

template <size_t... Member>
void CheckAllUnnamed(standin::Host& host, std::index_sequence<Member...>) {
    (CheckUnnamed<Member>(host, std::make_index_sequence<iXCHG_kAcroViewMembers[Member].words>()),
     ...);
}

TEST_F(XCHG_AVTest, EveryMemberKnownByItsSelectorForwardsWordsAndResult) {
    constexpr size_t kCount = sizeof(iXCHG_kAcroViewMembers) / sizeof(iXCHG_kAcroViewMembers[0]);
    CheckAllUnnamed(host, std::make_index_sequence<kCount>());
}

TEST(XCHG_AVMembers, WindowsHasOneMemberForEverySelectorUpTo392) {
    std::multiset<int> selectors;
    for (const NamedRow& row : NamedRows()) {
        selectors.insert(row.selector);
    }
    for (const iPDFL_MemberShape& member : iXCHG_kAcroViewMembers) {
        selectors.insert(member.selector);
    }
    for (int selector = 1; selector <= 392; ++selector) {
        EXPECT_EQ(selectors.count(selector), 1u) << selector;
    }
    EXPECT_EQ(*selectors.rbegin(), 392);
}

#endif

} // namespace
