/*
 * Wraps an engine camera node in a game object and tracks, in a file-scope pointer, which camera
 * is the active listener. Construction and copying attach the engine camera under the object's
 * node. A camera built while no listener is set takes the role, and releasing that camera clears
 * it. A fly state shared by all cameras lives in a function-local static and is moved by held keys
 * in UpdateFromKeyboard, which then places it on the calling camera's node. Save and Load store
 * the release flag and field of view; the listener is saved and loaded separately through the
 * static functions.
 */
#include "framework/Quillworks_Camera.h"

#include "core/Core_ClassRegistry.h"
#include "core/Core_File.h"
#include "framework/Quillworks_ScriptHost.h"
#include "input/Input_Keyboard.h"
#include "math/Math_Matrix4.h"
#include "math/Math_Quaternion.h"
#include "math/Math_Vector3D.h"

namespace Quillworks {

QUILL_REGISTER_CLASS(Quillworks::Camera, "Quillworks::Camera")

namespace {
// Not owned. It is cleared only when that camera releases, or by SetActiveListener or
// LoadActiveListener.
Camera* g_activeListener = nullptr;

// Near and far clip distances given to every engine camera built here.
const float kNear = 0.1f;
const float kFar = 10000.0f;

// The fly camera's state, shared by every camera for the whole run.
struct FlyState {
    Math::Vector3D position;
    Math::Quaternion orientation;
    FlyState() { Reset(); }
    void Reset()
    {
        position = Math::Vector3D(0.0f, 0.0f, 0.0f);
        Math::Vector3D axis(0.0f, 0.0f, -1.0f);
        // An angle of 0 gives no rotation whatever the axis, so Reset leaves an identity
        // orientation.
        orientation.FromAxisAngle(axis, 0.0f);
    }
    void Turn(Math::Vector3D axis, float degrees)
    {
        Math::Quaternion turn;
        turn.FromAxisAngle(axis, degrees);
        orientation *= turn;
        // Normalizing after each turn stops repeated products from drifting off unit length.
        orientation.Normalize();
    }
};

FlyState& Fly()
{
    // Built on the first call and shared by every camera.
    static FlyState state;
    return state;
}

// Engine key codes of the fly camera's keys.
enum FlyKey : int {
    kLeft = 32,
    kUp = 33,
    kRight = 34,
    kDown = 35,
    kA = 53,
    kC = 55,
    kQ = 69,
    kR = 70,
    kS = 71,
    kV = 74,
    kW = 75,
    kX = 76,
    kZ = 78,
};

Math::Vector3D Direction(const Math::Matrix4& rotation, const Math::Vector3D& to)
{
    // Subtracting the image of the origin removes any translation, leaving only the rotated
    // direction.
    Math::Vector3D d = rotation * to - rotation * Math::Vector3D(0.0f, 0.0f, 0.0f);
    d.Normalize();
    return d;
}
} // namespace

Camera::Camera() : Camera(45.0f) {}

Camera::Camera(float fieldOfView)
    : m_camera(new Engine::Camera(fieldOfView, kNear, kFar)), m_fieldOfView(fieldOfView), m_cameraReleased(false)
{
    AttachEngineCamera();
    // Only the first camera made while no listener is set takes the role.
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
    // The OnClone hook runs only with an enabled script and a host that is not waiting on it.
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
    // The flag makes repeat releases, such as one from the destructor, skip the listener check.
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

void Camera::UpdateFromKeyboard()
{
    FlyState& fly = Fly();
    // Normalized before conversion so the matrix is a pure rotation.
    fly.orientation.Normalize();
    Math::Matrix4 rotation;
    fly.orientation.ToMatrix(rotation);
    const Math::Vector3D forward = Direction(rotation, Math::Vector3D(0.0f, 0.0f, -1.0f));
    const Math::Vector3D right = Direction(rotation, Math::Vector3D(1.0f, 0.0f, 0.0f));
    const Math::Vector3D up = Direction(rotation, Math::Vector3D(0.0f, 1.0f, 0.0f));
    // Used as both distance units and degrees per call, not scaled by time.
    const float step = 4.0f;

    if (Input::Keyboard* keys = Input::GetKeyboard()) {
        if (keys->IsPressed(kUp))
            fly.position += forward * step;
        if (keys->IsPressed(kDown))
            fly.position += forward * -step;
        if (keys->IsPressed(kQ))
            fly.position += up * step;
        if (keys->IsPressed(kA))
            fly.position += up * -step;
        if (keys->IsPressed(kZ))
            fly.position += right * -step;
        if (keys->IsPressed(kX))
            fly.position += right * step;
        if (keys->IsPressed(kW))
            fly.Turn(right, -step);
        if (keys->IsPressed(kS))
            fly.Turn(right, step);
        if (keys->IsPressed(kRight))
            fly.Turn(up, step);
        if (keys->IsPressed(kLeft))
            fly.Turn(up, -step);
        if (keys->IsPressed(kV))
            fly.Turn(forward, step);
        if (keys->IsPressed(kC))
            fly.Turn(forward, -step);
        // Reset is checked last, so it discards this call's moves and turns. The node still gets
        // the rotation computed above, at the origin.
        if (keys->IsPressed(kR))
            fly.Reset();
    }
    // Turns of this step show from the next one: the node takes the
    // rotation the moves were made with.
    GetNode()->SetLocalMatrix(Math::Matrix4::Translation(fly.position.x, fly.position.y, fly.position.z) * rotation);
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
    // Replaces the listener with whatever object the file holds.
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
    // SetFOV also pushes the value to the engine camera.
    SetFOV(fieldOfView);
}

} // namespace Quillworks
