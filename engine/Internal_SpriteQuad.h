#pragma once
#include "math/Math_Color.h"
#include "math/Math_Float4.h"
#include "math/Math_Matrix4.h"
#include "math/Math_Vector3D.h"

#include <cstdint>

namespace Renderer {
class ITexture;
}

namespace Engine {

// A sprite quad the scene graph's sprite batch queues instead of a render
// item: its corners and texture coordinates already worked out, the arrays
// they point into owned by the batch and left alone until the queue is
// cleared. The texture is held by the sprite's animation meanwhile.
struct SpriteQuad {
    const Math::Vector3D* positions;
    const float* texCoords;
    const Math::Matrix4* world;
    const Math::Matrix4* textureMatrix;
    Renderer::ITexture* texture;
    Math::Color color;
    float depth;
    // How many render items of the blended list were queued before it.
    std::uint32_t after;
};

// The unit quad's four distinct corners and their texture coordinates, in
// the order a sprite run lays out each sprite's vertices.
inline const float (&UnitQuadCorners())[4][3]
{
    static const float kCorners[4][3] = {{-0.5f, -0.5f, 0.0f}, {0.5f, -0.5f, 0.0f}, {0.5f, 0.5f, 0.0f}, {-0.5f, 0.5f, 0.0f}};
    return kCorners;
}

inline const float (&UnitQuadCoords())[4][2]
{
    static const float kCoords[4][2] = {{0.0f, 0.0f}, {1.0f, 0.0f}, {1.0f, 1.0f}, {0.0f, 1.0f}};
    return kCoords;
}

// The four corners moved by the world matrix. Lane r of a column sum is row
// r of the matrix times the corner, added in the order the matrix's own
// point transform adds, so every caller gets the same bits for the same
// matrix.
inline void TransformCorners(const float (&corners)[4][3], const Math::Matrix4& world, Math::Vector3D* positions)
{
    using Math::Float4::Splat;
    using Math::Float4::Vec;
    const float* w = world.m;
    const Vec w0 = Math::Float4::Load(w), w1 = Math::Float4::Load(w + 4), w2 = Math::Float4::Load(w + 8);
    const Vec w3 = Math::Float4::Load(w + 12);
    for (int v = 0; v < 4; ++v) {
        const Vec p = w0 * Splat(corners[v][0]) + w1 * Splat(corners[v][1]) + w2 * Splat(corners[v][2]) + w3;
        positions[v] = Math::Vector3D(p[0], p[1], p[2]);
    }
}

// The four texture coordinates moved by the texture matrix, likewise.
inline void TransformCoords(const float (&coords)[4][2], const Math::Matrix4& textureMatrix, float* texCoords)
{
    using Math::Float4::Splat;
    using Math::Float4::Vec;
    const float* t = textureMatrix.m;
    const Vec t0 = Math::Float4::Load(t), t1 = Math::Float4::Load(t + 4), t3 = Math::Float4::Load(t + 12);
    for (int v = 0; v < 4; ++v) {
        const Vec c = t0 * Splat(coords[v][0]) + t1 * Splat(coords[v][1]) + t3;
        texCoords[2 * v] = c[0];
        texCoords[2 * v + 1] = c[1];
    }
}

} // namespace Engine
