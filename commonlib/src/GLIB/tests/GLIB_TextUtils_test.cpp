/*
 * Exercises the GLIB text utilities with table-driven gtest cases: emptiness checks and
 * duplication, case-insensitive compare and case conversion limited to ASCII, trimming, splitting,
 * hex encoding and decoding, number formatting, Roman and letter numbering, and a scan for
 * non-ASCII characters. Most tables run each row against both the narrow and the wide overload.
 * The wide expectation is built with GLIB_NToWString, so the two widths must agree.
 */
#include "GLIB_TextUtils.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>

TEST(GLIB_TextUtils, EmptyTextsAndCopies) {
    EXPECT_TRUE(GLIB_IsEmpty(static_cast<const char*>(nullptr)));
    EXPECT_TRUE(GLIB_IsEmpty(""));
    EXPECT_FALSE(GLIB_IsEmpty(" "));
    EXPECT_TRUE(GLIB_IsEmpty(static_cast<const wchar_t*>(nullptr)));
    EXPECT_TRUE(GLIB_IsEmpty(L""));
    EXPECT_FALSE(GLIB_IsEmpty(L"x"));

    char* copy = GLIB_StrDup("text");
    ASSERT_NE(nullptr, copy);
    EXPECT_STREQ("text", copy);
    // The copy is released with std::free, so GLIB_StrDup must allocate it from the C heap.
    std::free(copy);
}

TEST(GLIB_TextUtils, StrICmpMapsOnlyAsciiCapitals) {
    struct Case {
        const char* left;
        const char* right;
        int expected;
    };
    // Unequal texts give the difference of the first differing bytes after mapping. "ab" against
    // "abc" compares the terminator 0 with 'c', giving -'c'. "ABC" against "ab" gives 'c', because
    // 'C' is mapped first.
    const Case cases[] = {
        {"Hello", "hELLO", 0}, {"abc", "abd", 'c' - 'd'},     {"ab", "abc", -'c'},
        {"ABC", "ab", 'c'},    {"\xC9", "\xE9", 0xC9 - 0xE9}, // no mapping beyond A-Z
        {"[", "a", '[' - 'a'}, // '[' follows 'Z' but is compared as itself
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.expected, GLIB_StrICmp(c.left, c.right)) << c.left << " / " << c.right;
        // The GLIB_String overload must give the same values, not just the same sign.
        EXPECT_EQ(c.expected, GLIB_StrICmp(GLIB_String(c.left), GLIB_String(c.right)));
    }
}

TEST(GLIB_TextUtils, InPlaceCaseConversionAndReversal) {
    char narrow[] = "Mixed Case 123\xE9";
    GLIB_StrToUpper(narrow);
    EXPECT_STREQ("MIXED CASE 123\xE9", narrow) << "bytes above 0x7F are not letters in C";
    GLIB_StrToLower(narrow);
    EXPECT_STREQ("mixed case 123\xE9", narrow);

    wchar_t wide[] = L"Mixed 1";
    GLIB_StrToUpper(wide);
    EXPECT_STREQ(L"MIXED 1", wide);
    GLIB_StrToLower(wide);
    EXPECT_STREQ(L"mixed 1", wide);

    char reversed[] = "abcd";
    // Reversal works in place and returns its argument. An odd length keeps the middle character,
    // and the empty text is left as is.
    EXPECT_EQ(reversed, GLIB_StrReverse(reversed));
    EXPECT_STREQ("dcba", reversed);
    char odd[] = "abc";
    EXPECT_STREQ("cba", GLIB_StrReverse(odd));
    char empty[] = "";
    EXPECT_STREQ("", GLIB_StrReverse(empty));
}

TEST(GLIB_TextUtils, CaseConvertedCopiesOfShortAndLongTexts) {
    // 15 characters fit the stack buffer; 16 and more take a heap block.
    const GLIB_String shortText("abcdefghijklmno");
    const GLIB_String longText("Long text with more than fifteen characters");
    EXPECT_EQ("ABCDEFGHIJKLMNO", GLIB_ToUpper(shortText));
    EXPECT_EQ("LONG TEXT WITH MORE THAN FIFTEEN CHARACTERS", GLIB_ToUpper(longText));
    EXPECT_EQ("long text with more than fifteen characters", GLIB_ToLower(longText));
    EXPECT_EQ("", GLIB_ToLower(GLIB_String()));
    EXPECT_EQ(L"ABC", GLIB_ToUpper(GLIB_WString(L"aBc")));
    // This text has 16 characters, one past the stack-buffer size, so it takes the heap path.
    EXPECT_EQ(L"sixteen chars ok", GLIB_ToLower(GLIB_WString(L"SIXTEEN CHARS OK")));
    EXPECT_EQ(GLIB_String("a\0b", 3), GLIB_ToLower(GLIB_String("A\0B", 3)))
        << "the whole string, embedded zero included";
}

