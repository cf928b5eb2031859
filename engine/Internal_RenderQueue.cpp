/*
 * Collects what nodes queue for a view into opaque, blended, screen-space, viewport-background and
 * GUI lists, then draws them through the renderer. Add and its sprite variants route each item by
 * its flags, Render draws backgrounds first, then opaque items grouped by effect and mesh, then
 * blended items back to front, and on the last view the screen-space items; Clear then empties the
 * lists for the next view. Sprite quads that sit next to each other in draw order and share effect
 * and texture are merged by RenderSpriteRun into one indexed draw. Depth sorts never move items;
 * they fill the shared m_order with indices, where a set high bit marks a precomputed quad from
 * m_quads.
 */
#include "engine/Internal_RenderQueue.h"

#include "core/Core_Assert.h"

#include "engine/Internal_CurrentScene.h"
#include "renderer/Renderer_EngineEffects.h"
#include "renderer/Renderer_IRenderer.h"
#include "renderer/Renderer_ParticleEffect.h"
#include "renderer/Renderer_ScissorState.h"
#include "renderer/Renderer_Technique.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <functional>

namespace Engine {

namespace {
// Set by each constructor, so the most recently built queue wins; cleared by the destructor only
// while it still points at that queue.
RenderQueue* g_instance = nullptr;

// The passes drawn once per frame cover the whole window: scissoring off and
// the viewport over the window, the previous state given back by Restore.
struct WholeWindow {
    // Saves the current scissor and viewport before replacing them, so Restore can put them back;
    // nothing restores them automatically, so each path that builds one has to call Restore.
    explicit WholeWindow(Renderer::IRenderer& renderer_) : renderer(renderer_)
    {
        const Renderer::DisplayParameters parameters = renderer.GetDisplayParameters();
        width = parameters.width;
        height = parameters.height;
        renderer.GetScissor(savedScissor);
        Renderer::ScissorState full;
        full.x = 0;
        full.y = 0;
        full.width = width;
        full.height = height;
        full.enabled = false;
        renderer.SetScissor(full);
        savedViewport = renderer.GetViewport();
        renderer.SetViewport(Renderer::ViewportRect(0, 0, width, height, 0.0f, 1.0f));
    }
    // Viewport first, then scissor: the reverse of the order the constructor changed them in.
    void Restore()
    {
        renderer.SetViewport(savedViewport);
        renderer.SetScissor(savedScissor);
    }

