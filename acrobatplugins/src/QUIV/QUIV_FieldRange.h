// The values that a field of the box-edit dialogs may take, so that the box the four fields
// describe stays within the 16.16 range, and their ends as the field's unit writes them.
#pragma once

#include "QUIV_Units.h"

#include <cstddef>
#include <cstdint>

// Points as 16.16 values in 64 bits, both ends included.
struct QUIV_FieldRange {
    int64_t low;
    int64_t high;
};

// The range of field 1 to 4 (index 0 to 3) while the other fields hold values (points, in field
// order); offsets tells the field layout (width, height, X offset, Y offset) from coordinates
// (right, top, left, bottom).
QUIV_FieldRange QUIV_GetFieldRange(int index, bool offsets, const int64_t values[4]);

// The ends of range in the unit with the unit's decimals, rounded inwards so that each end, typed
// into the field, is taken; each text fits 32 characters.
void QUIV_FormatFieldRange(const QUIV_FieldRange& range, QUIV_UnitType unit, char* low, char* high,
                           size_t size);
