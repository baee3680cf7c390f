/*
 * Tests PDFL_CallbackBarrier around callbacks that the host calls. A table of thrown kinds is run
 * under two kinds of outer frame and at two report levels. Each run checks whether the barrier
 * turns the throw into a host error with a given code or rethrows it, what it logs, and that the
 * level, the frame depth and the exception state are restored. Further tests cover hooks that
 * raise host errors, the identity of a rethrown object, the result of a normal return, repeated
 * and nested reporting, and use before initialisation.
 */
#include "LogCapture.h"
#include "PdflTestHost.h"

#include "PDFL_CallbackBarrier.h"

#include "GLIB_BadAllocException.h"
#include "GLIB_DerivedException.h"
#include "GLIB_FatalException.h"
#include "HostFunctions.h"
#include "PDFL_HostFrames.h"

#include <csetjmp>
#include <exception>
#include <functional>
#include <stdexcept>

using standin::PluginCallOutcome;

namespace {

// Any distinct code serves, because it must come out unchanged to show that the barrier passes a
// host error through.
constexpr int32_t kPassingHostError = 0x4711;

enum class Expect { kRaisesCode, kRethrows };

// One thrown kind: kRaisesCode rows expect a host error carrying code(), and kRethrows rows expect
// the exception back at the outer frame and have no code.
struct Row {
    const char* name;
    std::function<void()> method;
    Expect expect;
    std::function<int32_t()> code; // the host error raised
    const char* report;            // the logged text at level 1, "" for none
    // Whether the report is also logged when the barrier runs inside another callback (level
    // before 1); only the rethrown kinds set it.
    bool reportedWhenNested;
};

// The expected codes are read only when a row is checked, after the fixture's
// PDFL_ExceptionInitialize has run.
std::vector<Row> Rows() {
    return {
        {"GLIB_Exception", [] { throw GLIB_Exception(5, "five", "file", 3); }, Expect::kRaisesCode,
         [] { return kPDFL_GenericErrorCode; },
         "ERROR|PDFL_Exception|Cls::Meth caught an exception: code = 5; developer-speak message = "
         "'five'; source file = file; line number = 3; localized Message = '( code = 5 )'",
         false},
        {"out-of-memory GLIB_Exception", [] { throw GLIB_Exception(1125002, "", "", 0); },
         Expect::kRaisesCode, [] { return PDFL_GetGlibExceptionErrorCode(); },
         "ERROR|PDFL_Exception|Cls::Meth caught an exception: code = 1125002; localized Message = "
         "'( code = 1125002 )'",
         false},
        {"derived exception",
         [] { throw GLIB_DerivedException<Tag_GFIL_Exception>(1158002, "gone", "", 0); },
         Expect::kRaisesCode, [] { return kPDFL_GenericErrorCode; },
         "ERROR|PDFL_Exception|Cls::Meth caught an exception: code = 1158002; developer-speak "
         "message = 'gone'; localized Message = '( code = 1158002 )'",
         false},
        {"std::bad_alloc", [] { throw std::bad_alloc(); }, Expect::kRaisesCode,
         [] { return PDFL_GetBadAllocErrorCode(); },
         "ERROR|PDFL_Exception|Cls::Meth out of memory: ", false},
        {"GLIB_BadAllocException", [] { throw GLIB_BadAllocException(32000, "f", 1); },
         Expect::kRaisesCode, [] { return PDFL_GetBadAllocErrorCode(); },
         "ERROR|PDFL_Exception|Cls::Meth out of memory: ", false},
        {"GLIB_FatalException", [] { throw GLIB_FatalException(L"fatal"); }, Expect::kRethrows,
         nullptr, "ERROR|PDFL_Exception|Cls::Meth caught a system exception: ", true},
        {"std::runtime_error", [] { throw std::runtime_error("x"); }, Expect::kRethrows, nullptr,
         "ERROR|PDFL_Exception|Cls::Meth caught a system exception: ", true},
        {"int", [] { throw 42; }, Expect::kRethrows, nullptr,
         "ERROR|PDFL_Exception|Cls::Meth caught a system exception: ", true},
        {"host error raised under the callback", [] { RaiseInHost(kPassingHostError); },
         Expect::kRaisesCode, [] { return kPassingHostError; }, "", false},
    };
}

// The frame around the callback when the barrier raises: the host's own (its restore routine
// unwinds), or a guarded wrapper's jump buffer with the entry's restore routine (it jumps).
enum class Outer { kHostFrame, kJumpFrame };

// One buffer serves every call, so UnderJumpFrame must not be nested.
std::jmp_buf g_jumpFrame;

// Imitates a guarded wrapper's frame, as in iPDFL_CallInHostFrame, but reports how the call ended
// instead of calling a handler: an exception is captured, and a host error comes back through
// setjmp's nonzero branch.
PluginCallOutcome UnderJumpFrame(const std::function<void()>& call) {
    PluginCallOutcome outcome;
    iPDFL_PushHostFrame(&g_jumpFrame, &RestorePlugInFrame);
    if (setjmp(g_jumpFrame) == 0) {
        try {
            call();
        } catch (...) {
            outcome.kind = PluginCallOutcome::kException;
            outcome.exception = std::current_exception();
        }
        iPDFL_PopHostFrame();
        return outcome;
    }
    iPDFL_PopHostFrame();
    PluginCallOutcome raised;
    raised.kind = PluginCallOutcome::kHostError;
    raised.error = iPDFL_CurrentHostError();
    return raised;
}

class CallbackBarrierTest : public PdflTest {
protected:
    // Initialises the exception module so that the hooks and codes the rows expect exist;
    // BarrierBeforeInitialisationCallsNoMissingHook uses PdflTest directly and skips this.
    CallbackBarrierTest() { PDFL_ExceptionInitialize(); }

