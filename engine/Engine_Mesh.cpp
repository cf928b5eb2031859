/*
 * Implements the mesh's deep copy, where effects are cloned so a copy can change them alone. Also
 * implements the sequence a renderer sees: bind once, draw each group by index, then unbind.
 */
#include "engine/Engine_Mesh.h"

#include "renderer/Renderer_IRenderer.h"

namespace Engine {

// A new mesh starts with primitive type 4, the type BindArrays passes on until it is changed.
Mesh::Mesh() : m_primitiveType(4) {}

Mesh::Mesh(const Mesh& other)
    : Core::Object(other),
      m_groups(other.m_groups),
      m_positions(other.m_positions),
      m_normals(other.m_normals),
      m_colors(other.m_colors),
      m_secondaryColors(other.m_secondaryColors),
      m_texCoords(other.m_texCoords),
      m_indices(other.m_indices),
      m_primitiveType(other.m_primitiveType)
{
    // A copy owns its effects: changing one must not change the source's.
    m_effects.reserve(other.m_effects.size());
    for (const Core::Pointer<Renderer::Effect>& effect : other.m_effects)
        m_effects.push_back(Core::Pointer<Renderer::Effect>(effect ? effect->Clone() : nullptr));
}

Mesh::~Mesh() {}

Mesh* Mesh::Clone() const
{
    return new Mesh(*this);
}

void Mesh::Clear()
{
    m_groups.clear();
    m_positions.clear();
    m_normals.clear();
    m_colors.clear();
    m_secondaryColors.clear();
    m_texCoords.clear();
    m_indices.clear();
    m_effects.clear();
}

void Mesh::BindArrays(Renderer::IRenderer& renderer) const
{
    // Empty positions or indices leave whatever the renderer had bound; the other arrays are set
    // to null when empty.
    if (!m_positions.empty())
        renderer.SetVertexArray(m_positions.data());
    if (!m_indices.empty())
        renderer.SetIndexArray32(m_indices.data());
    renderer.SetNormalArray(m_normals.empty() ? nullptr : m_normals.data());
    renderer.SetColorArray(m_colors.empty() ? nullptr : m_colors.data());
    renderer.SetSecondaryColorArray(m_secondaryColors.empty() ? nullptr : m_secondaryColors.data());
    renderer.SetTexCoordArray(0, m_texCoords.empty() ? nullptr : m_texCoords.data());
    renderer.SetPrimitiveType(m_primitiveType);
}

void Mesh::DrawPrimitiveGroup(Renderer::IRenderer& renderer, unsigned int i) const
{
    // at() throws std::out_of_range for a missing group; first and last go to the renderer
    // unchanged.
    const PrimitiveGroup& group = m_groups.at(i);
    renderer.DrawRange(group.first, group.last);
}

void Mesh::UnbindArrays(Renderer::IRenderer& renderer) const
{
    // Unlike binding, all six arrays are reset, positions and indices included; the primitive type
    // is left.
    renderer.SetVertexArray(nullptr);
    renderer.SetIndexArray32(nullptr);
    renderer.SetNormalArray(nullptr);
    renderer.SetColorArray(nullptr);
    renderer.SetSecondaryColorArray(nullptr);
    renderer.SetTexCoordArray(0, nullptr);
}

} // namespace Engine
