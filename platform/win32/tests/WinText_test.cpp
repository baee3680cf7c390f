/*
 * Checks code page conversion both ways, against Python's cp1252 codec for every byte and against
 * fixed cases: the default character for units with no byte, composing and best-fit mapping and
 * their refusal by WC_NO_BEST_FIT_CHARS, sizing with null output, short buffers, bad arguments and
 * injected failures. TearDown clears the fault hooks after each test.
 */
#include "StandInFaults.h"
#include "windows.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

namespace {

// Unicode of the bytes 0x80 to 0x9F in Python's code page 1252 codec; "-" where it has none.
std::vector<std::string> PythonHighControlBlock() {
    // Python prints, for each byte 0x80 to 0x9F, the hex code cp1252 decodes it to, or - when the
    // codec refuses it; output is read to the end and split on whitespace, so a run that prints
    // nothing gives an empty list, which the size check of 32 catches.
    const char* command = "/usr/bin/python3 -c \"\nfor b in range(128, 160):\n"
                          "    try: print('%X' % ord(bytes([b]).decode('cp1252')))\n"
                          "    except UnicodeDecodeError: print('-')\"";
    std::unique_ptr<FILE, int (*)(FILE*)> pipe(popen(command, "r"), pclose);
    std::string output;
    char chunk[1024];
    for (size_t count; pipe && (count = fread(chunk, 1, sizeof(chunk), pipe.get())) > 0;) {
        output.append(chunk, count);
    }
    std::vector<std::string> words;
    std::istringstream stream(output);
    for (std::string word; stream >> word;) {
        words.push_back(word);
    }
    return words;
}

class WinTextTest : public ::testing::Test {
protected:
    void TearDown() override { standin::ClearFaults(); }
};

} // namespace

TEST_F(WinTextTest, CodePage1252AgreesWithPythonBothWays) {
    const std::vector<std::string> block = PythonHighControlBlock();
    ASSERT_EQ(32u, block.size());
    // Byte 0 is skipped as the terminator. Outside 0x80-0x9F each byte maps to the same code;
    // inside, Python's hex word is expected, and a byte Python refuses must map to its own value.
    for (int byte = 1; byte < 256; ++byte) {
        WCHAR expected = static_cast<WCHAR>(byte);
        if (byte >= 0x80 && byte < 0xA0 && block[byte - 0x80] != "-") {
            expected = static_cast<WCHAR>(std::stoul(block[byte - 0x80], nullptr, 16));
        }
        const char text[] = {static_cast<char>(byte), 0};
        WCHAR wide[2] = {};
        // A count of -1 converts the terminator too, hence 2; converting one unit back gives one
        // byte and must not use the default.
        EXPECT_EQ(2, MultiByteToWideChar(CP_ACP, MB_PRECOMPOSED, text, -1, wide, 2));
        EXPECT_EQ(expected, wide[0]) << byte;

        char narrow[2] = {};
        BOOL usedDefault = TRUE;
        EXPECT_EQ(1, WideCharToMultiByte(CP_ACP, 0, wide, 1, narrow, 2, "?", &usedDefault));
        EXPECT_EQ(static_cast<char>(byte), narrow[0]) << byte;
        EXPECT_FALSE(usedDefault);
    }
}

TEST_F(WinTextTest, MissingCharactersBecomeTheDefaultCharacter) {
    // U+4E2D, the surrogate pair taken as one character, and U+0080 each become one ?, so a, three
    // ?, b and the terminator make 6 bytes.
    const WCHAR text[] = {L'a', 0x4E2D, 0xD83D, 0xDE00, 0x0080, L'b', 0};
    char narrow[8] = {};
    BOOL usedDefault = FALSE;
    EXPECT_EQ(6, WideCharToMultiByte(CP_ACP, WC_COMPOSITECHECK | WC_SEPCHARS, text, -1, narrow, 8,
                                     nullptr, &usedDefault));
    EXPECT_STREQ("a???b", narrow);
    EXPECT_TRUE(usedDefault);
    // With a count of 2 no terminator is written; the given default * replaces U+4E2D, and the
    // usedDefault pointer may be null.
    EXPECT_EQ(2, WideCharToMultiByte(CP_ACP, 0, text, 2, narrow, 8, "*", nullptr));
    EXPECT_EQ('*', narrow[1]);
}