    PluginCallOutcome CallUnder(Outer outer, const std::function<void()>& call) {
        return outer == Outer::kHostFrame ? host.CallPlugin(call) : UnderJumpFrame(call);
    }

    static std::string OuterName(Outer outer) {
        return outer == Outer::kHostFrame ? " under the host's frame" : " under a jump frame";
    }

    LogCapture log;
};

// Each row runs four times, under the host's frame and under a jump frame, at report level 0 and
// at level 1; the name counts the level from 1.
TEST_F(CallbackBarrierTest, ExceptionKindTimesReportLevel) {
    for (const Row& row : Rows()) {
        for (const Outer outer : {Outer::kHostFrame, Outer::kJumpFrame}) {
            for (int levelBefore : {0, 1}) {
                const std::string name = std::string(row.name) + " at level " +
                                         std::to_string(levelBefore + 1) + OuterName(outer);
                LogCapture::Lines().clear();
                // A level of 1 before the call stands for a barrier nested in another callback.
                PDFL_SetExceptionReportLevel(levelBefore);
                int levelInside = -1;
                const PluginCallOutcome outcome = CallUnder(outer, [&] {
                    PDFL_CallbackBarrier("Cls", "Meth", [&] {
                        levelInside = PDFL_GetExceptionReportLevel();
                        row.method();
                    });
                });

                // Raised after its catch block was left: no exception is still being handled.
                EXPECT_FALSE(std::current_exception()) << name;
                EXPECT_EQ(std::uncaught_exceptions(), 0) << name;
                // The barrier raises the level by one while the callback runs and restores it on
                // every outcome, as the next check shows.
                EXPECT_EQ(levelInside, levelBefore + 1) << name;
                EXPECT_EQ(PDFL_GetExceptionReportLevel(), levelBefore) << name;
                // The outer frame has been popped, so no frame is left on the host's chain.
                EXPECT_EQ(host.Frames().Depth(), 0) << name;
                if (row.expect == Expect::kRaisesCode) {
                    EXPECT_EQ(outcome.kind, PluginCallOutcome::kHostError) << name;
                    EXPECT_EQ(outcome.error, row.code()) << name;
                } else {
                    EXPECT_EQ(outcome.kind, PluginCallOutcome::kException) << name;
                }
                // A report is expected only when the row has text and either the barrier is
                // outermost or the row reports when nested; for example, std::bad_alloc at level 2
                // logs nothing, while std::runtime_error at level 2 logs its line.
                const bool reported = *row.report && (levelBefore == 0 || row.reportedWhenNested);
                if (reported) {
                    EXPECT_EQ(LogCapture::Lines(), std::vector<std::string>{row.report}) << name;
                } else {
                    EXPECT_TRUE(LogCapture::Lines().empty()) << name;
                }
            }
        }
    }
}

// Distinct from kPassingHostError, so a matching result can only come from a hook.
constexpr int32_t kHookHostError = 0x5555;

// Hooks that show their report through a host call that fails.
void RaisingGlibReport(GLIB_Exception&, const char*, const char*) {
    RaiseInHost(kHookHostError);
}
void RaisingReport(const char*, const char*) {
    RaiseInHost(kHookHostError);
}
int32_t RaisingGlibHandler(GLIB_Exception&) {
    RaiseInHost(kHookHostError);
    return 0;
}

// A host error raised by a hook comes back to the barrier, which raises it again with the level
// as on entry, the frame chain as before and no exception left in a catch block.
TEST_F(CallbackBarrierTest, HostErrorRaisedByAHook) {
    const struct {
        const char* name;
        void (*install)();
        std::function<void()> method;
    } rows[] = {
        {"GLIB report", [] { PDFL_SetGlibExceptionReport(&RaisingGlibReport); },
         [] { throw GLIB_Exception(5, "five", "file", 3); }},
        {"GLIB handler", [] { PDFL_SetGlibExceptionHandler(&RaisingGlibHandler); },
         [] { throw GLIB_Exception(5, "five", "file", 3); }},
        {"out-of-memory report", [] { PDFL_SetBadAllocExceptionReport(&RaisingReport); },
         [] { throw std::bad_alloc(); }},
        {"other report", [] { PDFL_SetExceptionReport(&RaisingReport); },
         [] { throw std::runtime_error("x"); }},
    };
    for (const auto& row : rows) {
        for (const Outer outer : {Outer::kHostFrame, Outer::kJumpFrame}) {
            for (int levelBefore : {0, 1}) {
                const std::string name = std::string(row.name) + " at level " +
                                         std::to_string(levelBefore + 1) + OuterName(outer);
                // Called before each install, so every run starts from the same initialised state
                // before this row sets its hook.
                PDFL_ExceptionInitialize();
                row.install();
                PDFL_SetExceptionReportLevel(levelBefore);
                const PluginCallOutcome outcome =
                    CallUnder(outer, [&] { PDFL_CallbackBarrier("Cls", "Meth", row.method); });

                EXPECT_FALSE(std::current_exception()) << name;
                EXPECT_EQ(std::uncaught_exceptions(), 0) << name;
                EXPECT_EQ(outcome.kind, PluginCallOutcome::kHostError) << name;
                EXPECT_EQ(outcome.error, kHookHostError) << name;
                EXPECT_EQ(PDFL_GetExceptionReportLevel(), levelBefore) << name;
                EXPECT_EQ(host.Frames().Depth(), 0) << name;
            }
        }
    }
}

// The exception_ptr captured at the host frame must hold the callback's own object, so its message
// survives the rethrow.
TEST_F(CallbackBarrierTest, RethrowsTheSameObject) {
    const PluginCallOutcome outcome = host.CallPlugin(
        [&] { PDFL_CallbackBarrier("Cls", "Meth", [] { throw std::runtime_error("the one"); }); });
    ASSERT_EQ(outcome.kind, PluginCallOutcome::kException);
    try {
        std::rethrow_exception(outcome.exception);
    } catch (const std::runtime_error& e) {
        EXPECT_STREQ(e.what(), "the one");
    }
}

TEST_F(CallbackBarrierTest, ResultOfANormalReturnGoesToTheHost) {
    uint16_t result = 0;
    host.ClearCalls();
    host.CallPlugin(
        [&] { result = PDFL_CallbackBarrier("Cls", "Meth", [] { return uint16_t{7}; }); });
    EXPECT_EQ(result, 7);
    // Exactly these two Core calls reach the host, in this order.
    EXPECT_EQ(Sequence(), "Core:2 Core:3");
}

// After an out-of-memory report in an outermost callback the next one is reported too.
TEST_F(CallbackBarrierTest, OuterReportsDoNotStopAfterOneCaughtException) {
    // Each round must log one line; a level left raised by the first round would silence the
    // second.
    for (int round = 0; round < 2; ++round) {
        LogCapture::Lines().clear();
        host.CallPlugin(
            [] { PDFL_CallbackBarrier("Cls", "Meth", [] { throw std::bad_alloc(); }); });
        EXPECT_EQ(LogCapture::Lines().size(), 1u) << round;
    }
}

// A host error that leaves a nested callback through its barrier lowers the level there, so the
// outer callback still reports at level 1.
TEST_F(CallbackBarrierTest, HostErrorThroughANestedCallbackKeepsTheLevel) {
    LogCapture::Lines().clear();
    // The outer barrier holds level 1 while the inner one runs at 2; after the inner host error
    // the level must be back at 1, so the outer bad_alloc is logged as outermost.
    const PluginCallOutcome outcome = host.CallPlugin([&] {
        PDFL_CallbackBarrier("Outer", "Meth", [&] {
            const PluginCallOutcome inner = host.CallPlugin([] {
                PDFL_CallbackBarrier("Inner", "Meth", [] { RaiseInHost(kPassingHostError); });
            });
            EXPECT_EQ(inner.error, kPassingHostError);
            EXPECT_EQ(PDFL_GetExceptionReportLevel(), 1);
            throw std::bad_alloc();
        });
    });
    EXPECT_EQ(outcome.error, PDFL_GetBadAllocErrorCode());
    EXPECT_EQ(LogCapture::Lines(),
              std::vector<std::string>{"ERROR|PDFL_Exception|Outer::Meth out of memory: "});
    // Every barrier has been left, so the level is back at its starting value.
    EXPECT_EQ(PDFL_GetExceptionReportLevel(), 0);
}

// Export and import steps run before the exception module is initialised: nothing to report
// with yet, and the generic code is raised.
TEST_F(PdflTest, BarrierBeforeInitialisationCallsNoMissingHook) {
    LogCapture log;
    // Two throws whose codes, once the module is initialised, come from the exception module; here
    // both raise the generic code.
    const std::function<void()> throwers[] = {
        [] { throw GLIB_Exception(1125002, "", "", 0); },
        [] { throw std::bad_alloc(); },
    };
    for (const auto& thrower : throwers) {
        const PluginCallOutcome outcome =
            host.CallPlugin([&] { PDFL_CallbackBarrier("Cls", "Meth", thrower); });
        EXPECT_EQ(outcome.kind, PluginCallOutcome::kHostError);
        EXPECT_EQ(outcome.error, kPDFL_GenericErrorCode);
    }
    // Other exceptions are still rethrown, and no report is logged.
    const PluginCallOutcome outcome = host.CallPlugin(
        [] { PDFL_CallbackBarrier("Cls", "Meth", [] { throw std::runtime_error("x"); }); });
    EXPECT_EQ(outcome.kind, PluginCallOutcome::kException);
    EXPECT_TRUE(LogCapture::Lines().empty());
    EXPECT_EQ(PDFL_GetExceptionReportLevel(), 0);
}

} // namespace
