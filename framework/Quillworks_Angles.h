#pragma once
#include <cmath>

namespace Quillworks {

inline float RadiansToDegrees(float radians)
{
    return radians * 57.29578f;
}

inline float DegreesToRadians(float degrees)
{
    return degrees * 0.017453292f;
}

// The arc tangent is taken in double precision on the float arguments.
inline float Atan2f(float y, float x)
{
    return static_cast<float>(std::atan2(static_cast<double>(y), static_cast<double>(x)));
}

} // namespace Quillworks
