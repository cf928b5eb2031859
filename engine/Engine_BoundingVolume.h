#pragma once
#include "core/Core_Pointer.h"
#include "math/Math_BoundingBox.h"
#include "math/Math_Matrix4.h"

namespace Core {
class File;
}

namespace Engine {

class Mesh;

// A node's local and world boxes, plus the cube mesh that shows the world
// box when debug drawing is on.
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
    void Transform(const Math::Matrix4& matrix);
    // World box := union of both world boxes.
    void Merge(const BoundingVolume& other);
    void RefreshDebugMesh();

    const Math::BoundingBox& GetWorldBox() const { return m_worldBox; }
    const Math::BoundingBox& GetLocalBox() const { return m_localBox; }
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
    Math::BoundingBox m_worldBox;
    Math::BoundingBox m_localBox;
    Mesh* m_debugMesh;
    // The world box is the union box a Merge built (axis-aligned, planes
    // set), so a box inside it cannot change it.
    bool m_enclosed;
};

} // namespace Engine
