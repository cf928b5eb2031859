#pragma once
#include "engine/Engine_Camera.h"
#include "framework/Quillworks_GameObject.h"
#include "math/Math_Frustum.h"

namespace Quillworks {

// A game object carrying a perspective camera of the scene graph under its
// node. One camera at a time is the active listener, which the audio
// listener follows.
class Camera : public GameObject {
public:
    // Field of view 45 degrees (what the class registry makes).
    Camera();
    explicit Camera(float fieldOfView);
    // Not the active listener; calls the copy's script "OnClone" with the source.
    Camera(const Camera& other);
    ~Camera() override;

    void PushToScript(lua_State* state) override;
    Core::Object* Clone() const override;
    void Save(Core::File* file) override;
    void Load(Core::File* file) override;
    const char* GetClassName() const override;
    int GetSize() const override;
    void ScriptUpdate(float dt) override;
    // Stops being the active listener, then leaves play as any object.
    void ReleaseObject() override;

    void SetFOV(float degrees);
    float GetFOV() const { return m_fieldOfView; }
    void MakeActiveListener();
    bool IsActiveListener() const;
    void ComputeFrustum(Math::Frustum& out, int width, int height) const;
    // Debug fly camera: one step of the state that every camera shares,
    // moved and turned by the held keys, then placed on this camera's node.
    void UpdateFromKeyboard();
    const Core::Pointer<Engine::Camera>& GetEngineCamera() const { return m_camera; }

    static Camera* GetActiveListener();
    static void SetActiveListener(Camera* camera);
    static void SaveActiveListener(Core::File* file);
    static void LoadActiveListener(Core::File* file);

private:
    void AttachEngineCamera();

    Core::Pointer<Engine::Camera> m_camera;
    float m_fieldOfView;
    bool m_cameraReleased;
};

} // namespace Quillworks
