/*
 * Runs PDFL_CosObjGetType against a scripted Cos entry that returns, raises a host error or
 * throws. It checks the host call sequence, the outcome, the result and the handler calls. With no
 * handler the wrapper is one plain host call, so errors and exceptions pass straight out. With a
 * handler the call is bracketed by Core:2 and Core:3. A raised error then reaches the handler with
 * the code, file and line after the frame chain is restored, and the wrapper returns 0. Further
 * tests cover a throwing handler, a handler replaced mid-call, and errors injected by the host
 * itself.
 */
#include "PdflTestHost.h"

#include "PDFL_CosCalls.h"

#include "GLIB_Exception.h"
#include "HostErrors.h"
#include "HostFunctions.h"

using standin::Host;
using standin::PluginCallOutcome;

namespace {

// Distinct values, so an assert shows whether a number came from the script's error or its result.
constexpr int32_t kHostErrorCode = 0x4711;
constexpr int32_t kResult = 77;

enum class Ending { kReturns, kRaises, kThrows };

// self holds the object's own address. The caught Marker must have self equal to its address,
// which holds only for the object built at the throw, since copying is deleted.
struct Marker {
    Marker() : self(this) {}
    Marker(const Marker&) = delete;
    const Marker* self;
};

// frameDepth is the host's frame depth at the moment the handler runs.
struct HandlerCall {
    int32_t code;
    std::string file;
    int line;
    int frameDepth;
};

Ending g_ending = Ending::kReturns;
std::vector<HandlerCall> g_handlerCalls;
// When set, the scripted entry installs this handler during the call.
PDFL_ExceptionHandlerPtr g_installDuringCall = nullptr;

// Records the host's frame depth at the call, to show the wrapper's frame was already popped.
void RecordingHandler(int32_t code, const char* file, int line) {
    g_handlerCalls.push_back({code, file, line, Host::Current().Frames().Depth()});
}

void ThrowingHandler(int32_t code, const char* file, int line) {
    throw GLIB_Exception(static_cast<uint32_t>(code), "host error", file, line);
}

void OtherHandler(int32_t, const char*, int) {
    ADD_FAILURE() << "the handler installed during the call was called";
}

// Cos selector 2 as a test script: returns, raises a host error or throws.
int32_t ScriptedGetType(OPAQUE_64_BITS object) {
    // The scripted entry replaces the host's own, so it logs itself to keep Cos:2 in the sequence.
    Host::Current().RecordCall(
        standin::HostCall{"Cos", kSelCosObjGetType, {object.first, object.second}, {}});
    if (g_installDuringCall) {
        PDFL_InstallExceptionHandler(g_installDuringCall);
    }
    switch (g_ending) {
    case Ending::kRaises:
        RaiseInHost(kHostErrorCode);
        return -1;
    case Ending::kThrows:
        throw Marker();
    case Ending::kReturns:
        break;
    }
    return kResult;
}

// Every test starts with the scripted entry at the Cos ObjGetType selector and no handler calls
// recorded.
class GuardedCallTest : public PdflTest {
protected:
    GuardedCallTest() {
        g_handlerCalls.clear();
        g_installDuringCall = nullptr;
        host.Tables().Install("Cos", kSelCosObjGetType,
                              reinterpret_cast<HostEntry>(&ScriptedGetType));
    }
};

// A host error shows as Core:1. Guarded, the wrapper catches it and the call returns normally with
// result 0; the error path adds Core:3 and then Core:4. A thrown exception still passes Core:3
// before leaving.
TEST_F(GuardedCallTest, SequencesOfTheHostCalls) {
    const struct {
        const char* name;
        PDFL_ExceptionHandlerPtr handler;
        Ending ending;
        const char* sequence;
        PluginCallOutcome::Kind outcome;
        int32_t result;
        size_t handlerCalls;
    } rows[] = {
        {"pass-through returns", nullptr, Ending::kReturns, "Cos:2", PluginCallOutcome::kReturned,
         kResult, 0},
        {"pass-through raises", nullptr, Ending::kRaises, "Cos:2 Core:1",
         PluginCallOutcome::kHostError, 0, 0},
        {"pass-through throws", nullptr, Ending::kThrows, "Cos:2", PluginCallOutcome::kException, 0,
         0},
        {"guarded returns", &RecordingHandler, Ending::kReturns, "Core:2 Cos:2 Core:3",
         PluginCallOutcome::kReturned, kResult, 0},
        {"guarded raises", &RecordingHandler, Ending::kRaises, "Core:2 Cos:2 Core:1 Core:3 Core:4",
         PluginCallOutcome::kReturned, 0, 1},
        {"guarded throws", &RecordingHandler, Ending::kThrows, "Core:2 Cos:2 Core:3",
         PluginCallOutcome::kException, 0, 0},
    };
    for (const auto& row : rows) {
        host.ClearCalls();
        g_handlerCalls.clear();
        g_ending = row.ending;
        PDFL_InstallExceptionHandler(row.handler);
        int32_t result = 0;
        const PluginCallOutcome outcome = host.CallPlugin([&] {
            result = PDFL_CosObjGetType(OPAQUE_64_BITS{0x11111111, 0x22222222});
        });

        EXPECT_EQ(Sequence(), row.sequence) << row.name;
        EXPECT_EQ(outcome.kind, row.outcome) << row.name;
        EXPECT_EQ(result, row.result) << row.name;
        ASSERT_EQ(g_handlerCalls.size(), row.handlerCalls) << row.name;
        // The Cos call is entry 1 when guarded (after Core:2), otherwise entry 0.
        const standin::HostCall& call = host.Calls()[row.handler ? 1 : 0];
        EXPECT_EQ(call.words, (std::vector<uint64_t>{0x11111111, 0x22222222})) << row.name;
        if (outcome.kind == PluginCallOutcome::kHostError) {
            EXPECT_EQ(outcome.error, kHostErrorCode) << row.name;
        }
        if (outcome.kind == PluginCallOutcome::kException) {
            // Rethrowing checks that the exception arrives as the same object, not a copy.
            try {
                std::rethrow_exception(outcome.exception);
            } catch (const Marker& marker) {
                EXPECT_EQ(marker.self, &marker) << row.name << ": not the thrown object";
            }
        }
        EXPECT_TRUE(host.ProtocolFaults().empty()) << row.name;
    }
}

// The handler runs once the wrapper's frame is popped, so only the host's frame remains.
TEST_F(GuardedCallTest, HandlerGetsTheCodeFileAndLineWithTheFrameChainRestored) {
    g_ending = Ending::kRaises;
    PDFL_InstallExceptionHandler(&RecordingHandler);
    host.CallPlugin([&] { PDFL_CosObjGetType(OPAQUE_64_BITS{0, 0}); });
    ASSERT_EQ(g_handlerCalls.size(), 1u);
    EXPECT_EQ(g_handlerCalls[0].code, kHostErrorCode);
    EXPECT_EQ(g_handlerCalls[0].file, "PDFL_CosCalls");
    EXPECT_GT(g_handlerCalls[0].line, 0);
    EXPECT_EQ(g_handlerCalls[0].frameDepth, 1); // the host's own frame only
}

// The handler's exception passes out of the wrapper with the same code, and no frame is left
// pushed.
TEST_F(GuardedCallTest, ExceptionOfTheHandlerReachesTheCaller) {
    g_ending = Ending::kRaises;
    PDFL_InstallExceptionHandler(&ThrowingHandler);
    const PluginCallOutcome outcome = host.CallPlugin([&] {
        PDFL_CosObjGetType(OPAQUE_64_BITS{0, 0});
    });
    ASSERT_EQ(outcome.kind, PluginCallOutcome::kException);
    try {
        std::rethrow_exception(outcome.exception);
    } catch (const GLIB_Exception& e) {
        EXPECT_EQ(e.code(), static_cast<uint32_t>(kHostErrorCode));
    }
    EXPECT_EQ(host.Frames().Depth(), 0);
}

// The entry installs OtherHandler mid-call, yet the handler read at entry is the one called.
// OtherHandler stays installed afterwards.
TEST_F(GuardedCallTest, HandlerReadAtEntryIsTheOneCalled) {
    g_ending = Ending::kRaises;
    g_installDuringCall = &OtherHandler;
    PDFL_InstallExceptionHandler(&RecordingHandler);
    host.CallPlugin([&] { PDFL_CosObjGetType(OPAQUE_64_BITS{0, 0}); });
    EXPECT_EQ(g_handlerCalls.size(), 1u);
    EXPECT_EQ(PDFL_GetExceptionHandler(), &OtherHandler);
}

// The first call is forced to fail with 0x5151, and the second names an object the host rejects.
// Both wrappers return zero values, and both errors reach the handler in order.
TEST_F(GuardedCallTest, HostErrorFromTheStandInReachesTheHandler) {
    PDFL_InstallExceptionHandler(&RecordingHandler);
    host.FailNextCall(kHostTableCos, kSelCosArrayLength, 0x5151);
    host.CallPlugin([&] {
        EXPECT_EQ(PDFL_CosArrayLength(OPAQUE_64_BITS{0, 0}), 0);
        const OPAQUE_64_BITS none = PDFL_CosDictGet(OPAQUE_64_BITS{3, 3}, 1); // made up
        EXPECT_EQ(none.first, 0u);
        EXPECT_EQ(none.second, 0u);
    });
    ASSERT_EQ(g_handlerCalls.size(), 2u);
    EXPECT_EQ(g_handlerCalls[0].code, 0x5151);
    EXPECT_EQ(g_handlerCalls[1].code, standin::kHostErrorBadObject);
}

} // namespace
