/*
 * Keeps the root of the node tree together with its render queue, its sprite batch and the culling
 * frustum that drawable nodes test against. BecomeCurrent registers the addresses of this object's
 * frustum, stamp and view fields with CurrentScene, so nodes read them live. It runs on
 * construction and again at each UpdateScene. RenderView fills the queue for one camera and
 * viewport, then clears, draws and empties the queue.
 */
#include "engine/Engine_SceneGraph.h"

#include "engine/Engine_Camera.h"
#include "engine/Engine_Viewport.h"
#include "engine/Internal_CurrentScene.h"
#include "renderer/Renderer_EngineEffects.h"
#include "renderer/Renderer_IRenderer.h"

#include <cstring>

namespace Engine {

namespace {
// The last culling stamp handed out, by any scene graph.
unsigned long long g_lastStamp = 0;

// Comparing bytes is valid only because the assert proves a frustum is floats with no padding;
// since bits are compared, 0.0 and -0.0 count as different.
bool SameFrustum(const Math::Frustum& a, const Math::Frustum& b)
{
    static_assert(sizeof(Math::Frustum) == (16 + Math::Frustum::PLANE_COUNT * 10 + Math::Frustum::CORNER_COUNT * 3) *
                                               sizeof(float),
                  "a frustum is floats only");
    return std::memcmp(&a, &b, sizeof(Math::Frustum)) == 0;
}
} // namespace

SceneGraph::SceneGraph(Renderer::IRenderer* renderer)
    : m_cullingStamp(0),
      m_renderer(renderer),
      m_viewCount(0),
      m_currentView(0),
      m_boundingVolumeEffect(Renderer::CreateDebugEffect())
{
    m_renderQueue.SetRenderer(renderer);
    BecomeCurrent();
}

// The stamp starts at 0 instead of being copied, so the copy takes a fresh stamp at its first
// RenderView and never shares one with the original.
SceneGraph::SceneGraph(const SceneGraph& other)
    : Group(other),
      m_cullingStamp(0),
      m_renderer(other.m_renderer),
      m_viewCount(other.m_viewCount),
      m_currentView(other.m_currentView),
      m_boundingVolumeEffect(Renderer::CreateDebugEffect())
{
    m_renderQueue.SetRenderer(m_renderer);
    AttachToSceneGraph(this);
    BecomeCurrent();
}

SceneGraph::~SceneGraph()
{
    // Nodes must not cull against a scene graph that is gone.
    CurrentScene::Forget(this);
}

// Passes field addresses, not values, so later writes by RenderView and the view setters are seen
// without calling this again; the addresses stay valid until the destructor calls Forget.
void SceneGraph::BecomeCurrent()
{
    CurrentScene::Set(this, &m_cullingFrustum, &m_cullingStamp, &m_currentView, &m_viewCount);
}

SceneGraph* SceneGraph::GetCurrent()
{
    return static_cast<SceneGraph*>(CurrentScene::GetOwner());
}

Core::Object* SceneGraph::Clone() const
{
    return new SceneGraph(*this);
}

void SceneGraph::Save(Core::File* file)
{
    (void)file;
}

void SceneGraph::Load(Core::File* file)
{
    (void)file;
}

int SceneGraph::GetNodeType() const
{
    return SCENE_GRAPH;
}

void SceneGraph::Update(float dt)
{
    CallUpdateHook(dt);
    UpdateControllers(dt);
    m_boundingVolume.Transform(m_worldMatrix);
    m_spriteBatch.Update(*this, dt);
}

void SceneGraph::Draw()
{
    if (m_showBoundingBox)
        SubmitDebugBox(m_boundingVolumeEffect);
}

void SceneGraph::RenderQueued()
{
    m_renderQueue.Render();
    m_renderQueue.Clear();
}

void SceneGraph::UpdateScene(float dt)
{
    BecomeCurrent();
    Update(dt);
}

void SceneGraph::RenderView(const Core::Pointer<Camera>& camera, const Core::Pointer<Viewport>& viewport)
{
    if (!m_renderer || !camera || !viewport)
        return;
    Renderer::IRenderer& renderer = *m_renderer;
    m_renderQueue.SetCamera(camera);
    viewport->Begin(renderer);
    camera->Apply(renderer, viewport->GetWidth(), viewport->GetHeight());
    // Boxes keep their classification while the frustum keeps its bits.
    if (m_cullingStamp == 0 || !SameFrustum(m_cullingFrustum, camera->GetFrustum())) {
        m_cullingFrustum = camera->GetFrustum();
        // The counter is shared by all scene graphs and pre-incremented, so stamps start at 1 and
        // 0 keeps meaning no frustum yet.
        m_cullingStamp = ++g_lastStamp;
    }
    // When the sprite batch reports false, the ordinary tree walk queues the nodes instead.
    if (!m_spriteBatch.Render(*this, m_renderQueue))
        Render(m_cullingFrustum);
    // Clearing comes after the nodes are queued but before RenderQueued, which is where the queued
    // items are actually drawn.
    viewport->Clear(renderer);
    viewport->DrawBackground();
    RenderQueued();
    camera->Restore(renderer);
    viewport->End(renderer);
}

void SceneGraph::ClearScreen(const Math::Color& color)
{
    if (!m_renderer)
        return;
    const Renderer::DisplayParameters parameters = m_renderer->GetDisplayParameters();
    Core::Pointer<Viewport> viewport(new Viewport(0, 0, parameters.width, parameters.height, 0));
    viewport->Begin(*m_renderer);
    viewport->SetClearColor(color);
    viewport->ClearColorBuffer(*m_renderer);
    viewport->End(*m_renderer);
}

} // namespace Engine
