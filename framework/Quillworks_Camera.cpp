#include "framework/Quillworks_Camera.h"

#include "core/Core_ClassRegistry.h"
#include "core/Core_File.h"
#include "framework/Quillworks_ScriptHost.h"

namespace Quillworks {

QUILL_REGISTER_CLASS(Quillworks::Camera, "Quillworks::Camera")

namespace {
Camera* g_activeListener = nullptr;

const float kNear = 0.1f;
const float kFar = 10000.0f;
} // namespace

Camera::Camera() : Camera(45.0f) {}

Camera::Camera(float fieldOfView)
    : m_camera(new Engine::Camera(fieldOfView, kNear, kFar)), m_fieldOfView(fieldOfView), m_cameraReleased(false)
{
    AttachEngineCamera();
    if (!g_activeListener)
        g_activeListener = this;
}

Camera::Camera(const Camera& other)
    : GameObject(other),
      m_camera(static_cast<Engine::Camera*>(other.m_camera->Clone())),
      m_fieldOfView(other.m_fieldOfView),
      m_cameraReleased(false)
{
    // The copy starts in play whatever the source's state (its own release
    // must still run); it never becomes the listener by being copied.
    AttachEngineCamera();
    if (IsScriptEnabled() && GetScript()) {
        ScriptHost* host = GetScriptHost();
        if (host && !host->IsWaiting(GetScript())) {
            host->CallHook(GetScript(), "OnClone", const_cast<Camera*>(&other));
        }
    }
}

Camera::~Camera()
{
    ReleaseObject();
}

void Camera::AttachEngineCamera()
{
    GetNode()->AddChild(Core::Pointer<Engine::Node>(m_camera.Get()));
}

void Camera::PushToScript(lua_State* state)
{
    Core::Object::PushUserdata(state, this, "Camera");
}

Core::Object* Camera::Clone() const
{
    return new Camera(*this);
}

int Camera::GetSize() const
{
    return static_cast<int>(sizeof(*this));
}

void Camera::ScriptUpdate(float dt)
{
    GameObject::ScriptUpdate(dt);
}

void Camera::ReleaseObject()
{
    if (!m_cameraReleased) {
        if (g_activeListener == this)
            g_activeListener = nullptr;
        m_cameraReleased = true;
    }
    GameObject::ReleaseObject();
}

void Camera::SetFOV(float degrees)
{
    m_fieldOfView = degrees;
    m_camera->SetFieldOfView(degrees);
}

void Camera::MakeActiveListener()
{
    g_activeListener = this;
}

bool Camera::IsActiveListener() const
{
    return g_activeListener == this;
}

void Camera::ComputeFrustum(Math::Frustum& out, int width, int height) const
{
    m_camera->ComputeFrustum(out, width, height);
}

Camera* Camera::GetActiveListener()
{
    return g_activeListener;
}

void Camera::SetActiveListener(Camera* camera)
{
    g_activeListener = camera;
}

void Camera::SaveActiveListener(Core::File* file)
{
    file->WriteObject(g_activeListener);
}

void Camera::LoadActiveListener(Core::File* file)
{
    g_activeListener = file->ReadObjectAs<Camera>();
}

void Camera::Save(Core::File* file)
{
    GameObject::Save(file);
    *file << m_cameraReleased << m_fieldOfView;
}

void Camera::Load(Core::File* file)
{
    GameObject::Load(file);
    bool released = false;
    float fieldOfView = 45.0f;
    *file >> released >> fieldOfView;
    // A loaded camera is in play again: its release must still run.
    (void)released;
    SetFOV(fieldOfView);
}

} // namespace Quillworks
