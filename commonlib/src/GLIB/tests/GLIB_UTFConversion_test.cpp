/*
 * Checks the UTF-8 to UTF-16 converter and its reverse against cases printed by utf_cases.py, a
 * Python script beside the tests, plus hand-written cases for null pointers and small buffers.
 * PythonCases runs the script through RunCommand, splits its output into lines and turns each line
 * into an ExpectedConversion. The two table tests compare every case, report the first ten
 * mismatches, and then expect the total to be zero.
 */
#include "GLIB_StringTestSupport.h"
#include "GLIB_TextUtils.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace glib_string_test;

namespace {

// One case from the script. valid is false when the script marked the input invalid, and output
// then stays empty.
struct ExpectedConversion {
    std::vector<unsigned long> input;
    bool valid;
    std::vector<unsigned long> output;
};

// Each line of the Python helper: the input, then its conversion or "-" when it is invalid.
std::vector<ExpectedConversion> PythonCases(const char* direction) {
    std::string output;
    const std::string command = "/usr/bin/python3 " + TestFolder() + "/utf_cases.py " + direction;
    EXPECT_TRUE(RunCommand(command, &output)) << command;
    std::vector<ExpectedConversion> cases;
    for (const std::string& line : Lines(output)) {
        // Each line is read as the input, then " : ", then the result, where "-" marks invalid
        // input.
        const size_t colon = line.find(" : ");
        const std::string result = line.substr(colon + 3);
        cases.push_back({HexNumbers(line.substr(0, colon)), result != "-",
                         HexNumbers(result == "-" ? "" : result)});
    }
    return cases;
}

// Writes each value in upper-case hex followed by a space, for failure messages.
std::string Hex(const std::vector<unsigned long>& values) {
    std::string text;
    for (unsigned long value : values) {
        char digits[16];
        std::snprintf(digits, sizeof(digits), "%lX ", value);
        text += digits;
    }
    return text;
}

} // namespace

TEST(GLIB_UTF8ToUTF16, AgreesWithPythonOnEveryLeadByteAndItsFollowers) {
    const std::vector<ExpectedConversion> cases = PythonCases("utf8");
    ASSERT_FALSE(cases.empty());
    int mismatches = 0;
    for (const ExpectedConversion& expected : cases) {
        // Each value becomes one char, so the utf8 input values are single bytes.
        std::string src(expected.input.begin(), expected.input.end());
        wchar_t dst[16];
        const int count = GLIB_UTF8ToUTF16(src.c_str(), dst, 16);
        const std::vector<unsigned long> units(dst, dst + count);
        // A valid case must give a positive count, the expected units and a terminator right after
        // them. An invalid case must give zero and the empty text.
        const bool agrees = expected.valid
                                ? count > 0 && units == expected.output && dst[count] == 0
                                : count == 0 && dst[0] == 0;
        // Only the first ten mismatches are printed, and the final EXPECT_EQ still checks the
        // total.
        if (!agrees && ++mismatches <= 10) {
            ADD_FAILURE() << "input " << Hex(expected.input) << "gave " << Hex(units);
        }
    }
    EXPECT_EQ(0, mismatches);
}

TEST(GLIB_UTF16ToUTF8, AgreesWithPythonOnSurrogatesAndEncodingBoundaries) {
    const std::vector<ExpectedConversion> cases = PythonCases("utf16");
    ASSERT_FALSE(cases.empty());
    int mismatches = 0;
    for (const ExpectedConversion& expected : cases) {
        std::wstring src(expected.input.begin(), expected.input.end());
        char dst[32];
        const int count = GLIB_UTF16ToUTF8(src.c_str(), dst, 32);
        std::vector<unsigned long> bytes;
        for (int i = 0; i < count; ++i) {
            bytes.push_back(static_cast<unsigned char>(dst[i]));
        }
        const bool agrees = expected.valid ? bytes == expected.output && dst[count] == 0
                                           : count == 0 && dst[0] == 0;
        if (!agrees && ++mismatches <= 10) {
            ADD_FAILURE() << "input " << Hex(expected.input) << "gave " << Hex(bytes);
        }
    }
    EXPECT_EQ(0, mismatches);
}

TEST(GLIB_UTF16ToUTF8, NullAndTinyBuffers) {
    char dst[4] = {'x', 'x', 'x', 'x'};
    // A null destination or zero size returns 0 without writing. A null source writes the empty
    // text, and size 1 fits only the terminator.
    EXPECT_EQ(0, GLIB_UTF16ToUTF8(L"a", nullptr, 4));
    EXPECT_EQ(0, GLIB_UTF16ToUTF8(L"a", dst, 0));
    EXPECT_EQ('x', dst[0]);
    EXPECT_EQ(0, GLIB_UTF16ToUTF8(nullptr, dst, 4));
    EXPECT_EQ(0, dst[0]);
    dst[0] = 'x';
    EXPECT_EQ(0, GLIB_UTF16ToUTF8(L"a", dst, 1));
    EXPECT_EQ(0, dst[0]);
}

TEST(GLIB_UTF16ToUTF8, StopsBeforeACharacterThatDoesNotFit) {
    // U+00E9 needs two bytes; with room for three only the first character and "a" fit.
    const wchar_t src[] = {0x61, 0xE9, 0xE9, 0};
    char dst[4];
    EXPECT_EQ(3, GLIB_UTF16ToUTF8(src, dst, 4));
    EXPECT_EQ(std::string("a\xC3\xA9"), dst);
    const wchar_t pair[] = {0x61, 0xD83D, 0xDE00, 0};
    // The pair needs four bytes in UTF-8, which do not fit after "a", so the conversion stops
    // before it rather than splitting it.
    EXPECT_EQ(1, GLIB_UTF16ToUTF8(pair, dst, 4));
    EXPECT_EQ(std::string("a"), dst);
}

TEST(GLIB_UTF8ToUTF16, NullAndTinyBuffers) {
    wchar_t dst[4] = {L'x', L'x', L'x', L'x'};
    EXPECT_EQ(0, GLIB_UTF8ToUTF16("a", nullptr, 4));
    EXPECT_EQ(0, GLIB_UTF8ToUTF16("a", dst, 0));
    EXPECT_EQ(L'x', dst[0]);
    EXPECT_EQ(0, GLIB_UTF8ToUTF16(nullptr, dst, 4));
    EXPECT_EQ(0, dst[0]);
    dst[0] = L'x';
    EXPECT_EQ(0, GLIB_UTF8ToUTF16("a", dst, 1));
    EXPECT_EQ(0, dst[0]);
}

TEST(GLIB_UTF8ToUTF16, FullBufferEndsTheTextAndPairsAreNotSplit) {
    wchar_t dst[3];
    // Size 3 leaves room for two units plus the terminator, so "abc" is cut after "ab".
    EXPECT_EQ(2, GLIB_UTF8ToUTF16("abc", dst, 3));
    EXPECT_EQ(std::wstring(L"ab"), dst);
    // U+1F600 takes two units; only one is left after "a".
    EXPECT_EQ(1, GLIB_UTF8ToUTF16("a\xF0\x9F\x98\x80", dst, 3));
    EXPECT_EQ(std::wstring(L"a"), dst);
    wchar_t pair[3];
    // With room for both units, the pair comes out as 0xD83D followed by 0xDE00.
    EXPECT_EQ(2, GLIB_UTF8ToUTF16("\xF0\x9F\x98\x80", pair, 3));
    EXPECT_EQ(0xD83D, pair[0]);
    EXPECT_EQ(0xDE00, pair[1]);
}
