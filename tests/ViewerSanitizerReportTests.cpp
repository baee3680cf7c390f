// Sanitizer builds only: a sanitizer's report at the viewer's exit fails the test that ran it, also
// when the run fails on purpose and the test finds the message it expects. A preloaded library
// ends the viewer in the report.
#include "ViewerEndToEnd.h"

#include <gmock/gmock.h>
#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

#include <fstream>
#include <string>

namespace {

using standin::ShellQuoted;
using standin_test::kSanitizerReportStatus;
using standin_test::ViewerEndToEnd;
using standin_test::ViewerRun;
using ::testing::HasSubstr;

const char kSanitizerFailure[] = "a sanitizer reported an error";

// The shell's prefix that runs the viewer with the library that ends it in the report named
// (double-free, leak or undefined).
std::string EndingInReport(const std::string& report) {
    return "LD_PRELOAD=" + ShellQuoted(SANITIZER_REPORT_PRELOAD) +
           " SANITIZER_REPORT_AT_EXIT=" + report + " ";
}

TEST_F(ViewerEndToEnd, ASanitizersReportFailsARunThatFailsOnPurpose) {
    const std::string missing = m_folder.File("missing.pdf");
    const struct {
        const char* report;
        const char* message;
    } kCases[] = {
        {"double-free", "ERROR: AddressSanitizer: attempting double-free"},
        {"leak", "ERROR: LeakSanitizer: detected memory leaks"},
        {"undefined", "runtime error: signed integer overflow"},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.report);
        ViewerRun run{};
        EXPECT_NONFATAL_FAILURE(run =
                                    Viewer("open " + missing + "\n", "", EndingInReport(c.report)),
                                kSanitizerFailure);
        EXPECT_THAT(run.output, HasSubstr("job.script:1: cannot open \"" + missing + "\""));
        EXPECT_THAT(run.output, HasSubstr(c.message));
        EXPECT_EQ(run.exitCode, kSanitizerReportStatus) << "set by the tests' environment";
    }
}

// Where a test reads standard output alone, the status tells the report; where the status is a
// later command's, the output does.
TEST_F(ViewerEndToEnd, ASanitizersReportFailsARunThatTheTestSeesOnlyInPart) {
    const std::string script = m_folder.File("failing.script");
    std::ofstream(script) << "open " << m_folder.File("missing.pdf") << "\n";
    const std::string viewer = EndingInReport("double-free") + ShellQuoted(VIEWER_PROGRAM) +
                               " --script " + ShellQuoted(script) + " " +
                               ShellQuoted(GEOMETRY_MODULE);
    const struct {
        const char* what;
        std::string commandLine;
        int exitCode;
    } kCases[] = {
        {"standard output alone", "(" + viewer + " 2>/dev/null)", kSanitizerReportStatus},
        {"a later command's status", "(" + viewer + "; true)", 0},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.what);
        standin::ExternalToolResult run;
        EXPECT_NONFATAL_FAILURE(run = RunChecked(c.commandLine), kSanitizerFailure);
        EXPECT_EQ(run.exitCode, c.exitCode) << run.output;
    }
}

} // namespace
