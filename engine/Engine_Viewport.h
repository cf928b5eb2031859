#pragma once
#include "core/Core_Object.h"
#include "core/Core_Pointer.h"
#include "math/Math_Color.h"
#include "renderer/Renderer_ITexture.h"
#include "renderer/Renderer_ScissorState.h"
#include "renderer/Renderer_ViewportRect.h"

namespace Renderer {
class IRenderer;
}

namespace Engine {

// A window rectangle (pixels, origin bottom left) with a clear colour and an
// optional background picture; sets the renderer's viewport and scissor for
// one view.
class Viewport : public Core::Object {
public:
    Viewport(int x, int y, int width, int height, int flag);

    void SetClearColor(const Math::Color& color) { m_clearColor = color; }
    const Math::Color& GetClearColor() const { return m_clearColor; }
    // Loaded without mipmaps.
    void SetBackground(const char* fileName);
    const Core::Pointer<Renderer::ITexture>& GetBackground() const { return m_background; }

    int GetX() const { return m_x; }
    int GetY() const { return m_y; }
    int GetWidth() const { return m_width; }
    int GetHeight() const { return m_height; }
    void SetRectangle(int x, int y, int width, int height)
    {
        m_x = x;
        m_y = y;
        m_width = width;
        m_height = height;
    }

    void Begin(Renderer::IRenderer& renderer);
    void End(Renderer::IRenderer& renderer);
    // Colour, depth and stencil inside the rectangle.
    void Clear(Renderer::IRenderer& renderer);
    void ClearColorBuffer(Renderer::IRenderer& renderer);
    // Queues the background as a screen object.
    void DrawBackground();

private:
    int m_x;
    int m_y;
    int m_width;
    int m_height;
    int m_flag;
    Math::Color m_clearColor;
    Renderer::ViewportRect m_savedViewport;
    Renderer::ScissorState m_scissor;
    Core::Pointer<Renderer::ITexture> m_background;
};

} // namespace Engine
