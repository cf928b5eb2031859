#pragma once
#include "engine/Engine_Mesh.h"
#include "engine/Engine_Node.h"
#include "renderer/Renderer_ITexture.h"

#include <vector>

namespace Engine {

// One particle as it is drawn.
struct ParticleQuad {
    float x, y, z;
    // Scale of the texture's pixel size.
    float sizeX, sizeY;
    // Degrees about the view axis.
    float angle;
    float r, g, b, a;
};

// Draws a fixed number of particles as camera-facing textured squares. The
// owner writes the particle records; the node only draws them.
class ParticleSystem : public Node {
public:
    ParticleSystem(const Core::Pointer<Renderer::ITexture>& texture, unsigned int count);
    ParticleSystem(const ParticleSystem& other);

    Core::Object* Clone() const override;

    void Update(float dt) override;
    void Render(const Math::Frustum& frustum) override;
    void Draw() override;
    void RenderChildren() override;

    void SetBoundingSize(float size);
    const Math::BoundingBox& ComputeWorldBox();
    void SetUseLocalCoordinates(bool local) { m_useLocalCoordinates = local ? 1 : 0; }
    bool GetUseLocalCoordinates() const { return m_useLocalCoordinates != 0; }
    void SetBlendSource(int factor) { m_blendSource = factor; }
    void SetBlendDestination(int factor) { m_blendDestination = factor; }
    int GetBlendSource() const { return m_blendSource; }
    int GetBlendDestination() const { return m_blendDestination; }

    // The records the owner writes; their number is fixed at construction.
    ParticleQuad* GetParticles() { return m_particles.data(); }
    unsigned int GetParticlesCount() const { return static_cast<unsigned int>(m_particles.size()); }
    const Core::Pointer<Mesh>& GetMesh() const { return m_mesh; }
    const Core::Pointer<Renderer::ITexture>& GetTexture() const { return m_texture; }

private:
    Core::Pointer<Renderer::ITexture> m_texture;
    std::vector<ParticleQuad> m_particles;
    Core::Pointer<Mesh> m_mesh;
    int m_blendSource;
    int m_blendDestination;
    float m_textureWidth;
    float m_textureHeight;
    unsigned char m_useLocalCoordinates;
};

} // namespace Engine
