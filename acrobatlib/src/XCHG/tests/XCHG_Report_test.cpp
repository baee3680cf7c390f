/*
 * Checks how the plug-in framework reports failures: an exception escaping a host callback becomes
 * a host error or an exception, with a note chosen by its kind and by how deeply the callback is
 * nested. It also checks that localised formats apply only when their conversions fit, that long
 * reports and assertion texts are cut to their buffers, that a failed assertion alerts, logs and
 * throws, and that alerts and log entries reach the debugger window in a fixed line format. The
 * fixture works in a temporary folder, offers the debugger window and installs the framework's
 * handlers, then resets them afterwards. InCallback runs code inside a callback barrier at a
 * chosen report level, and DebugLines reads back what the debugger window received.
 */
#include "XCHG_LocaleTestHost.h"

#include "XCHG_Alert.h"
#include "XCHG_Assert.h"
#include "XCHG_DebugLog.h"
#include "XCHG_DebugOutput.h"
#include "XCHG_Globals.h"
#include "XCHG_Plugin.h"
#include "XCHG_Report.h"

#include "PDFL_CallbackBarrier.h"
#include "PDFL_Exception.h"

#include "GLIB_Assert.h"
#include "GLIB_BadAllocException.h"
#include "GLIB_DerivedException.h"
#include "GLIB_LogMessage.h"

#include "HostDebuggerWindow.h"

#if GEOMETRY_FLAVOUR_WIN
#include "windows.h"
#endif

#include <filesystem>
#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

// The note expected whenever an out-of-memory failure is reported at the outermost level, both for
// the GLIB exception with code 1125002 and for std::bad_alloc.
const char kOutOfMemory[] =
    "Out of Memory\n\nTry to increase the amount of memory\ndedicated to this program";

// The plug-in's own resources and the framework's handlers as the initialise step leaves them,
// with the debugger window offered and the current directory in the temporary folder.
class XCHG_ReportTest : public XCHG_LocaleTest {
protected:
    // The previous directory is saved before anything else so the destructor can return to it. The
    // debugger window is offered before its table is looked up, because Find can only return a
    // table that has been offered. ClearCalls then drops the host calls this setup made, so each
    // test sees only its own.
    XCHG_ReportTest() : m_previousDirectory(std::filesystem::current_path()) {
        // Anything the tests write with a relative path, such as a locale file, lands in the
        // temporary folder rather than the run's working directory.
        std::filesystem::current_path(temp.Path());
        host.Debugger().Offer(host.Tables());
        gDebuggerWindowHFT =
            host.Tables().Find(kDebuggerWindowTableName, kDebuggerWindowTableVersion);
        PDFL_ExceptionInitialize();
        XCHG_InstallErrorCallbacks();
        InitializeLocale();
        host.ClearCalls();
    }
    // Undoes the setup so the next test starts from the defaults: the log, assert and alert
    // handlers are cleared, the exception module is reinitialised, the report level goes back to
    // zero and the debugger table is forgotten. The directory is restored last.
    ~XCHG_ReportTest() override {
        GLIB_LogMessage::SetHandler(nullptr);
        GLIB_SetAssertHandler(nullptr);
        XCHG_InstallAlertHandler(nullptr);
        PDFL_ExceptionInitialize();
        PDFL_SetExceptionReportLevel(0);
        gDebuggerWindowHFT = nullptr;
        std::filesystem::current_path(m_previousDirectory);
    }

    // Runs the code in a host callback whose barrier raises the report level to level.
    standin::PluginCallOutcome InCallback(int level, const std::function<void()>& code) {
        // The barrier raises the level by one on entry, so the code runs at level. For example,
        // level 2 starts from 1 and runs at 2, which the cases treat as a nested callback.
        PDFL_SetExceptionReportLevel(level - 1);
        const standin::PluginCallOutcome outcome =
            host.CallPlugin([&] { PDFL_CallbackBarrier("XCHG_Test", "Run", [&] { code(); }); });
        // Whether the code returned or threw, the barrier must put the level back where it found
        // it.
        EXPECT_EQ(PDFL_GetExceptionReportLevel(), level - 1);
        // Back to zero, so the next call starts from the outermost level.
        PDFL_SetExceptionReportLevel(0);
        return outcome;
    }

