#pragma once
#include "core/Core_Object.h"
#include "core/Core_Pointer.h"
#include "core/Core_String.h"
#include "engine/Engine_Viewport.h"
#include "math/Math_Color.h"
#include "framework/Quillworks_Camera.h"
#include "math/Math_Point2D.h"

namespace Quillworks {

// A rectangle of the window into which the level is drawn through one camera.
class Viewport : public Core::Object {
public:
    // (0, 0, 800, 600): what the class registry makes.
    Viewport();
    // Negative sizes become 0.
    Viewport(int x, int y, int width, int height);
    ~Viewport() override;

    Lua::LuaScript* GetScript() override;
    void PushToScript(lua_State* state) override;
    void Save(Core::File* file) override;
    void Load(Core::File* file) override;
    const char* GetClassName() const override;
    int GetSize() const override;

    void Set(int x, int y, int width, int height);
    void Get(int& x, int& y, int& width, int& height) const;
    void SetWidth(int width);
    void SetHeight(int height);
    int GetWidth() const { return m_viewport->GetWidth(); }
    int GetHeight() const { return m_viewport->GetHeight(); }
    // Truncated toward zero.
    void SetPosition(const Math::Point2D& p) { SetPosition(p.x, p.y); }
    void SetPosition(float x, float y);
    void SetPositionX(float x);
    void SetPositionY(float y);
    Math::Point2D GetPosition() const;
    void GetPosition(float& x, float& y) const;
    float GetPositionX() const { return static_cast<float>(m_viewport->GetX()); }
    float GetPositionY() const { return static_cast<float>(m_viewport->GetY()); }

    // Counted, so that a camera dropped from its layer cannot leave the
    // viewport pointing at freed memory.
    void SetCamera(Camera* camera);
    Camera* GetCamera() const;
    void SetClearColor(const Math::Color& color) { m_viewport->SetClearColor(color); }
    const Math::Color& GetClearColor() const { return m_viewport->GetClearColor(); }
    void SetName(const Core::String& name) { m_name = name; }
    const Core::String& GetName() const { return m_name; }
    void SetBackground(const Core::String& path);
    const Core::String& GetBackground() const { return m_background; }
    const Core::Pointer<Engine::Viewport>& GetEngineViewport() const { return m_viewport; }

    // Draws the scene through the camera; nothing without one.
    void Render(float dt);

private:
    Core::Pointer<Engine::Viewport> m_viewport;
    Core::String m_name;
    Core::String m_background;
    Core::Pointer<Camera> m_camera;
};

} // namespace Quillworks
