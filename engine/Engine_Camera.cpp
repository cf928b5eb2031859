/*
 * Builds projection and view from a field of view, near and far planes and the stored world
 * matrix. Apply saves the renderer's matrices and installs the camera's, and Restore puts them
 * back, so the two come in pairs. Update follows the parent's world matrix and can merge the
 * camera's volume into the parent's; Draw queues the bounding box and, when enabled, the frustum
 * drawn as a cube mesh.
 */
#include "engine/Engine_Camera.h"

#include "engine/Internal_RenderQueue.h"
#include "renderer/Renderer_EngineEffects.h"
#include "renderer/Renderer_IRenderer.h"

namespace Engine {

Camera::Camera(float fieldOfView, float zNear, float zFar)
    : m_boundingVolumeEffect(Renderer::CreateDebugEffect()),
      m_fieldOfView(fieldOfView),
      m_frustumMesh(new Mesh()),
      m_showFrustum(0),
      m_near(zNear),
      m_far(zFar)
{
    // Draw writes frustum corner i into vertex i, so the frustum is drawn through the cube's
    // triangle order from kCubeIndices.
    m_frustumMesh->AddPrimitiveGroup(PrimitiveGroup(0, 35, -1, true));
    for (int i = 0; i < 8; ++i) {
        m_frustumMesh->AddVertex(Math::Vector3D());
        m_frustumMesh->AddColor(Math::Color(0.0f, 0.0f, 0.0f, 1.0f));
    }
    for (unsigned int index : BoundingVolume::kCubeIndices)
        m_frustumMesh->AddIndex(index);
    m_boundingVolume.SetLocalBox(BoundingVolume::MakeBox(-1.0f, -1.0f, -1.0f, 1.0f, 1.0f, 1.0f));
    // The scale by 10 holds only until Update's Transform replaces the world box with the world
    // matrix applied to this 2-unit local cube.
    m_boundingVolume.Transform(Math::Matrix4::Scale(10.0f, 10.0f, 10.0f));
}

Camera::Camera(const Camera& other)
    : Node(other),
      m_boundingVolumeEffect(other.m_boundingVolumeEffect),
      m_fieldOfView(other.m_fieldOfView),
      m_savedProjection(other.m_savedProjection),
      m_savedView(other.m_savedView),
      m_frustum(other.m_frustum),
      m_frustumMesh(new Mesh(*other.m_frustumMesh)),
      m_showFrustum(other.m_showFrustum),
      m_near(other.m_near),
      m_far(other.m_far)
{
}

Camera::~Camera() {}

Core::Object* Camera::Clone() const
{
    return new Camera(*this);
}

int Camera::GetNodeType() const
{
    return CAMERA;
}

void Camera::Update(float dt)
{
    CallUpdateHook(dt);
    UpdateControllers(dt);
    // The world matrix is whatever GetParentWorldMatrix returns; nothing of the camera's own is
    // combined with it here.
    m_worldMatrix = GetParentWorldMatrix();
    m_boundingVolume.Transform(m_worldMatrix);
    // Merging after Transform means the parent's union uses this frame's corners.
    if (m_mergeIntoParent && m_parent)
        m_parent->GetBoundingVolume().Merge(m_boundingVolume);
}

void Camera::Render(const Math::Frustum& frustum)
{
    (void)frustum;
}

void Camera::RenderChildren()
{
    Draw();
}

void Camera::Draw()
{
    if (m_showBoundingBox)
        SubmitDebugBox(m_boundingVolumeEffect);
    if (m_showFrustum) {
        for (unsigned int i = 0; i < 8; ++i) {
            // Rewritten on each draw from the frustum that the last Apply built, so before any
            // Apply the vertices show the default frustum.
            m_frustumMesh->SetVertex(i, m_frustum.corners[i]);
            m_frustumMesh->SetColor(i, Math::Color(1.0f, 1.0f, 1.0f, 0.5f));
        }
        if (RenderQueue* queue = RenderQueue::GetInstance()) {
            RenderItem item;
            item.effect = m_boundingVolumeEffect;
            item.mesh = m_frustumMesh;
            item.primitiveType = 4;
            item.group = 0;
            queue->Add(item);
        }
    }
}

Math::Vector3D Camera::GetPosition() const
{
    return GetParentWorldMatrix() * Math::Vector3D(0.0f, 0.0f, 0.0f);
}

Math::Matrix4 Camera::Projection(int width, int height) const
{
    // A zero height falls back to aspect 1 instead of dividing by zero; 1920 x 1080 gives about
    // 1.78.
    const float aspect = height != 0 ? static_cast<float>(width) / static_cast<float>(height) : 1.0f;
    return Math::Matrix4::Perspective(m_fieldOfView, aspect, m_near, m_far);
}

void Camera::ComputeFrustum(Math::Frustum& out, int width, int height) const
{
    out.SetProjection(Projection(width, height));
    out.Transform(m_worldMatrix);
}

void Camera::Apply(Renderer::IRenderer& renderer, int width, int height)
{
    ComputeFrustum(m_frustum, width, height);
    const Math::Matrix4 projection = Projection(width, height);
    // Saved before being replaced so that Restore returns the previous pair exactly; a second
    // Apply without a Restore overwrites the saved pair.
    m_savedProjection = renderer.GetProjectionMatrix();
    m_savedView = renderer.GetViewMatrix();
    renderer.SetProjectionMatrix(projection);
    renderer.SetViewMatrix(Math::Inverse(m_worldMatrix));
}

void Camera::Restore(Renderer::IRenderer& renderer)
{
    renderer.SetProjectionMatrix(m_savedProjection);
    renderer.SetViewMatrix(m_savedView);
}

} // namespace Engine