TEST_F(WinTextTest, CompositesAndBestFitsUnlessRefused) {
    // e with a combining acute composes to é only under WC_COMPOSITECHECK; q has no composed form,
    // so its accent becomes ?; U+0100 and fullwidth A best-fit to A unless WC_NO_BEST_FIT_CHARS is
    // set.
    const struct {
        const wchar_t* text;
        DWORD flags;
        const char* narrow;
        bool usedDefault;
    } cases[] = {
        {L"e\u0301!", WC_COMPOSITECHECK | WC_SEPCHARS, "\xE9!", false},
        {L"e\u0301!", WC_NO_BEST_FIT_CHARS, "e?!", true},
        {L"q\u0301", WC_COMPOSITECHECK | WC_NO_BEST_FIT_CHARS, "q?", true},
        {L"\u0100\uFF21", 0, "AA", false},
        {L"\u0100\uFF21", WC_NO_BEST_FIT_CHARS, "??", true},
        {L"\u4E2D", 0, "?", true},
    };
    for (const auto& c : cases) {
        char narrow[8] = {};
        BOOL usedDefault = FALSE;
        EXPECT_NE(
            0, WideCharToMultiByte(CP_ACP, c.flags, c.text, -1, narrow, 8, nullptr, &usedDefault));
        EXPECT_STREQ(c.narrow, narrow) << c.flags;
        EXPECT_EQ(c.usedDefault, usedDefault != FALSE) << c.flags;
    }
}

TEST_F(WinTextTest, SizesShortBuffersAndErrors) {
    // A null output with size 0 returns the size needed, terminator included.
    EXPECT_EQ(4, MultiByteToWideChar(CP_ACP, 0, "abc", -1, nullptr, 0));
    EXPECT_EQ(4, WideCharToMultiByte(1252, 0, L"abc", -1, nullptr, 0, nullptr, nullptr));

    WCHAR wide[3] = {};
    // A too-small output fails with ERROR_INSUFFICIENT_BUFFER but keeps the units already written.
    EXPECT_EQ(0, MultiByteToWideChar(CP_ACP, 0, "abcd", -1, wide, 3));
    EXPECT_EQ(static_cast<DWORD>(ERROR_INSUFFICIENT_BUFFER), GetLastError());
    EXPECT_EQ(L'c', wide[2]) << "filled as far as it goes";
    char narrow[2] = {};
    EXPECT_EQ(0, WideCharToMultiByte(CP_ACP, 0, L"abcd", -1, narrow, 2, nullptr, nullptr));
    EXPECT_EQ(static_cast<DWORD>(ERROR_INSUFFICIENT_BUFFER), GetLastError());
    EXPECT_EQ('b', narrow[1]);

    // Code page 65001 is refused with ERROR_INVALID_PARAMETER; null input and an input length of 0
    // also return 0.
    EXPECT_EQ(0, MultiByteToWideChar(65001, 0, "a", -1, wide, 3));
    EXPECT_EQ(static_cast<DWORD>(ERROR_INVALID_PARAMETER), GetLastError());
    EXPECT_EQ(0, MultiByteToWideChar(CP_ACP, 0, nullptr, -1, wide, 3));
    EXPECT_EQ(0, WideCharToMultiByte(CP_ACP, 0, L"a", 0, narrow, 2, nullptr, nullptr));

    standin::FailNextCall("WideCharToMultiByte", 8);
    EXPECT_EQ(0, WideCharToMultiByte(CP_ACP, 0, L"a", -1, narrow, 2, nullptr, nullptr));
    EXPECT_EQ(8u, GetLastError());
    // Only the next call fails; the one after converts a and its terminator and returns 2.
    standin::FailNextCall("MultiByteToWideChar", 8);
    EXPECT_EQ(0, MultiByteToWideChar(CP_ACP, 0, "a", -1, wide, 3));
    EXPECT_EQ(2, MultiByteToWideChar(CP_ACP, 0, "a", -1, wide, 3));
}
