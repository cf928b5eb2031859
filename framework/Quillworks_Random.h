#ifndef QUILL_QUILLWORKS_RANDOM_H
#define QUILL_QUILLWORKS_RANDOM_H

#include "math/Math_Color.h"
#include "math/Math_Vector2D.h"

namespace Quillworks {

// Random numbers over the C library's generator, taken 15 bits at a time so
// the ranges below hold whatever RAND_MAX the platform has.

void SeedRandom(unsigned int seed);
// 0 to 1, both ends included.
float Random();
// 0 to max.
float RandomFloat(float max);
// min to max.
float RandomFloat(float min, float max);
// 0 to n inclusive (n may be negative); the two end values are half as
// likely as each value between them.
int RandomInt(int n);
// a to b inclusive, in either order, ends half as likely.
int RandomInt(int a, int b);
// A point of the segment from a to b: one random factor for both components.
Math::Vector2D RandomVector(const Math::Vector2D& a, const Math::Vector2D& b);
// One random factor for all four channels.
Math::Color RandomColor(const Math::Color& a, const Math::Color& b);

} // namespace Quillworks

#endif
