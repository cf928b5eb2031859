#pragma once

namespace Math {

// Result codes shared by every classification operation of the math library.
enum Classification {
    INTERSECTING = 0,
    NOT_INTERSECTING = 1,
    OUTSIDE = 2,
    INSIDE = 3,
    IN_FRONT = 8,
    BEHIND = 9,
    TANGENT = 13,
    ONE_POINT = 14,
    TWO_POINTS = 15,
    OVERLAPPING = 19,
    PARALLEL = 20,
    COLLINEAR_APART = 21,
    OVERLAP_SEGMENT = 22,
    OVERLAP_RAY = 23,
    CONTAINS_OTHER = 26,
    TOUCHING_INSIDE = 27,
    TOUCHING_OUTSIDE = 28
};

// Near-zero tolerance used throughout the math library.
constexpr float kEpsilon = 0.0005f;

} // namespace Math