    // The debug lines written since the last clear, without stamps, indents and line ends.
    std::vector<std::string> DebugLines() {
        // The debugger records three texts for each line: a stamp, an indent and the message. The
        // message is therefore at indices 2, 5, 8 and so on.
        const std::vector<std::string>& texts = host.Debugger().Texts();
        const std::string lineEnd = iXCHG_DebugOutput::kLineEnd;
        std::vector<std::string> lines;
        for (size_t i = 2; i < texts.size(); i += 3) {
            // Drops the trailing line end, on the assumption that every message text ends with
            // kLineEnd.
            lines.push_back(texts[i].substr(0, texts[i].size() - lineEnd.size()));
        }
        return lines;
    }

private:
    std::filesystem::path m_previousDirectory;
};

[[noreturn]] void FailAssertion() {
    GLIB_CallAssertHandler(L"count > 0", "XCHG_Counter.cpp", 42);
    throw std::logic_error("the assert handler returned");
}

} // namespace

// Each case runs one throwing body at a report level, then checks the outcome kind, the error code
// of a host error, and the alerts and notes the viewer received. At level 2 the GLIB and bad-alloc
// notes are suppressed, but the system-exception note still appears.
TEST_F(XCHG_ReportTest, EachKindOfExceptionIsReportedWithItsString) {
    const char* const kAssertion = "Assertion failed: count > 0, file XCHG_Counter.cpp, line 42";
    // The barrier's note wraps the assert handler's message with the callback's name and the
    // exception's code.
    const std::string kAssertionReport =
        std::string("XCHG_Test::Run caught an exception: ") + kAssertion + " : code 1155001";
    const struct {
        const char* name;
        std::function<void()> code;
        int level;
        standin::PluginCallOutcome::Kind outcome;
        int32_t error; // 0: the out-of-memory code that the exception module registered
        std::vector<std::string> alerts;
        std::vector<std::string> notes;
    } cases[] = {
        {"GLIB out of memory",
         [] { throw GLIB_Exception(1125002, "no memory", "XCHG_Test.cpp", 1); },
         1,
         standin::PluginCallOutcome::kHostError,
         0,
         {},
         {kOutOfMemory}},
        {"GLIB file not found",
         [] { throw GLIB_Exception(1158002, "file not found", "XCHG_Test.cpp", 1); },
         1,
         standin::PluginCallOutcome::kHostError,
         kPDFL_GenericErrorCode,
         {},
         {"XCHG_Test::Run caught an exception: file not found : code 1158002"}},
        {"GLIB in a nested callback",
         [] { throw GLIB_Exception(1158002, "file not found", "XCHG_Test.cpp", 1); },
         2,
         standin::PluginCallOutcome::kHostError,
         kPDFL_GenericErrorCode,
         {},
         {}},
        {"bad allocation",
         [] { throw std::bad_alloc(); },
         1,
         standin::PluginCallOutcome::kHostError,
         0,
         {},
         {kOutOfMemory}},
        {"bad allocation in a nested callback",
         [] { throw std::bad_alloc(); },
         2,
         standin::PluginCallOutcome::kHostError,
         0,
         {},
         {}},
        {"other exception",
         [] { throw std::runtime_error("other"); },
         1,
         standin::PluginCallOutcome::kException,
         0,
         {},
         {"XCHG_Test::Run caught a system exception: "}},
        {"other exception in a nested callback",
         [] { throw std::runtime_error("other"); },
         2,
         standin::PluginCallOutcome::kException,
         0,
         {},
         {"XCHG_Test::Run caught a system exception: "}},
        {"failed assertion",
         &FailAssertion,
         1,
         standin::PluginCallOutcome::kHostError,
         kPDFL_GenericErrorCode,
         {kAssertion},
         {kAssertionReport}},
    };
    for (const auto& c : cases) {
        // Names the case in any failure message from this iteration.
        SCOPED_TRACE(c.name);
        // Alerts are cleared for each case, so every comparison covers only that case's alerts.
        host.Viewer().ClearAlerts();
        const standin::PluginCallOutcome outcome = InCallback(c.level, c.code);
        EXPECT_EQ(outcome.kind, c.outcome);
        if (c.outcome == standin::PluginCallOutcome::kHostError) {
            // Bad-allocation cases are told apart by their name prefix, because they expect the
            // code registered for bad_alloc rather than the one for GLIB exceptions.
            const bool badAlloc = std::string(c.name).find("bad allocation") == 0;
            const int32_t outOfMemory =
                badAlloc ? PDFL_GetBadAllocErrorCode() : PDFL_GetGlibExceptionErrorCode();
            // A case error of 0 stands for the registered out-of-memory code, which is read at run
            // time.
            EXPECT_EQ(outcome.error, c.error ? c.error : outOfMemory);
        }
        std::vector<std::string> alerts;
        std::vector<std::string> notes;
        // Notes are separated from the other alerts so each list can be compared on its own. Only
        // the assertion case expects entries in both.
        for (const standin::HostAlert& alert : host.Viewer().Alerts()) {
            (alert.kind == standin::HostAlert::kNote ? notes : alerts).push_back(alert.text);
        }
        EXPECT_EQ(alerts, c.alerts);
        EXPECT_EQ(notes, c.notes);
    }
}