    Renderer::IRenderer& renderer;
    int width = 0;
    int height = 0;
    Renderer::ScissorState savedScissor;
    Renderer::ViewportRect savedViewport;
};

// Two triangles over each quad's four vertices (0 1 2, 2 3 0), for at
// least count quads; indices already there are kept.
template <class Index>
void GrowQuadIndices(std::vector<Index>& indices, std::size_t count)
{
    static const Index kTriangles[6] = {0, 1, 2, 2, 3, 0};
    // Only grows: a request for fewer quads than already built leaves the buffer as it is, so the
    // 16-bit and 32-bit buffers each keep their largest size between runs.
    if (indices.size() >= 6 * count)
        return;
    const std::size_t have = indices.size() / 6;
    indices.resize(6 * count);
    // Quad k uses vertices 4k..4k+3; growing from empty to count 2 gives 0 1 2 2 3 0 4 5 6 6 7 4.
    for (std::size_t k = have; k < count; ++k) {
        for (std::size_t i = 0; i < 6; ++i)
            indices[6 * k + i] = static_cast<Index>(4 * k + kTriangles[i]);
    }
}

// Any fixed order of identity; null first.
template <class T>
int CompareIdentity(const T* a, const T* b)
{
    if (a == b)
        return 0;
    if (!a)
        return -1;
    if (!b)
        return 1;
    // std::less gives a total order on pointers even where the built-in < would not, so the sort
    // sees a strict weak order.
    return std::less<const T*>()(a, b) ? -1 : 1;
}
} // namespace

bool RenderItem::CompareBatch(const RenderItem& a, const RenderItem& b)
{
    // Equal effects, then equal meshes, end up adjacent after the opaque sort, so consecutive
    // draws repeat state.
    const int byEffect = CompareIdentity(a.effect.Get(), b.effect.Get());
    if (byEffect != 0)
        return byEffect < 0;
    const int byMesh = CompareIdentity(a.mesh.Get(), b.mesh.Get());
    if (byMesh != 0)
        return byMesh < 0;
    // Casting to unsigned places group -1 (0xFFFFFFFF) after every non-negative group.
    return static_cast<std::uint32_t>(a.group) < static_cast<std::uint32_t>(b.group);
}

RenderQueue::RenderQueue()
    : m_renderer(nullptr),
      m_lineEffect(Renderer::CreateLineEffect()),
      m_pointEffect(Renderer::CreatePointEffect()),
      m_spriteEffect(Renderer::CreateSpriteEffect()),
      m_screenObjectEffect(Renderer::CreateScreenObjectEffect()),
      m_particleEffect(Renderer::CreateParticleEffect()),
      m_unitQuad(new Mesh())
{
    // Six separate vertices, two triangles, each corner of the shared diagonal repeated, so index
    // i is simply vertex i.
    static const float kCorners[6][2] = {{-0.5f, -0.5f}, {0.5f, -0.5f}, {0.5f, 0.5f},
                                         {0.5f, 0.5f},   {-0.5f, 0.5f}, {-0.5f, -0.5f}};
    static const float kUV[6][2] = {{0, 0}, {1, 0}, {1, 1}, {1, 1}, {0, 1}, {0, 0}};
    for (int i = 0; i < 6; ++i) {
        m_unitQuad->AddVertex(Math::Vector3D(kCorners[i][0], kCorners[i][1], 0.0f));
        m_unitQuad->AddIndex(static_cast<std::uint32_t>(i));
        m_unitQuad->AddTexCoord(kUV[i][0], kUV[i][1]);
    }
    // The sprite batch path checks item.mesh against this exact mesh, so every sprite must share
    // this one instance rather than a copy.
    m_unitQuad->AddPrimitiveGroup(PrimitiveGroup(0, 5, -1, true));
    m_unitQuad->SetPrimitiveType(4);
    g_instance = this;
}

RenderQueue::~RenderQueue()
{
    // Nodes must not reach a queue that is gone.
    if (g_instance == this)
        g_instance = nullptr;
}

RenderQueue* RenderQueue::GetInstance()
{
    return g_instance;
}

bool RenderQueue::IsLastView()
{
    return CurrentScene::IsLastView();
}

// Items are copied into the lists; the caller's item also keeps the effect and mesh written here.
void RenderQueue::Add(RenderItem& item)
{
    // A screen-space sprite outside the last view is dropped, because the screen-space list is
    // only drawn and cleared on the last view.
    if (item.spriteQuad) {
        item.effect = m_spriteEffect;
        item.mesh = m_unitQuad;
        if (item.screenSpace) {
            if (IsLastView())
                m_screenSpaceItems.push_back(item);
        } else {
            m_blendedItems.push_back(item);
        }
        return;
    }
    if (item.screenSpace) {
        if (!IsLastView())
            return;
        if (item.particle)
            item.effect = m_particleEffect;
        m_screenSpaceItems.push_back(item);
        return;
    }
    // The blend test uses the effect the item came with, before any particle replacement below.
    const bool effectBlended = item.effect && item.effect->IsBlended();
    if (item.mesh) {
        if (item.particle)
            item.effect = m_particleEffect;
        // The group index must be valid for the mesh; the item is opaque only if neither the
        // primitive group nor the effect blends.
        const PrimitiveGroup& group = item.mesh->GetPrimitiveGroup(static_cast<unsigned int>(item.group));
        if (!group.blended && !effectBlended)
            m_opaqueItems.push_back(item);
        else
            m_blendedItems.push_back(item);
        return;
    }
    // Mesh-less items are kept only for types 0 and 1, which RenderItems draws with the point and
    // line effects; any other type is dropped.
    if (item.primitiveType == 0 || item.primitiveType == 1)
        m_blendedItems.push_back(item);
}

// The returned pointer points into the list's storage, so it stays valid only until that list next
// grows or is cleared.
RenderItem* RenderQueue::AddSpriteQuad(unsigned char screenSpace)
{
    std::vector<RenderItem>* list = &m_blendedItems;
    if (screenSpace) {
        if (!IsLastView())
            return nullptr;
        list = &m_screenSpaceItems;
    }
    RenderItem& item = list->emplace_back();
    item.effect = m_spriteEffect;
    item.mesh = m_unitQuad;
    item.spriteQuad = 1;
    item.screenSpace = screenSpace;
    return &item;
}

// The object is copied, and only the copy receives the screen-object effect.
void RenderQueue::AddScreenObject(const TextRenderContext& object)
{
    if (!object.texture)
        return;
    m_viewportObjects.push_back(object);
    m_viewportObjects.back().effect = m_screenObjectEffect;
}

bool RenderQueue::CompareGuiDepth(const Core::Pointer<ScreenObject>& a, const Core::Pointer<ScreenObject>& b)
{
    return a->GetDepth() < b->GetDepth();
}

void RenderQueue::AddGuiObject(const Core::Pointer<ScreenObject>& object)
{
    if (object && object->HasEffect())
        m_guiObjects.push_back(object);
}

// Items are never moved; only m_order is rewritten, and callers draw through it.
void RenderQueue::SortByDepth(std::vector<RenderItem>& items)
{
    m_order.resize(items.size());
    // A list already in ascending order without NaNs is its own stable
    // order (common: sprites of one plane), so the sort is skipped.
    bool ordered = true;
    for (std::size_t i = 0; i < items.size(); ++i) {
        // z of the world origin: the z translation.
        const float depth = items[i].world.m[14];
        items[i].depth = depth;
        m_order[i] = static_cast<std::uint32_t>(i);
        // depth != depth is true only for NaN, which forces a sort. For depths 1, 3, 2, the check
        // fails at i = 2, and the stable sort yields order 0, 2, 1.
        if (depth != depth || (i > 0 && depth < items[i - 1].depth))
            ordered = false;
    }
    if (!ordered) {
        std::stable_sort(m_order.begin(), m_order.end(), [&items](std::uint32_t a, std::uint32_t b) {
            return RenderItem::CompareDepth(items[a], items[b]);
        });
    }
#if QUILL_ASSERTIONS
    // Back to front: no item is drawn after one nearer the eye (a NaN depth
    // compares with nothing, so such a list has no order to check).
    const bool comparable = std::none_of(items.begin(), items.end(), [](const RenderItem& item) {
        return item.depth != item.depth;
    });
    for (std::size_t i = 1; comparable && i < m_order.size(); ++i)
        QUILL_ASSERT(!RenderItem::CompareDepth(items[m_order[i]], items[m_order[i - 1]]));
#endif
}

// The quads' depths are taken as stored, while blended items take theirs from the world z, as in
// SortByDepth.
void RenderQueue::SortBlendedByDepth()
{
    if (m_quads.empty()) {
        SortByDepth(m_blendedItems);
        return;
    }
    // The entries in the order they were queued, as one list would hold
    // them; then the same test and the same stable sort as SortByDepth.
    std::vector<RenderItem>& items = m_blendedItems;
    m_order.resize(items.size() + m_quads.size());
    std::size_t next = 0;
    std::size_t at = 0;
    // Each quad's after is the blended-list size when it was queued; the list only grows between
    // clears, so these values never decrease and the merge needs one pass. For items A, B, C and
    // one quad with after 2, the order is 0, 1, quad, 2.
    for (std::size_t q = 0; q < m_quads.size(); ++q) {
        for (; next < m_quads[q].after; ++next)
            m_order[at++] = static_cast<std::uint32_t>(next);
        m_order[at++] = static_cast<std::uint32_t>(q) | kQuadEntry;
    }
    for (; next < items.size(); ++next)
        m_order[at++] = static_cast<std::uint32_t>(next);
    auto depthOf = [this, &items](std::uint32_t entry) {
        return entry & kQuadEntry ? m_quads[entry & ~kQuadEntry].depth : items[entry].depth;
    };
    bool ordered = true;
    float previous = 0.0f;
    for (std::size_t i = 0; i < m_order.size(); ++i) {
        float depth;
        if (m_order[i] & kQuadEntry) {
            depth = m_quads[m_order[i] & ~kQuadEntry].depth;
        } else {
            depth = items[m_order[i]].world.m[14];
            items[m_order[i]].depth = depth;
        }
        if (depth != depth || (i > 0 && depth < previous))
            ordered = false;
        previous = depth;
    }
    // When already ordered, m_order stays in queue order, which is the draw order.
    if (ordered)
        return;
    std::stable_sort(m_order.begin(), m_order.end(),
                     [&depthOf](std::uint32_t a, std::uint32_t b) { return depthOf(a) < depthOf(b); });
}

void RenderQueue::Render()
{
    if (!m_renderer)
        return;
    Renderer::IRenderer& renderer = *m_renderer;

    {
        // Viewport backgrounds are drawn first, behind everything else, with an orthographic
        // projection spanning the viewport so that one unit is one pixel.
        const Renderer::ViewportRect viewport = renderer.GetViewport();
        const Math::Matrix4 savedView = renderer.GetViewMatrix();
        const Math::Matrix4 savedProjection = renderer.GetProjectionMatrix();
        renderer.SetProjectionMatrix(Math::Matrix4::Orthographic(
            static_cast<float>(viewport.x), static_cast<float>(viewport.x + viewport.width),
            static_cast<float>(viewport.y), static_cast<float>(viewport.y + viewport.height)));
        renderer.SetViewMatrix(Math::Matrix4());
        RenderScreenObjects(
            m_viewportObjects.size(), [this](std::size_t i) -> ScreenObject& { return m_viewportObjects[i]; }, false);
        renderer.SetViewMatrix(savedView);
        renderer.SetProjectionMatrix(savedProjection);
        // Every view starts with an identity texture matrix, backgrounds or not.
        renderer.SetTextureMatrix(0, Math::Matrix4());
    }

    if (!m_opaqueItems.empty()) {
        // std::sort is not stable: items with equal effect, mesh and group may be drawn in any
        // order among themselves.
        std::sort(m_opaqueItems.begin(), m_opaqueItems.end(), &RenderItem::CompareBatch);
        QUILL_ASSERT(std::is_sorted(m_opaqueItems.begin(), m_opaqueItems.end(), &RenderItem::CompareBatch));
        RenderItems(m_opaqueItems, nullptr);
    }

    if (!m_blendedItems.empty() || !m_quads.empty()) {
        SortBlendedByDepth();
        // The blended list is drawn through m_order, which also interleaves the queued quads.
        RenderItems(m_blendedItems, &m_order);
    }

    // RenderScreenSpace reuses m_order; this is fine here because the blended pass has already
    // finished.
    if (IsLastView())
        RenderScreenSpace();
}

// Lists are drawn only by Render, so items queued for a view must be rendered before this call.
// Screen-space items survive until the last view, where they are drawn once.
void RenderQueue::Clear()
{
    m_opaqueItems.clear();
    m_blendedItems.clear();
    m_quads.clear();
    m_viewportObjects.clear();
    if (IsLastView())
        m_screenSpaceItems.clear();
}

void RenderQueue::RenderItems(const std::vector<RenderItem>& items, const std::vector<std::uint32_t>* order)
{
    Renderer::IRenderer& renderer = *m_renderer;
    const Math::Matrix4 view = renderer.GetViewMatrix();
    const Math::Matrix4 identity;
    // With no order, entry n is item n, and no quad entries can appear.
    const std::size_t count = order ? order->size() : items.size();
    for (std::size_t n = 0; n < count; ++n) {
        const std::uint32_t entry = order ? (*order)[n] : static_cast<std::uint32_t>(n);
        if (entry & kQuadEntry) {
            // RenderSpriteRun returns at least 1. A run of 3 starting at n = 5 sets n to 7, and
            // the loop's ++n continues at 8.
            n += RenderSpriteRun(items, order, n) - 1;
            continue;
        }
        const RenderItem& item = items[entry];
        // Only sprites that RenderSpriteRun can rebuild from the unit quad are batched; noView
        // sprites keep the single-draw path with their identity view.
        if (item.spriteQuad && !item.noView && item.primitiveType == 4 && item.effect && item.mesh == m_unitQuad) {
            n += RenderSpriteRun(items, order, n) - 1;
            continue;
        }
        if (item.noView)
            renderer.SetViewMatrix(identity);
        if (item.spriteQuad || item.particle) {
            if (item.effect)
                item.effect->SetTexture(1, item.texture);
        }
        // Types 1 and 0 always use the line and point effects, whatever effect the item carries.
        Renderer::Effect* effect = item.primitiveType == 1   ? m_lineEffect.Get()
                                   : item.primitiveType == 0 ? m_pointEffect.Get()
                                                             : item.effect.Get();
        if (!effect || effect->GetTechniqueCount() == 0)
            continue;
        Renderer::Technique& technique = *effect->GetTechnique(0);
        Renderer::Pass& pass = *technique.GetPass(0);
        renderer.SetPrimitiveType(item.primitiveType);
        // The texture given to the effect in slot 1 is bound to renderer unit 0.
        renderer.SetTexture(0, effect->GetTexture(1));
        if (item.particle) {
            // Blend factors reach only a ParticleEffect; UpdateStates still runs for any other
            // effect.
            if (Renderer::ParticleEffect* particleEffect = dynamic_cast<Renderer::ParticleEffect*>(effect)) {
                particleEffect->blendSource = item.blendSource;
                particleEffect->blendDestination = item.blendDestination;
            }
            effect->UpdateStates();
        }
        technique.Begin();
        pass.Apply();
        // Mesh items draw one primitive group with the item's world and texture matrices.
        // Mesh-less items draw vertexCount positions from item.vertices, which must still be valid
        // when Render runs.
        if (item.mesh) {
            item.mesh->BindArrays(renderer);
            renderer.SetCurrentColor(item.color);
            renderer.SetWorldMatrix(item.world);
            renderer.SetTextureMatrix(0, item.textureMatrix);
            item.mesh->DrawPrimitiveGroup(renderer, static_cast<unsigned int>(item.group));
            item.mesh->UnbindArrays(renderer);
        } else {
            renderer.SetWorldMatrix(item.world);
            renderer.SetVertexArray(item.vertices);
            renderer.SetCurrentColor(item.color);
            renderer.Draw(item.vertexCount);
            renderer.SetVertexArray(nullptr);
            renderer.SetColorArray(nullptr);
        }
        technique.End();
        renderer.SetTexture(0, Core::Pointer<Renderer::ITexture>());
        if (item.noView)
            renderer.SetViewMatrix(view);
    }
}

// Consecutive sprite quads with one effect and one texture look the same
// drawn one by one or together: each is the unit quad moved by its world
// matrix, its texture coordinates moved by its texture matrix, in its own
// colour, in list order, under the same states. Drawing them together saves
// a draw call and a capture, apply and restore of the states per sprite.
std::size_t RenderQueue::RenderSpriteRun(const std::vector<RenderItem>& items, const std::vector<std::uint32_t>* order,
                                         std::size_t start)
{
    // An entry is a render item, or a quad the sprite batch queued: the
    // same sprite with its vertices worked out ahead by the same arithmetic.
    auto entryAt = [order](std::size_t n) { return order ? (*order)[n] : static_cast<std::uint32_t>(n); };
    auto quadOf = [this](std::uint32_t entry) -> const SpriteQuad* {
        return entry & kQuadEntry ? &m_quads[entry & ~kQuadEntry] : nullptr;
    };
    const std::uint32_t firstEntry = entryAt(start);
    const SpriteQuad* firstQuad = quadOf(firstEntry);
    // A run started by a quad always uses the sprite effect; further quads join only while that
    // matches the first effect and the texture matches.
    Renderer::Effect* const firstEffect = firstQuad ? m_spriteEffect.Get() : items[firstEntry].effect.Get();
    Renderer::ITexture* const firstTexture = firstQuad ? firstQuad->texture : items[firstEntry].texture.Get();
    const Math::Color& firstColor = firstQuad ? firstQuad->color : items[firstEntry].color;
    const std::size_t total = order ? order->size() : items.size();
    std::size_t end = start + 1;
    while (end < total) {
        const std::uint32_t entry = entryAt(end);
        if (const SpriteQuad* quad = quadOf(entry)) {
            if (m_spriteEffect.Get() != firstEffect || quad->texture != firstTexture)
                break;
        } else {
            const RenderItem& next = items[entry];
            if (!next.spriteQuad || next.noView || next.primitiveType != 4 || next.effect.Get() != firstEffect ||
                next.texture.Get() != firstTexture || next.mesh != m_unitQuad)
                break;
        }
        ++end;
    }
    const std::size_t count = end - start;

    Renderer::IRenderer& renderer = *m_renderer;
    Renderer::Effect& effect = *firstEffect;
    effect.SetTexture(1, Core::Pointer<Renderer::ITexture>(firstTexture));
    if (effect.GetTechniqueCount() == 0)
        return count;
    Renderer::Technique& technique = *effect.GetTechnique(0);
    Renderer::Pass& pass = *technique.GetPass(0);

    // Each sprite needs four vertices and six indices.
    m_runPositions.resize(4 * count);
    m_runColors.resize(4 * count);
    m_runTexCoords.resize(8 * count);
    // Runs whose vertices a 16-bit index reaches take the narrower indices:
    // half the bytes for the pipeline to read.
    const bool narrow = 4 * count <= 65536;
    if (narrow)
        GrowQuadIndices(m_runIndices16, count);
    else
        GrowQuadIndices(m_runIndices, count);
    const float(&corners)[4][3] = UnitQuadCorners();
    const float(&coords)[4][2] = UnitQuadCoords();
    // One colour for the whole run is the current colour: the pipeline then
    // fetches no colour per vertex, and drawing one by one sets the same.
    bool oneColor = true;
    // Colours are compared bytewise. Red, red, blue: at k = 2 the first eight colours are
    // back-filled with red, then vertices 8..11 get blue, and later sprites keep per-vertex
    // colours.
    for (std::size_t k = 0; k < count; ++k) {
        const std::uint32_t entry = entryAt(start + k);
        const SpriteQuad* quad = quadOf(entry);
        const Math::Color& color = quad ? quad->color : items[entry].color;
        if (oneColor && std::memcmp(&color, &firstColor, sizeof(Math::Color)) != 0) {
            oneColor = false;
            for (std::size_t j = 0; j < 4 * k; ++j)
                m_runColors[j] = firstColor;
        }
        if (quad) {
            // Queued quads carry world-space positions and transformed coordinates, while items
            // transform the unit corners and coordinates here; both are drawn under the identity
            // matrices set below.
            std::memcpy(&m_runPositions[4 * k], quad->positions, 4 * sizeof(Math::Vector3D));
            std::memcpy(&m_runTexCoords[8 * k], quad->texCoords, 8 * sizeof(float));
        } else {
            TransformCorners(corners, items[entry].world, &m_runPositions[4 * k]);
            TransformCoords(coords, items[entry].textureMatrix, &m_runTexCoords[8 * k]);
        }
        if (!oneColor) {
            for (std::size_t v = 0; v < 4; ++v)
                m_runColors[4 * k + v] = color;
        }
    }

    renderer.SetPrimitiveType(4);
    renderer.SetTexture(0, effect.GetTexture(1));
    technique.Begin();
    pass.Apply();
    renderer.SetVertexArray(m_runPositions.data());
    if (narrow)
        renderer.SetIndexArray16(m_runIndices16.data());
    else
        renderer.SetIndexArray32(m_runIndices.data());
    renderer.SetNormalArray(nullptr);
    // A null colour array leaves every vertex with the current colour, the run's single colour.
    renderer.SetColorArray(oneColor ? nullptr : m_runColors.data());
    renderer.SetSecondaryColorArray(nullptr);
    renderer.SetTexCoordArray(0, m_runTexCoords.data());
    renderer.SetCurrentColor(firstColor);
    renderer.SetWorldMatrix(Math::Matrix4());
    renderer.SetTextureMatrix(0, Math::Matrix4());
    // The last argument is the index count less one, as in RenderScreenObjects: three sprites use
    // indices 0..17.
    renderer.DrawRange(0, static_cast<int>(6 * count) - 1);
    m_unitQuad->UnbindArrays(renderer);
    technique.End();
    renderer.SetTexture(0, Core::Pointer<Renderer::ITexture>());
    // Drawn one by one, the last sprite's matrices would stay set (the
    // technique restores states, not matrices): leave the same behind.
    const std::uint32_t lastEntry = entryAt(end - 1);
    const SpriteQuad* lastQuad = quadOf(lastEntry);
    // A quad's matrices are reached through its world and textureMatrix pointers, which must still
    // be valid at draw time.
    renderer.SetWorldMatrix(lastQuad ? *lastQuad->world : items[lastEntry].world);
    renderer.SetTextureMatrix(0, lastQuad ? *lastQuad->textureMatrix : items[lastEntry].textureMatrix);
    return count;
}

void RenderQueue::RenderScreenSpace()
{
    if (m_screenSpaceItems.empty())
        return;
    Renderer::IRenderer& renderer = *m_renderer;
    // Screen-space items ignore the view's viewport and scissor: they are drawn over the whole
    // window.
    WholeWindow window(renderer);
    const int w = window.width;
    const int h = window.height;

    // Ascending world z with the camera on +z puts the farthest items first, so drawing is back to
    // front.
    SortByDepth(m_screenSpaceItems);

    const Math::Matrix4 savedView = renderer.GetViewMatrix();
    const Math::Matrix4 savedProjection = renderer.GetProjectionMatrix();
    // A zero-height window falls back to aspect 1, which avoids a division by zero.
    const float aspect = h > 0 ? static_cast<float>(w) / static_cast<float>(h) : 1.0f;
    renderer.SetProjectionMatrix(Math::Matrix4::Perspective(45.0f, aspect, 1.0f, 10000.0f));
    // At depth 0 one unit is one window pixel.
    const float distance = static_cast<float>(h) / (2.0f * std::tan(22.5f * 3.14159265358979f / 180.0f));
    renderer.SetViewMatrix(Math::Matrix4::Translation(0.0f, 0.0f, -distance));

    RenderItems(m_screenSpaceItems, &m_order);

    renderer.SetViewMatrix(savedView);
    renderer.SetProjectionMatrix(savedProjection);
    window.Restore();
}

template <class Get>
void RenderQueue::RenderScreenObjects(std::size_t count, Get get, bool gui)
{
    Renderer::IRenderer& renderer = *m_renderer;
    Renderer::Technique* previousTechnique = nullptr;
    Renderer::Pass* previousPass = nullptr;
    Renderer::ITexture* previousTexture = nullptr;
    for (std::size_t i = 0; i < count; ++i) {
        ScreenObject& object = get(i);
        // Only GUI objects are prepared and use their own primitive type; backgrounds are always
        // drawn as type 4.
        if (gui)
            object.PrepareDraw();
        const Core::Pointer<Renderer::Effect> effect = object.GetEffect();
        Renderer::Technique* technique =
            effect && effect->GetTechniqueCount() > 0 ? effect->GetTechnique(0).Get() : nullptr;
        Renderer::Pass* pass = technique && technique->GetPassCount() > 0 ? technique->GetPass(0).Get() : nullptr;
        const Core::Pointer<Renderer::ITexture> texture = object.GetTexture();

        Renderer::Technique* nextTechnique = nullptr;
        Renderer::ITexture* nextTexture = nullptr;
        if (i + 1 < count) {
            ScreenObject& next = get(i + 1);
            const Core::Pointer<Renderer::Effect> nextEffect = next.GetEffect();
            nextTechnique = nextEffect && nextEffect->GetTechniqueCount() > 0 ? nextEffect->GetTechnique(0).Get() : nullptr;
            nextTexture = next.GetTexture().Get();
        }

        if (texture && texture.Get() != previousTexture)
            renderer.SetTexture(0, texture);
        if (technique && technique != previousTechnique)
            technique->Begin();
        // Filter and wrap settings belong to the texture object: a newly
        // bound texture needs the pass's texture state applied to it too.
        if (pass && (pass != previousPass || (texture && texture.Get() != previousTexture)))
            pass->Apply();

        renderer.SetWorldMatrix(object.GetWorldMatrix());
        renderer.SetTextureMatrix(0, object.GetTextureMatrix());
        renderer.SetColorArray(nullptr);
        renderer.SetSecondaryColorArray(nullptr);
        renderer.SetNormalArray(nullptr);
        renderer.SetVertexArray(object.GetVertices());
        renderer.SetIndexArray16(object.GetIndices());
        renderer.SetTexCoordArray(0, object.GetTexCoords());
        renderer.SetCurrentColor(object.GetColor());
        renderer.SetPrimitiveType(gui ? object.GetPrimitiveType() : 4);
        const int n = object.GetIndexCount();
        // Objects with no indices are still set up and torn down, but nothing is drawn.
        if (n > 0)
            renderer.DrawRange(0, n - 1);
        renderer.SetColorArray(nullptr);
        renderer.SetSecondaryColorArray(nullptr);
        renderer.SetNormalArray(nullptr);
        renderer.SetVertexArray(nullptr);
        renderer.SetIndexArray16(nullptr);
        renderer.SetTexCoordArray(0, nullptr);

        if (technique && technique != nextTechnique)
            technique->End();
        if (texture && texture.Get() != nextTexture)
            renderer.SetTexture(0, Core::Pointer<Renderer::ITexture>());

        previousTechnique = technique;
        previousPass = pass;
        previousTexture = texture.Get();
    }
}

void RenderQueue::RenderGuiObjects()
{
    // With no renderer, the list is dropped rather than carried into the next frame.
    if (!m_renderer) {
        m_guiObjects.clear();
        return;
    }
    Renderer::IRenderer& renderer = *m_renderer;
    // Stable, so objects at equal depth are drawn in the order they were added.
    std::stable_sort(m_guiObjects.begin(), m_guiObjects.end(), &RenderQueue::CompareGuiDepth);
    WholeWindow window(renderer);
    const int w = window.width;
    const int h = window.height;
    const Math::Matrix4 savedView = renderer.GetViewMatrix();
    renderer.SetViewMatrix(Math::Matrix4());
    const Math::Matrix4 savedProjection = renderer.GetProjectionMatrix();
    // The identity view with a 0..w by 0..h orthographic projection maps one unit to one window
    // pixel.
    renderer.SetProjectionMatrix(
        Math::Matrix4::Orthographic(0.0f, static_cast<float>(w), 0.0f, static_cast<float>(h)));

    RenderScreenObjects(
        m_guiObjects.size(), [this](std::size_t i) -> ScreenObject& { return *m_guiObjects[i]; }, true);

    renderer.SetTextureMatrix(0, Math::Matrix4());
    renderer.SetProjectionMatrix(savedProjection);
    renderer.SetViewMatrix(savedView);
    window.Restore();
    // The list is emptied after every draw, so GUI objects have to be added again each frame.
    m_guiObjects.clear();
}

} // namespace Engine
