#include "QUIV_FieldRange.h"

#include "QUIV_StrToFixed.h"

#include <algorithm>
#include <cinttypes>
#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace {

constexpr int64_t kMin = INT32_MIN;
constexpr int64_t kMax = INT32_MAX;
constexpr int kMostSteps = 16;

// Steps of the last decimal shown, written as the field shows numbers.
void WriteSteps(int64_t steps, int decimals, char* text, size_t size) {
    int64_t scale = 1;
    for (int i = 0; i < decimals; ++i) {
        scale *= 10;
    }
    const int64_t magnitude = std::llabs(steps);
    std::snprintf(text, size, "%s%" PRId64 ".%0*" PRId64, steps < 0 ? "-" : "", magnitude / scale,
                  decimals, magnitude % scale);
}

// Whether the text of a field end, read and converted as the dialog converts typed numbers, lands
// within the range.
bool Taken(const char* text, const QUIV_FieldRange& range, const QUIV_UnitInfo& info,
           int64_t farValue) {
    int32_t typed = 0;
    if (!QUIV_StrToFixed(text, &typed)) {
        return false;
    }
    const int64_t points = QUIV_TransformCoord(typed, farValue, info.toPoints, info.tolerance);
    return points >= range.low && points <= range.high;
}

// One end in steps of the last decimal, moved inwards (direction +1 from the low end, -1 from the
// high end) until it is taken.
void WriteEnd(int64_t points, int direction, const QUIV_FieldRange& range, QUIV_UnitType unit,
              char* text, size_t size) {
    const QUIV_UnitInfo& info = QUIV_GetUnitInfo(unit);
    const double scale = std::pow(10.0, info.decimals);
    const double inUnit = static_cast<double>(points) / 65536.0 * info.fromPoints * scale;
    int64_t steps = static_cast<int64_t>(direction > 0 ? std::ceil(inUnit) : std::floor(inUnit));
    const int64_t farValue = direction > 0 ? range.high : range.low;
    WriteSteps(steps, info.decimals, text, size);
    for (int i = 0; i < kMostSteps && !Taken(text, range, info, farValue); ++i) {
        steps += direction;
        WriteSteps(steps, info.decimals, text, size);
    }
}

} // namespace

QUIV_FieldRange QUIV_GetFieldRange(int index, bool offsets, const int64_t values[4]) {
    QUIV_FieldRange range{kMin, kMax};
    if (!offsets) {
        return range;
    }
    // Offsets: right = width - X offset, top = height - Y offset, left = -X offset,
    // bottom = -Y offset; each edge and each field value lies within the 16.16 range.
    if (index < 2) {
        const int64_t offset = values[index + 2];
        range.low = std::max(kMin, kMin + offset);
        range.high = std::min(kMax, kMax + offset);
    } else {
        const int64_t extent = values[index - 2];
        range.low = std::max(-kMax, extent - kMax);
        range.high = std::min(kMax, extent - kMin);
    }
    return range;
}

void QUIV_FormatFieldRange(const QUIV_FieldRange& range, QUIV_UnitType unit, char* low, char* high,
                           size_t size) {
    WriteEnd(range.low, 1, range, unit, low, size);
    WriteEnd(range.high, -1, range, unit, high, size);
}
