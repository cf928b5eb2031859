/*
 * Turns an owner-written array of particle records into a single mesh of camera-facing textured
 * quads and hands that mesh to the render queue. The constructor allocates six vertices per
 * particle, with fixed texture coordinates and one primitive group over all indices. Each Draw
 * then rewrites only the positions and colours from the records and queues one item for the whole
 * mesh. Culling, skipped in screen space, tests the box from SetBoundingSize moved by the parent's
 * world matrix, not the particles' own positions.
 */
#include "engine/Engine_ParticleSystem.h"

#include "engine/Internal_RenderQueue.h"
#include "renderer/Renderer_IRenderer.h"

namespace Engine {

ParticleSystem::ParticleSystem(const Core::Pointer<Renderer::ITexture>& texture, unsigned int count)
    : m_texture(texture),
      m_particles(count, ParticleQuad{0, 0, 0, 0, 0, 0, 0, 0, 0, 0}),
      m_mesh(new Mesh()),
      m_blendSource(6),
      m_blendDestination(7),
      m_textureWidth(texture ? static_cast<float>(texture->GetWidth()) : 0.0f),
      m_textureHeight(texture ? static_cast<float>(texture->GetHeight()) : 0.0f),
      m_useLocalCoordinates(1)
{
    // One group spans every index, with last inclusive: 100 particles give indices 0 to 599, and 0
    // particles give last -1, an empty range.
    m_mesh->AddPrimitiveGroup(PrimitiveGroup(0, static_cast<int>(6 * count) - 1, -1, true));
    // Corner order of each quad, matching the positions Draw writes to the same six slots:
    // bottom-left, bottom-right, top-right, top-right, top-left, bottom-left.
    static const float kUV[6][2] = {{0, 0}, {1, 0}, {1, 1}, {1, 1}, {0, 1}, {0, 0}};
    for (unsigned int i = 0; i < count; ++i) {
        for (int k = 0; k < 6; ++k) {
            // Positions and the black opaque colours are placeholders that every Draw overwrites.
            m_mesh->AddVertex(Math::Vector3D());
            m_mesh->AddColor(Math::Color(0.0f, 0.0f, 0.0f, 1.0f));
            m_mesh->AddIndex(6 * i + static_cast<unsigned int>(k));
            m_mesh->AddTexCoord(kUV[k][0], kUV[k][1]);
        }
    }
}

// The mesh is cloned rather than shared because Draw rewrites its vertices in place.
ParticleSystem::ParticleSystem(const ParticleSystem& other)
    : Node(other),
      m_texture(other.m_texture),
      m_particles(other.m_particles),
      m_mesh(static_cast<Mesh*>(other.m_mesh->Clone())),
      m_blendSource(other.m_blendSource),
      m_blendDestination(other.m_blendDestination),
      m_textureWidth(other.m_textureWidth),
      m_textureHeight(other.m_textureHeight),
      m_useLocalCoordinates(other.m_useLocalCoordinates)
{
}

Core::Object* ParticleSystem::Clone() const
{
    return new ParticleSystem(*this);
}

// Size is the full width: 10 gives a box from -5 to 5 in x and y and from -1 to 0 in z, in the
// parent's space, since Draw transforms it by the parent's world matrix.
void ParticleSystem::SetBoundingSize(float size)
{
    const float h = size / 2.0f;
    m_boundingVolume.SetLocalBox(BoundingVolume::MakeBox(-h, -h, -1.0f, h, h, 0.0f));
}

const Math::BoundingBox& ParticleSystem::ComputeWorldBox()
{
    m_boundingVolume.Transform(ComputeParentWorldMatrix());
    return m_boundingVolume.GetWorldBox();
}

void ParticleSystem::Update(float dt)
{
    CallUpdateHook(dt);
}

void ParticleSystem::Render(const Math::Frustum& frustum)
{
    (void)frustum;
    Draw();
}

void ParticleSystem::RenderChildren()
{
    Draw();
}

void ParticleSystem::Draw()
{
    if (!m_visible)
        return;
    const Math::Matrix4 parentWorld = GetParentWorldMatrix();
    if (!m_screenSpace) {
        m_boundingVolume.Transform(parentWorld);
        if (IsWorldBoxCulled())
            return;
    }
    RenderQueue* queue = RenderQueue::GetInstance();
    if (!queue)
        return;

    Math::Matrix4 view;
    if (Renderer::IRenderer* renderer = queue->GetRenderer())
        view = renderer->GetViewMatrix();
    const Math::Matrix4 inverseView = Math::Inverse(view);
    // Only the rotation of the inverse view: it turns each quad to face the camera.
    Math::Matrix4 facing;
    for (int c = 0; c < 3; ++c) {
        for (int r = 0; r < 3; ++r)
            facing.m[c * 4 + r] = inverseView.m[c * 4 + r];
    }

    Mesh& mesh = *m_mesh;
    Math::Matrix4 rotation;
    for (std::size_t i = 0; i < m_particles.size(); ++i) {
        const ParticleQuad& p = m_particles[i];
        Math::Matrix4::MakeRotationZ(rotation, p.angle);
        // Applied right to left: spin the quad about its own normal by angle, turn it to face the
        // camera, then move it to the particle's position.
        const Math::Matrix4 m = Math::Matrix4::Translation(p.x, p.y, p.z) * facing * rotation;
        // Half extents are in texture pixels: a 32-pixel-wide texture with sizeX 2 gives hw 32, a
        // quad 64 wide; with no texture both are 0 and every quad collapses to a point.
        const float hw = m_textureWidth * 0.5f * p.sizeX;
        const float hh = m_textureHeight * 0.5f * p.sizeY;
        const unsigned int base = static_cast<unsigned int>(6 * i);
        const Math::Vector3D bottomLeft = m * Math::Vector3D(-hw, -hh, 0.0f);
        const Math::Vector3D topRight = m * Math::Vector3D(hw, hh, 0.0f);
        mesh.SetVertex(base + 0, bottomLeft);
        mesh.SetVertex(base + 1, m * Math::Vector3D(hw, -hh, 0.0f));
        mesh.SetVertex(base + 2, topRight);
        mesh.SetVertex(base + 3, topRight);
        mesh.SetVertex(base + 4, m * Math::Vector3D(-hw, hh, 0.0f));
        mesh.SetVertex(base + 5, bottomLeft);
        const Math::Color color(p.r, p.g, p.b, p.a);
        for (unsigned int k = 0; k < 6; ++k)
            mesh.SetColor(base + k, color);
    }

    RenderItem item;
    item.mesh = m_mesh;
    item.texture = m_texture;
    item.group = 0;
    item.screenSpace = m_screenSpace;
    // With local coordinates the positions are relative to the parent; otherwise world keeps the
    // value RenderItem gives it by default.
    if (m_useLocalCoordinates)
        item.world = parentWorld;
    item.primitiveType = 4;
    item.particle = 1;
    item.blendSource = m_blendSource;
    item.blendDestination = m_blendDestination;
    queue->Add(item);
}

} // namespace Engine
