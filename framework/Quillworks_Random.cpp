/*
 * Turns Core::Rand15's 15-bit values into a float factor from 0 to 1, and builds each float range,
 * integer range and interpolation on that one factor.
 */
#include "framework/Quillworks_Random.h"

#include "core/Core_Random.h"

#include <cstdlib>

namespace Quillworks {

void SeedRandom(unsigned int seed) { std::srand(seed); }

// Dividing by 32767, the largest 15-bit value, makes both 0 and 1 reachable.
float Random() { return static_cast<float>(Core::Rand15() / 32767.0); }

float RandomFloat(float max) { return Random() * max; }

float RandomFloat(float min, float max) { return min + RandomFloat(max - min); }

int RandomInt(int n)
{
    const int sign = n < 0 ? -1 : 1;
    // |INT_MIN| does not fit an int; the float product does not need it to.
    const float magnitude = n < 0 ? -static_cast<float>(n) : static_cast<float>(n);
    const float x = Random() * magnitude;
    const int k = static_cast<int>(x);
    // Rounds to nearest: with n = 3, x = 2.6 gives k = 2 and a remainder of 0.6, so 3; x = 2.4
    // gives 2.
    if (x - static_cast<float>(k) > 0.5f)
        return sign * (k + 1);
    return sign * k;
}

int RandomInt(int a, int b) { return a + RandomInt(b - a); }

Math::Vector2D RandomVector(const Math::Vector2D& a, const Math::Vector2D& b) { return a + (b - a) * Random(); }

Math::Color RandomColor(const Math::Color& a, const Math::Color& b) { return a + (b - a) * Random(); }

} // namespace Quillworks
