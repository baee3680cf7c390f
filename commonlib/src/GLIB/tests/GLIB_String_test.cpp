/*
 * Checks the GLIB string layer with gtest: conversion between wide text and the platform narrow
 * encoding, concatenation operators and their result types, stream insertion, bounded copy and
 * append, length-checked printing and length-prefixed strings. kNarrowForms gives pairs of a wide
 * character and its expected narrow byte for each platform. kFailingCreation names the platform
 * call that standin::FailNextCall makes fail. Every test runs under the GLIB_StringTest fixture,
 * whose TearDown clears injected faults so that one armed in a test cannot reach the next.
 */
#include "GLIB_String.h"

#include "StandInFaults.h"

#include <gtest/gtest.h>

#include <cstring>
#include <type_traits>

namespace {

// A wide character and its byte in the platform narrow encoding.
struct NarrowForm {
    wchar_t wide;
    unsigned char narrow;
};

#if GEOMETRY_FLAVOUR_MAC
// Later tests use kNarrowForms[0] as a character with a one-byte narrow form on both platforms, so
// the first entry of each table must keep that property.
const NarrowForm kNarrowForms[] = {{0x00E9, 0x8E}, {0x20AC, 0xDB}, {0x03A9, 0xBD}, {0x00A0, 0xCA}};
// This must be the call that the wide-to-narrow path of GLIB_StrMaxCpy makes, or the failure armed
// in FailedConversionGivesTheEmptyText is never hit.
const char* const kFailingCreation = "CFStringCreateWithCharacters";
#else
const NarrowForm kNarrowForms[] = {{0x00E9, 0xE9}, {0x20AC, 0x80}, {0x0160, 0x8A}, {0x00A0, 0xA0}};
const char* const kFailingCreation = "WideCharToMultiByte";
#endif

class GLIB_StringTest : public ::testing::Test {
protected:
    // An armed fault that no call consumed would otherwise fail an unrelated call in a later test.
    void TearDown() override { standin::ClearFaults(); }
};

} // namespace

// Each pair is checked in both directions and through every route (the free functions, the As*
// members and the converting constructors), so all routes must agree with the same table.
TEST_F(GLIB_StringTest, ConvertsThroughThePlatformNarrowEncoding) {
    for (const NarrowForm& form : kNarrowForms) {
        // The leading 'a' means a conversion that drops or shifts the first character would show
        // in the result.
        const GLIB_WString wide = GLIB_WString(L"a") + GLIB_WString(1, form.wide);
        const GLIB_String narrow = GLIB_WToNString(wide);
        EXPECT_EQ(std::string("a") + static_cast<char>(form.narrow), narrow);
        EXPECT_EQ(wide, GLIB_NToWString(narrow));
        EXPECT_EQ(wide, narrow.AsWString());
        EXPECT_EQ(narrow, wide.AsString());
        const GLIB_WString converted = narrow;
        EXPECT_EQ(wide, converted);
        const GLIB_String back = wide;
        EXPECT_EQ(narrow, back);
    }
}

// An unmappable character becomes a single '?', and that '?' survives the round trip back to wide
// text.
TEST_F(GLIB_StringTest, CharactersTheNarrowEncodingLacksBecomeQuestionMarks) {
    const wchar_t cjk[] = {L'x', 0x4E2D, L'y', 0};
    EXPECT_EQ("x?y", GLIB_WToNString(cjk));
    EXPECT_EQ(L"x?y", GLIB_NToWString(GLIB_WToNString(cjk)));
    // Look-alikes are not substituted.
    EXPECT_EQ("x??", GLIB_WToNString(L"x\u0100\uFF21"));
    // A surrogate pair is one character.
    const wchar_t pair[] = {0xD83D, 0xDE00, L'!', 0};
    // The pair 0xD83D 0xDE00 yields one '?', not two, so the conversion reads UTF-16 pairs rather
    // than single units.
    EXPECT_EQ("?!", GLIB_WToNString(pair));
    // Empty input gives empty output in both directions rather than a failure.
    EXPECT_EQ("", GLIB_WToNString(L""));
    EXPECT_EQ(L"", GLIB_NToWString(""));
}

