/*
 * Checks that each named wrapper of the four call headers calls its own table entry exactly once.
 * The entry must receive the caller's arguments unchanged, and the wrapper must return the entry's
 * result unchanged. The test is parameterized on whether a handler is installed, so both the plain
 * and the guarded path are covered. Spy, built from each selector's signature, records arguments
 * and returns a preset result through per-selector statics. ExpectForwarding installs the spy,
 * resets its statics, calls the wrapper and compares. A last test checks that what the host writes
 * through an out-pointer is what the caller sees.
 */
#include "PdflTestHost.h"

#include "PDFL_ASCalls.h"
#include "PDFL_CorCalls.h"
#include "PDFL_CosCalls.h"
#include "PDFL_PDCalls.h"

#include "HostFunctions.h"

#include <functional>
#include <tuple>

// Field-by-field equality, so results and argument tuples holding Cos objects can be compared.
bool operator==(const OPAQUE_64_BITS& a, const OPAQUE_64_BITS& b) {
    return a.first == b.first && a.second == b.second;
}

// Lets rectangles passed by value be compared inside the argument tuple and in the media-box test.
bool operator==(const ASFixedRect& a, const ASFixedRect& b) {
    return a.left == b.left && a.top == b.top && a.right == b.right && a.bottom == b.bottom;
}

namespace {

// Turns a number into a distinct pointer; the spies only store these and compare them.
template <typename Pointer>
Pointer Fake(uintptr_t address) {
    return reinterpret_cast<Pointer>(address);
}

// Takes the place of one host function: keeps the arguments it got and gives a set result.
template <int Table, HostSelector Selector,
          typename Proc = typename HostFunction<Table, Selector>::Proc>
struct Spy;

// Deducing Result and Args from the entry's Proc gives Call exactly the host function's signature,
// which a call through the generic table entry needs.
template <int Table, HostSelector Selector, typename Result, typename... Args>
struct Spy<Table, Selector, Result (*)(Args...)> {
    // Statics exist once per Table and Selector pair, so they outlive a call and persist across
    // both parameter runs.
    static inline std::tuple<Args...> seen{};
    static inline int calls = 0;
    // Void entries still get an int slot, so ExpectForwarding can assign the rows' 0 the same way
    // for all.
    static inline std::conditional_t<std::is_void_v<Result>, int, Result> result{};

