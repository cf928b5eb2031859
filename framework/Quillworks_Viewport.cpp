/*
 * Wraps an engine viewport rectangle with a name, a background picture path and a counted camera,
 * and exposes it to scripts, rendering and save files. Every size reaches the engine through
 * NotNegative, so width and height stay at 0 or more; the single-value setters read back the other
 * three values and go through Set. Render draws through the current scene graph only when a
 * camera, a current engine access and a scene graph all exist. Save and Load share one field
 * order: name, camera, four unsigned rectangle values, clear colour, level name, then the
 * background's file name.
 */
#include "framework/Quillworks_Viewport.h"

#include "core/Core_Path.h"
#include "core/Core_ClassRegistry.h"
#include "core/Core_File.h"
#include "engine/Engine_SceneGraph.h"
#include "framework/Quillworks_Camera.h"
#include "framework/Quillworks_EngineAccess.h"

#include <cstdint>

namespace Quillworks {

QUILL_REGISTER_CLASS(Quillworks::Viewport, "Quillworks::Viewport")

namespace {
// Keeps sizes at 0 or more: -5 becomes 0, while 640 stays 640.
int NotNegative(int value)
{
    return value < 0 ? 0 : value;
}
} // namespace

Viewport::Viewport() : Viewport(0, 0, 800, 600) {}

Viewport::Viewport(int x, int y, int width, int height)
    : m_viewport(new Engine::Viewport(x, y, NotNegative(width), NotNegative(height), 0))
{
}

Viewport::~Viewport() {}

Lua::LuaScript* Viewport::GetScript()
{
    // A viewport has no script object of its own; scripts reach it through the userdata pushed
    // below.
    return nullptr;
}

void Viewport::PushToScript(lua_State* state)
{
    Core::Object::PushUserdata(state, this, "Viewport");
}

int Viewport::GetSize() const
{
    // Counts only the wrapper's own bytes, not the engine viewport or string contents it points
    // to.
    return static_cast<int>(sizeof(*this));
}

void Viewport::Set(int x, int y, int width, int height)
{
    m_viewport->SetRectangle(x, y, NotNegative(width), NotNegative(height));
}

void Viewport::Get(int& x, int& y, int& width, int& height) const
{
    x = m_viewport->GetX();
    y = m_viewport->GetY();
    width = m_viewport->GetWidth();
    height = m_viewport->GetHeight();
}

void Viewport::SetWidth(int width)
{
    // Rebuilding the whole rectangle from the current values keeps Set, with its clamp, the only
    // path to the engine.
    Set(m_viewport->GetX(), m_viewport->GetY(), width, m_viewport->GetHeight());
}

void Viewport::SetHeight(int height)
{
    Set(m_viewport->GetX(), m_viewport->GetY(), m_viewport->GetWidth(), height);
}

void Viewport::SetPosition(float x, float y)
{
    // For example, x = -3.7 and y = 12.9 place the corner at (-3, 12).
    Set(static_cast<int>(x), static_cast<int>(y), m_viewport->GetWidth(), m_viewport->GetHeight());
}

void Viewport::SetPositionX(float x)
{
    // Passes y back as a float so it goes through SetPosition unchanged; integers up to 2^24
    // survive that round trip exactly.
    SetPosition(x, static_cast<float>(m_viewport->GetY()));
}

void Viewport::SetPositionY(float y)
{
    SetPosition(static_cast<float>(m_viewport->GetX()), y);
}

Math::Point2D Viewport::GetPosition() const
{
    return Math::Point2D(GetPositionX(), GetPositionY());
}

void Viewport::GetPosition(float& x, float& y) const
{
    x = GetPositionX();
    y = GetPositionY();
}

void Viewport::SetCamera(Camera* camera)
{
    // A null camera leaves the viewport without one, so Render draws nothing.
    m_camera = camera;
}

Camera* Viewport::GetCamera() const
{
    return m_camera.Get();
}

void Viewport::SetBackground(const Core::String& path)
{
    m_background = path;
    m_viewport->SetBackground(path.c_str());
}

void Viewport::Render(float dt)
{
    (void)dt;
    if (!m_camera)
        return;
    EngineAccess* game = EngineAccess::GetCurrent();
    if (!game || !game->GetSceneGraph())
        return;
    Core::Pointer<Engine::Camera> camera = m_camera->GetEngineCamera();
    Core::Pointer<Engine::Viewport> viewport = m_viewport;
    game->GetSceneGraph()->RenderView(camera, viewport);
}

void Viewport::Save(Core::File* file)
{
    Core::File& f = *file;
    f << m_name;
    f.WriteObject(m_camera.Get());
    // The rectangle is written as four unsigned values; Load reads them back in the same order.
    f << static_cast<unsigned int>(m_viewport->GetX()) << static_cast<unsigned int>(m_viewport->GetY())
      << static_cast<unsigned int>(m_viewport->GetWidth()) << static_cast<unsigned int>(m_viewport->GetHeight());
    f << m_viewport->GetClearColor();
    EngineAccess* game = EngineAccess::GetCurrent();
    // Without a current engine access, an empty level name is written; Load accepts that, because
    // it only checks level names that are not empty.
    f << (game ? game->GetCurrentLevelName() : Core::String());
    // Either separator: a background may have been named with '/'.
    const std::size_t slash = m_background.find_last_of("\\/");
    // Saves only the part after the last separator: Resources\Viewports Backgrounds\Cave\sky.png
    // is stored as sky.png. A name with no separator is saved whole.
    f << (slash == Core::String::npos ? m_background : Core::String(m_background.substr(slash + 1)));
}

void Viewport::Load(Core::File* file)
{
    Core::File& f = *file;
    f >> m_name;
    m_camera = f.ReadObjectAs<Camera>();
    unsigned int x = 0, y = 0, width = 0, height = 0;
    f >> x >> y >> width >> height;
    Math::Color color(0.0f, 0.0f, 0.0f, 1.0f);
    f >> color;
    Core::String levelName;
    Core::String background;
    f >> levelName >> background;
    // Names from a file are joined into a path: only plain names count.
    if (!background.empty() &&
        (!Core::IsPlainName(background) || (!levelName.empty() && !Core::IsPlainName(levelName))))
        f.MarkFailed();
    // By this point the name and camera have already been replaced, but a failed or refused file
    // leaves the rectangle, colour and background as they were.
    if (f.Failed())
        return;
    Set(static_cast<int>(x), static_cast<int>(y), static_cast<int>(width), static_cast<int>(height));
    SetClearColor(color);
    // m_background first holds the bare file name, then SetBackground replaces it with the full
    // path; an empty name leaves the engine's background untouched.
    m_background = background;
    if (!background.empty())
        SetBackground(GetGameDirectory() + "\\Resources\\Viewports Backgrounds\\" + levelName + "\\" + background);
}

} // namespace Quillworks