TEST(GLIB_TextUtils, TrimRemovesWhiteSpaceAndControlCharacters) {
    struct Case {
        const char* text;
        const char* trimmed;
    };
    // Characters below space and 0x7F are trimmed at both ends, while runs inside the text stay.
    const Case cases[] = {
        {"  word  ", "word"},
        {"\t\r\n\x01two words\x7F\n", "two words"},
        {" \t\n", ""},
        {"", ""},
        {"inner  space", "inner  space"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.trimmed, GLIB_Trim(GLIB_String(c.text)));
        EXPECT_EQ(GLIB_NToWString(c.trimmed), GLIB_Trim(GLIB_NToWString(c.text)));
    }
}

TEST(GLIB_TextUtils, SplitAtADelimiter) {
    struct Case {
        const char* text;
        std::vector<GLIB_String> parts;
    };
    // Empty fields are kept, so n delimiters give n+1 parts. The exception is the empty text,
    // which gives no parts rather than one empty part.
    const Case cases[] = {
        {"a,b", {"a", "b"}}, {"a,,b", {"a", "", "b"}}, {"a,b,", {"a", "b", ""}},
        {",", {"", ""}},     {"abc", {"abc"}},         {"", {}},
        {",a", {"", "a"}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.parts, GLIB_SplitString(GLIB_String(c.text), ',')) << c.text;
        GLIB_WStringVector wideParts;
        for (const GLIB_String& part : c.parts) {
            wideParts.push_back(GLIB_NToWString(part));
        }
        EXPECT_EQ(wideParts, GLIB_SplitString(GLIB_NToWString(c.text), L',')) << c.text;
    }
}

TEST(GLIB_TextUtils, HexadecimalDecoding) {
    unsigned char buf[4] = {0xEE, 0xEE, 0xEE, 0xEE};
    // An odd digit count leaves the last byte with a zero low nibble: "ABC" gives 0xAB 0xC0 and
    // returns 2, and the bytes after those keep 0xEE.
    EXPECT_EQ(2u, GLIB_HexToBytes("ABC", buf, 4));
    EXPECT_EQ(0xAB, buf[0]);
    EXPECT_EQ(0xC0, buf[1]);
    EXPECT_EQ(0xEE, buf[2]);

    EXPECT_EQ(4u, GLIB_HexToBytes("0a1B2c3D", buf, 4));
    EXPECT_EQ(0, std::memcmp("\x0A\x1B\x2C\x3D", buf, 4));

    // A non-hex digit makes the result 0, but bytes decoded before it are not undone.
    EXPECT_EQ(0u, GLIB_HexToBytes("12G4", buf, 4));
    EXPECT_EQ(0x12, buf[0]) << "bytes before the bad digit stay written";

    unsigned char untouched[2] = {0xEE, 0xEE};
    // Five digits need three bytes, so with room for two nothing is written and 0 is returned.
    EXPECT_EQ(0u, GLIB_HexToBytes("12345", untouched, 2)) << "needs three bytes";
    EXPECT_EQ(0xEE, untouched[0]);
    EXPECT_EQ(0u, GLIB_HexToBytes("", untouched, 0));
}

TEST(GLIB_TextUtils, HexadecimalEncodingAgreesWithDecoding) {
    const char bytes[] = {0x00, 0x7F, static_cast<char>(0x80), static_cast<char>(0xFF), 0x0A};
    // Each byte is encoded as two upper-case digits, including the zero and high bytes, and
    // decoding the result restores the input exactly.
    const GLIB_String hex = GLIB_BytesToHex(bytes, 5);
    EXPECT_EQ("007F80FF0A", hex);
    unsigned char back[5];
    ASSERT_EQ(5u, GLIB_HexToBytes(hex, back, 5));
    EXPECT_EQ(0, std::memcmp(bytes, back, 5));
    EXPECT_EQ("", GLIB_BytesToHex(bytes, 0));
}

TEST(GLIB_TextUtils, FormatDouble) {
    struct Case {
        double value;
        int decimals;
        const char* text;
    };
    // Trailing zeros and a trailing point are dropped, as is the zero before the point. Exact
    // halves go to the even digit: -2.25 gives -2.2 and -2.75 gives -2.8. A value that rounds to
    // zero loses its sign.
    const Case cases[] = {
        {100.0, 2, "100"},
        {100.0, 0, "100"},
        {0.0, 2, "0"},
        {2.5, 2, "2.5"},
        {0.5, 2, ".5"},
        {0.05, 2, ".05"},
        {-2.25, 1, "-2.2"},
        {-2.75, 1, "-2.8"},
        {-0.001, 2, "0"},
        {-0.0, 0, "0"},
        {1234.5678, 3, "1234.568"},
        {-1.5, 3, "-1.5"},
        {0.001, 2, "0"},
        {10.0, 1, "10"},
        {1e6, 0, "1000000"},
    };
    for (const Case& c : cases) {
        char buf[32];
        EXPECT_EQ(buf, GLIB_FormatDouble(c.value, c.decimals, buf, sizeof(buf)));
        EXPECT_STREQ(c.text, buf) << c.value << " with " << c.decimals;
    }
}

