// Display units of the box dialogs and the conversion of page rectangles between points and a
// display unit.
#pragma once

#include "HostTypes.h"

#include <cstdint>

enum QUIV_UnitType : int32_t {
    QUIV_UnitPoints = 0,
    QUIV_UnitInches = 1,
    QUIV_UnitCentimeters = 2,
    QUIV_UnitMillimeters = 3
};

struct QUIV_UnitInfo {
    float toPoints;
    float fromPoints;
    // Half the last decimal shown: a typed value this close to the stored one is unchanged.
    float tolerance;
    int16_t decimals;
};

// The factors of the unit; a value outside the four units reads as points.
const QUIV_UnitInfo& QUIV_GetUnitInfo(QUIV_UnitType unit);

// Each number of rect, in points, becomes its value in the unit.
void QUIV_ConvertRectFromPoints(ASFixedRect* rect, QUIV_UnitType unit);

// A number of points (16.16 in 64 bits, such as a width wider than the 16.16 range) in the unit,
// held at the ends of the 16.16 range for display.
ASFixed QUIV_ShownInUnit(int64_t points, QUIV_UnitType unit);

// Each number of rect, in the unit, becomes its value in points; a number within the unit's
// tolerance of the same number of old (in points) keeps that exact value. False, and rect
// unchanged, when a number in points falls outside the 16.16 range.
bool QUIV_ConvertRectToPoints(ASFixedRect* rect, QUIV_UnitType unit, const ASFixedRect& old);

// value in the display unit, oldValue the stored number in points (16.16 in 64 bits); factor
// converts the unit to points. The result, 16.16 in 64 bits, may lie outside the 16.16 range.
int64_t QUIV_TransformCoord(ASFixed value, int64_t oldValue, float factor, float tolerance);

// Whether a 16.16 number held in 64 bits fits an ASFixed.
bool QUIV_FitsFixed(int64_t value);
