/*
 * Checks how 16.16 box numbers convert between points and inches, centimetres and millimetres, and
 * the rule that a typed number within the unit's tolerance of the stored one keeps the stored
 * value. RoundTrip behaves like a dialog: it converts a stored box into a unit, formats each
 * number with the unit's decimals, parses it back, and converts it to points against the stored
 * box, so untouched fields must come back bit for bit. Other tests fix exact results of
 * QUIV_ConvertRectFromPoints, QUIV_TransformCoord and QUIV_ShownInUnit. They also check that boxes
 * past the 16.16 range in points are refused and that random typed values stay within precision
 * bounds, and one test expects different values from the Mac and Windows flavours.
 */
#include "QUIV_HostFixture.h"
#include "QUIV_StrToFixed.h"
#include "QUIV_Units.h"

#include "PDFL_ASCalls.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <random>
#include <string>
#include <vector>

namespace {

class UnitsTest : public QUIV_HostFixture {};

// One point in 16.16 fixed form; the numbers in these tests are scaled by it.
constexpr int32_t kOne = 65536;

const QUIV_UnitType kAllUnits[] = {QUIV_UnitPoints, QUIV_UnitInches, QUIV_UnitCentimeters,
                                   QUIV_UnitMillimeters};

// Points per unit, from the definitions of the units.
double ExactPointsPer(QUIV_UnitType unit) {
    switch (unit) {
    case QUIV_UnitInches:
        return 72.0;
    case QUIV_UnitCentimeters:
        return 72.0 / 2.54;
    case QUIV_UnitMillimeters:
        return 72.0 / 25.4;
    default:
        return 1.0;
    }
}

// All four edges take one value, so each field of a conversion can be checked alike, or the box
// can serve as a reference that no typed number matches.
ASFixedRect Square(int32_t value) {
    return ASFixedRect{value, value, value, value};
}

// What a dialog field shows for a number in the unit: the host's text with the unit's decimals.
std::string ShownText(int32_t number, QUIV_UnitType unit) {
    char text[32];
    PDFL_ASFixedToCString(number, text, sizeof text, QUIV_GetUnitInfo(unit).decimals);
    return text;
}

// The stored box shown in the unit, read back untouched, and converted to points again.
ASFixedRect RoundTrip(const ASFixedRect& stored, QUIV_UnitType unit) {
    // Only a copy is converted, so stored stays the reference that QUIV_ConvertRectToPoints
    // compares against.
    ASFixedRect shown = stored;
    QUIV_ConvertRectFromPoints(&shown, unit);
    ASFixedRect typed = shown;
    // Each shown number is formatted and parsed back, as it would be handed over by a user who
    // left the field alone.
    for (int32_t* number : {&typed.left, &typed.top, &typed.right, &typed.bottom}) {
        EXPECT_TRUE(QUIV_StrToFixed(ShownText(*number, unit).c_str(), number));
    }
    // Every number within the unit's tolerance of its stored counterpart should get the stored
    // value back instead of the converted one.
    EXPECT_TRUE(QUIV_ConvertRectToPoints(&typed, unit, stored));
    return typed;
}

TEST_F(UnitsTest, DecimalsShownFollowTheTolerance) {
    for (QUIV_UnitType unit : kAllUnits) {
        const QUIV_UnitInfo& info = QUIV_GetUnitInfo(unit);
        // The tolerance is half of the last decimal shown: inches show 3 decimals, giving 0.0005
        // inch, and millimetres show 2, giving 0.005 mm.
        EXPECT_FLOAT_EQ(info.tolerance, 0.5f * std::pow(10.0f, -info.decimals)) << unit;
        EXPECT_NEAR(info.toPoints * info.fromPoints, 1.0, 1e-6) << unit;
        EXPECT_NEAR(info.toPoints, ExactPointsPer(unit), 1e-5) << unit;
    }
    EXPECT_EQ(QUIV_GetUnitInfo(QUIV_UnitInches).decimals, 3);
    EXPECT_EQ(QUIV_GetUnitInfo(QUIV_UnitMillimeters).decimals, 2);
}

TEST_F(UnitsTest, UnknownUnitReadsAsPoints) {
    // Unit values outside the known ones fall back to the points entry, so conversion leaves the
    // numbers as they are.
    const QUIV_UnitType unknown[] = {static_cast<QUIV_UnitType>(-1), static_cast<QUIV_UnitType>(4)};
    for (QUIV_UnitType unit : unknown) {
        EXPECT_EQ(&QUIV_GetUnitInfo(unit), &QUIV_GetUnitInfo(QUIV_UnitPoints));
        ASFixedRect rect{1, 2, 3, 4};
        QUIV_ConvertRectFromPoints(&rect, unit);
        EXPECT_EQ(rect.right, 3);
    }
}

TEST_F(UnitsTest, FromPointsExactValues) {
    struct Case {
        QUIV_UnitType unit;
        int32_t points;
        int32_t expected;
    };
    // A float holds 24 significant bits, so above 256 points (2^24/65536) the lowest 16.16 bits
    // are lost: 612 points plus one step, 40108033, comes back as 40108032, while 100 points plus
    // one survives. 612 points is 8.5 inches, and 8.5 × 65536 = 557056.
    const Case cases[] = {
        {QUIV_UnitPoints, 612 * kOne + 1, 612 * kOne}, // single precision above 256
        {QUIV_UnitPoints, 100 * kOne + 1, 100 * kOne + 1}, {QUIV_UnitInches, 612 * kOne, 557056},
        {QUIV_UnitInches, -612 * kOne, -557056},           {QUIV_UnitInches, 72 * kOne, kOne},
        {QUIV_UnitInches, -36 * kOne, -kOne / 2},          {QUIV_UnitInches, 0, 0},
    };
    for (const Case& c : cases) {
        ASFixedRect rect = Square(c.points);
        QUIV_ConvertRectFromPoints(&rect, c.unit);
        EXPECT_EQ(rect.left, c.expected) << c.unit << " " << c.points;
        EXPECT_EQ(rect.top, c.expected);
        EXPECT_EQ(rect.right, c.expected);
        EXPECT_EQ(rect.bottom, c.expected);
    }
}

TEST_F(UnitsTest, FromPointsAgreesWithTheUnitDefinitions) {
    for (QUIV_UnitType unit : kAllUnits) {
        for (double points : {595.276, 841.89, 14400.0, -7.25, 0.01}) {
            ASFixedRect rect = Square(static_cast<int32_t>(std::lround(points * kOne)));
            QUIV_ConvertRectFromPoints(&rect, unit);
            // The allowance covers single-precision relative error plus two 16.16 steps of
            // rounding.
            EXPECT_NEAR(rect.left / 65536.0, points / ExactPointsPer(unit),
                        1e-6 * std::fabs(points) + 2.0 / kOne)
                << unit << " " << points;
        }
    }
}

TEST_F(UnitsTest, TransformCoord) {
    // Marks the cases whose expected result is the stored number itself; the marker is replaced by
    // that number before comparing.
    constexpr int32_t kStored = 0x7EADBEEF;
    struct Case {
        const char* name;
        double typed;
        double stored;
        QUIV_UnitType unit;
        int64_t expected; // kStored: the stored number unchanged
        int32_t slack;
    };
    // Inches show 3 decimals, so the tolerance is 0.0005: 8.5004 lies 0.0004 from the stored 8.5
    // inches and keeps it, while 8.5006 lies 0.0006 away and converts, 8.5006 × 65536 rounding to
    // 557095, times 72. 11560 mm is about 32768.5 points, just past the 16.16 range.
    const Case cases[] = {
        {"typed inches to points", 8.5, 0, QUIV_UnitInches, 612 * kOne, 0},
        {"unchanged keeps stored", 8.5, 612.0001, QUIV_UnitInches, kStored, 0},
        {"within tolerance keeps stored", 8.5004, 612, QUIV_UnitInches, kStored, 0},
        {"beyond tolerance converts", 8.5006, 612, QUIV_UnitInches, 557095 * 72, 0},
        {"millimetres", 215.9, 0, QUIV_UnitMillimeters, 612 * kOne, 4},
        {"points within tolerance", 100.004, 100, QUIV_UnitPoints, kStored, 0},
        {"negative points exact", -3, 0, QUIV_UnitPoints, -3 * kOne, 0},
        {"negative inches exact", -1, 0, QUIV_UnitInches, -72 * kOne, 0},
        {"too large keeps its value", 1000, 0, QUIV_UnitInches, int64_t{72000} * kOne, 0},
        {"too small keeps its value", -1000, 0, QUIV_UnitInches, int64_t{-72000} * kOne, 0},
        {"just past the range", 11560, 0, QUIV_UnitMillimeters, 2147516705, 1024},
    };
    for (const Case& c : cases) {
        const QUIV_UnitInfo& info = QUIV_GetUnitInfo(c.unit);
        const int32_t typed = static_cast<int32_t>(std::lround(c.typed * kOne));
        const int32_t stored = static_cast<int32_t>(std::lround(c.stored * kOne));
        const int64_t expected = c.expected == kStored ? stored : c.expected;
        // The 64-bit result is not held to the 16.16 range, so the large cases can be compared
        // directly against their exact values.
        const int64_t result = QUIV_TransformCoord(typed, stored, info.toPoints, info.tolerance);
        EXPECT_NEAR(result, expected, c.slack) << c.name;
    }
}

TEST_F(UnitsTest, BoxBeyondTheRangeInPointsIsRefusedUnchanged) {
    // 500 inches and 12000 millimetres are more points than a box can hold.
    const struct {
        QUIV_UnitType unit;
        double typed;
    } cases[] = {{QUIV_UnitInches, 500},
                 {QUIV_UnitMillimeters, 12000},
                 {QUIV_UnitCentimeters, -1200},
                 {QUIV_UnitInches, 455.12}};
    for (const auto& c : cases) {
        const int32_t number = static_cast<int32_t>(std::lround(c.typed * kOne));
        ASFixedRect typed{0, 0, number, 0};
        const ASFixedRect before = typed;
        // The reference box of zeros matches none of the typed numbers, so each one is converted;
        // a refused box must keep its typed numbers.
        EXPECT_FALSE(QUIV_ConvertRectToPoints(&typed, c.unit, Square(0))) << c.typed;
        EXPECT_EQ(typed.right, before.right) << c.typed;
    }
    ASFixedRect fits{0, 0, static_cast<int32_t>(455.11 * kOne), 0};
    EXPECT_TRUE(QUIV_ConvertRectToPoints(&fits, QUIV_UnitInches, Square(0)));
    EXPECT_NEAR(fits.right / 65536.0, 455.11 * 72, 0.01);
}

TEST_F(UnitsTest, ShownInUnitHoldsWideNumbersAtTheEndsOfTheRange) {
    // Wide 64-bit inputs are clamped to the 32-bit range: 32768 points, which is 2^31 in 16.16,
    // already becomes INT32_MAX, while 64800 points shown in inches is 900 inches, which fits.
    EXPECT_EQ(QUIV_ShownInUnit(int64_t{64000} * kOne, QUIV_UnitPoints), INT32_MAX);
    EXPECT_EQ(QUIV_ShownInUnit(int64_t{-64000} * kOne, QUIV_UnitPoints), INT32_MIN);
    EXPECT_EQ(QUIV_ShownInUnit(int64_t{32768} * kOne, QUIV_UnitPoints), INT32_MAX);
    EXPECT_EQ(QUIV_ShownInUnit(int64_t{64800} * kOne, QUIV_UnitInches), 900 * kOne);
}

TEST_F(UnitsTest, TypedBoxConvertsToPoints) {
    // Letter size typed in inches over a stored box of other numbers.
    ASFixedRect typed{0, 11 * kOne, 557056, 0};
    EXPECT_TRUE(
        QUIV_ConvertRectToPoints(&typed, QUIV_UnitInches, ASFixedRect{kOne, kOne, kOne, kOne}));
    EXPECT_EQ(typed.left, 0);
    EXPECT_EQ(typed.top, 792 * kOne);
    EXPECT_EQ(typed.right, 612 * kOne);
    EXPECT_EQ(typed.bottom, 0);
}

TEST_F(UnitsTest, UntouchedNumbersKeepTheirStoredValues) {
    // Fixed edge values, including both ends of the 32-bit range, are followed by 3000 seeded
    // random ones; each group of four becomes one box.
    std::vector<int32_t> stored = {0,
                                   612 * kOne,
                                   792 * kOne,
                                   40108033,
                                   -4718591,
                                   595 * kOne + 18088,
                                   841 * kOne + 58327,
                                   14400 * kOne,
                                   INT32_MAX,
                                   INT32_MIN + 1,
                                   1,
                                   -1};
    std::mt19937 random(20261214);
    std::uniform_int_distribution<int32_t> pageRange(-200 * kOne, 15000 * kOne);
    for (int i = 0; i < 3000; ++i) {
        stored.push_back(pageRange(random));
    }
    for (QUIV_UnitType unit : kAllUnits) {
        int changed = 0;
        for (size_t i = 0; i + 3 < stored.size(); i += 4) {
            const ASFixedRect box{stored[i], stored[i + 1], stored[i + 2], stored[i + 3]};
            const ASFixedRect back = RoundTrip(box, unit);
            // The count gives one total per unit, while ADD_FAILURE names each box that changed.
            changed += (back.left != box.left) + (back.top != box.top) + (back.right != box.right) +
                       (back.bottom != box.bottom);
            if (back.left != box.left || back.top != box.top || back.right != box.right ||
                back.bottom != box.bottom) {
                ADD_FAILURE() << "unit " << unit << ": " << box.left << " " << box.top << " "
                              << box.right << " " << box.bottom << " came back as " << back.left
                              << " " << back.top << " " << back.right << " " << back.bottom;
            }
        }
        EXPECT_EQ(changed, 0) << "unit " << unit;
    }
}

TEST_F(UnitsTest, ChangingUnitsTwiceKeepsTheBox) {
    // Points to inches, inches to centimetres, centimetres to millimetres and back to points:
    // each step reads the untouched fields in the old unit against the stored box.
    const ASFixedRect stored{18 * kOne + 123, 792 * kOne - 77, 594 * kOne + 999, 3};
    // Each round trip uses the previous unit's box as its stored reference, so any untouched field
    // that drifted would carry its error through every later step.
    ASFixedRect box = stored;
    for (QUIV_UnitType unit : {QUIV_UnitPoints, QUIV_UnitInches, QUIV_UnitCentimeters,
                               QUIV_UnitMillimeters, QUIV_UnitPoints}) {
        box = RoundTrip(box, unit);
    }
    EXPECT_EQ(box.left, stored.left);
    EXPECT_EQ(box.top, stored.top);
    EXPECT_EQ(box.right, stored.right);
    EXPECT_EQ(box.bottom, stored.bottom);
}

TEST_F(UnitsTest, EditingOneFieldChangesOnlyThatNumber) {
    const ASFixedRect stored{36 * kOne + 5, 756 * kOne - 3, 576 * kOne + 17, 36 * kOne - 11};
    for (QUIV_UnitType unit : kAllUnits) {
        ASFixedRect typed = stored;
        QUIV_ConvertRectFromPoints(&typed, unit);
        for (int32_t* number : {&typed.left, &typed.top, &typed.right, &typed.bottom}) {
            ASSERT_TRUE(QUIV_StrToFixed(ShownText(*number, unit).c_str(), number));
        }
        // The user adds one in the last decimal shown to the right edge.
        const double step = 2.0 * QUIV_GetUnitInfo(unit).tolerance;
        const double newRight = typed.right / 65536.0 + step;
        ASSERT_TRUE(QUIV_StrToFixed(
            ShownText(static_cast<int32_t>(std::lround(newRight * kOne)), unit).c_str(),
            &typed.right));
        EXPECT_TRUE(QUIV_ConvertRectToPoints(&typed, unit, stored));
        EXPECT_EQ(typed.left, stored.left) << unit;
        EXPECT_EQ(typed.top, stored.top) << unit;
        EXPECT_EQ(typed.bottom, stored.bottom) << unit;
        // Only the edited edge is converted, so it lands near the new typed value in points, while
        // the other three keep their stored values exactly.
        EXPECT_NEAR(typed.right / 65536.0, newRight * ExactPointsPer(unit),
                    1e-5 * ExactPointsPer(unit) + 2.0 / kOne)
            << unit;
        EXPECT_GT(typed.right, stored.right) << unit;
    }
}

TEST_F(UnitsTest, ATypedValueLiesWithinTheUnitsPrecisionOfWhatItSays) {
    // A typed number is held to 16.16 and single precision in its unit, then converted and held
    // again in points: in points it lands within a step of single precision (at least 1/65536
    // point) of what it says; in another unit also up to half of 1/65536 of the unit further.
    std::mt19937_64 random(7);
    for (QUIV_UnitType unit : kAllUnits) {
        const double perUnit = ExactPointsPer(unit);
        const double unitHalfStep = unit == QUIV_UnitPoints ? 0 : 0.5 * perUnit / kOne;
        const double steps = unit == QUIV_UnitPoints ? 1 : 2;
        // Typed values stay within ±32700 points in every unit, so the converted box always fits
        // the 16.16 range.
        std::uniform_real_distribution<double> typedValue(-32700 / perUnit, 32700 / perUnit);
        for (int i = 0; i < 5000; ++i) {
            char text[32];
            std::snprintf(text, sizeof text, "%.*f", 1 + i % 5, typedValue(random));
            ASFixedRect box = Square(0);
            ASSERT_TRUE(QUIV_StrToFixed(text, &box.left)) << text;
            // The INT32_MIN reference box matches no typed number, so each one is converted
            // instead of being kept.
            ASSERT_TRUE(QUIV_ConvertRectToPoints(&box, unit, Square(INT32_MIN))) << text;
            const long double exact = std::strtold(text, nullptr) * perUnit;
            // Takes one single-precision step at the value's magnitude, 2^(exponent−23), but never
            // less than one 16.16 step: at 20000 points the exponent is 14, which gives 1/512
            // point.
            const double step =
                std::max(std::ldexp(1.0, std::ilogb(static_cast<double>(exact)) - 23), 1.0 / kOne);
            EXPECT_LE(std::fabs(box.left / 65536.0L - exact), unitHalfStep + steps * step)
                << text << " in unit " << unit;
        }
    }
}

TEST_F(UnitsTest, EachFlavourConvertsATypedValueAtItsOwnPrecision) {
    // The Mac flavour converts in single precision, the Windows flavour in extended precision: a
    // value typed in another unit than points can be written up to half a step of single
    // precision apart, 1/1024 point above 16,384 points, 1/32768 point at 180 millimetres.
    const struct {
        const char* text;
        QUIV_UnitType unit;
        ASFixed mac;
        ASFixed windows;
    } kCases[] = {
        {"8.5", QUIV_UnitInches, 612 * kOne, 612 * kOne},
        {"16330.0", QUIV_UnitPoints, 1070202880, 1070202880},
        {"-180.695", QUIV_UnitMillimeters, -33567956, -33567954},
        {"-227.5780", QUIV_UnitInches, -1073847808, -1073847744},
        {"-10000.89493", QUIV_UnitMillimeters, -1857879552, -1857879616},
    };
    for (const auto& c : kCases) {
        // The INT32_MIN reference forces a conversion, and the build flavour decides which
        // expected column applies.
        ASFixedRect box = Square(0);
        ASSERT_TRUE(QUIV_StrToFixed(c.text, &box.left)) << c.text;
        ASSERT_TRUE(QUIV_ConvertRectToPoints(&box, c.unit, Square(INT32_MIN))) << c.text;
#if GEOMETRY_FLAVOUR_WIN
        EXPECT_EQ(box.left, c.windows) << c.text << " in unit " << c.unit;
#else
        EXPECT_EQ(box.left, c.mac) << c.text << " in unit " << c.unit;
#endif
    }
}

} // namespace
