// Numbers of the object model are equal within 1/65535 either way; a NaN equals nothing.
#pragma once

#include <cmath>

inline bool iGLOB_NumbersEqual(double first, double second) {
    return first == second || std::fabs(first - second) <= 1.0 / 65535.0;
}
