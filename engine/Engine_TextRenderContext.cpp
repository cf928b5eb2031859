/*
 * Sets up a single screen quad. The constructor runs Reset, which zeroes the four vertices and
 * eight texture coordinates in place and writes the fixed two-triangle index list.
 */
#include "engine/Engine_TextRenderContext.h"

namespace Engine {

TextRenderContext::TextRenderContext()
{
    Reset();
}

void TextRenderContext::Reset()
{
    effect.Reset();
    texture.Reset();
    worldMatrix.SetIdentity();
    textureMatrix.SetIdentity();
    for (Math::Vector3D& v : vertices)
        v = Math::Vector3D();
    for (float& t : texCoords)
        t = 0.0f;
    color = Math::Color(0.0f, 0.0f, 0.0f, 1.0f);
    // Splits the quad along the 0–2 diagonal into triangles 0-1-2 and 0-2-3.
    static const std::uint16_t kQuad[6] = {0, 1, 2, 0, 2, 3};
    for (int i = 0; i < 6; ++i)
        indices[i] = kQuad[i];
    depth = 0.0f;
    option = 1;
    primitiveType = 4;
}

} // namespace Engine