TEST_F(GLIB_StringTest, WideStringFromABufferTakesExactlyCountCharacters) {
    const wchar_t buffer[] = {L'a', 0, L'b', L'c'};
    // The count sets the length, so the embedded zero at index 1 is kept and size() is 3. The
    // narrow conversion then stops at that zero and gives just "a".
    const GLIB_WString text(buffer, 3);
    EXPECT_EQ(3u, text.size());
    EXPECT_EQ(L'b', text[2]);
    EXPECT_EQ("a", GLIB_WToNString(text));
}

TEST_F(GLIB_StringTest, ConcatenationKeepsTheLibraryTypes) {
    const GLIB_String left("ab");
    const GLIB_String right("cd");
    EXPECT_EQ("abcd", left + right);
    EXPECT_EQ("xyab", "xy" + left);
    EXPECT_EQ(L"abcd", GLIB_WString(L"ab") + GLIB_WString(L"cd"));
    EXPECT_EQ(L"-ab", L'-' + GLIB_WString(L"ab"));
    // These pin the return types, so that the library operators, not the standard ones, are chosen
    // when both operands are library types or when a literal or character meets one.
    static_assert(std::is_same_v<decltype(left + right), GLIB_String>);
    static_assert(std::is_same_v<decltype("xy" + left), GLIB_String>);
    static_assert(std::is_same_v<decltype(L'-' + GLIB_WString()), GLIB_WString>);
    // Mixed operands take the standard operators.
    const GLIB_String mixed = left + "!";
    EXPECT_EQ("ab!", mixed);
    const GLIB_WString wideMixed = GLIB_WString(L"ab") + L"!";
    EXPECT_EQ(L"ab!", wideMixed);
}

TEST_F(GLIB_StringTest, StreamsConvertToTheirWidth) {
    const wchar_t cjk[] = {0x4E2D, 0};
    GLIB_OStringStream narrow;
    // The null const wchar_t* adds nothing and leaves the stream good. The CJK character has no
    // narrow form and becomes '?'.
    narrow << GLIB_String("a") << GLIB_WString(L"b") << L"c" << GLIB_String() << GLIB_WString()
           << static_cast<const wchar_t*>(nullptr) << cjk;
    EXPECT_EQ("abc?", narrow.str());
    EXPECT_TRUE(narrow.good());

    GLIB_WOStringStream wide;
    // eAcute holds the narrow byte of kNarrowForms[0], which the wide stream must widen back to
    // its wide form.
    const char eAcute[] = {static_cast<char>(kNarrowForms[0].narrow), 0};
    wide << GLIB_WString(L"a") << GLIB_String("b") << "c" << eAcute << GLIB_String()
         << static_cast<const char*>(nullptr);
    EXPECT_EQ(std::wstring(L"abc") + kNarrowForms[0].wide, wide.str());
    EXPECT_TRUE(wide.good());
}

TEST_F(GLIB_StringTest, VectorsAreWrittenWithCommaSeparators) {
    struct Case {
        GLIB_WStringVector texts;
        std::string expected;
    };
    // An empty vector writes nothing, and an empty element still gets its separators, which gives
    // "one, , three".
    const Case cases[] = {
        {{}, ""},
        {{L"one"}, "one"},
        {{L"one", L"", L"three"}, "one, , three"},
    };
    for (const Case& c : cases) {
        GLIB_OStringStream narrow;
        narrow << c.texts;
        EXPECT_EQ(c.expected, narrow.str());
        GLIB_WOStringStream wide;
        wide << c.texts;
        EXPECT_EQ(GLIB_NToWString(c.expected), wide.str());
    }
}

