#include "QUIV_Units.h"

#include "PDFL_ASCalls.h"
#include "QUIV_StrToFixed.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <initializer_list>

namespace {

#if GEOMETRY_FLAVOUR_WIN
// The Windows build evaluates the conversions in extended precision.
using Real = long double;
#else
using Real = float;
#endif

const QUIV_UnitInfo kUnits[] = {
    {1.0f, 1.0f, 0.005f, 2},
    {72.0f, 0.013888889f, 0.0005f, 3},
    {28.346457f, 0.035277776f, 0.0005f, 3},
    {2.8346457f, 0.35277778f, 0.005f, 2},
};

float FixedToFloat(int64_t value) {
    return static_cast<float>(static_cast<double>(value) / 65536.0);
}

// Rounds to the nearest 16.16 value in 64 bits, halves away from zero so that negative numbers
// round like positive ones; values far beyond the 16.16 range are held at +-2^47.
int64_t RealToFixed64(Real x) {
    constexpr long double kLimit = 140737488355328.0L;
    const long double scaled =
        std::max(-kLimit, std::min(kLimit, static_cast<long double>(x) * 65536.0L));
    const long double rounded = scaled < 0 ? -std::floor(0.5L - scaled) : std::floor(scaled + 0.5L);
    return static_cast<int64_t>(rounded);
}

ASFixed SaturateToFixed(int64_t value) {
    return static_cast<ASFixed>(std::max<int64_t>(INT32_MIN, std::min<int64_t>(INT32_MAX, value)));
}

Real ConvertedFromPoints(int64_t number, const QUIV_UnitInfo& info) {
    return static_cast<Real>(info.fromPoints) * FixedToFloat(number);
}

// The number that a field shows for a stored number: converted to the unit, written by the host
// with the unit's decimals and read back.
ASFixed ShownValue(ASFixed stored, const QUIV_UnitInfo& info) {
    const ASFixed converted = SaturateToFixed(RealToFixed64(ConvertedFromPoints(stored, info)));
    char text[32];
    PDFL_ASFixedToCString(converted, text, sizeof text, info.decimals);
    ASFixed shown = converted;
    QUIV_StrToFixed(text, &shown);
    return shown;
}

// A number that still reads as shown keeps its stored value exactly, even where rounding to the
// decimals shown and the single-precision arithmetic put it just beyond the tolerance.
int64_t NumberToPoints(ASFixed value, ASFixed stored, const QUIV_UnitInfo& info) {
    if (value == ShownValue(stored, info)) {
        return stored;
    }
    return QUIV_TransformCoord(value, stored, info.toPoints, info.tolerance);
}

} // namespace

const QUIV_UnitInfo& QUIV_GetUnitInfo(QUIV_UnitType unit) {
    const bool known = unit >= QUIV_UnitPoints && unit <= QUIV_UnitMillimeters;
    return kUnits[known ? unit : QUIV_UnitPoints];
}

void QUIV_ConvertRectFromPoints(ASFixedRect* rect, QUIV_UnitType unit) {
    for (ASFixed* number : {&rect->left, &rect->top, &rect->right, &rect->bottom}) {
        *number = QUIV_ShownInUnit(*number, unit);
    }
}

ASFixed QUIV_ShownInUnit(int64_t points, QUIV_UnitType unit) {
    return SaturateToFixed(RealToFixed64(ConvertedFromPoints(points, QUIV_GetUnitInfo(unit))));
}

bool QUIV_ConvertRectToPoints(ASFixedRect* rect, QUIV_UnitType unit, const ASFixedRect& old) {
    const QUIV_UnitInfo& info = QUIV_GetUnitInfo(unit);
    const int64_t left = NumberToPoints(rect->left, old.left, info);
    const int64_t right = NumberToPoints(rect->right, old.right, info);
    const int64_t bottom = NumberToPoints(rect->bottom, old.bottom, info);
    const int64_t top = NumberToPoints(rect->top, old.top, info);
    for (int64_t number : {left, right, bottom, top}) {
        if (!QUIV_FitsFixed(number)) {
            return false;
        }
    }
    *rect = ASFixedRect{static_cast<ASFixed>(left), static_cast<ASFixed>(top),
                        static_cast<ASFixed>(right), static_cast<ASFixed>(bottom)};
    return true;
}

int64_t QUIV_TransformCoord(ASFixed value, int64_t oldValue, float factor, float tolerance) {
    const Real typed = FixedToFloat(value);
    const Real difference = FixedToFloat(oldValue) / static_cast<Real>(factor) - typed;
    if (-tolerance < difference && difference < tolerance) {
        return oldValue;
    }
    return RealToFixed64(typed * factor);
}

bool QUIV_FitsFixed(int64_t value) {
    return value >= INT32_MIN && value <= INT32_MAX;
}