TEST(GLIB_TextUtils, FormatDoubleStopsAtTheCapacityBeforeTrimming) {
    char buf[5];
    // The text is cut to capacity minus one before trimming. "12345.25" is cut to "1234", and
    // "-1.25" is cut to "-1.2".
    EXPECT_STREQ("1234", GLIB_FormatDouble(12345.25, 2, buf, 5));
    EXPECT_STREQ("100", GLIB_FormatDouble(100.25, 2, buf, 5)) << "100. then the point goes";
    EXPECT_STREQ("-1.2", GLIB_FormatDouble(-1.25, 2, buf, 5));
    char one[1] = {'x'};
    // Capacity 1 leaves room only for the terminator.
    GLIB_FormatDouble(5.0, 0, one, 1);
    EXPECT_EQ(0, one[0]);
}

TEST(GLIB_TextUtils, RomanNumerals) {
    struct Case {
        uint32_t n;
        const char* text;
    };
    // Zero and 5000 give the empty text, while 4999 still converts with four M's. Subtractive
    // pairs appear for 4, 9, 40, 90, 400 and 900.
    const Case cases[] = {
        {0, ""},
        {5000, ""},
        {1, "I"},
        {4, "IV"},
        {9, "IX"},
        {14, "XIV"},
        {40, "XL"},
        {45, "XLV"},
        {90, "XC"},
        {99, "XCIX"},
        {400, "CD"},
        {490, "CDXC"},
        {900, "CM"},
        {1994, "MCMXCIV"},
        {3999, "MMMCMXCIX"},
        {4999, "MMMMCMXCIX"},
        {4888, "MMMMDCCCLXXXVIII"},
    };
    for (const Case& c : cases) {
        // 17 bytes hold the longest case, 4888 with 16 letters, plus the terminator.
        char buf[17];
        char* end = GLIB_ToRomanNumeral(c.n, buf, sizeof(buf));
        EXPECT_STREQ(c.text, buf) << c.n;
        EXPECT_EQ(buf + std::strlen(c.text), end) << c.n;
    }
    char small[4];
    // With 4 bytes the numeral is cut after three letters, and the returned end points at the
    // terminator.
    char* end = GLIB_ToRomanNumeral(1994, small, sizeof(small));
    EXPECT_STREQ("MCM", small);
    EXPECT_EQ(small + 3, end);
}

TEST(GLIB_TextUtils, LetterNumbering) {
    struct Case {
        uint32_t n;
        const char* repeated;
        const char* bijective;
    };
    // The repeated form writes letter (n-1)%26 a total of (n-1)/26+1 times, so 28 gives BB. The
    // bijective form counts in base 26 with digits A to Z and no zero, so 27 is AA, 702 is ZZ and
    // 703 is AAA.
    const Case cases[] = {
        {0, "", ""},       {1, "A", "A"},
        {26, "Z", "Z"},    {27, "AA", "AA"},
        {28, "BB", "AB"},  {52, "ZZ", "AZ"},
        {53, "AAA", "BA"}, {702, "", "ZZ"},
        {703, "", "AAA"},  {4294967295u, "", "MWLQKWU"},
    };
    for (const Case& c : cases) {
        char buf[32];
        // The repeated form is checked only below 100.
        if (c.n < 100) {
            EXPECT_EQ(buf, GLIB_ToRepeatedLetter(c.n, buf, sizeof(buf)));
            EXPECT_STREQ(c.repeated, buf) << c.n;
        }
        char* end = GLIB_ToLetterNumber(c.n, buf, sizeof(buf));
        EXPECT_STREQ(c.bijective, buf) << c.n;
        EXPECT_EQ(buf + std::strlen(c.bijective), end) << c.n;
    }
    char small[3];
    // 3 + 26*4 = 107 would be five C's, but with three bytes it is cut to two.
    EXPECT_STREQ("CC", GLIB_ToRepeatedLetter(3 + 26 * 4, small, sizeof(small)));
    // 703 needs three letters, so with three bytes the text is cut to "AA" and the end points at
    // its terminator.
    EXPECT_EQ(small + 2, GLIB_ToLetterNumber(703, small, sizeof(small)));
    EXPECT_STREQ("AA", small);
}

TEST(GLIB_TextUtils, ContainsNonASCII) {
    // Only code points above 0x7F count, so 0x7F itself is ASCII.
    EXPECT_FALSE(GLIB_ContainsNonASCII(L"plain \x7F"));
    EXPECT_TRUE(GLIB_ContainsNonASCII(L"caf\x00E9"));
    EXPECT_TRUE(GLIB_ContainsNonASCII(L"\x0080"));
    EXPECT_FALSE(GLIB_ContainsNonASCII(L""));
}