TEST_F(GLIB_StringTest, BoundedCopiesWithoutRoomWriteNothing) {
    char narrow[4] = "xyz";
    wchar_t wide[4] = L"xyz";
    // With capacity zero nothing fits, so the result is a separate empty text rather than the
    // destination, and the destination keeps "xyz".
    const char* empty = GLIB_StrMaxCpy(narrow, "ab", 0);
    EXPECT_STREQ("", empty);
    EXPECT_NE(narrow, empty);
    EXPECT_STREQ("", GLIB_StrMaxCpy(narrow, L"ab", 0));
    EXPECT_STREQ(L"", GLIB_StrMaxCpy(wide, "ab", 0));
    EXPECT_STREQ(L"", GLIB_StrMaxCpy(wide, L"ab", 0));
    EXPECT_STREQ("xyz", narrow);
    EXPECT_STREQ(L"xyz", wide);

    // What one caller writes into the empty text does not reach the next.
    GLIB_StrMaxCpy(narrow, "ab", 0)[0] = 'k';
    EXPECT_STREQ("", GLIB_StrMaxCpy(narrow, "ab", 0));
    GLIB_StrMaxCpy(wide, L"ab", 0)[0] = L'k';
    EXPECT_STREQ(L"", GLIB_StrMaxCpy(wide, L"ab", 0));

    // Capacity 1 writes only the terminator at index 0. Index 1 keeps its old 'y', so nothing past
    // the capacity is touched.
    EXPECT_EQ(narrow, GLIB_StrMaxCpy(narrow, "ab", 1));
    EXPECT_EQ(0, narrow[0]);
    EXPECT_EQ('y', narrow[1]);
    EXPECT_EQ(narrow, GLIB_StrMaxCpy(narrow, L"ab", 1));
    EXPECT_EQ(0, narrow[0]);
    EXPECT_EQ(wide, GLIB_StrMaxCpy(wide, "ab", 1));
    EXPECT_EQ(0, wide[0]);
    EXPECT_EQ(wide, GLIB_StrMaxCpy(wide, L"ab", 1));
    EXPECT_EQ(0, wide[0]);
    EXPECT_EQ(L'y', wide[1]);
}

TEST_F(GLIB_StringTest, BoundedCopiesCutAtTheCapacity) {
    char narrow[6];
    std::memset(narrow, 'x', sizeof(narrow));
    EXPECT_EQ(narrow, GLIB_StrMaxCpy(narrow, "ab", 6));
    // When the source is shorter, the rest of the capacity is zero-filled. A longer source is cut
    // to capacity minus one so the terminator always fits: capacity 6 gives "abcde".
    EXPECT_EQ(0, std::memcmp("ab\0\0\0\0", narrow, 6)) << "rest filled with zeros";
    EXPECT_STREQ("abcde", GLIB_StrMaxCpy(narrow, "abcdefgh", 6));

    const wchar_t latin[] = {L'a', kNarrowForms[0].wide, L'c', L'd', L'e', L'f', 0};
    const char expected[] = {'a', static_cast<char>(kNarrowForms[0].narrow), 'c', 0};
    char cut[4];
    // Capacity 4 keeps three characters plus the terminator, and the second character is converted
    // to its narrow byte on the way.
    EXPECT_STREQ(expected, GLIB_StrMaxCpy(cut, latin, 4));

    wchar_t wide[4];
    EXPECT_STREQ(L"abc", GLIB_StrMaxCpy(wide, "abcdef", 4));
    // Unlike the other copies, the wide-to-wide copy returns the terminator it wrote rather than
    // the start: three characters give wide + 3, and L"a" gives wide + 1.
    wchar_t* end = GLIB_StrMaxCpy(wide, L"abcdef", 4);
    EXPECT_EQ(wide + 3, end);
    EXPECT_STREQ(L"abc", wide);
    EXPECT_EQ(wide + 1, GLIB_StrMaxCpy(wide, L"a", 4));
}

TEST_F(GLIB_StringTest, FailedConversionGivesTheEmptyText) {
    char narrow[8] = "old";
    // Only the next call fails, so the first copy gives the empty text. The fault is then used up,
    // and the identical second copy succeeds.
    standin::FailNextCall(kFailingCreation, 87);
    EXPECT_STREQ("", GLIB_StrMaxCpy(narrow, L"abc", sizeof(narrow)));
    EXPECT_STREQ("abc", GLIB_StrMaxCpy(narrow, L"abc", sizeof(narrow)));
}