    static Result Call(Args... args) {
        seen = std::tuple<Args...>(args...);
        ++calls;
        // Only non-void entries hand back the preset result.
        if constexpr (!std::is_void_v<Result>) {
            return result;
        }
    }
};

// Different values in every half, so swapping first and second, or object and value, fails the
// comparison.
const OPAQUE_64_BITS kObject{0x11111111, 0x22222222};
const OPAQUE_64_BITS kValue{0x33333333, 0x44444444};

// The wrapper calls its own table entry once, with the caller's arguments unchanged, and hands
// back the entry's result unchanged.
template <int Table, HostSelector Selector, typename Wrapper, typename Result, typename... Args>
void ExpectForwarding(standin::Host& host, Wrapper wrapper, Result result, Args... args) {
    using Entry = Spy<Table, Selector>;
    // The spy replaces whatever entry the host had at this table and selector.
    host.Tables().Install(HostTableName(Table), Selector,
                          reinterpret_cast<HostEntry>(&Entry::Call));
    // Reset because the statics remain from the other parameter run.
    Entry::calls = 0;
    Entry::seen = {};
    Entry::result = result;
    // Void wrappers give nothing to compare, so only the call count and arguments are checked.
    if constexpr (std::is_void_v<decltype(wrapper(args...))>) {
        wrapper(args...);
    } else {
        EXPECT_TRUE(wrapper(args...) == result) << HostTableName(Table) << " " << Selector;
    }
    EXPECT_EQ(Entry::calls, 1) << HostTableName(Table) << " " << Selector;
    // Every argument must arrive as given. The rows use typed literals with negative or high-bit
    // values (-5, 0xFFFE, 0xFFFFFFF7, -32000), so a change of width or sign would show here.
    EXPECT_TRUE(Entry::seen == std::make_tuple(args...)) << HostTableName(Table) << " " << Selector;
}

// A real function whose address is passed as the callback argument; the spy only compares it.
uint16_t Authorize(PDDoc*) {
    return 1;
}

// The parameter selects the guarded path (true) or the pass-through path (false).
class WrapperForwardingTest : public PdflTest, public ::testing::WithParamInterface<bool> {};

TEST_P(WrapperForwardingTest, EveryNamedWrapperForwardsArgumentsAndResult) {
    // No spy raises an error, so an installed handler must never run.
    if (GetParam()) {
        PDFL_InstallExceptionHandler(&NeverCalledHandler);
    }
    // A named reference the row lambdas capture to reach the host.
    standin::Host& h = host;
    char buffer[8];
    // Whole units in 16.16 (1, 4, 3, 2), passed by value to the set-box wrappers.
    const ASFixedRect rect{0x10000, 0x40000, 0x30000, 0x20000};
    ASFixedRect out{};
    auto* document = Fake<PDDoc*>(0x1001);
    auto* page = Fake<PDPage*>(0x1002);
    auto* cosDoc = Fake<CosDoc*>(0x1003);
    auto* files = Fake<ASFileSysRec*>(0x1004);
    auto* path = Fake<ASPathNameRec*>(0x1005);
    auto* extension = Fake<ASExtension*>(0x1006);
    const char* text = "text";
    const std::function<void()> rows[] = {
        [&] {
            // Void wrappers take 0 as their result argument, which is stored but never compared.
            ExpectForwarding<kHostTableAcroSupport, kSelASfree>(h, &PDFL_ASfree, 0, Fake<void*>(7));
        },
        [&] {
            ExpectForwarding<kHostTableAcroSupport, kSelASGetErrorString>(
                h, &PDFL_ASGetErrorString, buffer, int32_t{-5}, buffer, int32_t{8});
        },
        [&] {
            ExpectForwarding<kHostTableAcroSupport, kSelASRegisterErrorString>(
                h, &PDFL_ASRegisterErrorString, int32_t{0x40030001}, int8_t{-4}, text);
        },
        [&] {
            // -0x18000 is -1.5 in 16.16.
            ExpectForwarding<kHostTableAcroSupport, kSelASFixedToCString>(
                h, &PDFL_ASFixedToCString, 0, ASFixed{-0x18000}, buffer, uint32_t{32}, int16_t{3});
        },
        [&] {
            ExpectForwarding<kHostTableAcroSupport, kSelASCStringToFixed>(
                h, &PDFL_ASCStringToFixed, ASFixed{-0x7FFFFFFF}, text);
        },
        [&] {
            // A pointer result must be returned as the same address.
            ExpectForwarding<kHostTableAcroSupport, kSelASGetDefaultFileSys>(
                h, &PDFL_ASGetDefaultFileSys, files);
        },
        [&] {
            ExpectForwarding<kHostTableAcroSupport, kSelASFileSysDIPathFromPath>(
                h, &PDFL_ASFileSysDIPathFromPath, buffer, files, path, Fake<ASPathNameRec*>(9));
        },
        [&] {
            ExpectForwarding<kHostTableAcroSupport, kSelASFileSysPathFromDIPath>(
                h, &PDFL_ASFileSysPathFromDIPath, path, files, text, Fake<ASPathNameRec*>(9));
        },
        [&] {
            ExpectForwarding<kHostTableAcroSupport, kSelASFileSysCreatePathName>(
                h, &PDFL_ASFileSysCreatePathName, path, files, ASAtom{0xFFFE},
                Fake<const void*>(10), Fake<const void*>(11));
        },

        [&] {
            ExpectForwarding<kHostTableCore, kSelASAtomFromString>(h, &PDFL_ASAtomFromString,
                                                                   ASAtom{0xFFFE}, text);
        },
        [&] {
            ExpectForwarding<kHostTableCore, kSelASAtomGetString>(h, &PDFL_ASAtomGetString, text,
                                                                  ASAtom{0xFFFE});
        },
        [&] {
            ExpectForwarding<kHostTableCore, kSelASCallbackCreateWithExtensionID>(
                h, &PDFL_ASCallbackCreateWithExtensionID, Fake<void*>(12), extension,
                Fake<void*>(13));
        },
        [&] {
            ExpectForwarding<kHostTableCore, kSelASCallbackDestroy>(h, &PDFL_ASCallbackDestroy, 0,
                                                                    Fake<void*>(12));
        },
        [&] {
            // The requested version is forwarded unchanged along with the name atom.
            ExpectForwarding<kHostTableCore, kSelASExtensionMgrGetHFT>(
                h, &PDFL_ASExtensionMgrGetHFT, Fake<HFT>(14), ASAtom{0xFFFE}, uint32_t{0x70000});
        },
        [&] {
            ExpectForwarding<kHostTableCore, kSelASGetConfiguration>(
                h, &PDFL_ASGetConfiguration, Fake<void*>(15), ASAtom{0xFFFE});
        },
        [&] {
            ExpectForwarding<kHostTableCore, kSelASExtensionGetFileName>(
                h, &PDFL_ASExtensionGetFileName, int32_t{-8}, extension, buffer, int32_t{8});
        },

        [&] {
            // Cos objects go in as two-word values and come back as the int result 7.
            ExpectForwarding<kHostTableCos, kSelCosObjGetType>(h, &PDFL_CosObjGetType, int32_t{7},
                                                               kObject);
        },
        [&] {
            ExpectForwarding<kHostTableCos, kSelCosObjGetDoc>(h, &PDFL_CosObjGetDoc, cosDoc,
                                                              kObject);
        },
        [&] {
            ExpectForwarding<kHostTableCos, kSelCosNewFixed>(h, &PDFL_CosNewFixed, kValue, cosDoc,
                                                             ASBool{1}, ASFixed{-0x10001});
        },
        [&] {
            ExpectForwarding<kHostTableCos, kSelCosNewString>(h, &PDFL_CosNewString, kValue, cosDoc,
                                                              ASBool{0}, text, int32_t{4});
        },
        [&] {
            ExpectForwarding<kHostTableCos, kSelCosNewArray>(h, &PDFL_CosNewArray, kValue, cosDoc,
                                                             ASBool{0}, int32_t{4});
        },
        [&] {
            ExpectForwarding<kHostTableCos, kSelCosNewDict>(h, &PDFL_CosNewDict, kValue, cosDoc,
                                                            ASBool{1}, int32_t{1});
        },
        [&] {
            // -40000 needs more than 16 bits, so a narrowed return would change it.
            ExpectForwarding<kHostTableCos, kSelCosIntegerValue>(h, &PDFL_CosIntegerValue,
                                                                 int32_t{-40000}, kObject);
        },
        [&] {
            ExpectForwarding<kHostTableCos, kSelCosFixedValue>(h, &PDFL_CosFixedValue,
                                                               ASFixed{-0x7FFFFFFF}, kObject);
        },
        [&] {
            ExpectForwarding<kHostTableCos, kSelCosDictGet>(h, &PDFL_CosDictGet, kValue, kObject,
                                                            ASAtom{0xFFFE});
        },
        [&] {
            ExpectForwarding<kHostTableCos, kSelCosDictPut>(h, &PDFL_CosDictPut, 0, kObject,
                                                            ASAtom{0xFFFE}, kValue);
        },
        [&] {
            // A boolean result other than 0 or 1 must come back as is, not reduced to 0 or 1.
            ExpectForwarding<kHostTableCos, kSelCosDictKnown>(h, &PDFL_CosDictKnown, ASBool{0xFFFF},
                                                              kObject, ASAtom{0xFFFE});
        },
        [&] {
            ExpectForwarding<kHostTableCos, kSelCosArrayGet>(h, &PDFL_CosArrayGet, kValue, kObject,
                                                             int32_t{-3});
        },
        [&] {
            ExpectForwarding<kHostTableCos, kSelCosArrayPut>(h, &PDFL_CosArrayPut, 0, kObject,
                                                             int32_t{3}, kValue);
        },
        [&] {
            // The largest int32 result.
            ExpectForwarding<kHostTableCos, kSelCosArrayLength>(h, &PDFL_CosArrayLength,
                                                                int32_t{0x7FFFFFFF}, kObject);
        },
        [&] {
            ExpectForwarding<kHostTableCos, kSelCosDocGetRoot>(h, &PDFL_CosDocGetRoot, kValue,
                                                               cosDoc);
        },

        [&] {
            // The callback and the flag pass through next to the pointer arguments.
            ExpectForwarding<kHostTablePDModel, kSelPDDocOpen>(h, &PDFL_PDDocOpen, document, path,
                                                               files, &Authorize, ASBool{1});
        },
        [&] {
            ExpectForwarding<kHostTablePDModel, kSelPDDocGetCosDoc>(h, &PDFL_PDDocGetCosDoc, cosDoc,
                                                                    document);
        },
        [&] {
            ExpectForwarding<kHostTablePDModel, kSelPDDocGetNumPages>(h, &PDFL_PDDocGetNumPages,
                                                                      int32_t{-1}, document);
        },
        [&] {
            ExpectForwarding<kHostTablePDModel, kSelPDDocAcquirePage>(h, &PDFL_PDDocAcquirePage,
                                                                      page, document, int32_t{-2});
        },
        [&] {
            // The high bit is set, so an unsigned result must not be sign-changed.
            ExpectForwarding<kHostTablePDModel, kSelPDDocGetPermissions>(
                h, &PDFL_PDDocGetPermissions, uint32_t{0xFFFFFFF7}, document);
        },
        [&] {
            ExpectForwarding<kHostTablePDModel, kSelPDPageNotifyContentsDidChange>(
                h, &PDFL_PDPageNotifyContentsDidChange, 0, page);
        },
        [&] {
            ExpectForwarding<kHostTablePDModel, kSelPDPageGetNumber>(h, &PDFL_PDPageGetNumber,
                                                                     int32_t{41}, page);
        },
        [&] {
            ExpectForwarding<kHostTablePDModel, kSelPDPageRelease>(h, &PDFL_PDPageRelease, 0, page);
        },
        [&] {
            ExpectForwarding<kHostTablePDModel, kSelPDPageGetDoc>(h, &PDFL_PDPageGetDoc, document,
                                                                  page);
        },
        [&] {
            ExpectForwarding<kHostTablePDModel, kSelPDPageGetCosObj>(h, &PDFL_PDPageGetCosObj,
                                                                     kValue, page);
        },
        [&] {
            // Near the int16 minimum.
            ExpectForwarding<kHostTablePDModel, kSelPDPageGetRotate>(h, &PDFL_PDPageGetRotate,
                                                                     int16_t{-32000}, page);
        },
        [&] {
            // The out-pointer itself is forwarded; the spy writes nothing through it.
            ExpectForwarding<kHostTablePDModel, kSelPDPageGetMediaBox>(h, &PDFL_PDPageGetMediaBox,
                                                                       0, page, &out);
        },
        [&] {
            // The rectangle is passed by value and compared field by field.
            ExpectForwarding<kHostTablePDModel, kSelPDPageSetMediaBox>(h, &PDFL_PDPageSetMediaBox,
                                                                       0, page, rect);
        },
        [&] {
            ExpectForwarding<kHostTablePDModel, kSelPDPageSetCropBox>(h, &PDFL_PDPageSetCropBox, 0,
                                                                      page, rect);
        },
        [&] {
            ExpectForwarding<kHostTablePDModel, kSelPDPageNotifyContentsDidChangeEx>(
                h, &PDFL_PDPageNotifyContentsDidChangeEx, 0, page, ASBool{1});
        },
    };
    // Every row runs in order, against the same host and with the same handler setting.
    for (const auto& row : rows) {
        row();
    }
}

// Bool() runs the suite twice, once with false and once with true.
INSTANTIATE_TEST_SUITE_P(PassThroughAndGuarded, WrapperForwardingTest, ::testing::Bool());

// What the host wrote into the caller's rectangle is what the caller sees.
void FillMediaBox(PDPage*, ASFixedRect* rect) {
    *rect = ASFixedRect{1, 2, 3, 4};
}

// No handler is installed here, so the call is a plain host call. The entry ignores the page, so
// nullptr is enough.
TEST_F(PdflTest, MediaBoxIsWhatTheHostWrote) {
    host.Tables().Install("PDModel", kSelPDPageGetMediaBox,
                          reinterpret_cast<HostEntry>(&FillMediaBox));
    // Starting at 9s makes an untouched rectangle fail the comparison.
    ASFixedRect rect{9, 9, 9, 9};
    PDFL_PDPageGetMediaBox(nullptr, &rect);
    EXPECT_TRUE(rect == (ASFixedRect{1, 2, 3, 4}));
}

} // namespace
