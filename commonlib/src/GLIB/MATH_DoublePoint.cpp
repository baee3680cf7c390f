/*
 * Prints points to narrow and wide streams, and defines the factor that turns degrees into
 * radians.
 */
#include "MATH_DoublePoint.h"

#if GEOMETRY_FLAVOUR_WIN

// Pi times 1/180, so 180 degrees times this factor gives pi.
double MATH_DegreesToRadians = 3.141592653589793 * 0.005555555555555556;

std::ostream& operator<<(std::ostream& stream, const MATH_DoublePoint& point) {
    return stream << "( " << point.x << ", " << point.y << " )";
}

std::wostream& operator<<(std::wostream& stream, const MATH_DoublePoint& point) {
    return stream << L"( " << point.x << L", " << point.y << L" )";
}

#endif
