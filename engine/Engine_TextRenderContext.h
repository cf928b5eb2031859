/*
 * Declares a screen object for exactly one quad whose geometry lives in fixed arrays inside the
 * object. The defaulted copy operations and Clone therefore duplicate every vertex, coordinate and
 * index along with the effect and texture pointers. Viewport::DrawBackground fills the corners and
 * coordinates, sets the texture and hands it to the render queue.
 */
#pragma once
#include "engine/Engine_ScreenObject.h"

namespace Engine {

// A textured quad in window pixels: two triangles over four vertices.
class TextRenderContext : public ScreenObject {
public:
    TextRenderContext();
    TextRenderContext(const TextRenderContext& other) = default;
    TextRenderContext& operator=(const TextRenderContext& other) = default;

    Core::Object* Clone() const override { return new TextRenderContext(*this); }

    int GetType() const override { return 0; }
    Core::Pointer<Renderer::Effect> GetEffect() const override { return effect; }
    Core::Pointer<Renderer::ITexture> GetTexture() const override { return texture; }
    Math::Matrix4& GetWorldMatrix() override { return worldMatrix; }
    Math::Matrix4& GetTextureMatrix() override { return textureMatrix; }
    Math::Vector3D* GetVertices() override { return vertices; }
    float* GetTexCoords() override { return texCoords; }
    Math::Color GetColor() const override { return color; }
    std::uint16_t* GetIndices() override { return indices; }
    // Six whatever the content, since the index array is fixed.
    int GetIndexCount() const override { return 6; }
    float GetDepth() const override { return depth; }
    // Everything back to the defaults; effect and texture released.
    void Reset() override;
    // Non-zero means the item is drawn; Reset sets it to 1.
    bool GetOption() const override { return option != 0; }
    bool HasEffect() const override { return static_cast<bool>(effect); }
    void PrepareDraw() override {}
    int GetPrimitiveType() const override { return primitiveType; }

    Core::Pointer<Renderer::Effect> effect;
    Core::Pointer<Renderer::ITexture> texture;
    Math::Matrix4 worldMatrix;
    Math::Matrix4 textureMatrix;
    // Corners in the order the indices expect: lower left, lower right, upper right, upper left,
    // as DrawBackground fills them.
    Math::Vector3D vertices[4];
    // One (u, v) pair per vertex, in the same corner order.
    float texCoords[8];
    Math::Color color;
    std::uint16_t indices[6];
    float depth;
    unsigned char option;
    int primitiveType;
};

} // namespace Engine