TEST_F(GLIB_StringTest, BoundedConcatenationAppendsInTheRoomLeft) {
    char narrow[6] = "ab";
    // Appending stops at capacity minus one: "ab" plus "cdefg" in 6 gives "abcde". A buffer that
    // is already full ignores further text.
    EXPECT_STREQ("abcde", GLIB_StrMaxCat(narrow, "cdefg", 6));
    EXPECT_STREQ("abcde", GLIB_StrMaxCat(narrow, "z", 6)) << "already full";
    char fromWide[6] = "ab";
    EXPECT_STREQ("abcd", GLIB_StrMaxCat(fromWide, L"cd", 6));
    wchar_t wide[6] = L"ab";
    EXPECT_STREQ(L"abcde", GLIB_StrMaxCat(wide, L"cdefg", 6));
    EXPECT_STREQ(L"abcde", GLIB_StrMaxCat(wide, "z", 6));
    wchar_t fromNarrow[6] = L"";
    EXPECT_EQ(fromNarrow, GLIB_StrMaxCat(fromNarrow, "xyz", 6));
    EXPECT_STREQ(L"xyz", fromNarrow);

    char unterminated[3] = {'a', 'b', 'c'};
    // A destination with no terminator within the capacity is left byte for byte as it was.
    GLIB_StrMaxCat(unterminated, "d", 3);
    EXPECT_EQ(0, std::memcmp("abc", unterminated, 3));
}

TEST_F(GLIB_StringTest, PrintingReportsWhetherTheWholeTextFitted) {
    struct Case {
        uint32_t size;
        int expected;
        const char* text;
    };
    // The result is the length written when the whole text fits, and -1 otherwise, with the text
    // cut to size minus one. Size 6 fits "12345" and its terminator, giving 5. Size 5 holds only
    // "1234".
    const Case cases[] = {
        {8, 5, "12345"},
        {6, 5, "12345"},
        {5, -1, "1234"},
        {1, -1, ""},
    };
    for (const Case& c : cases) {
        char buf[8];
        EXPECT_EQ(c.expected, GLIB_snprintf(buf, c.size, "%d%s", 123, "45")) << c.size;
        EXPECT_STREQ(c.text, buf) << c.size;
        wchar_t wide[8];
        EXPECT_EQ(c.expected, GLIB_snprintf(wide, c.size, L"%d%ls", 123, L"45")) << c.size;
        EXPECT_EQ(GLIB_NToWString(c.text), wide) << c.size;
    }
    char untouched[2] = "x";
    // Size zero and a null buffer both give -1 without writing anything.
    EXPECT_EQ(-1, GLIB_snprintf(untouched, 0, "abc"));
    EXPECT_STREQ("x", untouched);
    EXPECT_EQ(-1, GLIB_snprintf(static_cast<char*>(nullptr), 4, "abc"));
    EXPECT_EQ(-1, GLIB_snprintf(static_cast<wchar_t*>(nullptr), 4, L"abc"));
}

TEST_F(GLIB_StringTest, LengthPrefixedStrings) {
    unsigned char pascal[256];
    const std::string longText(300, 'q');
    // The 300-character text is cut to 255, the largest count a length byte can hold.
    GLIB_CStringToPascal(longText.c_str(), pascal);
    EXPECT_EQ(255, pascal[0]);
    EXPECT_EQ(std::string(255, 'q'), std::string(reinterpret_cast<char*>(pascal + 1), 255));

    GLIB_CStringToPascal("0123456789", pascal);
    EXPECT_EQ(10, pascal[0]);
    char cut[5];
    // The C string receives at most size minus one characters, so a 5-byte buffer takes "0123".
    GLIB_PascalToCString(pascal, cut, sizeof(cut));
    EXPECT_STREQ("0123", cut);
    char whole[11];
    GLIB_PascalToCString(pascal, whole, sizeof(whole));
    EXPECT_STREQ("0123456789", whole);
    GLIB_CStringToPascal("", pascal);
    GLIB_PascalToCString(pascal, whole, sizeof(whole));
    EXPECT_STREQ("", whole);

    char untouched[2] = "x";
    GLIB_CStringToPascal("0123456789", pascal);
    // Size zero leaves the destination untouched.
    GLIB_PascalToCString(pascal, untouched, 0);
    EXPECT_STREQ("x", untouched);
}

TEST_F(GLIB_StringTest, ConversionsOfANullTextGiveTheEmptyString) {
    EXPECT_EQ(L"", GLIB_NToWString(static_cast<const char*>(nullptr)));
    EXPECT_EQ("", GLIB_WToNString(static_cast<const wchar_t*>(nullptr)));
}
