#pragma once
#include "core/Core_Pointer.h"
#include "engine/Engine_Mesh.h"
#include "engine/Engine_ScreenObject.h"
#include "engine/Engine_TextRenderContext.h"
#include "engine/Internal_SpriteQuad.h"
#include "math/Math_Color.h"
#include "math/Math_Matrix4.h"
#include "renderer/Renderer_Effect.h"
#include "renderer/Renderer_ITexture.h"

#include <cstdint>
#include <vector>

namespace Renderer {
class IRenderer;
}

namespace Engine {

// One thing a node wants drawn in the current view.
struct RenderItem {
    Math::Matrix4 world;
    Math::Matrix4 textureMatrix;
    Math::Color color{1.0f, 1.0f, 1.0f, 1.0f};
    Core::Pointer<Renderer::Effect> effect;
    Core::Pointer<Mesh> mesh;
    Core::Pointer<Renderer::ITexture> texture;
    int primitiveType = 4;
    const Math::Color* colorArray = nullptr;
    // Positions of a mesh-less item; must outlive the queue's Clear.
    const Math::Vector3D* vertices = nullptr;
    float depth = 0.0f;
    int group = -1;
    int vertexCount = 0;
    int blendSource = 6;
    int blendDestination = 7;
    unsigned char noView = 0;
    unsigned char spriteQuad = 0;
    unsigned char screenSpace = 0;
    unsigned char particle = 0;

    // Effect, then mesh, then group (unsigned) order for the opaque list.
    static bool CompareBatch(const RenderItem& a, const RenderItem& b);
    static bool CompareDepth(const RenderItem& a, const RenderItem& b) { return a.depth < b.depth; }
};

// Collects the render items of one view, sorts them into their passes and
// draws them through the renderer. The most recently built queue is the one
// nodes reach through GetInstance.
class RenderQueue {
public:
    RenderQueue();
    ~RenderQueue();
    RenderQueue(const RenderQueue&) = delete;
    RenderQueue& operator=(const RenderQueue&) = delete;

    static RenderQueue* GetInstance();

    void SetRenderer(Renderer::IRenderer* renderer) { m_renderer = renderer; }
    Renderer::IRenderer* GetRenderer() const { return m_renderer; }
    // The view's camera, kept for as long as the view renders. The queue
    // never calls it, so it holds it as a plain object and stays below the
    // nodes that fill it.
    template <class CameraType>
    void SetCamera(const Core::Pointer<CameraType>& camera)
    {
        m_camera = camera;
    }
    const Core::Pointer<Core::Object>& GetCamera() const { return m_camera; }

    // Routes the item into its list; may replace its effect and mesh.
    void Add(RenderItem& item);
    // Add's route for a sprite quad without building the item first: the
    // new item in its list with the sprite effect, the unit quad and the
    // flags set (the screen-space flag as given), every other field at its
    // default, for the caller to fill. Null when the item would be dropped.
    RenderItem* AddSpriteQuad(unsigned char screenSpace);
    // A blended sprite quad worked out ahead (see SpriteQuad), drawn where a
    // render item queued now with the same depth would be drawn.
    void AddQuad(const SpriteQuad& quad)
    {
        m_quads.push_back(quad);
        m_quads.back().after = static_cast<std::uint32_t>(m_blendedItems.size());
    }
    // Viewport backgrounds; objects without a texture are ignored.
    void AddScreenObject(const TextRenderContext& object);
    void Render();
    // Empties the per-view lists (the screen-space list only after the last view).
    void Clear();

    void AddGuiObject(const Core::Pointer<ScreenObject>& object);
    // Ascending depth: the GUI list's drawing order.
    static bool CompareGuiDepth(const Core::Pointer<ScreenObject>& a, const Core::Pointer<ScreenObject>& b);
    void RenderGuiObjects();
    void ClearGuiObjects() { m_guiObjects.clear(); }

    const std::vector<RenderItem>& GetOpaqueItems() const { return m_opaqueItems; }
    const std::vector<RenderItem>& GetBlendedItems() const { return m_blendedItems; }
    const std::vector<RenderItem>& GetScreenSpaceItems() const { return m_screenSpaceItems; }
    const std::vector<SpriteQuad>& GetQuads() const { return m_quads; }
    const std::vector<TextRenderContext>& GetViewportScreenObjects() const { return m_viewportObjects; }
    const std::vector<Core::Pointer<ScreenObject>>& GetGuiObjects() const { return m_guiObjects; }

    const Core::Pointer<Renderer::Effect>& GetLineEffect() const { return m_lineEffect; }
    const Core::Pointer<Renderer::Effect>& GetPointEffect() const { return m_pointEffect; }
    const Core::Pointer<Renderer::Effect>& GetSpriteEffect() const { return m_spriteEffect; }
    const Core::Pointer<Renderer::Effect>& GetScreenObjectEffect() const { return m_screenObjectEffect; }
    const Core::Pointer<Renderer::Effect>& GetParticleEffect() const { return m_particleEffect; }
    const Core::Pointer<Mesh>& GetUnitQuad() const { return m_unitQuad; }

    // The current scene graph renders the last view of its frame (true
    // when there is no scene graph).
    static bool IsLastView();

private:
    // An entry of m_order with this bit names a quad of m_quads.
    static const std::uint32_t kQuadEntry = 0x80000000u;

    // Sets every item's depth to its world z and fills m_order with the
    // ascending-depth order.
    void SortByDepth(std::vector<RenderItem>& items);
    // SortByDepth of the blended items and the quads together, in the order
    // they were queued.
    void SortBlendedByDepth();
    // Draws the items in the given order, or in list order when it is null.
    void RenderItems(const std::vector<RenderItem>& items, const std::vector<std::uint32_t>* order);
    // Draws a run of sprite quads sharing effect and texture as one draw;
    // returns how many items it took (at least one).
    std::size_t RenderSpriteRun(const std::vector<RenderItem>& items, const std::vector<std::uint32_t>* order,
                                std::size_t start);
    void RenderScreenSpace();
    template <class Get>
    void RenderScreenObjects(std::size_t count, Get get, bool gui);

    Renderer::IRenderer* m_renderer;
    Core::Pointer<Core::Object> m_camera;
    std::vector<RenderItem> m_opaqueItems;
    std::vector<RenderItem> m_screenSpaceItems;
    std::vector<RenderItem> m_blendedItems;
    std::vector<SpriteQuad> m_quads;
    std::vector<Core::Pointer<ScreenObject>> m_guiObjects;
    std::vector<TextRenderContext> m_viewportObjects;
    Core::Pointer<Renderer::Effect> m_lineEffect;
    Core::Pointer<Renderer::Effect> m_pointEffect;
    Core::Pointer<Renderer::Effect> m_spriteEffect;
    Core::Pointer<Renderer::Effect> m_screenObjectEffect;
    Core::Pointer<Renderer::Effect> m_particleEffect;
    Core::Pointer<Mesh> m_unitQuad;
    // Draw order of a depth-sorted list, reused between views.
    std::vector<std::uint32_t> m_order;
    // Vertex arrays of a sprite run, reused between draws.
    std::vector<Math::Vector3D> m_runPositions;
    std::vector<Math::Color> m_runColors;
    std::vector<float> m_runTexCoords;
    std::vector<std::uint32_t> m_runIndices;
    std::vector<std::uint16_t> m_runIndices16;
};

} // namespace Engine
