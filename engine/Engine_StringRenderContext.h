#pragma once
#include "engine/Engine_ScreenObject.h"

#include <cstdint>
#include <vector>

namespace Engine {

// A string drawn in window pixels: one textured quad per glyph, as a
// triangle list over 16-bit indices (so at most 16384 quads). Filled by
// whoever lays the text out; the lists are reused from fill to fill.
class StringRenderContext : public ScreenObject {
public:
    static constexpr std::size_t kMaxQuads = 16384;

    StringRenderContext();

    void Save(Core::File*) override {}
    void Load(Core::File*) override {}

    int GetType() const override { return 1; }
    Core::Pointer<Renderer::Effect> GetEffect() const override { return effect; }
    Core::Pointer<Renderer::ITexture> GetTexture() const override { return texture; }
    Math::Matrix4& GetWorldMatrix() override { return worldMatrix; }
    Math::Matrix4& GetTextureMatrix() override { return textureMatrix; }
    Math::Vector3D* GetVertices() override { return vertices.empty() ? nullptr : vertices.data(); }
    float* GetTexCoords() override { return texCoords.empty() ? nullptr : texCoords.data(); }
    Math::Color GetColor() const override { return color; }
    std::uint16_t* GetIndices() override { return indices.empty() ? nullptr : indices.data(); }
    int GetIndexCount() const override { return static_cast<int>(indices.size()); }
    float GetDepth() const override { return depth; }
    // Empties the lists, releases effect and texture, restores the defaults.
    void Reset() override;
    // Whether the item has anything to draw.
    bool GetOption() const override { return visible; }
    bool IsVisible() const { return visible; }
    bool HasEffect() const override { return effect && texture; }
    void PrepareDraw() override {}
    int GetPrimitiveType() const override { return 4; }

    // Empties the three lists, keeping their storage.
    void ClearMesh();
    // Appends one quad (corners lower left, lower right, upper right, upper
    // left, z = 0) with its (u, v) pairs; false, and nothing added, when the
    // item already holds kMaxQuads quads.
    bool AddQuad(const float x[4], const float y[4], const float u[4], const float v[4]);
    std::size_t GetQuadCount() const { return vertices.size() / 4; }

    Core::Pointer<Renderer::Effect> effect;
    Core::Pointer<Renderer::ITexture> texture;
    Math::Matrix4 worldMatrix;
    Math::Matrix4 textureMatrix;
    std::vector<Math::Vector3D> vertices;
    // (u, v) pairs, one per vertex.
    std::vector<float> texCoords;
    Math::Color color;
    std::vector<std::uint16_t> indices;
    float depth;
    bool visible;
};

} // namespace Engine
