/*
 * Tests how GLIB_LogMessage routes entries to the installed handler, the severity names and the
 * single line that GLIB_DefaultLogMessageHandler writes to standard error. InstalledHandler swaps
 * in a recording or throwing handler for one test and restores the previous one afterwards;
 * CapturedStandardError catches the default handler's text. On the Windows flavour, ConsoleTest
 * makes standard output a console with a known attribute through the standin functions and records
 * the attribute in effect for every character written, to check the colour chosen for each
 * severity and that the attribute is restored.
 */
#include "GLIB_FatalException.h"
#include "GLIB_GlobalsTestSupport.h"
#include "GLIB_LogMessage.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#if GEOMETRY_FLAVOUR_WIN
#include "StandInFaults.h"
#include "windows.h"
#endif

namespace {

using glib_test::CapturedStandardError;

// One call to the handler; the strings are copies, so they outlive the pointers passed in.
struct Entry {
    GLIB_SEVERITY severity;
    std::wstring message;
    std::string file;
    int line;
    int heldLockEntries;
};

std::vector<Entry> entries;

void RecordingHandler(GLIB_SEVERITY severity, const wchar_t* message, const char* file, int line) {
    // The lock count is read inside the handler, showing what Log held while calling it.
    entries.push_back(Entry{severity, message, file, line, glib_test::HeldLockEntries()});
}

void ThrowingHandler(GLIB_SEVERITY, const wchar_t*, const char*, int) {
    throw std::runtime_error("handler failed");
}

// Installs a handler for one test and puts the one before back.
class InstalledHandler {
public:
    // SetHandler returns the handler it replaces, which the destructor puts back; entries is
    // cleared only after the swap.
    explicit InstalledHandler(GLIB_LogHandlerPtr handler)
        : m_previous(GLIB_LogMessage::SetHandler(handler)) {
        entries.clear();
    }
    ~InstalledHandler() { GLIB_LogMessage::SetHandler(m_previous); }

private:
    GLIB_LogHandlerPtr m_previous;
};

// Values 0 to 6 have their own names; anything else, such as 7, -1 or 1000, reads INFO.
TEST(SeverityToStr, NamesEachSeverityAndInfoForAnyOtherValue) {
    const struct {
        int32_t value;
        const char* name;
    } cases[] = {{0, "FATAL"}, {1, "ASSERT"}, {2, "ERROR"}, {3, "WARNING"}, {4, "TRACE"},
                 {5, "DEBUG"}, {6, "INFO"},   {7, "INFO"},  {-1, "INFO"},   {1000, "INFO"}};
    for (const auto& each : cases) {
        EXPECT_STREQ(SeverityToStr(static_cast<GLIB_SEVERITY>(each.value)), each.name)
            << each.value;
    }
}

TEST(LogMessage, HandsTheEntryToTheInstalledHandlerOutsideTheLock) {
    InstalledHandler installed(RecordingHandler);
    // Narrow text reaches the handler widened.
    GLIB_LogMessage::Log(GLIB_WARNING, "narrow text", "GFIL_Win", 12);
    GLIB_LogMessage::Log(GLIB_INFO, L"wide text", "FILT", 3);
    ASSERT_EQ(entries.size(), 2u);
    EXPECT_EQ(entries[0].severity, GLIB_WARNING);
    EXPECT_EQ(entries[0].message, L"narrow text");
    EXPECT_EQ(entries[0].file, "GFIL_Win");
    EXPECT_EQ(entries[0].line, 12);
    EXPECT_EQ(entries[1].message, L"wide text");
    // Meaningful only on Windows, where HeldLockEntries counts; the handler runs with no critical
    // section held.
    EXPECT_EQ(entries[0].heldLockEntries, 0);
}

// The handler sees the FATAL entry first, then Log throws GLIB_FatalException carrying the same
// wide text.
TEST(LogMessage, FatalEntryGoesThroughTheHandlerAndThenThrowsItsText) {
    InstalledHandler installed(RecordingHandler);
    try {
        GLIB_LogMessage::Log(GLIB_FATAL, L"GetUpdateRect failed", "XCHG_AVWindowObj", 654);
        ADD_FAILURE() << "no exception";
    } catch (const GLIB_FatalException& exception) {
        EXPECT_EQ(exception.WMessage(), L"GetUpdateRect failed");
    }
    ASSERT_EQ(entries.size(), 1u);
    EXPECT_EQ(entries[0].severity, GLIB_FATAL);
}

// The handler's runtime_error propagates for FATAL as well, so no GLIB_FatalException follows it.
TEST(LogMessage, ExceptionOfTheHandlerReachesTheCallerInsteadOfTheFatalOne) {
    InstalledHandler installed(ThrowingHandler);
    const int handles = GLIB_GlobalsInstTestAccess::RefCount();
    EXPECT_THROW(GLIB_LogMessage::Log(GLIB_FATAL, "x", "F", 1), std::runtime_error);
    EXPECT_THROW(GLIB_LogMessage::Log(GLIB_INFO, "x", "F", 1), std::runtime_error);
    // An unchanged count shows a throwing handler leaves no extra GLIB_GlobalsInst reference
    // behind.
    EXPECT_EQ(GLIB_GlobalsInstTestAccess::RefCount(), handles);
}

TEST(LogMessage, SetHandlerWithNullInstallsTheDefaultAndReturnsThePrevious) {
    const GLIB_LogHandlerPtr original = GLIB_LogMessage::SetHandler(RecordingHandler);
    EXPECT_EQ(GLIB_LogMessage::GetHandler(), &RecordingHandler);
    EXPECT_EQ(GLIB_LogMessage::SetHandler(nullptr), &RecordingHandler);
    EXPECT_EQ(GLIB_LogMessage::GetHandler(), &GLIB_DefaultLogMessageHandler);
    GLIB_LogMessage::SetHandler(original);
}

// Format is severity, file, line in parentheses, then message: WARNING with F, 12 and T gives
// "WARNING: F(12): T", a negative line prints as (-3), and a wide character with no narrow form
// comes out as '?'.
TEST(DefaultLogHandler, WritesSeverityFileLineAndMessageAsOneLine) {
    const wchar_t unmappable[] = {L'T', 0x4E2D, 0};
    const struct {
        int32_t severity;
        const wchar_t* message;
        const char* file;
        int line;
        const char* expected;
    } cases[] = {
        {GLIB_WARNING, L"T", "F", 12, "WARNING: F(12): T\n"},
        {GLIB_INFO, L"started", "GLIB_Demo", -3, "INFO: GLIB_Demo(-3): started\n"},
        {7, L"seven", "F", 0, "INFO: F(0): seven\n"},
        {GLIB_ERROR, unmappable, "F", 1, "ERROR: F(1): T?\n"},
    };
    for (const auto& each : cases) {
        // A fresh capture per case keeps each case's text apart.
        CapturedStandardError captured;
        GLIB_DefaultLogMessageHandler(static_cast<GLIB_SEVERITY>(each.severity), each.message,
                                      each.file, each.line);
        EXPECT_EQ(captured.Text(), each.expected);
    }
}

// Depends on every earlier test having restored the default, as InstalledHandler does.
TEST(DefaultLogHandler, IsTheHandlerThatLogUsesUntilAnotherIsInstalled) {
    CapturedStandardError captured;
    GLIB_LogMessage::Log(GLIB_INFO, "through Log", "GLIB_LogMessageTests", 5);
    EXPECT_EQ(captured.Text(), "INFO: GLIB_LogMessageTests(5): through Log\n");
}

#if GEOMETRY_FLAVOUR_WIN

// Keeps what is written to std::cerr together with the console attribute at the time of writing.
class AttributeRecordingBuffer : public std::streambuf {
public:
    std::string text;
    std::vector<WORD> attributes;

protected:
    // A streambuf with no put area sends every character here, so each one is paired with the
    // attribute in effect as it is written.
    int overflow(int character) override {
        if (character != traits_type::eof()) {
            text.push_back(static_cast<char>(character));
            attributes.push_back(standin::ConsoleAttribute());
        }
        return character;
    }
};

// Standard output made a console of attribute 0x1F (white on blue) for one test.
class ConsoleTest : public ::testing::Test {
protected:
    // Clearing the changes after setting 0x1F means that only the handler's own attribute changes
    // are counted.
    ConsoleTest() : m_previous(std::cerr.rdbuf(&buffer)) {
        standin::SetStandardOutputIsConsole(true);
        standin::SetConsoleAttribute(0x1F);
        standin::ClearConsoleAttributeChanges();
    }
    ~ConsoleTest() override {
        std::cerr.rdbuf(m_previous);
        standin::SetStandardOutputIsConsole(false);
        standin::ClearConsoleAttributeChanges();
        // Clears any fault a case injected so that it cannot reach a later test.
        standin::ClearFaults();
    }

