// The viewer ends cleanly after a session with two documents: the module's thread-local data sits
// in the static TLS block, so the sanitizer's leak check at exit never has to guess where a
// heap-allocated TLS block of the unloaded module lies.
#include "SamplePdf.h"
#include "ViewerEndToEnd.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <sstream>
#include <string>

namespace {

using standin::ShellQuoted;
using standin_test::ViewerEndToEnd;
using standin_test::ViewerRun;
using ::testing::HasSubstr;
using ::testing::Not;

// The lines in which AddressSanitizer (at verbosity 2) tells a thread-local block that it had to
// find by guessing: every block it is asked about must be part of the static TLS block.
[[maybe_unused]] std::string GuessedTlsBlocks(const std::string& output) {
    std::istringstream lines(output);
    std::string line;
    std::string guessed;
    bool blockAsked = false;
    while (std::getline(lines, line)) {
        if (blockAsked && line.find("static tls") == std::string::npos) {
            guessed += line + "\n";
        }
        blockAsked = line.find("__tls_get_addr:") != std::string::npos &&
                     line.find("tls_beg:") != std::string::npos;
    }
    return guessed;
}

TEST_F(ViewerEndToEnd, TwoDocumentsOpenedByRelativeNameThenQuitEndCleanly) {
    standin::SamplePdf letter;
    letter.pageTreeEntries = "/MediaBox [0 0 612 792]";
    letter.pageEntries = {"", "/TrimBox [36 36 576 756]", "", "", ""};
    letter.Write(m_folder.File("first.pdf"));
    standin::SamplePdf a4;
    a4.pageTreeEntries = "";
    a4.pageEntries = {"/MediaBox [0 0 595 842] /TrimBox [20 20 575 822]",
                      "/MediaBox [0 0 595 842]"};
    a4.Write(m_folder.File("second.pdf"));

    // Verbosity 2 makes AddressSanitizer tell each thread-local block it is asked about; other
    // builds ignore it.
    const ViewerRun run =
        Viewer("open second.pdf\nquit\n", "--open first.pdf",
               "cd " + ShellQuoted(m_folder.Path()) +
                   " && ASAN_OPTIONS=\"${ASAN_OPTIONS:+$ASAN_OPTIONS:}verbosity=2\" ");
    EXPECT_EQ(run.exitCode, 0) << run.output;
    EXPECT_THAT(run.output, Not(HasSubstr("LeakSanitizer has encountered a fatal error")));
#if defined(__SANITIZE_ADDRESS__)
    ASSERT_THAT(run.output, HasSubstr("AddressSanitizer Init done"));
    EXPECT_EQ(GuessedTlsBlocks(run.output), "");
#endif
}

} // namespace
