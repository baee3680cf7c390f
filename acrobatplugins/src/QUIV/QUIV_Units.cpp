#include "QUIV_Units.h"

#include "PDFL_ASCalls.h"
#include "QUIV_StrToFixed.h"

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

float FixedToFloat(ASFixed value) {
    return static_cast<float>(value / 65536.0);
}

// Rounds to the nearest 16.16 value, halves away from zero so that negative numbers round like
// positive ones, and saturates at the ends of the range.
ASFixed RealToFixed(Real x) {
    const long double scaled = static_cast<long double>(x) * 65536.0L;
    if (scaled >= 2147483647.5L) {
        return INT32_MAX;
    }
    if (scaled <= -2147483648.5L) {
        return INT32_MIN;
    }
    const long double rounded = scaled < 0 ? -std::floor(0.5L - scaled) : std::floor(scaled + 0.5L);
    return static_cast<ASFixed>(rounded);
}

Real ConvertedFromPoints(ASFixed number, const QUIV_UnitInfo& info) {
    return static_cast<Real>(info.fromPoints) * FixedToFloat(number);
}

// The number that a field shows for a stored number: converted to the unit, written by the host
// with the unit's decimals and read back.
ASFixed ShownValue(ASFixed stored, const QUIV_UnitInfo& info) {
    const ASFixed converted = RealToFixed(ConvertedFromPoints(stored, info));
    char text[32];
    PDFL_ASFixedToCString(converted, text, sizeof text, info.decimals);
    ASFixed shown = converted;
    QUIV_StrToFixed(text, &shown);
    return shown;
}

// A number that still reads as shown keeps its stored value exactly, even where rounding to the
// decimals shown and the single-precision arithmetic put it just beyond the tolerance.
ASFixed NumberToPoints(ASFixed value, ASFixed stored, const QUIV_UnitInfo& info) {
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
    const QUIV_UnitInfo& info = QUIV_GetUnitInfo(unit);
    for (ASFixed* number : {&rect->left, &rect->top, &rect->right, &rect->bottom}) {
        *number = RealToFixed(ConvertedFromPoints(*number, info));
    }
}

void QUIV_ConvertRectToPoints(ASFixedRect* rect, QUIV_UnitType unit, const ASFixedRect& old) {
    const QUIV_UnitInfo& info = QUIV_GetUnitInfo(unit);
    rect->left = NumberToPoints(rect->left, old.left, info);
    rect->right = NumberToPoints(rect->right, old.right, info);
    rect->bottom = NumberToPoints(rect->bottom, old.bottom, info);
    rect->top = NumberToPoints(rect->top, old.top, info);
}

ASFixed QUIV_TransformCoord(ASFixed value, ASFixed oldValue, float factor, float tolerance) {
    const Real typed = FixedToFloat(value);
    const Real difference = FixedToFloat(oldValue) / static_cast<Real>(factor) - typed;
    if (-tolerance < difference && difference < tolerance) {
        return oldValue;
    }
    return RealToFixed(typed * factor);
}
