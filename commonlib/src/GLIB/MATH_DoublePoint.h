// A pair of doubles for text extents on Windows, and the degrees-to-radians factor.
#pragma once

#if GEOMETRY_FLAVOUR_WIN

#include <ostream>

class MATH_DoublePoint {
public:
    MATH_DoublePoint() = default;
    MATH_DoublePoint(double xValue, double yValue) : x(xValue), y(yValue) {}

    double x = 0;
    double y = 0;
};

// Writes "( ", x, ", ", y, " )" with the stream's number formatting.
std::ostream& operator<<(std::ostream& stream, const MATH_DoublePoint& point);
std::wostream& operator<<(std::wostream& stream, const MATH_DoublePoint& point);

extern double MATH_DegreesToRadians;

#endif
