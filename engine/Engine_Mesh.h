/*
 * Declares a mesh as separate growable lists (positions, normals, colours, secondary colours,
 * texture coordinates, 32-bit indices, primitive groups, effects) plus one primitive type. No
 * method ties the list lengths together, so keeping them consistent falls to the code that fills
 * them.
 */
#pragma once
#include "core/Core_Object.h"
#include "core/Core_Pointer.h"
#include "engine/Engine_PrimitiveGroup.h"
#include "math/Math_Color.h"
#include "math/Math_Vector3D.h"
#include "renderer/Renderer_Effect.h"

#include <cstdint>
#include <vector>

namespace Renderer {
// A declaration suffices: the header only takes renderer references.
class IRenderer;
}

namespace Engine {

// Vertex data the render queue hands to the renderer: positions, normals,
// colours, texture coordinates, 32-bit indices and the groups to draw.
class Mesh : public Core::Object {
public:
    struct TexCoord {
        float u;
        float v;
    };

    Mesh();
    Mesh(const Mesh& other);
    ~Mesh() override;
    // Returns Mesh* covariantly, so callers need no cast.
    Mesh* Clone() const override;

    void AddPrimitiveGroup(const PrimitiveGroup& group) { m_groups.push_back(group); }
    void AddVertex(const Math::Vector3D& position) { m_positions.push_back(position); }
    void AddColor(const Math::Color& color) { m_colors.push_back(color); }
    void AddTexCoord(float u, float v) { m_texCoords.push_back(TexCoord{u, v}); }
    void AddIndex(std::uint32_t index) { m_indices.push_back(index); }
    // Shares the effect pointer; only the copy constructor clones effects.
    void AddEffect(const Core::Pointer<Renderer::Effect>& effect) { m_effects.push_back(effect); }

    void ResizeVertices(unsigned int n) { m_positions.resize(n); }
    void ResizeColors(unsigned int n) { m_colors.resize(n); }
    // Added coordinates start at (0, 0); shrinking drops entries from the end.
    void ResizeTexCoords(unsigned int n) { m_texCoords.resize(n, TexCoord{0.0f, 0.0f}); }
    // Reserving changes capacity only; sizes and the Set methods' bounds stay as they were.
    void ReserveVertices(unsigned int n) { m_positions.reserve(n); }
    void ReserveTexCoords(unsigned int n) { m_texCoords.reserve(n); }

    // Bounds-checked: an index past the end throws std::out_of_range.
    void SetVertex(unsigned int i, const Math::Vector3D& position) { m_positions.at(i) = position; }
    void SetColor(unsigned int i, const Math::Color& color) { m_colors.at(i) = color; }
    void SetTexCoord(unsigned int i, float u, float v) { m_texCoords.at(i) = TexCoord{u, v}; }
    const PrimitiveGroup& GetPrimitiveGroup(unsigned int i) const { return m_groups.at(i); }
    // The non-const overload lets a caller edit a group's range in place.
    PrimitiveGroup& GetPrimitiveGroup(unsigned int i) { return m_groups.at(i); }

    // Empties every list; the primitive type stays.
    void Clear();

    // The type is only stored; the renderer sees it at the next BindArrays.
    void SetPrimitiveType(int type) { m_primitiveType = type; }
    int GetPrimitiveType() const { return m_primitiveType; }

    // The count is narrowed to unsigned int to match the index parameters.
    unsigned int GetPrimitiveGroupCount() const { return static_cast<unsigned int>(m_groups.size()); }
    const std::vector<Math::Vector3D>& GetVertices() const { return m_positions; }
    const std::vector<Math::Vector3D>& GetNormals() const { return m_normals; }
    const std::vector<Math::Color>& GetColors() const { return m_colors; }
    const std::vector<TexCoord>& GetTexCoords() const { return m_texCoords; }
    const std::vector<std::uint32_t>& GetIndices() const { return m_indices; }
    const std::vector<Core::Pointer<Renderer::Effect>>& GetEffects() const { return m_effects; }

    // Binds the non-empty arrays (positions and indices only when present),
    // then the primitive type.
    void BindArrays(Renderer::IRenderer& renderer) const;
    // Draws group i's index range with the primitive type last set.
    void DrawPrimitiveGroup(Renderer::IRenderer& renderer, unsigned int i) const;
    // Resets every array pointer on the renderer, including positions and indices.
    void UnbindArrays(Renderer::IRenderer& renderer) const;

private:
    std::vector<PrimitiveGroup> m_groups;
    std::vector<Math::Vector3D> m_positions;
    // No method of this class adds normals or secondary colours: they start empty and only copying
    // a mesh brings them in.
    std::vector<Math::Vector3D> m_normals;
    std::vector<Math::Color> m_colors;
    std::vector<Math::Color> m_secondaryColors;
    std::vector<TexCoord> m_texCoords;
    std::vector<std::uint32_t> m_indices;
    // Counted pointers; BindArrays and the draw calls here never read them.
    std::vector<Core::Pointer<Renderer::Effect>> m_effects;
    int m_primitiveType;
};

} // namespace Engine
