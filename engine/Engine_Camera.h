#pragma once
#include "engine/Engine_Mesh.h"
#include "engine/Engine_Node.h"
#include "math/Math_Frustum.h"
#include "renderer/Renderer_Effect.h"

namespace Renderer {
class IRenderer;
}

namespace Engine {

// A perspective camera: sets the renderer's projection and view for one
// view and owns the frustum drawable nodes are culled against.
class Camera : public Node {
public:
    Camera(float fieldOfView, float zNear, float zFar);
    Camera(const Camera& other);
    ~Camera() override;

    Core::Object* Clone() const override;

    int GetNodeType() const override;
    void Update(float dt) override;
    void Render(const Math::Frustum& frustum) override;
    void Draw() override;
    void RenderChildren() override;

    void SetFieldOfView(float degrees) { m_fieldOfView = degrees; }
    float GetFieldOfView() const { return m_fieldOfView; }
    float GetNear() const { return m_near; }
    float GetFar() const { return m_far; }
    const Math::Frustum& GetFrustum() const { return m_frustum; }
    // The parent's stored world matrix applied to the origin.
    Math::Vector3D GetPosition() const;
    void SetShowFrustum(bool show) { m_showFrustum = show ? 1 : 0; }

    // Projection for a width x height view; frustum rebuilt at the world
    // matrix; the renderer's projection and view saved and replaced.
    void Apply(Renderer::IRenderer& renderer, int width, int height);
    void Restore(Renderer::IRenderer& renderer);
    // The frustum Apply would build, without touching anything.
    void ComputeFrustum(Math::Frustum& out, int width, int height) const;

    const Mesh& GetFrustumMesh() const { return *m_frustumMesh; }

private:
    // Perspective for a width x height view (aspect 1 for a zero height).
    Math::Matrix4 Projection(int width, int height) const;

    Core::Pointer<Renderer::Effect> m_boundingVolumeEffect;
    float m_fieldOfView;
    Math::Matrix4 m_savedProjection;
    Math::Matrix4 m_savedView;
    Math::Frustum m_frustum;
    // Counted, since render items hold meshes by count.
    Core::Pointer<Mesh> m_frustumMesh;
    unsigned char m_showFrustum;
    float m_near;
    float m_far;
};

} // namespace Engine
