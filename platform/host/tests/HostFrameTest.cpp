#include "HostEntryFor.h"
#include "HostTestSupport.h"

#include "StandInFaults.h"

#include <gtest/gtest.h>

#include <csetjmp>
#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

using standin::Host;
using standin::HostCall;
using standin::PluginCallOutcome;
using namespace standin_test;

namespace {

// Only compared as it comes back, never interpreted.
constexpr int32_t kError = 0x12345;

// Raises the way a plug-in does, through the Core table rather than by throwing.
void RaiseThroughCore(int32_t error) {
    Core<kCoreRaiseSelector>(error);
}

// Joins each call as table:selector with single spaces, e.g. a push, a type read and a pop give
// Core:2 Cos:2 Core:3.
std::string Sequence(const std::vector<HostCall>& calls) {
    std::string sequence;
    for (const HostCall& call : calls) {
        sequence +=
            (sequence.empty() ? "" : " ") + call.table + ":" + std::to_string(call.selector);
    }
    return sequence;
}

TEST(HostFrames, RaiseWithoutFrameThrowsUnhandledHostError) {
    Host host;
    // With no frame the raise throws UnhandledHostError, which RaisedBy turns into its code; the
    // current error is still set afterwards.
    EXPECT_EQ(RaisedBy([] { RaiseThroughCore(kError); }), kError);
    const int32_t current = Core<kCoreCurrentErrorSelector>();
    EXPECT_EQ(current, kError);
    // Named as everywhere else: hex, then decimal.
    EXPECT_STREQ(UnhandledHostError(0x40020007).what(),
                 "host error 0x40020007 (1073872903) raised without a frame");
}

TEST(HostFrames, CallIntoPluginEndsOneOfThreeWays) {
    Host host;
    // One object for the throwing rows, so the rethrown exception below can be checked by its
    // message.
    const std::runtime_error thrown("plug-in failure");
    struct Row {
        const char* name;
        std::function<void()> plugin;
        PluginCallOutcome::Kind kind;
        int32_t error;
    };
    const Row rows[] = {
        {"returns", [] {}, PluginCallOutcome::kReturned, 0},
        {"raises", [] { RaiseThroughCore(kError); }, PluginCallOutcome::kHostError, kError},
        {"throws", [&] { throw thrown; }, PluginCallOutcome::kException, 0},
    };
    for (const Row& row : rows) {
        const PluginCallOutcome outcome = host.CallPlugin(row.plugin);
        EXPECT_EQ(outcome.kind, row.kind) << row.name;
        EXPECT_EQ(outcome.error, row.error) << row.name;
        // However the call ends, the host's frame for it is gone afterwards.
        EXPECT_EQ(host.Frames().Depth(), 0) << row.name;
    }
    // A thrown exception is carried out in the outcome: rethrowing it gives back the plug-in's
    // message.
    const PluginCallOutcome outcome = host.CallPlugin([&] { throw thrown; });
    try {
        std::rethrow_exception(outcome.exception);
    } catch (const std::runtime_error& e) {
        EXPECT_STREQ(e.what(), "plug-in failure");
    }
    // None of the three endings is a protocol fault.
    EXPECT_TRUE(host.ProtocolFaults().empty());
}

TEST(HostFrames, FramesLeftByThePluginArePoppedAndReported) {
    Host host;
    int record = 0;
    host.CallPlugin([&] {
        // The plug-in pushes a frame and returns without popping it; its restore function does
        // nothing since nothing raises.
        Core<kCorePushFrameSelector>(
            static_cast<void*>(&record), +[](void*) {});
    });
    // The host pops the frame left behind and reports it as one fault.
    EXPECT_EQ(host.Frames().Depth(), 0);
    ASSERT_EQ(host.ProtocolFaults().size(), 1u);

    // Popping outside any call, with nothing pushed, is the second fault.
    Core<kCorePopFrameSelector>();
    const std::vector<std::string> faults{"1 frame(s) left pushed by a call into the plug-in",
                                          "frame popped with no frame pushed"};
    EXPECT_EQ(host.ProtocolFaults(), faults);
    host.ExpectProtocolFaults(faults);
}

// The set-jump point of ObjectTypeUnderFrame, passed as the frame's record.
std::jmp_buf g_frame;

void RestoreByJump(void* frame) {
    // A raise returns through here, resuming setjmp with 1.
    std::longjmp(*static_cast<std::jmp_buf*>(frame), 1);
}

// A guarded call as the plug-in makes it: the host error comes back to the set-jump point.
int32_t ObjectTypeUnderFrame(OPAQUE_64_BITS object, int32_t* error) {
    // The frame is pushed before setjmp fills the buffer; that order holds up because only the Cos
    // call after setjmp can raise.
    Core<kCorePushFrameSelector>(static_cast<void*>(&g_frame), &RestoreByJump);
    if (setjmp(g_frame) == 0) {
        const int32_t type = Cos<kSelCosObjGetType>(object);
        // Each path pops the frame once, so the depth is 0 again either way.
        Core<kCorePopFrameSelector>();
        *error = 0;
        return type;
    }
    // Reached by the jump; the error is read after the pop, as the fourth recorded call, Core:4.
    Core<kCorePopFrameSelector>();
    *error = Core<kCoreCurrentErrorSelector>();
    return -1;
}

TEST(HostFrames, RaiseResumesTheInnermostFrame) {
    Host host;
    host.RecordCalls();
    int32_t error = 0;
    // {7, 7} names no object, so the Cos call raises the bad-object error and comes back here as
    // -1.
    EXPECT_EQ(ObjectTypeUnderFrame(OPAQUE_64_BITS{7, 7}, &error), -1);
    EXPECT_EQ(error, standin::kHostErrorBadObject);
    // Push, type read, pop, current error, in that order.
    EXPECT_EQ(Sequence(host.Calls()), "Core:2 Cos:2 Core:3 Core:4");
    EXPECT_EQ(host.Frames().Depth(), 0);

    host.ClearCalls();
    // {0, 0} is the null object: nothing raises, so the record lacks the read of the current
    // error.
    EXPECT_EQ(ObjectTypeUnderFrame(OPAQUE_64_BITS{0, 0}, &error), kCosNullType);
    EXPECT_EQ(error, 0);
    EXPECT_EQ(Sequence(host.Calls()), "Core:2 Cos:2 Core:3");
}

// The record grows with every call, so a host keeps it only once asked to; reading a record
// that was never kept is an error, not an empty record.
TEST(HostFrames, CallRecordIsKeptOnlyOnceSwitchedOn) {
    Host host;
    // Made before recording is on, so it is not in the record.
    Cos<kSelCosObjGetType>(OPAQUE_64_BITS{0, 0});
    EXPECT_THROW(host.Calls(), std::logic_error);
    host.RecordCalls();
    Cos<kSelCosObjGetType>(OPAQUE_64_BITS{0, 0});
    EXPECT_EQ(Sequence(host.Calls()), "Cos:" + std::to_string(kSelCosObjGetType));
}

TEST(HostFrames, ArmedFaultRaisesOnceAfterTheCallIsRecorded) {
    Host host;
    host.RecordCalls();
    // Armed for one Cos type read.
    host.FailNextCall(kHostTableCos, kSelCosObjGetType, kError);
    const OPAQUE_64_BITS object{0x11111111, 0x22222222};
    // The armed call raises the armed code; the next call of the same selector raises nothing, so
    // RaisedBy gives 0.
    EXPECT_EQ(RaisedBy([&] { Cos<kSelCosObjGetType>(object); }), kError);
    EXPECT_EQ(RaisedBy([] { Cos<kSelCosObjGetType>(OPAQUE_64_BITS{0, 0}); }), 0);
    ASSERT_EQ(host.Calls().size(), 2u);
    EXPECT_EQ(host.Calls()[0].table, "Cos");
    EXPECT_EQ(host.Calls()[0].selector, kSelCosObjGetType);
    // The armed call is still recorded first, with its handle as two words.
    EXPECT_EQ(host.Calls()[0].words, (std::vector<uint64_t>{0x11111111, 0x22222222}));
}

TEST(HostFrames, CallRecordHoldsEveryArgumentKind) {
    Host host;
    host.RecordCalls();
    const ASAtom atom = Core<kSelASAtomFromString>("CropBox");
    // A text argument is kept as text besides its words.
    EXPECT_EQ(host.Calls().back().text, "CropBox");
    const std::string text = Core<kSelASAtomGetString>(atom);
    EXPECT_EQ(text, "CropBox");
    EXPECT_EQ(host.Calls().back().words, (std::vector<uint64_t>{atom}));

    AS<kSelASRegisterErrorString>(int8_t{-4}, "text");
    // A signed byte is widened with its sign, so -4 is recorded as the 64-bit form of -4.
    EXPECT_EQ(host.Calls().back().words[0], static_cast<uint64_t>(-4));

    // Never a page of the host: checked, not read, and the call is still recorded.
    PDPage* unknown = reinterpret_cast<PDPage*>(uintptr_t{0x1000});
    EXPECT_EQ(RaisedBy([&] {
                  PD<kSelPDPageSetCropBox>(unknown, ASFixedRect{1, -2, 3, -4});
              }),
              standin::kHostErrorBadObject);
    // After the page pointer, each field of the rectangle takes a word of its own, negative fields
    // sign-extended.
    EXPECT_EQ(host.Calls().back().words,
              (std::vector<uint64_t>{0x1000, 1, static_cast<uint64_t>(-2), 3,
                                     static_cast<uint64_t>(-4)}));
}

// A text that comes with its length is recorded as exactly that many bytes, never read up to a NUL.
TEST(HostFrames, CountedTextIsRecordedByItsLength) {
    Host host;
    host.RecordCalls();
    // The trailing NUL lies past every counted length; the NUL at index 5 lies inside the bytes
    // counted for length 7.
    const char bytes[] = {'D', ':', '2', '0', 'X', '\0', 'Y', '\0'};
    const struct {
        const char* name;
        int32_t length;
        std::string text;
    } rows[] = {
        {"shorter than up to the NUL", 4, "D:20"},
        {"a NUL within", 7, std::string(bytes, 7)},
        {"no bytes", 0, ""},
        {"negative length", -1, ""},
    };
    for (const auto& row : rows) {
        // The document is made up: the call is recorded, then refused.
        RaisedBy([&] {
            Cos<kSelCosNewString>(reinterpret_cast<CosDoc*>(uintptr_t{0x1000}), ASBool{0}, bytes,
                                  row.length);
        });
        const HostCall& call = host.Calls().back();
        EXPECT_EQ(call.selector, kSelCosNewString) << row.name;
        EXPECT_EQ(call.text, row.text) << row.name;
        // words[2] is the byte pointer itself and words[3] the length, -1 widened with its sign.
        EXPECT_EQ(call.words[2], reinterpret_cast<uintptr_t>(bytes)) << row.name;
        EXPECT_EQ(call.words[3], static_cast<uint64_t>(int64_t{row.length})) << row.name;
    }
}

// Entries of selectors past a version or not implemented name the table that was called.
TEST(HostFrames, UnavailableEntriesRecordTheirTable) {
    Host host;
    host.RecordCalls();
    // PDModel is offered at 0x10000 so that its row gets a table at that version, whose PDDocOpen
    // entry is then refused.
    host.Tables().Offer("PDModel", 0x10000, 1);
    const struct {
        int table;
        HostTableVersion version;
        HostSelector selector;
        int32_t error;
    } rows[] = {
        {kHostTableCos, 0x70000, 15, standin::kHostErrorNotImplemented},
        {kHostTableCore, 0x50000, 6, standin::kHostErrorNotImplemented},
        {kHostTablePDModel, 0x10000, kSelPDDocOpen, standin::kHostErrorNotInTableVersion},
        {kHostTableAcroSupport, 0x20002, 200, standin::kHostErrorNotInTableVersion},
        {kHostTableAcroView, 0x50000, 397, standin::kHostErrorNotInTableVersion},
    };
    for (const auto& row : rows) {
        const std::string name =
            std::string(HostTableName(row.table)) + ":" + std::to_string(row.selector);
        HFT table = host.Table(row.table, row.version);
        ASSERT_NE(table, nullptr) << name;
        EXPECT_EQ(RaisedBy(reinterpret_cast<void (*)()>(table[row.selector])), row.error) << name;
        // The record names the table that was called, joined the same way as the name built above.
        EXPECT_EQ(host.Calls().back().table + ":" + std::to_string(host.Calls().back().selector),
                  name);
        EXPECT_NE(host.ProtocolFaults().back().find(HostTableName(row.table)), std::string::npos)
            << host.ProtocolFaults().back();
    }
    // One fault for each call, each as checked above.
    EXPECT_EQ(host.ProtocolFaults().size(), std::size(rows));
    host.ExpectProtocolFaults(host.ProtocolFaults());
}

TEST(HostFrames, FaultsArmedThroughAHostEndWithIt) {
    // A fault of an operating-system stand-in is not the host's to disarm.
    standin::FailNextCall("StandInOfTheSystem", 5);
    {
        Host host;
        // Armed, then the host goes before any Cos call is made.
        host.FailNextCall(kHostTableCos, kSelCosObjGetType, kError);
    }
    Host host;
    // A new host inherits no fault from the old one.
    EXPECT_EQ(RaisedBy([] { Cos<kSelCosObjGetType>(OPAQUE_64_BITS{0, 0}); }), 0);
    int32_t error = 0;
    // The system fault armed before both hosts is still there and gives its code 5.
    EXPECT_TRUE(standin::ShouldFail("StandInOfTheSystem", &error));
    EXPECT_EQ(error, 5);
}

// The plug-in pops the frame of an inner call into it once too often: the outer call's frame
// stays, so a host error raised later in the outer call still comes back to it.
TEST(HostFrames, OverPopInANestedCallKeepsTheOuterFrame) {
    Host host;
    int depthAfterInner = -1;
    const PluginCallOutcome outer = host.CallPlugin([&] {
        const PluginCallOutcome inner = host.CallPlugin([] { Core<kCorePopFrameSelector>(); });
        EXPECT_EQ(inner.kind, PluginCallOutcome::kReturned);
        // Read after the inner call ends: 1 means only the outer call's frame is left.
        depthAfterInner = host.Frames().Depth();
        RaiseThroughCore(kError);
    });
    // The later raise comes back to the outer frame as a host error, and the over-pop is reported
    // as one fault.
    EXPECT_EQ(depthAfterInner, 1);
    EXPECT_EQ(outer.kind, PluginCallOutcome::kHostError);
    EXPECT_EQ(outer.error, kError);
    EXPECT_EQ(host.Frames().Depth(), 0);
    const std::vector<std::string> faults{"the host's frame was popped by a call into the plug-in"};
    EXPECT_EQ(host.ProtocolFaults(), faults);
    host.ExpectProtocolFaults(faults);
}

// A host body that calls back into the plug-in: only the body's own errors become host errors.
PDDoc* OpenCallingBack(ASPathNameRec*, ASFileSysRec*, PDDocAuthorizeProc authorize, ASBool) {
    // A missing callback is the body's own error, thrown as HostError.
    if (!authorize) {
        throw standin::HostError(standin::kHostErrorBadArgument, "no callback");
    }
    // Calls the plug-in's callback with no document; whatever it throws or raises passes out of
    // this body.
    authorize(nullptr);
    return nullptr;
}

TEST(HostFrames, ExceptionOfAPluginCallbackLeavesTheHostFunctionUnchanged) {
    Host host;
    // Installs the body above as PDDocOpen in the PDModel table.
    standin::InstallHostFunction<kHostTablePDModel, kSelPDDocOpen, &OpenCallingBack>(host.Tables());
    const struct {
        const char* name;
        PDDocAuthorizeProc callback;
        PluginCallOutcome::Kind kind;
        int32_t error;
    } rows[] = {
        {"the body's own error", nullptr, PluginCallOutcome::kHostError,
         standin::kHostErrorBadArgument},
        {"the callback throws", [](PDDoc*) -> uint16_t { throw std::runtime_error("callback"); },
         PluginCallOutcome::kException, 0},
        {"the callback raises a host error",
         [](PDDoc*) -> uint16_t {
             RaiseThroughCore(kError);
             return 0;
         },
         PluginCallOutcome::kHostError, kError},
    };
    for (const auto& row : rows) {
        // PDDocOpen reaches the body through the table inside a plug-in call, so the outcome shows
        // how it ended.
        const PluginCallOutcome outcome =
            host.CallPlugin([&] { PD<kSelPDDocOpen>(nullptr, nullptr, row.callback, ASBool{0}); });
        EXPECT_EQ(outcome.kind, row.kind) << row.name;
        EXPECT_EQ(outcome.error, row.error) << row.name;
        // A callback's exception arrives as itself, not turned into a host error.
        if (outcome.kind == PluginCallOutcome::kException) {
            try {
                std::rethrow_exception(outcome.exception);
            } catch (const std::runtime_error& e) {
                EXPECT_STREQ(e.what(), "callback") << row.name;
            }
        }
        // Every ending leaves no frame pushed.
        EXPECT_EQ(host.Frames().Depth(), 0) << row.name;
    }
}

} // namespace
