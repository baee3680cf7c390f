/*
 * Tests QUIV_StrToFixed and QUIV_ReadNumber, which read a decimal number into a 16.16 fixed value.
 * The number may have a leading minus and white space around it, and the result is the text times
 * 65536, rounded half away from zero. Fixed tables check accepted and refused texts, both ends of
 * the range, and that a refused text leaves the output untouched. A last test compares 400 random
 * texts against exact rational arithmetic done by Python's fractions module in a separate process.
 */
#include "QUIV_HostFixture.h"
#include "QUIV_StrToFixed.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <fstream>
#include <memory>
#include <random>
#include <string>
#include <vector>

namespace {

class StrToFixedTest : public QUIV_HostFixture {};

TEST_F(StrToFixedTest, ReadsOneNumber) {
    struct Case {
        std::string text;
        int32_t fixed;
    };
    // 0.0000076 times 65536 is 0.498 and reads as 0, while 0.0000077 gives 0.505 and reads as 1.
    // 32767.99998 gives 2147483647.99, which reads as INT32_MAX. Exactly 32768 is 2^31, one past
    // INT32_MAX, yet it is taken as INT32_MAX rather than refused.
    const Case cases[] = {
        {"12", 12 << 16},
        {"  12\t", 786432},
        {" -3 ", -3 * 65536},
        {"0", 0},
        {"-0", 0},
        {"0.5", 0x8000},
        {"0.25", 0x4000},
        {"8.5", 557056},
        {"5.", 5 << 16},
        {"-.5", -0x8000},
        {"-612.75", -(612 * 65536 + 49152)},
        {"\r\n1.5\n", 98304},
        {"0.0000076", 0},
        {"0.0000077", 1},
        {"32767", 32767 * 65536},
        {"-32768", INT32_MIN},
        {"-32768.000", INT32_MIN},
        {"32767.99998", INT32_MAX},
        {"32768", INT32_MAX},
        {"32768.00", INT32_MAX},
        {"-32768.00", INT32_MIN},
        // Longer than any dialog field: read whole, not cut.
        {"1.0000000000000000000000000000000000000001", 65536},
        {std::string(40, ' ') + "7", 7 << 16},
    };
    for (const Case& c : cases) {
        // A sentinel that a successful read must overwrite.
        int32_t value = 0x5A5A5A5A;
        EXPECT_TRUE(QUIV_StrToFixed(c.text.c_str(), &value)) << '"' << c.text << '"';
        EXPECT_EQ(value, c.fixed) << '"' << c.text << '"';
    }
}

TEST_F(StrToFixedTest, RefusesAnythingElseAndLeavesTheResult) {
    // Refused texts include those with no digits, a leading plus, exponents, commas, hex, stray
    // symbols, two numbers, non-ASCII bytes and values past the range. ".5" is refused although
    // "-.5" is read. -32768.00001 times 65536 rounds to -2147483649, below INT32_MIN.
    const std::string cases[] = {
        "",
        " \t",
        "-",
        " - ",
        "-.",
        ".5",
        "+5",
        "1e3",
        "1,5",
        "12abc",
        "1 2",
        "12 13",
        "--1",
        "1.2.3",
        "0x10",
        "12(",
        "12<",
        "12/",
        "12%",
        "12)",
        "12[",
        "(12)",
        "/12",
        "12 a",
        "\xb2",
        "3\xbd",
        // Beyond the 16.16 range, whole numbers and fractions alike.
        "32769",
        "-32769",
        "32768.5",
        "-32768.5",
        "-32768.00001",
        "65536",
        "4294967296",
        "99999999999999999999",
        "100000.5",
        // A number followed by white space and more than a dialog field holds.
        "12" + std::string(40, ' ') + "x",
    };
    for (const std::string& text : cases) {
        int32_t value = 0x5A5A5A5A;
        EXPECT_FALSE(QUIV_StrToFixed(text.c_str(), &value)) << '"' << text << '"';
        // A refusal must leave the sentinel as it was.
        EXPECT_EQ(value, 0x5A5A5A5A) << '"' << text << '"';
    }
}

TEST_F(StrToFixedTest, ReadNumberTellsNumbersOutOfRangeFromText) {
    // QUIV_ReadNumber splits the refusals. A well-formed number beyond range, even one too long
    // for any integer type, is QUIV_NumberOutOfRange, while malformed text is QUIV_NotANumber;
    // 32768 itself still reads.
    const struct {
        const char* text;
        QUIV_NumberReading reading;
    } kCases[] = {
        {"800", QUIV_NumberRead},
        {" 32768 ", QUIV_NumberRead},
        {"-32768.00", QUIV_NumberRead},
        {"32769", QUIV_NumberOutOfRange},
        {" -40000.5\t", QUIV_NumberOutOfRange},
        {"99999999999999999999", QUIV_NumberOutOfRange},
        {"40000 x", QUIV_NotANumber},
        {"4e4", QUIV_NotANumber},
        {"40000,5", QUIV_NotANumber},
        {"+40000", QUIV_NotANumber},
        {"", QUIV_NotANumber},
    };
    for (const auto& c : kCases) {
        int32_t value = 0x5A5A5A5A;
        EXPECT_EQ(QUIV_ReadNumber(c.text, &value), c.reading) << '"' << c.text << '"';
        // Only a successful read may write the output.
        if (c.reading != QUIV_NumberRead) {
            EXPECT_EQ(value, 0x5A5A5A5A) << '"' << c.text << '"';
        }
    }
}

TEST_F(StrToFixedTest, RefusesNullArguments) {
    int32_t value = 7;
    // A null text is refused without touching the output, and a null output pointer is refused
    // rather than written through.
    EXPECT_FALSE(QUIV_StrToFixed(nullptr, &value));
    EXPECT_EQ(value, 7);
    EXPECT_FALSE(QUIV_StrToFixed("12", nullptr));
}

// Each call starts fresh, so an unclosed parenthesis or an extra dot in an earlier text cannot
// affect the next.
TEST_F(StrToFixedTest, ARefusedTextDoesNotSpoilTheNext) {
    int32_t value = 0;
    EXPECT_FALSE(QUIV_StrToFixed("(open", &value));
    EXPECT_FALSE(QUIV_StrToFixed("1.2.3", &value));
    EXPECT_TRUE(QUIV_StrToFixed("4", &value));
    EXPECT_EQ(value, 4 << 16);
}

// Random numbers in the grammar of the dialog fields, with white space around them.
std::vector<std::string> RandomNumberTexts(size_t count) {
    // The fixed seed gives the same texts on every run.
    std::mt19937 random(1214);
    auto pick = [&](int below) { return static_cast<int>(random() % below); };
    const char spaces[] = " \t\r\n";
    std::vector<std::string> texts;
    while (texts.size() < count) {
        std::string number = pick(2) ? "-" : "";
        // Without a minus sign the number has to begin with a digit.
        const int wholeDigits = number.empty() ? 1 + pick(5) : pick(6);
        // Digits are cut from a number below 32768, so the whole part never passes 32767; a prefix
        // longer than that number's text takes all of it.
        number += std::to_string(pick(32768)).substr(0, wholeDigits);
        const int fractionDigits = pick(9);
        // A fractionDigits of 0 still adds a bare dot one time in four, as in "5."; otherwise the
        // loop adds fractionDigits - 1 digits, so a value of 1 also gives a bare dot.
        if (fractionDigits > 0 || pick(4) == 0) {
            number += '.';
            for (int i = 1; i < fractionDigits; ++i) {
                number += static_cast<char>('0' + pick(10));
            }
        }
        // A minus with no digits on either side, such as "-" or "-.", is not a number and is
        // skipped.
        if (number.find_first_of("0123456789") == std::string::npos) {
            continue;
        }
        // Up to two copies of one white space character go on each side.
        texts.push_back(std::string(pick(3), spaces[pick(4)]) + number +
                        std::string(pick(3), spaces[pick(4)]));
    }
    return texts;
}

// Each text's exact value times 65536, rounded half away from zero, by Python's fractions.
std::vector<long long> FixedValuesByPython(const std::vector<std::string>& texts) {
    const std::string path = ::testing::TempDir() + "quiv_number_texts.txt";
    {
        std::ofstream file(path);
        for (const std::string& text : texts) {
            std::string oneLine = text;
            // One text per line: carriage returns and newlines inside a text become spaces so it
            // cannot split, and Python's strip removes them anyway.
            for (char& c : oneLine) {
                c = (c == '\r' || c == '\n') ? ' ' : c;
            }
            file << oneLine << "\n";
        }
    }
    // Python multiplies each exact rational value by 65536, floors its absolute value plus one
    // half and restores the sign. For example, 0.0000077 gives 0.5046, which floors from 1.0046 to
    // 1, and -2.25 gives -147456.
    const std::string command = "/usr/bin/python3 -c \"import sys, math\n"
                                "from fractions import Fraction\n"
                                "for line in open(sys.argv[1]):\n"
                                "    v = Fraction(line.strip()) * 65536\n"
                                "    r = math.floor(abs(v) + Fraction(1, 2))\n"
                                "    print(-r if v < 0 else r)\n\" " +
                                path;
    std::vector<long long> values;
    // pclose is the deleter. If popen fails the pointer is null, no values are read, and the size
    // assertion in the test fails.
    std::unique_ptr<FILE, int (*)(FILE*)> pipe(popen(command.c_str(), "r"), pclose);
    long long value = 0;
    while (pipe && std::fscanf(pipe.get(), "%lld", &value) == 1) {
        values.push_back(value);
    }
    std::remove(path.c_str());
    return values;
}

TEST_F(StrToFixedTest, AgreesWithPythonFractions) {
    const std::vector<std::string> texts = RandomNumberTexts(400);
    const std::vector<long long> expected = FixedValuesByPython(texts);
    // A count mismatch means Python failed or misread a line, so the element comparisons would not
    // line up and are not run.
    ASSERT_EQ(expected.size(), texts.size());
    for (size_t i = 0; i < texts.size(); ++i) {
        int32_t value = 0;
        ASSERT_TRUE(QUIV_StrToFixed(texts[i].c_str(), &value)) << '"' << texts[i] << '"';
        EXPECT_EQ(value, expected[i]) << '"' << texts[i] << '"';
    }
}

} // namespace
