/*
 * On Windows builds, tests GLIB_WinAnsiPathName, the plain wide and narrow wrappers, Win32
 * error-text lookup and MATH_DoublePoint output. TemporaryDrive maps drive C: onto a fresh
 * temporary folder through standin::WinSetDrive, so tests can create real files whose short names
 * the path conversion looks up. On destruction it undoes the mapping and removes the folder.
 * AnsiPath and AnsiPathFailure wrap the conversion, and the latter catches GLIB_Exception and
 * copies its code, message and detail parameters into a Failure for comparison.
 */
#if GEOMETRY_FLAVOUR_WIN

#include "GLIB_Exception.h"
#include "GLIB_LogMessage.h"
#include "GLIB_Win32TextUtils.h"
#include "MATH_DoublePoint.h"
#include "StandInFaults.h"

#include "windows.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace {

// A drive C: on a private temporary folder for one test.
class TemporaryDrive {
public:
    TemporaryDrive() {
        // mkdtemp replaces the XXXXXX in place, so the pattern is first copied into a writable,
        // zero-terminated buffer.
        std::string pattern = (std::filesystem::temp_directory_path() / "glib-XXXXXX").string();
        std::vector<char> name(pattern.begin(), pattern.end());
        name.push_back('\0');
        m_path = mkdtemp(name.data());
        standin::WinSetDrive(L'C', m_path);
    }
    ~TemporaryDrive() {
        standin::WinResetFileSystem();
        std::error_code ignored;
        std::filesystem::remove_all(m_path, ignored);
    }
    // Copying is deleted so that only one object resets the drive and removes the folder.
    TemporaryDrive(const TemporaryDrive&) = delete;
    TemporaryDrive& operator=(const TemporaryDrive&) = delete;

    // Creates any missing parent folders and writes one byte so the file exists.
    void Make(const std::string& relative) const {
        std::filesystem::path file = std::filesystem::path(m_path) / relative;
        std::filesystem::create_directories(file.parent_path());
        std::ofstream(file) << "x";
    }

private:
    std::string m_path;
};

std::string AnsiPath(const std::wstring& path, int size = 260) {
    // One byte longer than size and filled with '#', so bytes the conversion did not write stay
    // distinct from zeros.
    std::vector<char> buffer(size + 1, '#');
    GLIB_WinAnsiPathName(buffer.data(), path.c_str(), size);
    return buffer.data();
}

struct Failure {
    uint32_t code = 0;
    std::wstring message;
    std::vector<std::wstring> params;
};

Failure AnsiPathFailure(const std::wstring& path, int size = 260) {
    Failure failure;
    try {
        // Getting here means the call returned normally, which this helper counts as a failure.
        AnsiPath(path, size);
        ADD_FAILURE() << "no exception";
    } catch (const GLIB_Exception& exception) {
        failure.code = exception.code();
        failure.message = exception.WMessage();
        for (const GLIB_WString& param : exception.getDetailParameters()) {
            failure.params.push_back(param);
        }
    }
    return failure;
}

TEST(WinAnsiPathName, PrefixesAndComponentsConvert) {
    const struct {
        std::wstring path;
        std::string ansi;
    } cases[] = {
        {L"\\\\server\\share", "\\\\server\\share"},
        {L"\\\\server\\share\\dir\\file.txt", "\\\\server\\share\\dir\\file.txt"},
        {L"C:/Docs/a.txt", "C:\\Docs\\a.txt"},
        {L"C:\\Docs\\a.txt", "C:\\Docs\\a.txt"},
        {L"C:relative", "C:relative"},
        {L"dir\\caf\u00e9.txt", "dir\\caf\xe9.txt"},
        {L"", ""},
    };
    // Forward slashes become backslashes, UNC and drive-relative prefixes pass through, and
    // characters the code page can spell convert directly.
    for (const auto& c : cases) {
        EXPECT_EQ(c.ansi, AnsiPath(c.path));
    }
}

TEST(WinAnsiPathName, AComponentTheCodePageCannotSpellBecomesTheShortNameOfTheItem) {
    TemporaryDrive drive;
    // The names are given as UTF-8 bytes that match the wide paths used below.
    drive.Make("Docs/\xd0\x9e\xd1\x82\xd1\x87\xd0\xb5\xd1\x82.txt");
    drive.Make("\xc4\x81rchive/f.txt");
    // A component with characters the code page lacks becomes the short name of the item, so the
    // item must exist on the drive.
    EXPECT_EQ("C:\\Docs\\_____~1.TXT", AnsiPath(L"C:\\Docs\\\u041e\u0442\u0447\u0435\u0442.txt"));
    // A best-fit look-alike ("a" for U+0101) would name another file.
    EXPECT_EQ("C:\\_RCHIV~1\\f.txt", AnsiPath(L"C:\\\u0101rchive\\f.txt"));

    // A component with no ANSI form and no file behind it throws with the FindFirstFileW message,
    // the path as the first two parameters and the system error text as the third.
    Failure missing = AnsiPathFailure(L"C:\\Docs\\\u0416.txt");
    EXPECT_EQ(1125006u, missing.code);
    EXPECT_EQ(L"FindFirstFileW() failed", missing.message);
    ASSERT_EQ(3u, missing.params.size());
    EXPECT_EQ(L"C:\\Docs\\\u0416.txt", missing.params[0]);
    EXPECT_EQ(L"C:\\Docs\\\u0416.txt", missing.params[1]);
    EXPECT_EQ(L"The system cannot find the file specified.\r\n (code: 2)", missing.params[2]);

    // A wildcard in the path gives the same lookup failure.
    Failure wildcard = AnsiPathFailure(L"C:\\D*\\\u0416.txt");
    EXPECT_EQ(1125006u, wildcard.code);
    EXPECT_EQ(L"FindFirstFileW() failed", wildcard.message);
}