// The GLIB note stays in English, so the German exception format under 20024 is not used for it.
// The system-exception format, with its two %s, and the out-of-memory text are used as given.
TEST_F(XCHG_ReportTest, ALocalisedReportFormatIsUsedOnlyWithTheConversionsItIsGiven) {
    WriteLocaleFile("", {{{20024, "%s hat eine Ausnahme, Code %d"},
                          {20026, "%s::%s hat eine Systemausnahme: "},
                          {20027, "Kein Speicher"}},
                         {}});
    // Loaded again so the file just written replaces the defaults the fixture loaded.
    InitializeLocale();
    InCallback(1, [] { throw GLIB_Exception(1158002, "file not found", "XCHG_Test.cpp", 1); });
    InCallback(1, [] { throw std::runtime_error("other"); });
    // At level 1 a bad allocation shows the localised out-of-memory text in place of kOutOfMemory.
    InCallback(1, [] { throw std::bad_alloc(); });
    std::vector<std::string> notes;
    for (const standin::HostAlert& alert : host.Viewer().Alerts()) {
        notes.push_back(alert.text);
    }
    EXPECT_EQ(notes, (std::vector<std::string>{
                         "XCHG_Test::Run caught an exception: file not found : code 1158002",
                         "XCHG_Test::Run hat eine Systemausnahme: ", "Kein Speicher"}));
}

// A 700-character message overflows the report. The note comes back cut to 511 characters and
// still begins with the English prefix and the message.
TEST_F(XCHG_ReportTest, AReportTooLongForItsBufferIsCut) {
    const std::string message(700, 'm');
    InCallback(1, [&] { throw GLIB_Exception(1158002, message.c_str(), "XCHG_Test.cpp", 1); });
    // Exactly one note is expected, so the cut report is not split over several alerts.
    ASSERT_EQ(host.Viewer().Alerts().size(), 1u);
    const std::string& note = host.Viewer().Alerts()[0].text;
    EXPECT_EQ(note.size(), 511u);
    EXPECT_EQ(note.rfind("XCHG_Test::Run caught an exception: mmm", 0), 0u);
}

// FailAssertion must throw the framework's derived exception carrying the assertion code, the
// formatted message and the line. It must also leave one error alert (icon 1, one OK button, a
// beep) and one Error debug line from XCHG_Alert.
TEST_F(XCHG_ReportTest, AnAssertionAlertsLogsAndThrowsTheFrameworksException) {
    try {
        FailAssertion();
        FAIL() << "no exception";
    } catch (const GLIB_DerivedException<Tag_XCHG_Exception>& e) {
        EXPECT_EQ(e.code(), kXCHG_AssertionFailedCode);
        EXPECT_EQ(e.NMessage(), "Assertion failed: count > 0, file XCHG_Counter.cpp, line 42");
        EXPECT_EQ(e.line(), 42);
    }
    ASSERT_EQ(host.Viewer().Alerts().size(), 1u);
    const standin::HostAlert& alert = host.Viewer().Alerts()[0];
    EXPECT_EQ(alert.icon, 1);
    EXPECT_EQ(alert.buttons, std::vector<std::string>{"OK"});
    EXPECT_TRUE(alert.beep);
    const std::vector<std::string> lines = DebugLines();
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0].rfind("Error    XCHG_Alert", 0), 0u) << lines[0];
    EXPECT_NE(lines[0].find(":Assertion failed: count > 0"), std::string::npos) << lines[0];

    // A 600-character expression is cut: the 18 characters of "Assertion failed: " plus 493 'e's
    // make 511, the same limit as the report.
    const std::wstring expression(600, L'e');
    try {
        GLIB_CallAssertHandler(expression.c_str(), "XCHG_Counter.cpp", 7);
    } catch (const GLIB_DerivedException<Tag_XCHG_Exception>& e) {
        EXPECT_EQ(e.NMessage(), "Assertion failed: " + std::string(493, 'e'));
    }
}

