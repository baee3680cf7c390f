#include "FixedDecimal.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <limits>
#include <random>

using namespace standin;

namespace {

constexpr ASFixed kMin = std::numeric_limits<ASFixed>::min();
constexpr ASFixed kMax = std::numeric_limits<ASFixed>::max();

TEST(FixedDecimal, ExactTexts) {
    const struct {
        ASFixed value;
        const char* text;
    } rows[] = {
        {0, "0.0"},
        {0x10000, "1.0"},
        {-0x10000, "-1.0"},
        {0x8000, "0.5"},
        {1, "0.0000152587890625"},
        {-1, "-0.0000152587890625"},
        {kMax, "32767.9999847412109375"},
        {kMin, "-32768.0"},
        {612 << 16, "612.0"},
    };
    for (const auto& row : rows) {
        EXPECT_EQ(FixedToExactText(row.value), row.text) << row.value;
    }
}

// The C library's strtod is an independent reader: the exact text must give the value back bit
// for bit, and so must our own reader.
TEST(FixedDecimal, ExactTextReadsBackBitForBit) {
    std::mt19937 random(20261214);
    std::uniform_int_distribution<ASFixed> any(kMin, kMax);
    std::vector<ASFixed> values = {kMin, kMin + 1, -1, 0, 1, kMax - 1, kMax};
    for (int i = 0; i < 20000; ++i) {
        values.push_back(any(random));
    }
    for (ASFixed value : values) {
        const std::string text = FixedToExactText(value);
        EXPECT_EQ(std::strtod(text.c_str(), nullptr) * 65536.0, static_cast<double>(value)) << text;
        ASFixed readBack = 0;
        ASSERT_TRUE(DecimalTextToFixed(text, &readBack)) << text;
        ASSERT_EQ(readBack, value) << text;
    }
}

TEST(FixedDecimal, ShortestTexts) {
    const struct {
        ASFixed value;
        const char* text;
    } rows[] = {
        {0, "0.0"},           {612 << 16, "612.0"},  {-0x8000, "-0.5"},
        {928857, "14.17323"}, // 5 mm in points; its exact text is 14.1732330322265625
        {1, "0.00002"},       {-1, "-0.00002"},      {2, "0.00003"},
        {0x1999A, "1.6"},     {kMax, "32767.99998"}, // 32768 would read back beyond the range
        {kMin, "-32768.0"},
    };
    for (const auto& row : rows) {
        EXPECT_EQ(FixedToShortestText(row.value), row.text) << row.value;
    }
}

// The nearest fixed value to a text, read with the C library's strtod, an independent reader
// that does not saturate.
long long ReadWithStrtod(const std::string& text) {
    return std::llround(std::strtod(text.c_str(), nullptr) * 65536.0);
}

// Each text reads back as its value with strtod and with our reader, holds one to five
// decimals, and is shortest: the nearest text with one decimal fewer reads back otherwise.
TEST(FixedDecimal, ShortestTextReadsBackAndIsShortest) {
    std::mt19937 random(20261215);
    std::uniform_int_distribution<ASFixed> any(kMin, kMax);
    std::vector<ASFixed> values = {kMin, kMin + 1, -65537, -65536, -1, 0, 1, 65535, kMax - 1, kMax};
    for (int i = 0; i < 20000; ++i) {
        values.push_back(any(random));
    }
    for (ASFixed value : values) {
        const std::string text = FixedToShortestText(value);
        EXPECT_EQ(ReadWithStrtod(text), value) << text;
        ASFixed readBack = 0;
        ASSERT_TRUE(DecimalTextToFixed(text, &readBack)) << text;
        ASSERT_EQ(readBack, value) << text;
        const size_t point = text.find('.');
        ASSERT_NE(point, std::string::npos) << text;
        const int decimals = static_cast<int>(text.size() - point - 1);
        EXPECT_LE(decimals, 5) << text;
        if (decimals > 1) {
            EXPECT_NE(text.back(), '0') << text;
            EXPECT_NE(ReadWithStrtod(FixedToRoundedText(value, decimals - 1)), value) << text;
        }
    }
}

TEST(FixedDecimal, ReadsRoundToNearestAndSaturate) {
    const struct {
        const char* text;
        ASFixed value;
    } rows[] = {
        {"12", 12 << 16},
        {"+12.", 12 << 16},
        {"-.5", -0x8000},
        {"0.00000762939453125", 1}, // exactly half a unit: away from zero
        {"-0.00000762939453125", -1},
        {"0.0000076293945312", 0}, // just below half a unit
        {"0.000007629394531250000001", 1},
        {"32767.99999", kMax}, // rounds past the largest value
        {"40000", kMax},
        {"-32768", kMin},
        {"-40000.5", kMin},
        {"123456789012345678901234567890", kMax},
    };
    for (const auto& row : rows) {
        ASFixed value = 0x7777;
        ASSERT_TRUE(DecimalTextToFixed(row.text, &value)) << row.text;
        EXPECT_EQ(value, row.value) << row.text;
    }
}

TEST(FixedDecimal, RejectsWhatIsNotOneNumber) {
    for (const char* text : {"", "-", ".", "1e3", "1.2.3", " 1", "1 ", "abc", "--1"}) {
        ASFixed value = 0x7777;
        EXPECT_FALSE(DecimalTextToFixed(text, &value)) << text;
        EXPECT_EQ(value, 0x7777) << text;
    }
}

// The whole part of the value as read, before saturation: whether the read lands beyond the
// 16.16 range, at either end.
TEST(FixedDecimal, FloorsTellAReadThatSaturated) {
    const struct {
        const char* text;
        int32_t floor;
    } rows[] = {
        {"0.3", 0},
        {"-0.3", -1},
        {"32767.99998", 32767},
        {"32767.99999", 32767},  // rounds to the largest value
        {"32767.999995", 32768}, // rounds past it
        {"32768", 32768},
        {"-32768.0", -32768},
        {"-32768.000001", -32768}, // rounds to the smallest value
        {"-32768.00001", -32769},
        {"-32768.5", -32769},
        {"-32768.99", -32769},
        {"123456789012345678901234567890", INT32_MAX},
        {"-123456789012345678901234567890", INT32_MIN},
    };
    for (const auto& row : rows) {
        int32_t floor = 0x7777;
        ASSERT_TRUE(DecimalTextFloor(row.text, &floor)) << row.text;
        EXPECT_EQ(floor, row.floor) << row.text;
    }
    int32_t untouched = 0x7777;
    EXPECT_FALSE(DecimalTextFloor("1e3", &untouched));
    EXPECT_EQ(untouched, 0x7777);
}

TEST(FixedDecimal, RoundedTexts) {
    const struct {
        ASFixed value;
        int decimals;
        const char* text;
    } rows[] = {
        {0x18000, 2, "1.50"},
        {0x18000, 0, "2"},
        {-0x18000, 0, "-2"},
        {0x10000 / 3, 3, "0.333"},
        {(0x20000 * 2) / 3, 3, "1.333"},
        {-1, 2, "0.00"}, // no minus on a value that rounds to zero
        {kMax, 2, "32768.00"},
        {kMin, 3, "-32768.000"},
        {1, 40, "0.0000152587890625"},
        {0x10000, -1, "1"},
    };
    for (const auto& row : rows) {
        EXPECT_EQ(FixedToRoundedText(row.value, row.decimals), row.text)
            << row.value << " " << row.decimals;
    }
}

TEST(FixedDecimal, IntegersSaturate) {
    EXPECT_EQ(IntegerToFixed(-2), -0x20000);
    EXPECT_EQ(IntegerToFixed(32767), 32767 << 16);
    EXPECT_EQ(IntegerToFixed(32768), kMax);
    EXPECT_EQ(IntegerToFixed(-32768), kMin);
    EXPECT_EQ(IntegerToFixed(std::numeric_limits<long long>::min()), kMin);
    EXPECT_EQ(IntegerToFixed(std::numeric_limits<long long>::max()), kMax);
}

} // namespace
