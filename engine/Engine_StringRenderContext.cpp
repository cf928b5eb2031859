/*
 * Fills the geometry of one screen string. AddQuad appends four corners, their (u, v) pairs and
 * six indices per glyph. ClearMesh empties only the geometry before a new fill, while Reset also
 * restores the colour, depth, matrices and visibility that the constructor sets.
 */
#include "engine/Engine_StringRenderContext.h"

namespace Engine {

StringRenderContext::StringRenderContext() : color(0.0f, 0.0f, 0.0f, 1.0f), depth(0.0f), visible(true) {}

void StringRenderContext::Reset()
{
    indices.clear();
    effect.Reset();
    texture.Reset();
    depth = 0.0f;
    worldMatrix.SetIdentity();
    textureMatrix.SetIdentity();
    vertices.clear();
    texCoords.clear();
    color = Math::Color(0.0f, 0.0f, 0.0f, 1.0f);
    visible = true;
}

void StringRenderContext::ClearMesh()
{
    vertices.clear();
    texCoords.clear();
    indices.clear();
}

bool StringRenderContext::AddQuad(const float x[4], const float y[4], const float u[4], const float v[4])
{
    const std::size_t quad = GetQuadCount();
    // The cap keeps every index within 16 bits: 16384 quads × 4 corners = 65536 vertices, so the
    // highest index is 65535.
    if (quad >= kMaxQuads)
        return false;
    for (int i = 0; i < 4; ++i) {
        vertices.push_back(Math::Vector3D(x[i], y[i], 0.0f));
        texCoords.push_back(u[i]);
        texCoords.push_back(v[i]);
    }
    // Each quad's indices are offset by four per earlier quad: the third quad (quad = 2) gets 8,
    // 9, 10, 8, 10, 11.
    const std::uint16_t base = static_cast<std::uint16_t>(quad * 4);
    const std::uint16_t order[6] = {0, 1, 2, 0, 2, 3};
    for (std::uint16_t k : order)
        indices.push_back(static_cast<std::uint16_t>(base + k));
    return true;
}

} // namespace Engine