// Icons 1, 2 and 3 log as Error, Warning and Info, and any other icon, here 0 and 4, logs as
// Debug. The word is padded to eight characters and followed by a space, and the line ends with
// ':' and the alert text.
TEST_F(XCHG_ReportTest, AnAlertGoesToTheHandlerAndIsLoggedAtTheSeverityOfItsIcon) {
    const struct {
        XCHG_AlertIcon icon;
        const char* word;
    } cases[] = {
        {1, "Error   "}, {2, "Warning "}, {3, "Info    "}, {0, "Debug   "}, {4, "Debug   "}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.icon);
        host.Viewer().ClearAlerts();
        host.Debugger().Clear();
        XCHG_Alert(c.icon, "Careful", 1);
        ASSERT_EQ(host.Viewer().Alerts().size(), 1u);
        EXPECT_EQ(host.Viewer().Alerts()[0].icon, c.icon);
        EXPECT_EQ(host.Viewer().Alerts()[0].text, "Careful");
        const std::vector<std::string> lines = DebugLines();
        ASSERT_EQ(lines.size(), 1u);
        EXPECT_EQ(lines[0].substr(0, 9), std::string(c.word) + " ");
        EXPECT_EQ(lines[0].substr(lines[0].size() - 8), ":Careful");
    }
}

TEST_F(XCHG_ReportTest, WithoutAnAlertHandlerOnlyWindowsShowsAMessageBox) {
    // Static because the handler is a plain function pointer, so its lambda cannot capture. It is
    // cleared here so a repeated run starts empty.
    static std::vector<std::string> handled;
    handled.clear();
    const XCHG_AlertHandlerPtr own = [](XCHG_AlertIcon, const char* text, XCHG_BeepMode) {
        handled.push_back(text);
    };
    // Installing returns the previous handler. This first call therefore shows that the default
    // was in place, and installing null below hands back the own handler.
    EXPECT_EQ(XCHG_InstallAlertHandler(own), &XCHG_DefaultAlertCallback);
    XCHG_Alert(1, "to the own handler", 1);
    EXPECT_EQ(handled, std::vector<std::string>{"to the own handler"});
    EXPECT_EQ(XCHG_InstallAlertHandler(nullptr), own);
#if GEOMETRY_FLAVOUR_WIN
    standin::WinClearMessageBoxes();
#endif
    XCHG_Alert(2, "without a handler", 1);
    EXPECT_TRUE(host.Viewer().Alerts().empty());
    // Both alerts are logged whether or not a handler takes them: one line for the handled alert
    // and one for this one.
    EXPECT_EQ(DebugLines().size(), 2u);
#if GEOMETRY_FLAVOUR_WIN
    ASSERT_EQ(standin::WinMessageBoxes().size(), 1u);
    EXPECT_EQ(standin::WinMessageBoxes()[0].text, "without a handler");
    EXPECT_EQ(standin::WinMessageBoxes()[0].caption, "XCHG_Alert");
    EXPECT_EQ(standin::WinMessageBoxes()[0].type, static_cast<UINT>(MB_OK));
#endif
}

