/*
 * Applies one pixel rectangle to the renderer for a view. Begin saves the current viewport and
 * scissor and sets both to the rectangle, and End restores what Begin saved, so each End must
 * follow its Begin. Clear and ClearColorBuffer act through the renderer as it is set at the time.
 * DrawBackground queues a textured quad covering the rectangle.
 */
#include "engine/Engine_Viewport.h"

#include "engine/Engine_TextRenderContext.h"
#include "engine/Internal_RenderQueue.h"
#include "renderer/Renderer_IRenderer.h"

namespace Engine {

Viewport::Viewport(int x, int y, int width, int height, int flag)
    : m_x(x),
      m_y(y),
      m_width(width),
      m_height(height),
      m_flag(flag),
      m_clearColor(0.0f, 0.0f, 0.0f, 1.0f),
      m_savedViewport(x, y, width, height, 0.0f, 1.0f)
{
}

void Viewport::SetBackground(const char* fileName)
{
    m_background = Renderer::CreateTexture(fileName, false);
}

void Viewport::Begin(Renderer::IRenderer& renderer)
{
    // Saved so End can put the renderer back exactly as it was before this view.
    m_savedViewport = renderer.GetViewport();
    renderer.GetScissor(m_scissor);
    renderer.SetViewport(Renderer::ViewportRect(m_x, m_y, m_width, m_height, 0.0f, 1.0f));
    Renderer::ScissorState scissor;
    scissor.x = m_x;
    scissor.y = m_y;
    scissor.width = m_width;
    scissor.height = m_height;
    // With the scissor on, clears and draws stay inside the rectangle.
    scissor.enabled = true;
    renderer.SetScissor(scissor);
}

void Viewport::End(Renderer::IRenderer& renderer)
{
    renderer.SetViewport(m_savedViewport);
    renderer.SetScissor(m_scissor);
}

void Viewport::Clear(Renderer::IRenderer& renderer)
{
    // Depth is cleared to 1.0 and stencil to 0.
    renderer.ClearAll(m_clearColor, 1.0f, 0);
}

void Viewport::ClearColorBuffer(Renderer::IRenderer& renderer)
{
    renderer.ClearColor(m_clearColor);
}

void Viewport::DrawBackground()
{
    if (!m_background)
        return;
    RenderQueue* queue = RenderQueue::GetInstance();
    if (!queue)
        return;
    TextRenderContext context;
    const float x0 = static_cast<float>(m_x);
    const float y0 = static_cast<float>(m_y);
    // The far corner is origin plus size: x = 10, width = 200 gives x1 = 210.
    const float x1 = static_cast<float>(m_x + m_width);
    const float y1 = static_cast<float>(m_y + m_height);
    context.vertices[0] = Math::Vector3D(x0, y0, 0.0f);
    context.vertices[1] = Math::Vector3D(x1, y0, 0.0f);
    context.vertices[2] = Math::Vector3D(x1, y1, 0.0f);
    context.vertices[3] = Math::Vector3D(x0, y1, 0.0f);
    // (0,0) at the lower left to (1,1) at the upper right, matching the corner order, so the whole
    // picture stretches over the rectangle.
    const float uv[8] = {0, 0, 1, 0, 1, 1, 0, 1};
    for (int i = 0; i < 8; ++i)
        context.texCoords[i] = uv[i];
    context.color = Math::Color(1.0f, 1.0f, 1.0f, 1.0f);
    context.texture = m_background;
    queue->AddScreenObject(context);
}

} // namespace Engine