TEST(WinAnsiPathName, RefusedPathsThrowTheirCodes) {
    const struct {
        std::wstring path;
        int size;
        uint32_t code;
        std::wstring message;
    } cases[] = {
        {L"\\\\server", 260, 1125005, L"Incomplete UNC PathName"},
        {L"\\\\\u0416\\share", 260, 1125006, L"WideCharToMultiByte() failed"},
        {L"C:\\" + std::wstring(300, L'a'), 400, 1125006, L"The path is too long"},
        {L"C:\\Docs\\a.txt", 8, 1125006, L"The ANSI path does not fit its buffer"},
        {L"\\\\server\\share\\x", 10, 1125006, L"WideCharToMultiByte() failed"},
    };
    // Every refused path is reported with the input path as its first detail parameter. The
    // message tells which check refused it: an incomplete UNC name, a conversion failure, an
    // over-long path or a buffer too small.
    for (const auto& c : cases) {
        Failure failure = AnsiPathFailure(c.path, c.size);
        EXPECT_EQ(c.code, failure.code);
        EXPECT_EQ(c.message, failure.message);
        ASSERT_FALSE(failure.params.empty());
        EXPECT_EQ(c.path, failure.params[0]);
    }
}

TEST(WinConversions, PlainWrappersConvertWithTheTerminator) {
    char narrow[16];
    // The result counts the terminator, so five characters give 6.
    EXPECT_EQ(6, GLIB_WinWToN(L"caf\u00e9s", narrow, sizeof narrow));
    EXPECT_STREQ("caf\xe9s", narrow);
    wchar_t wide[16];
    EXPECT_EQ(4, GLIB_WinNToW(wide,
                              "\x80"
                              "ab",
                              16));
    EXPECT_EQ(std::wstring(L"\u20acab"), std::wstring(wide));
    // A destination too small for the whole text gives 0.
    EXPECT_EQ(0, GLIB_WinWToN(L"too long", narrow, 3));
}

// Collects warning texts from RecordWarning; the test that reads it clears it first.
std::vector<std::wstring> warnings;

// Log handler that keeps only warnings and ignores the file and line.
void RecordWarning(GLIB_SEVERITY severity, const wchar_t* message, const char*, int) {
    if (severity == GLIB_WARNING) {
        warnings.push_back(message);
    }
}

TEST(Win32ErrorString, SystemTextsEndWithTheCodeAndTheBufferIsFreed) {
    const struct {
        uint32_t code;
        const wchar_t* text;
    } cases[] = {
        {2, L"The system cannot find the file specified.\r\n (code: 2)"},
        {317, L"The system cannot find message text for message number 0x%1 in the message file "
              L"for %2.\r\n (code: 317)"},
        {99999, L"The error string could not be translated (code: 99999)"},
    };
    for (const auto& c : cases) {
        // Comparing LiveLocalBlocks before and after each lookup shows that every buffer the
        // lookup allocates is freed again. A code with no system text gives a fixed fallback that
        // still names the code.
        int blocksBefore = standin::LiveLocalBlocks();
        EXPECT_EQ(c.text, GLIB_Win32ErrorWString(c.code));
        EXPECT_EQ(blocksBefore, standin::LiveLocalBlocks());
    }
    EXPECT_EQ("Access is denied.\r\n (code: 5)", GLIB_Win32ErrorString(5));
}

TEST(Win32ErrorString, AFailingLocalFreeIsLoggedAsAWarning) {
    warnings.clear();
    GLIB_LogHandlerPtr previous = GLIB_LogMessage::SetHandler(RecordWarning);
    // LocalFree fails once. The text is still returned, and one warning carries the error code.
    standin::FailNextCall("LocalFree", ERROR_INVALID_HANDLE);
    GLIB_WString text = GLIB_Win32ErrorWString(5);
    // The previous handler is restored before any assertion, so a failed check cannot leave the
    // recorder installed.
    GLIB_LogMessage::SetHandler(previous);
    EXPECT_EQ(L"Access is denied.\r\n (code: 5)", text);
    ASSERT_EQ(1u, warnings.size());
    EXPECT_EQ(L"Failed to free buffer returned by FormatMessage() with LocalFree() - memory was "
              L"leaked. Error = 6",
              warnings[0]);
}

TEST(MathDoublePoint, WritesBothCoordinatesInParentheses) {
    std::ostringstream narrow;
    // Coordinates use default stream formatting, so 2 prints as "2" and a default point prints as
    // zeros.
    narrow << MATH_DoublePoint(1.5, 2);
    EXPECT_EQ("( 1.5, 2 )", narrow.str());
    std::wostringstream wide;
    wide << MATH_DoublePoint();
    EXPECT_EQ(L"( 0, 0 )", wide.str());
    // MATH_DegreesToRadians must equal pi divided by 180.
    EXPECT_DOUBLE_EQ(3.141592653589793 / 180, MATH_DegreesToRadians);
}

} // namespace

#endif