// Each entry becomes one line: the severity word padded to nine characters, the file padded or cut
// to 35, " line", the number right-aligned in three places, ':' and the text. For example,
// "XCHG_Foo.cpp" has 12 characters, so 23 spaces follow it. FATAL, ASSERT and ERROR all log as
// Error, and unknown severities such as 7 and -1 log as Debug.
TEST_F(XCHG_ReportTest, ALogEntryBecomesOneDebugLineInTheLogFormat) {
    const std::string file40 = "XCHG_AVeryLongSourceFileNameForTheLog.cpp";
    const struct {
        GLIB_SEVERITY severity;
        std::string file;
        int line;
        std::string expected;
    } cases[] = {
        {GLIB_TRACE, "XCHG_Foo.cpp", 7,
         "Trace    XCHG_Foo.cpp" + std::string(23, ' ') + " line   7:hello"},
        {GLIB_FATAL, "F", 1234, "Error    F" + std::string(34, ' ') + " line 1234:hello"},
        {GLIB_ASSERT, file40, 12, "Error    " + file40.substr(0, 35) + " line  12:hello"},
        {GLIB_ERROR, "F", 1, "Error    F" + std::string(34, ' ') + " line   1:hello"},
        {GLIB_WARNING, "F", 1, "Warning  F" + std::string(34, ' ') + " line   1:hello"},
        {GLIB_DEBUG, "F", 1, "Debug    F" + std::string(34, ' ') + " line   1:hello"},
        {GLIB_INFO, "F", 1, "Info     F" + std::string(34, ' ') + " line   1:hello"},
        {static_cast<GLIB_SEVERITY>(7), "F", 1,
         "Debug    F" + std::string(34, ' ') + " line   1:hello"},
        {static_cast<GLIB_SEVERITY>(-1), "F", -5,
         "Debug    F" + std::string(34, ' ') + " line  -5:hello"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.expected);
        host.Debugger().Clear();
        XCHG_DefaultLogMessageCallback(c.severity, L"hello", c.file.c_str(), c.line);
        EXPECT_EQ(DebugLines(), std::vector<std::string>{c.expected});
    }

    // Through the installed handler; a text too long for the line is cut before its newline,
    // so that the next entry starts a line of its own.
    host.Debugger().Clear();
    const std::string longText(600, 't');
    GLIB_LogMessage::Log(GLIB_WARNING, longText.c_str(), "F", 3);
    GLIB_LogMessage::Log(GLIB_INFO, "next", "F", 4);
    const std::string header = "Warning  F" + std::string(34, ' ') + " line   3:";
    // The header is 9 + 35 + 10 = 54 characters, so 455 of the 600 t's fit in the 509 characters a
    // line keeps before its line end.
    EXPECT_EQ(DebugLines(),
              (std::vector<std::string>{header + std::string(509 - header.size(), 't'),
                                        "Info     F" + std::string(34, ' ') + " line   4:next"}));
}

// With every handler cleared, the private initialise step must return normally inside a plug-in
// call and install the framework's log, assert and alert handlers. A GLIB exception at level 1 is
// then reported as usual.
TEST_F(XCHG_ReportTest, TheInitialiseStepInstallsTheFrameworksHandlersOverTheDefaults) {
    GLIB_LogMessage::SetHandler(nullptr);
    GLIB_SetAssertHandler(nullptr);
    XCHG_InstallAlertHandler(nullptr);
    PDFL_ExceptionInitialize();
    ASSERT_TRUE(host.CallPlugin([] { XCHG_Plugin::cb_PrivateInitialize(); }).kind ==
                standin::PluginCallOutcome::kReturned);
    EXPECT_EQ(GLIB_LogMessage::GetHandler(), &XCHG_DefaultLogMessageCallback);
    EXPECT_EQ(GLIB_GetAssertHandler(), &iXCHG_DefaultGlibAssertCallback);
    // Installing returns the handler it replaces, so putting the default in also shows that the
    // default was what initialise left.
    EXPECT_EQ(XCHG_InstallAlertHandler(&XCHG_DefaultAlertCallback), &XCHG_DefaultAlertCallback);
    host.Viewer().ClearAlerts();
    InCallback(1, [] { throw GLIB_Exception(1158002, "file not found", "XCHG_Test.cpp", 1); });
    ASSERT_EQ(host.Viewer().Alerts().size(), 1u);
    EXPECT_EQ(host.Viewer().Alerts()[0].text,
              "XCHG_Test::Run caught an exception: file not found : code 1158002");
}
