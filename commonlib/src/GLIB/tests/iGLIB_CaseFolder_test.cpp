/*
 * Checks the case-folding table and the folder built on it. The table must match, entry for entry,
 * what the Python tool lists, and must keep its sorted layout with full foldings ahead of simple
 * ones. Fold is checked on chosen texts, and GLIB_CompareFolded on ordered pairs.
 */
#include "GLIB_StringTestSupport.h"
#include "GLIB_TextUtils.h"
#include "iGLIB_CaseFolder.h"
#include "iGLIB_CaseFoldingTable.h"

#include <gtest/gtest.h>

using namespace glib_string_test;

// Each output line holds hex numbers: the code first, then its replacement units. The test
// compares that with entry.code followed by entry.length replacement units.
TEST(iGLIB_CaseFoldingTable, IsWhatThePythonGeneratorDerivesFromUnicodeData) {
    std::string output;
    const std::string command =
        "/usr/bin/python3 " + TestFolder() + "/../tools/case_folding_table.py --list";
    ASSERT_TRUE(RunCommand(command, &output)) << command;
    const std::vector<std::string> lines = Lines(output);
    // A count mismatch stops the test before any indexing, so the loop never reads past either
    // side.
    ASSERT_EQ(lines.size(), iGLIB_CaseFoldingTableSize);
    for (size_t i = 0; i < lines.size(); ++i) {
        const std::vector<unsigned long> expected = HexNumbers(lines[i]);
        const iGLIB_CaseFoldingEntry& entry = iGLIB_CaseFoldingTable[i];
        std::vector<unsigned long> actual{entry.code};
        actual.insert(actual.end(), entry.replacement, entry.replacement + entry.length);
        ASSERT_EQ(expected, actual) << "entry " << i << ": " << lines[i];
    }
}

// The table must be sorted by code, and a code may appear twice. In that case the longer full
// folding comes first and the one-unit simple folding second, and there are 27 such pairs.
TEST(iGLIB_CaseFoldingTable, HoldsUnicode4Content) {
    EXPECT_EQ(829u, iGLIB_CaseFoldingTableSize);
    int doubles = 0;
    for (size_t i = 1; i < iGLIB_CaseFoldingTableSize; ++i) {
        const iGLIB_CaseFoldingEntry& previous = iGLIB_CaseFoldingTable[i - 1];
        const iGLIB_CaseFoldingEntry& entry = iGLIB_CaseFoldingTable[i];
        ASSERT_LE(previous.code, entry.code);
        if (previous.code == entry.code) {
            ++doubles;
            EXPECT_GT(previous.length, 1) << std::hex << entry.code << " full folding first";
            EXPECT_EQ(1, entry.length) << std::hex << entry.code;
        }
    }
    EXPECT_EQ(27, doubles);
}

TEST(iGLIB_CaseFolder, FoldsByTheTable) {
    struct Case {
        std::wstring text;
        std::wstring folded;
    };
    // The cases cover several things: one character folding to several (sharp s, U+0130, the ffi
    // ligature), a mapping with no Turkic special case, and characters absent from the table left
    // as they are. They also cover a surrogate pair left unfolded, and text that ends at an
    // embedded NUL.
    const Case cases[] = {
        {L"Stra\x00DF"
         L"e",
         L"strasse"},
        {L"\x0130", L"i\x0307"},
        {L"\xFB03", L"ffi"},
        {L"\x00B5\x03C2", L"\x03BC\x03C3"},
        {L"\x1F88", L"\x1F00\x03B9"},                   // the full folding of the two
        {L"I", L"i"},                                   // no Turkic dotless i
        {L"\x1E9E\x023A\x10A0", L"\x1E9E\x023A\x10A0"}, // added after Unicode 4.0
        {L"\xD801\xDC00", L"\xD801\xDC00"},             // outside the code units of the table
        {L"", L""},
        {L"ab\0CD", L"ab"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.folded, iGLIB_CaseFolderInstance.Fold(c.text));
    }
    // Even with an explicit length of 5, folding stops at the embedded NUL, and "aB" becomes "ab".
    EXPECT_EQ(L"ab", iGLIB_CaseFolderInstance.Fold(GLIB_WString(L"aB\0CD", 5)));
}

TEST(iGLIB_CaseFolder, LongTextsGrowBeyondTheFirstBlock) {
    // 1500 sharp s fold to 3000 characters: two growths of the output.
    const GLIB_WString text(1500, L'\x00DF');
    const GLIB_WString folded = iGLIB_CaseFolderInstance.Fold(text + L"ABC");
    EXPECT_EQ(GLIB_WString(3000, L's') + L"abc", folded);
}

// The result is the sign of the comparison of the folded texts: -1, 0 or 1. A null left text
// compares equal to an empty one. U+00E9 sorts after "f" because code units are compared, not
// letters.
TEST(GLIB_CompareFolded, ComparesFoldedTextsByCodeUnit) {
    struct Case {
        const wchar_t* left;
        const wchar_t* right;
        int expected;
    };
    const Case cases[] = {
        {L"ABC", L"abc", 0},
        {L"ab", L"abc", -1},
        {L"abc", L"AB", 1},
        {L"Stra\x00DF"
         L"e",
         L"STRASSE", 0},
        {L"a", L"B", -1},
        {L"", L"", 0},
        {L"\x00E9", L"f", 1},
        {nullptr, L"", 0},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.expected, GLIB_CompareFolded(c.left, c.right))
            << GLIB_WToNString(c.left ? c.left : L"(null)") << " / " << GLIB_WToNString(c.right);
        if (c.left != nullptr) {
            EXPECT_EQ(c.expected, GLIB_CompareFolded(GLIB_WString(c.left), GLIB_WString(c.right)));
        }
    }
    EXPECT_EQ(L"strasse", GLIB_FoldCase(L"STRASSE"));
}
