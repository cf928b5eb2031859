/*
 * Caches the root's children that are a plain TransformationGroup holding exactly one plain Sprite
 * as slots of parallel arrays, and runs the root's update and draw over them. Rebuild finds the
 * slots and sizes the arrays. Update and Render walk the root's children in list order: slot
 * children go through UpdateSlot or DrawSlot, and every other child, or a slot that declines, goes
 * through its own Update or RenderChildren. Bits in m_known mark which derived values (world,
 * quad, cell) are valid. A change in the bits of any input clears them, so the value is computed
 * again. Slots are only used while the tree version still matches the one stored by Rebuild.
 */
#include "engine/Internal_SpriteBatch.h"

#include "engine/Engine_Group.h"
#include "engine/Engine_Sprite.h"
#include "engine/Engine_TransformationGroup.h"
#include "engine/Internal_RenderQueue.h"
#include "engine/Internal_SpriteQuad.h"

#include <cstring>
#include <typeinfo>

namespace Engine {

namespace {
// Bit for bit: the same bits always make the same products.
bool SameBits(const Math::Matrix4& a, const Math::Matrix4& b)
{
    // memcmp compares raw bits, so -0.0 and 0.0 count as different. A false mismatch only costs a
    // recompute, while equal bits always give equal products.
    return std::memcmp(a.m, b.m, sizeof(a.m)) == 0;
}

bool SameBits(const float* a, const float* b, std::size_t count)
{
    return std::memcmp(a, b, count * sizeof(float)) == 0;
}
} // namespace

// False before the first Rebuild and after any tree change bumps the global version.
bool SpriteBatch::IsCurrent() const
{
    return m_built && m_version == Node::GetTreeVersion();
}

void SpriteBatch::Rebuild(Group& root)
{
    const std::vector<Core::Pointer<Node>>& children = root.GetChildren();
    m_mounts.clear();
    m_sprites.clear();
    // Indexed by child position; children that do not qualify keep -1.
    m_slotOf.assign(children.size(), -1);
    for (std::size_t i = 0; i < children.size(); ++i) {
        Node* child = children[i].Get();
        // typeid requires the exact type, so subclasses of TransformationGroup never become slots.
        if (typeid(*child) != typeid(TransformationGroup) || child->GetParent() != &root)
            continue;
        TransformationGroup* mount = static_cast<TransformationGroup*>(child);
        if (mount->GetChildCount() != 1)
            continue;
        Node* below = mount->GetChild(0).Get();
        if (typeid(*below) != typeid(Sprite) || below->GetParent() != mount)
            continue;
        // Slot numbers follow child order. With children [mount, other, mount], m_slotOf becomes
        // [0, -1, 1].
        m_slotOf[i] = static_cast<std::int32_t>(m_mounts.size());
        m_mounts.push_back(mount);
        m_sprites.push_back(static_cast<Sprite*>(below));
    }
    const std::size_t n = m_mounts.size();
    m_locals.resize(n);
    m_worlds.resize(n);
    m_quadMatrices.resize(n);
    // Per slot there are 2 scale floats, 4 corners, 4 cell numbers and 8 texture floats (u, v per
    // corner). For example, slot 1 uses m_positions[4..7] and m_texCoords[8..15].
    m_scales.resize(2 * n);
    m_positions.resize(4 * n);
    m_textureMatrices.resize(n);
    m_cells.resize(4 * n);
    m_texCoords.resize(8 * n);
    // Every known bit is cleared, so each slot's values are computed on first use.
    m_known.assign(n, 0);
    m_version = Node::GetTreeVersion();
    m_built = true;
}

// Always inlined: a call to a function that only prefetches is taken for a
// call without effect and dropped.
inline __attribute__((always_inline)) void SpriteBatch::PrefetchSlotsAhead(std::size_t slot, bool drawing) const
{
    const std::size_t count = m_mounts.size();
    // For example, at slot 0 of 10 this fetches both nodes of slot 8 and the box of slot 4.
    if (slot + 8 < count) {
        Group::PrefetchFields(m_mounts[slot + 8]);
        Group::PrefetchFields(m_sprites[slot + 8]);
    }
    if (slot + 4 < count) {
        if (drawing)
            m_sprites[slot + 4]->GetBoundingVolume().PrefetchCornersIfMoving();
        else
            m_mounts[slot + 4]->GetBoundingVolume().PrefetchCornersIfMoving();
    }
}

void SpriteBatch::Update(Group& root, float dt)
{
    if (!IsCurrent())
        Rebuild(root);
    // True on the first call or when the root's world matrix bits changed; it forces every slot's
    // world product to be redone.
    const bool rootMoved = !m_rootKnown || !SameBits(root.m_worldMatrix, m_rootWorld);
    m_rootWorld = root.m_worldMatrix;
    m_rootKnown = true;
    const std::vector<Core::Pointer<Node>>& children = root.GetChildren();
    // Index loop: an update hook may add children while we walk; from then
    // on every child takes the tree's path.
    for (std::size_t i = 0; i < children.size(); ++i) {
        // IsCurrent is checked again each step because a child's Update may change the tree. The
        // size check covers children appended during the walk.
        if (IsCurrent() && i < m_slotOf.size() && m_slotOf[i] >= 0) {
            const std::size_t slot = static_cast<std::size_t>(m_slotOf[i]);
            PrefetchSlotsAhead(slot, false);
            if (UpdateSlot(root, slot, rootMoved, dt))
                continue;
        }
        Group::PrefetchAhead(children, i);
        Group::PrefetchCornersAhead(children, i);
        children[i]->Update(dt);
    }
}

// What TransformationGroup::Update does for a mount without a hook or
// controllers whose only child is a sprite without a hook.
bool SpriteBatch::UpdateSlot(Group& root, std::size_t slot, bool rootMoved, float dt)
{
    TransformationGroup& mount = *m_mounts[slot];
    Sprite& sprite = *m_sprites[slot];
    // The tree walk may now set any of the slot's matrices, so all known bits are dropped.
    if (mount.HasUpdateHook() || !mount.m_controllers.empty() || sprite.HasUpdateHook()) {
        m_known[slot] = 0;
        return false;
    }
    const Math::Matrix4& local = mount.GetLocalMatrix();
    Math::Matrix4& world = m_worlds[slot];
    // The product of the same bits is the same bits: only a changed local
    // matrix, parent matrix or stored world matrix needs it again.
    if (rootMoved || !(m_known[slot] & WORLD_KNOWN) || !SameBits(local, m_locals[slot]) ||
        !SameBits(mount.m_worldMatrix, world)) {
        m_locals[slot] = local;
        world = root.m_worldMatrix * local;
        mount.m_worldMatrix = world;
        // The quad matrix is built from this world matrix, so QUAD_KNOWN must go.
        m_known[slot] = static_cast<unsigned char>((m_known[slot] | WORLD_KNOWN) & ~QUAD_KNOWN);
    }
    // The box is transformed every frame, even when the world matrix is unchanged.
    mount.m_boundingVolume.Transform(world);
    // The qualified call runs Sprite's own Update without virtual dispatch; Rebuild accepted only
    // exact Sprites.
    sprite.Sprite::Update(dt);
    if (mount.m_mergeIntoParent)
        root.m_boundingVolume.Merge(mount.m_boundingVolume);
    return true;
}

bool SpriteBatch::Render(Group& root, const RenderQueue& rootQueue)
{
    RenderQueue* queue = RenderQueue::GetInstance();
    // Returns false without drawing when the slots are stale or the queue is not the one AddQuad
    // feeds.
    if (!IsCurrent() || queue != &rootQueue)
        return false;
    // The root draws itself before any child, as in its own walk.
    root.Draw();
    const std::vector<Core::Pointer<Node>>& children = root.GetChildren();
    for (std::size_t i = 0; i < children.size(); ++i) {
        if (i < m_slotOf.size() && m_slotOf[i] >= 0) {
            const std::size_t slot = static_cast<std::size_t>(m_slotOf[i]);
            PrefetchSlotsAhead(slot, true);
            if (DrawSlot(slot))
                continue;
        }
        Group::PrefetchAhead(children, i);
        Group::PrefetchCornersAhead(children, i);
        children[i]->RenderChildren();
    }
    return true;
}

// What the mount's and the sprite's draws do for a mount without a debug
// box and a sprite in the world, the sprite queued as a quad.
bool SpriteBatch::DrawSlot(std::size_t slot)
{
    TransformationGroup& mount = *m_mounts[slot];
    Sprite& sprite = *m_sprites[slot];
    // Returning false hands this slot to the tree's draw.
    if (mount.m_showBoundingBox || sprite.m_screenSpace)
        return false;
    // Returning true here skips the tree's draw as well, so nothing is drawn for this slot.
    if (!sprite.m_visible)
        return true;
    SpriteAnimation* animation = sprite.Current();
    if (!animation || animation->GetFramesCount() == 0)
        return true;
    Renderer::ITexture* texture = animation->m_texture.Get();
    if (!texture)
        return true;

    // The mount's world matrix may have been set by a walk of the tree
    // since the batch last saw it.
    const Math::Matrix4& parentWorld = mount.m_worldMatrix;
    // A declined update lets the tree set the mount's world matrix, which invalidates every cached
    // value.
    if (!SameBits(parentWorld, m_worlds[slot])) {
        m_worlds[slot] = parentWorld;
        m_known[slot] = 0;
    }
    const float fw = static_cast<float>(animation->GetFrameWidth());
    const float fh = static_cast<float>(animation->GetFrameHeight());
    // For example, a 32 by 16 frame flipped horizontally gives {-32, 16}.
    const float scale[2] = {(sprite.m_flipHorizontal ? -1.0f : 1.0f) * fw, (sprite.m_flipVertical ? -1.0f : 1.0f) * fh};
    Math::Matrix4& quad = m_quadMatrices[slot];
    if (!(m_known[slot] & QUAD_KNOWN) || !SameBits(scale, &m_scales[2 * slot], 2)) {
        quad = parentWorld * Math::Matrix4::Scale(scale[0], scale[1], 1.0f);
        std::memcpy(&m_scales[2 * slot], scale, sizeof(scale));
        TransformCorners(UnitQuadCorners(), quad, &m_positions[4 * slot]);
        m_known[slot] |= QUAD_KNOWN;
    }
    // The sprite's box is moved by the quad matrix before culling, so the cull sees this frame's
    // placement.
    sprite.m_boundingVolume.Transform(quad);
    if (sprite.IsWorldBoxCulled())
        return true;

    const SpriteFrame& frame = animation->GetFrame(sprite.m_currentFrame);
    const float tw = static_cast<float>(texture->GetWidth());
    const float th = static_cast<float>(texture->GetHeight());
    // For example, a 256 by 128 texture with a 32 by 16 frame at column 3, row 2 gives {0.125,
    // 0.125, 3, 2}. A zero-sized texture gives scale 0. Column and row are masked to 8 bits.
    const float cell[4] = {tw > 0.0f ? fw / tw : 0.0f, th > 0.0f ? fh / th : 0.0f,
                           static_cast<float>(frame.column & 0xFFu), static_cast<float>(frame.row & 0xFFu)};
    if (!(m_known[slot] & CELL_KNOWN) || !SameBits(cell, &m_cells[4 * slot], 4)) {
        m_textureMatrices[slot] = Sprite::CellTextureMatrix(cell[0], cell[1], cell[2], cell[3]);
        std::memcpy(&m_cells[4 * slot], cell, sizeof(cell));
        TransformCoords(UnitQuadCoords(), m_textureMatrices[slot], &m_texCoords[8 * slot]);
        m_known[slot] |= CELL_KNOWN;
    }

    SpriteQuad item;
    item.positions = &m_positions[4 * slot];
    item.texCoords = &m_texCoords[8 * slot];
    item.world = &quad;
    item.textureMatrix = &m_textureMatrices[slot];
    item.texture = texture;
    item.color = Math::Color(sprite.m_color.r, sprite.m_color.g, sprite.m_color.b, sprite.m_opacity);
    // m[14] is the quad matrix's z translation, the lane TransformCorners adds as w3.
    item.depth = quad.m[14];
    RenderQueue::GetInstance()->AddQuad(item);
    return true;
}

} // namespace Engine