    AttributeRecordingBuffer buffer;

private:
    std::streambuf* m_previous;
};

// For each severity, the first and last characters are written in its colour, and the attribute
// goes to that colour and then back to 0x1F: GLIB_WARNING gives 0x1E then 0x1F; 7 and -1 behave
// like GLIB_INFO.
TEST_F(ConsoleTest, ColoursTheLineBySeverityAndRestoresTheAttribute) {
    const struct {
        int32_t severity;
        WORD colour;
    } cases[] = {{GLIB_FATAL, 0x1C},   {GLIB_ASSERT, 0x1C}, {GLIB_ERROR, 0x1C},
                 {GLIB_WARNING, 0x1E}, {GLIB_TRACE, 0x17},  {GLIB_DEBUG, 0x17},
                 {GLIB_INFO, 0x1A},    {7, 0x1A},           {-1, 0x1A}};
    for (const auto& each : cases) {
        SCOPED_TRACE(each.severity);
        buffer.text.clear();
        buffer.attributes.clear();
        standin::ClearConsoleAttributeChanges();
        GLIB_DefaultLogMessageHandler(static_cast<GLIB_SEVERITY>(each.severity), L"m", "F", 1);
        ASSERT_FALSE(buffer.attributes.empty());
        EXPECT_EQ(buffer.attributes.front(), each.colour);
        EXPECT_EQ(buffer.attributes.back(), each.colour);
        EXPECT_EQ(standin::ConsoleAttributeChanges(), (std::vector<WORD>{each.colour, 0x1F}));
        EXPECT_EQ(standin::ConsoleAttribute(), 0x1F);
    }
}

// Neither a non-console output nor a failing GetConsoleScreenBufferInfo stops the line; it is
// written plain, with no attribute changes.
TEST_F(ConsoleTest, WritesWithoutColourWhenStandardOutputIsNoConsole) {
    const struct {
        const char* what;
        bool console;
        bool failInfo;
    } cases[] = {{"not a console", false, false}, {"buffer info fails", true, true}};
    for (const auto& each : cases) {
        SCOPED_TRACE(each.what);
        buffer.text.clear();
        standin::SetStandardOutputIsConsole(each.console);
        if (each.failInfo) {
            standin::FailNextCall("GetConsoleScreenBufferInfo", 6);
        }
        GLIB_DefaultLogMessageHandler(GLIB_ERROR, L"plain", "F", 2);
        EXPECT_EQ(buffer.text, "ERROR: F(2): plain\n");
        EXPECT_TRUE(standin::ConsoleAttributeChanges().empty());
    }
}

#endif

} // namespace
