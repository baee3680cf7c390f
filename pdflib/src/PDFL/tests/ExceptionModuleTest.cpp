/*
 * Tests the exception module of the call layer. It checks that initialization registers two error
 * codes with the host and installs the default GLIB and bad-allocation handlers, that handlers
 * install and swap, and that the report-level counter moves as expected. It also checks which
 * default report logs at which level, how the report dispatchers call the installed hooks and
 * lower the level by one, and that applying a globals message replaces the log handler and text.
 * The PdflTest fixture resets every handler, hook and the level before and after each test, so
 * each test starts from null hooks and level 0.
 */
#include "LogCapture.h"
#include "PdflTestHost.h"

#include "PDFL_Exception.h"

#include "GLIB_GlobalsInst.h"

#include <functional>

namespace {

// Empty handlers; only their addresses matter, to tell one installed handler from another.
void SomeHandler(int32_t, const char*, int) {}
void AnotherHandler(int32_t, const char*, int) {}

TEST_F(PdflTest, InitializeRegistersTwoCodesAndInstallsTheDefaults) {
    // The call log is cleared after this install, so the sequence below holds only what
    // initialization calls.
    PDFL_InstallExceptionHandler(&SomeHandler);
    host.ClearCalls();
    PDFL_ExceptionInitialize();

    // The handler installed before is kept, so the registrations are guarded calls.
    ASSERT_EQ(Sequence(), "Core:2 AcroSupport:5 Core:3 Core:2 AcroSupport:5 Core:3");
    const char* text =
        "Out of Memory\n\nTry to increase the amount of memory\ndedicated to this program";
    // Entries 1 and 4 are the two AcroSupport:5 calls, each the middle of a Core:2 / AcroSupport:5
    // / Core:3 triple. Both register the same text with 4 as the first word.
    for (const standin::HostCall& call : {host.Calls()[1], host.Calls()[4]}) {
        EXPECT_EQ(call.words[0], 4u);
        EXPECT_EQ(call.text, text);
    }
    const int32_t glibCode = PDFL_GetGlibExceptionErrorCode();
    const int32_t badAllocCode = PDFL_GetBadAllocErrorCode();
    // The two registrations must yield different codes, and the host resources must hold the text
    // and severity 4 under them.
    EXPECT_NE(glibCode, badAllocCode);
    EXPECT_EQ(host.Resources().ErrorText(glibCode), text);
    EXPECT_EQ(host.Resources().ErrorSeverity(badAllocCode), 4);

    EXPECT_EQ(PDFL_GetExceptionHandler(), &SomeHandler);
    // The fixture left both hooks null, so these defaults come from initialization.
    EXPECT_EQ(PDFL_GlibExceptionHandler(), &PDFL_DefaultGlibExceptionHandler);
    EXPECT_EQ(PDFL_BadAllocExceptionHandler(), &PDFL_DefaultBadAllocExceptionHandler);

    // With these two codes, the default GLIB handler maps 1125002 to the registered GLIB code and
    // 1125003 to the generic code.
    GLIB_Exception outOfMemory(1125002, "", "", 0);
    GLIB_Exception other(1125003, "", "", 0);
    EXPECT_EQ(PDFL_DefaultGlibExceptionHandler(outOfMemory), glibCode);
    EXPECT_EQ(PDFL_DefaultGlibExceptionHandler(other), kPDFL_GenericErrorCode);
    EXPECT_EQ(PDFL_DefaultBadAllocExceptionHandler(), badAllocCode);
}

TEST_F(PdflTest, HandlerInstallationAndReportLevel) {
    // The first install returns nullptr because the fixture reset the handler; each later install
    // returns the handler it replaces.
    EXPECT_EQ(PDFL_InstallExceptionHandler(&SomeHandler), nullptr);
    EXPECT_EQ(PDFL_InstallExceptionHandler(&AnotherHandler), &SomeHandler);
    EXPECT_EQ(PDFL_GetExceptionHandler(), &AnotherHandler);

    // The level starts at 0. Increment and decrement return the new value (0→1→2→1), and the
    // setter overrides the count.
    EXPECT_EQ(PDFL_ExceptionIncReportLevel(), 1);
    EXPECT_EQ(PDFL_ExceptionIncReportLevel(), 2);
    EXPECT_EQ(PDFL_ExceptionDecReportLevel(), 1);
    PDFL_SetExceptionReportLevel(5);
    EXPECT_EQ(PDFL_GetExceptionReportLevel(), 5);
}

// Each row gives, per level 0..2, whether one report logs a line. The GLIB and bad-allocation
// defaults log only at level 1, the generic default logs at every level, and none of them changes
// the level.
TEST_F(PdflTest, DefaultReportsActAtTheirLevels) {
    LogCapture log;
    GLIB_Exception e(7, "seven", "", 0);
    const struct {
        const char* name;
        std::function<void()> report;
        bool atLevel[3];
    } rows[] = {
        {"GLIB", [&] { PDFL_DefaultGlibExceptionReport(e, "C", "M"); }, {false, true, false}},
        {"bad allocation",
         [] { PDFL_DefaultBadAllocExceptionReport("C", "M"); },
         {false, true, false}},
        {"other", [] { PDFL_DefaultExceptionReport("C", "M"); }, {true, true, true}},
    };
    for (const auto& row : rows) {
        for (int level = 0; level < 3; ++level) {
            // Lines() is one static vector shared by all captures, so it is cleared each round to
            // count the lines of one report only.
            LogCapture::Lines().clear();
            PDFL_SetExceptionReportLevel(level);
            row.report();
            EXPECT_EQ(LogCapture::Lines().size(), row.atLevel[level] ? 1u : 0u)
                << row.name << " at level " << level;
            EXPECT_EQ(PDFL_GetExceptionReportLevel(), level) << row.name;
        }
    }
}

// Each hook appends context, message and, for GLIB, the code, so the order and arguments of
// dispatches can be read back.
std::vector<std::string> g_reports;

// Returns code + 1, so a 42 from code 41 proves the hook's result was passed on.
int32_t GlibHook(GLIB_Exception& e) {
    return static_cast<int32_t>(e.code()) + 1;
}
int32_t BadAllocHook() {
    return 99;
}
void GlibReportHook(GLIB_Exception& e, const char* c, const char* m) {
    g_reports.push_back(std::string(c) + m + std::to_string(e.code()));
}
void ReportHook(const char* c, const char* m) {
    g_reports.push_back(std::string(c) + m);
}

// From level 3, each dispatcher lowers the level by one (3→2→1→0) after calling its report hook,
// and returns the code of the matching handler hook.
TEST_F(PdflTest, DispatchersReportLowerTheLevelAndGiveTheHooksCode) {
    g_reports.clear();
    PDFL_SetGlibExceptionHandler(&GlibHook);
    PDFL_SetBadAllocExceptionHandler(&BadAllocHook);
    PDFL_SetGlibExceptionReport(&GlibReportHook);
    PDFL_SetBadAllocExceptionReport(&ReportHook);
    PDFL_SetExceptionReport(&ReportHook);
    PDFL_SetExceptionReportLevel(3);
    GLIB_Exception e(41, "", "", 0);

    // Exception code 41: GlibHook returns 42 and GlibReportHook records "A" + "b" + "41".
    EXPECT_EQ(PDFL_GlibExceptionReport(e, "A", "b"), 42);
    EXPECT_EQ(PDFL_GetExceptionReportLevel(), 2);
    EXPECT_EQ(PDFL_BadAllocExceptionReport("C", "d"), 99);
    EXPECT_EQ(PDFL_GetExceptionReportLevel(), 1);
    PDFL_ExceptionReport("E", "f");
    EXPECT_EQ(PDFL_GetExceptionReportLevel(), 0);
    EXPECT_EQ(g_reports, (std::vector<std::string>{"Ab41", "Cd", "Ef"}));
}

void MessageLogHandler(GLIB_SEVERITY, const wchar_t*, const char*, int) {}

TEST_F(PdflTest, GlobalsMessageIsApplied) {
    // Applying the message replaces the process-wide log handler, so the previous one is saved
    // here and restored at the end.
    const GLIB_LogHandlerPtr previous = GLIB_LogMessage::GetHandler();
    GLIB_GlobalsInst globals;
    // The globals' own detail-format pointer and new-fail handler are passed back in, and the test
    // checks only the log handler and the text.
    PDFL_ApplyGlobalsMessage(GLIB_GlobalsMessage(&MessageLogHandler, "applied",
                                                 globals.GetDetailMsgFmtPtr(),
                                                 globals.GetNewFailHandler(), {}));
    EXPECT_EQ(GLIB_LogMessage::GetHandler(), &MessageLogHandler);
    EXPECT_EQ(globals.GetText(), "applied");
    // Restoring the handler keeps later tests logging through the handler they expect.
    GLIB_LogMessage::SetHandler(previous);
}

} // namespace
