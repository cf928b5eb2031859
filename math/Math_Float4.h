#pragma once

// Four floats worked on lane by lane, for the per-node box and matrix work
// of every frame. Each lane does exactly the operations of the scalar
// expression it replaces, in the same order (nothing is fused: the build
// uses -ffp-contract=off), so results are bit for bit the scalar ones.

#include <cstring>

namespace Math {
namespace Float4 {

typedef float Vec __attribute__((vector_size(16)));
typedef int Mask __attribute__((vector_size(16)));

inline Vec Splat(float f)
{
    return Vec{f, f, f, f};
}

inline Vec Load(const float* p)
{
    Vec v;
    std::memcpy(&v, p, sizeof(v));
    return v;
}

inline void Store(float* p, Vec v)
{
    std::memcpy(p, &v, sizeof(v));
}

// Four points stored as x, y, z one after another (12 floats from p), as
// one vector per coordinate. Every shuffle takes two lanes from each of two
// vectors, which plain SSE does in one instruction.
inline void LoadPoints(const float* p, Vec& x, Vec& y, Vec& z)
{
    const Vec a = Load(p), b = Load(p + 4), c = Load(p + 8);
    const Vec x2y2z2x3 = __builtin_shufflevector(b, c, 2, 3, 4, 5);
    const Vec y0z0y1z1 = __builtin_shufflevector(a, b, 1, 2, 4, 5);
    const Vec y2z2y3z3 = __builtin_shufflevector(x2y2z2x3, c, 1, 2, 6, 7);
    x = __builtin_shufflevector(a, x2y2z2x3, 0, 3, 4, 7);
    y = __builtin_shufflevector(y0z0y1z1, y2z2y3z3, 0, 2, 4, 6);
    z = __builtin_shufflevector(y0z0y1z1, y2z2y3z3, 1, 3, 5, 7);
}

// The inverse of LoadPoints: stores 12 floats at p.
inline void StorePoints(float* p, Vec x, Vec y, Vec z)
{
    const Vec y0z0y1z1 = __builtin_shufflevector(y, z, 0, 4, 1, 5);
    const Vec y2z2y3z3 = __builtin_shufflevector(y, z, 2, 6, 3, 7);
    const Vec x0x1y0z0 = __builtin_shufflevector(x, y0z0y1z1, 0, 1, 4, 5);
    const Vec x2x2y2y2 = __builtin_shufflevector(x, y2z2y3z3, 2, 2, 4, 4);
    const Vec z2z2x3x3 = __builtin_shufflevector(y2z2y3z3, x, 1, 1, 7, 7);
    Store(p, __builtin_shufflevector(x0x1y0z0, x0x1y0z0, 0, 2, 3, 5));
    Store(p + 4, __builtin_shufflevector(y0z0y1z1, x2x2y2y2, 2, 3, 4, 6));
    Store(p + 8, __builtin_shufflevector(z2z2x3x3, y2z2y3z3, 0, 2, 6, 7));
}

// True when some lane is set.
inline bool Any(Mask m)
{
#if defined(__SSE__)
    return __builtin_ia32_movmskps(reinterpret_cast<Vec>(m)) != 0;
#else
    return (m[0] | m[1] | m[2] | m[3]) != 0;
#endif
}

} // namespace Float4
} // namespace Math
