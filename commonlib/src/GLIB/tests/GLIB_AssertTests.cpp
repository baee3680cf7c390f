/*
 * Tests setting the assert handler and the default handler, checking its log entry, its line on
 * standard error and the GLIB_FatalException it throws. The recording handlers push into
 * file-scope vectors, which each test clears first.
 */
#include "GLIB_Assert.h"
#include "GLIB_FatalException.h"
#include "GLIB_GlobalsTestSupport.h"
#include "GLIB_LogMessage.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

struct Logged {
    GLIB_SEVERITY severity;
    std::wstring message;
    std::string file;
    int line;
};
std::vector<Logged> logged;

void RecordingLogHandler(GLIB_SEVERITY severity, const wchar_t* message, const char* file,
                         int line) {
    logged.push_back(Logged{severity, message, file, line});
}

std::vector<std::wstring> asserted;

void RecordingAssertHandler(const wchar_t* expression, const char*, int) {
    asserted.push_back(expression);
}

TEST(AssertHandler, SettingNullRestoresTheDefaultAndReturnsThePrevious) {
    asserted.clear();
    EXPECT_EQ(GLIB_GetAssertHandler(), &GLIB_DefaultAssertHandler);
    // Setting a handler returns the one it replaces, here the default.
    EXPECT_EQ(GLIB_SetAssertHandler(RecordingAssertHandler), &GLIB_DefaultAssertHandler);
    GLIB_CallAssertHandler(L"a == b", "F", 1);
    EXPECT_EQ(asserted, std::vector<std::wstring>{L"a == b"});
    // Passing null puts the default back and still returns the handler it replaced.
    EXPECT_EQ(GLIB_SetAssertHandler(nullptr), &RecordingAssertHandler);
    EXPECT_EQ(GLIB_GetAssertHandler(), &GLIB_DefaultAssertHandler);
}

TEST(AssertHandler, DefaultLogsAtAssertWritesToStandardErrorAndThrowsTheExpression) {
    logged.clear();
    const GLIB_LogHandlerPtr previous = GLIB_LogMessage::SetHandler(RecordingLogHandler);
    // Standard error is collected while captured lives, so the whole line written by the default
    // handler can be compared.
    glib_test::CapturedStandardError captured;
    try {
        GLIB_DefaultAssertHandler(L"E", "F", 7);
        ADD_FAILURE() << "no exception";
    } catch (const GLIB_FatalException& exception) {
        EXPECT_EQ(exception.WMessage(), L"E");
    }
    // The previous log handler is put back before the ASSERT below, because a failed ASSERT
    // returns at once and would leave the recording handler installed.
    GLIB_LogMessage::SetHandler(previous);

    ASSERT_EQ(logged.size(), 1u);
    EXPECT_EQ(logged[0].severity, GLIB_ASSERT);
    EXPECT_EQ(logged[0].message, L"E in F:7");
    EXPECT_EQ(logged[0].file, "GLIB_Assert");
    EXPECT_EQ(logged[0].line, 78);
    EXPECT_EQ(captured.Text(), "Assertion failed, E, file F, line 7\n");
}

} // namespace
