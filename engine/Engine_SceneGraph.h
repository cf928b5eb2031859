#pragma once
#include "engine/Engine_Group.h"
#include "engine/Internal_RenderQueue.h"
#include "engine/Internal_SpriteBatch.h"
#include "math/Math_Frustum.h"
#include "renderer/Renderer_Effect.h"

namespace Renderer {
class IRenderer;
}

namespace Engine {

class Camera;
class Viewport;

// Root of the node tree and owner of the render queue. Updated once per
// frame, rendered once per view through a camera into a viewport.
class SceneGraph : public Group {
public:
    explicit SceneGraph(Renderer::IRenderer* renderer);
    SceneGraph(const SceneGraph& other);
    ~SceneGraph() override;

    Core::Object* Clone() const override;
    void Save(Core::File* file) override;
    void Load(Core::File* file) override;

    int GetNodeType() const override;
    void Update(float dt) override;
    void Draw() override;

    virtual void RenderQueued();
    // Makes this the current scene graph, then updates the tree.
    virtual void UpdateScene(float dt);

    void SetViewCount(int count) { m_viewCount = count; }
    int GetViewCount() const { return m_viewCount; }
    void SetCurrentView(int view) { m_currentView = view; }
    int GetCurrentView() const { return m_currentView; }

    void RenderView(const Core::Pointer<Camera>& camera, const Core::Pointer<Viewport>& viewport);
    // Clears the whole window's colour buffer.
    void ClearScreen(const Math::Color& color);

    const Math::Frustum& GetCullingFrustum() const { return m_cullingFrustum; }
    // Names the culling frustum's contents: it changes whenever they do, no
    // two scene graphs share one, and 0 means no frustum was set yet.
    unsigned long long GetCullingStamp() const { return m_cullingStamp; }
    RenderQueue& GetRenderQueue() { return m_renderQueue; }
    Renderer::IRenderer* GetRenderer() const { return m_renderer; }
    // Sprites the sprite batch held in its arrays at the last update.
    std::size_t GetBatchedSpriteCount() const { return m_spriteBatch.GetSlotCount(); }

    // The scene graph made or updated last, which drawable nodes cull
    // against; null once it is gone, even while an older one lives.
    static SceneGraph* GetCurrent();

private:
    // Nodes cull against this scene graph, and the render queue asks it
    // for the frame's last view.
    void BecomeCurrent();

    Math::Frustum m_cullingFrustum;
    unsigned long long m_cullingStamp;
    Renderer::IRenderer* m_renderer;
    int m_viewCount;
    int m_currentView;
    Core::Pointer<Renderer::Effect> m_boundingVolumeEffect;
    RenderQueue m_renderQueue;
    SpriteBatch m_spriteBatch;
};

} // namespace Engine
