#pragma once
#include "math/Math_Matrix4.h"
#include "math/Math_Vector3D.h"

#include <cstdint>
#include <vector>

namespace Engine {

class Group;
class RenderQueue;
class Sprite;
class TransformationGroup;

// The sprites that stand alone under a plain transformation group right
// below the scene graph (the usual way to place a sprite), kept as slots of
// contiguous arrays: each slot's world matrix, quad matrix, corners and
// texture coordinates, refreshed only when what they are made of changes.
// The scene graph's update and draw go through the batch, which does for a
// slot what the tree walk would do for its two nodes, leaves the nodes'
// matrices, boxes and animations as the walk would, and queues each drawn
// sprite as a quad without a render item. A slot whose nodes need more
// than that in a frame (a hook, controllers, a debug box, screen space)
// takes the tree's path for that frame; any change to any tree makes the
// slots be found again before they are used.
class SpriteBatch {
public:
    SpriteBatch() = default;
    SpriteBatch(const SpriteBatch&) = delete;
    SpriteBatch& operator=(const SpriteBatch&) = delete;

    // Updates the root's children in list order, as the root's own walk.
    void Update(Group& root, float dt);
    // Draws the root and its children in list order, as the root's own
    // walk; false (drawing nothing) when the slots are out of date or the
    // root's queue is not the one nodes queue into.
    bool Render(Group& root, const RenderQueue& rootQueue);

    // Slots found at the last update, for tests.
    std::size_t GetSlotCount() const { return m_mounts.size(); }

private:
    enum : unsigned char { WORLD_KNOWN = 1, QUAD_KNOWN = 2, CELL_KNOWN = 4 };

    void Rebuild(Group& root);
    bool IsCurrent() const;
    // False when the slot's nodes need the tree's walk this frame.
    bool UpdateSlot(Group& root, std::size_t slot, bool rootMoved, float dt);
    bool DrawSlot(std::size_t slot);
    // Asks the cache for what later slots read, as the tree's walk does for
    // the nodes ahead of it: both nodes' fields eight slots on and, four on,
    // the corners of the box this walk transforms (the mount's when
    // updating, the sprite's when drawing) when it moved last time. The
    // nodes and their boxes lie apart from the arrays; met cold, a moving
    // sprite waits on memory for its corners. Changes nothing but what the
    // cache holds.
    void PrefetchSlotsAhead(std::size_t slot, bool drawing) const;

    std::vector<TransformationGroup*> m_mounts;
    std::vector<Sprite*> m_sprites;
    // The mount's local matrix its world matrix was made from, and that
    // world matrix.
    std::vector<Math::Matrix4> m_locals;
    std::vector<Math::Matrix4> m_worlds;
    // The sprite's quad matrix, the frame scale it was made with and the
    // quad's four corners.
    std::vector<Math::Matrix4> m_quadMatrices;
    std::vector<float> m_scales;
    std::vector<Math::Vector3D> m_positions;
    // The sheet cell's texture matrix, the four numbers that name it, and
    // the quad's four texture coordinates.
    std::vector<Math::Matrix4> m_textureMatrices;
    std::vector<float> m_cells;
    std::vector<float> m_texCoords;
    std::vector<unsigned char> m_known;
    // Per child of the root, its slot or -1.
    std::vector<std::int32_t> m_slotOf;
    unsigned long long m_version = 0;
    bool m_built = false;
    bool m_rootKnown = false;
    Math::Matrix4 m_rootWorld;
};

} // namespace Engine
