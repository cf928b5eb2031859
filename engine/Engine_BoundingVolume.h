#pragma once
#include "core/Core_Base.h"
#include "core/Core_Pointer.h"
#include "math/Math_BoundingBox.h"
#include "math/Math_Classification.h"
#include "math/Math_Matrix4.h"

namespace Core {
class File;
}

namespace Math {
class Frustum;
}

namespace Engine {

class Mesh;

// A node's local and world boxes, plus the cube mesh that shows the world
// box when debug drawing is on. The boxes and the cube live in a block of
// their own, so that what every frame reads stays within two cache lines of
// the node.
class BoundingVolume {
public:
    // A cube of half-size 5 about the origin, with a randomly coloured cube mesh.
    BoundingVolume();
    // Boxes copied; the cube mesh is cloned, never shared.
    BoundingVolume(const BoundingVolume& other);
    BoundingVolume& operator=(const BoundingVolume& other);
    ~BoundingVolume();

    // Sets both boxes and refreshes the cube.
    void SetLocalBox(const Math::BoundingBox& box);
    // World corners := matrix x local corners; centre and planes stay.
    // When the world box is still what the same matrix (bit for bit) made
    // of the same local box, it is left as it is.
    void Transform(const Math::Matrix4& matrix);
    // The frustum's ClassifyBox of the world box. stamp names the frustum's
    // contents (0 names none): the last result is kept for one stamp as long
    // as the world box does not change.
    Math::Classification Classify(const Math::Frustum& frustum, unsigned long long stamp);
    // World box := union of both world boxes.
    void Merge(const BoundingVolume& other);
    void RefreshDebugMesh();

    const Math::BoundingBox& GetWorldBox() const { return m_boxes->world; }
    const Math::BoundingBox& GetLocalBox() const { return m_boxes->local; }
    // Where the state every frame reads lies, for prefetching.
    const void* KeptState() const { return &m_transformed; }
    // When the last Transform had a new matrix (a node that moves tends to
    // move again), asks the cache for both boxes' corners, which the next
    // one then reads and writes. Changes nothing but what the cache holds.
    inline __attribute__((always_inline)) void PrefetchCornersIfMoving() const
    {
        if (!m_moving)
            return;
        PrefetchRange(m_boxes->world.corners, sizeof(m_boxes->world.corners));
        PrefetchRange(m_boxes->local.corners, sizeof(m_boxes->local.corners));
    }
    Core::Pointer<Mesh> GetDebugMesh() const;

    // Nothing of a volume is stored.
    void Save(Core::File* file) { (void)file; }
    void Load(Core::File* file) { (void)file; }

    // The twelve triangles over a box's eight corners, shared by every
    // box-shaped mesh of the engine.
    static const unsigned int kCubeIndices[36];
    // The axis-aligned box between the two extremes, corners in the order
    // the cube indices expect; the centre is set, the planes are not.
    static Math::BoundingBox MakeBox(float minX, float minY, float minZ, float maxX, float maxY, float maxZ);

private:
    // Read only when a box changes or is asked for.
    struct Boxes : public Core::Base {
        Math::BoundingBox world;
        Math::BoundingBox local;
        Mesh* debugMesh;
    };

    static inline __attribute__((always_inline)) void PrefetchRange(const void* at, unsigned long size)
    {
        const char* base = static_cast<const char*>(at);
        for (unsigned long k = 0; k < size; k += 64)
            __builtin_prefetch(base + k, 1);
        __builtin_prefetch(base + size - 1, 1);
    }

    // The world box has changed: nothing kept about it still holds.
    void WorldBoxChanged()
    {
        m_transformed = false;
        m_classifiedStamp = 0;
    }
    // Refreshes m_low and m_high from the world box's corners.
    void FindExtremes();

    // The world box is m_transformMatrix x the local box.
    bool m_transformed;
    // The world box is the union box a Merge built (axis-aligned, planes
    // set), so a box inside it cannot change it.
    bool m_enclosed;
    // The last Transform had a new matrix.
    bool m_moving;
    Math::Classification m_classification;
    // The frustum stamp m_classification was found for; 0 when none.
    unsigned long long m_classifiedStamp;
    Math::Matrix4 m_transformMatrix;
    // Per axis, the least and the greatest coordinate of the world box's
    // corners, NaNs left out (+inf and -inf when all are NaN): all that a
    // Merge into another volume reads of this one on its usual path.
    float m_low[3];
    float m_high[3];
    Boxes* m_boxes;
};

} // namespace Engine
