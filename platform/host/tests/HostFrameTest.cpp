#include "HostTestSupport.h"

#include <gtest/gtest.h>

#include <csetjmp>
#include <functional>
#include <stdexcept>

using standin::Host;
using standin::HostCall;
using standin::PluginCallOutcome;
using namespace standin_test;

namespace {

constexpr int32_t kError = 0x12345;

void RaiseThroughCore(int32_t error) {
    Core<kCoreRaiseSelector>(error);
}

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
    EXPECT_EQ(RaisedBy([] { RaiseThroughCore(kError); }), kError);
    const int32_t current = Core<kCoreCurrentErrorSelector>();
    EXPECT_EQ(current, kError);
}

TEST(HostFrames, CallIntoPluginEndsOneOfThreeWays) {
    Host host;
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
        EXPECT_EQ(host.Frames().Depth(), 0) << row.name;
    }
    const PluginCallOutcome outcome = host.CallPlugin([&] { throw thrown; });
    try {
        std::rethrow_exception(outcome.exception);
    } catch (const std::runtime_error& e) {
        EXPECT_STREQ(e.what(), "plug-in failure");
    }
    EXPECT_TRUE(host.ProtocolFaults().empty());
}

TEST(HostFrames, FramesLeftByThePluginArePoppedAndReported) {
    Host host;
    int record = 0;
    host.CallPlugin([&] {
        Core<kCorePushFrameSelector>(
            static_cast<void*>(&record), +[](void*) {});
    });
    EXPECT_EQ(host.Frames().Depth(), 0);
    ASSERT_EQ(host.ProtocolFaults().size(), 1u);

    Core<kCorePopFrameSelector>();
    EXPECT_EQ(host.ProtocolFaults().size(), 2u);
}

std::jmp_buf g_frame;

void RestoreByJump(void* frame) {
    std::longjmp(*static_cast<std::jmp_buf*>(frame), 1);
}

// A guarded call as the plug-in makes it: the host error comes back to the set-jump point.
int32_t ObjectTypeUnderFrame(OPAQUE_64_BITS object, int32_t* error) {
    Core<kCorePushFrameSelector>(static_cast<void*>(&g_frame), &RestoreByJump);
    if (setjmp(g_frame) == 0) {
        const int32_t type = Cos<kSelCosObjGetType>(object);
        Core<kCorePopFrameSelector>();
        *error = 0;
        return type;
    }
    Core<kCorePopFrameSelector>();
    *error = Core<kCoreCurrentErrorSelector>();
    return -1;
}

TEST(HostFrames, RaiseResumesTheInnermostFrame) {
    Host host;
    int32_t error = 0;
    EXPECT_EQ(ObjectTypeUnderFrame(OPAQUE_64_BITS{7, 7}, &error), -1);
    EXPECT_EQ(error, standin::kHostErrorBadObject);
    EXPECT_EQ(Sequence(host.Calls()), "Core:2 Cos:2 Core:3 Core:4");
    EXPECT_EQ(host.Frames().Depth(), 0);

    host.ClearCalls();
    EXPECT_EQ(ObjectTypeUnderFrame(OPAQUE_64_BITS{0, 0}, &error), kCosNullType);
    EXPECT_EQ(error, 0);
    EXPECT_EQ(Sequence(host.Calls()), "Core:2 Cos:2 Core:3");
}

TEST(HostFrames, ArmedFaultRaisesOnceAfterTheCallIsRecorded) {
    Host host;
    host.FailNextCall(kHostTableCos, kSelCosObjGetType, kError);
    const OPAQUE_64_BITS object{0x11111111, 0x22222222};
    EXPECT_EQ(RaisedBy([&] { Cos<kSelCosObjGetType>(object); }), kError);
    EXPECT_EQ(RaisedBy([] { Cos<kSelCosObjGetType>(OPAQUE_64_BITS{0, 0}); }), 0);
    ASSERT_EQ(host.Calls().size(), 2u);
    EXPECT_EQ(host.Calls()[0].table, "Cos");
    EXPECT_EQ(host.Calls()[0].selector, kSelCosObjGetType);
    EXPECT_EQ(host.Calls()[0].words, (std::vector<uint64_t>{0x11111111, 0x22222222}));
}

TEST(HostFrames, CallRecordHoldsEveryArgumentKind) {
    Host host;
    const ASAtom atom = Core<kSelASAtomFromString>("CropBox");
    EXPECT_EQ(host.Calls().back().text, "CropBox");
    const std::string text = Core<kSelASAtomGetString>(atom);
    EXPECT_EQ(text, "CropBox");
    EXPECT_EQ(host.Calls().back().words, (std::vector<uint64_t>{atom}));

    AS<kSelASRegisterErrorString>(int8_t{-4}, "text");
    EXPECT_EQ(host.Calls().back().words[0], static_cast<uint64_t>(-4));

    // Never a page of the host: checked, not read, and the call is still recorded.
    PDPage* unknown = reinterpret_cast<PDPage*>(uintptr_t{0x1000});
    EXPECT_EQ(RaisedBy([&] {
                  PD<kSelPDPageSetCropBox>(unknown, ASFixedRect{1, -2, 3, -4});
              }),
              standin::kHostErrorBadObject);
    EXPECT_EQ(host.Calls().back().words,
              (std::vector<uint64_t>{0x1000, 1, static_cast<uint64_t>(-2), 3,
                                     static_cast<uint64_t>(-4)}));
}

} // namespace
