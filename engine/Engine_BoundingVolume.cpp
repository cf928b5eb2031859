/*
 * Keeps a node's local box, the world box derived from it, the world box's per-axis extremes and a
 * cube debug mesh, and saves work across frames. Transform skips recomputing when the matrix is
 * bit-identical to the last one, Classify reuses its result for a repeated frustum stamp, and
 * Merge skips the union when the other volume lies inside an earlier union box. Every change to
 * the world box refreshes the extremes through FindExtremes and clears the kept matrix flag and
 * stamp, either directly or through WorldBoxChanged.
 */
#include "engine/Engine_BoundingVolume.h"

#include "core/Core_Random.h"
#include "engine/Engine_Mesh.h"
#include "math/Math_Float4.h"
#include "math/Math_Color.h"
#include "math/Math_Frustum.h"
#include "math/Math_PointTransform.h"

#include <cstring>
#include <limits>
#include <memory>

namespace Engine {

namespace {
// Bit for bit, so a NaN matches itself and -0 differs from +0: the same
// bits always transform to the same corners.
bool SameBits(const Math::Matrix4& a, const Math::Matrix4& b)
{
    using Math::Float4::Mask;
    // XORs the matrices four floats at a time and ORs the differences together, so a single
    // differing bit anywhere gives false; memcpy reads the float bits without breaking aliasing
    // rules.
    Mask diff{0, 0, 0, 0};
    for (int i = 0; i < 16; i += 4) {
        Mask x, y;
        std::memcpy(&x, a.m + i, sizeof(x));
        std::memcpy(&y, b.m + i, sizeof(y));
        diff |= x ^ y;
    }
    return (diff[0] | diff[1] | diff[2] | diff[3]) == 0;
}
} // namespace

// Two triangles per face, indexing corners in MakeBox's order: 0, 1, 5 and 0, 5, 4 all have z =
// max, so they cover the near face.
const unsigned int BoundingVolume::kCubeIndices[36] = {
    0, 1, 5, 0, 5, 4, 3, 2, 1, 3, 1, 0, 3, 6, 2, 3, 7, 6,
    5, 6, 4, 4, 6, 7, 0, 7, 3, 0, 4, 7, 2, 6, 1, 6, 5, 1,
};

Math::BoundingBox BoundingVolume::MakeBox(float minX, float minY, float minZ, float maxX, float maxY, float maxZ)
{
    // Corners: near-top-right, near-top-left, far-top-left, far-top-right,
    // then the same four at the bottom (near = larger z, top = larger y).
    Math::BoundingBox box;
    box.corners[0] = Math::Vector3D(maxX, maxY, maxZ);
    box.corners[1] = Math::Vector3D(minX, maxY, maxZ);
    box.corners[2] = Math::Vector3D(minX, maxY, minZ);
    box.corners[3] = Math::Vector3D(maxX, maxY, minZ);
    box.corners[4] = Math::Vector3D(maxX, minY, maxZ);
    box.corners[5] = Math::Vector3D(minX, minY, maxZ);
    box.corners[6] = Math::Vector3D(minX, minY, minZ);
    box.corners[7] = Math::Vector3D(maxX, minY, minZ);
    box.center = Math::Vector3D((minX + maxX) * 0.5f, (minY + maxY) * 0.5f, (minZ + maxZ) * 0.5f);
    return box;
}

BoundingVolume::BoundingVolume()
    : m_transformed(false),
      m_enclosed(false),
      m_moving(false),
      m_classification(Math::INSIDE),
      m_classifiedStamp(0),
      m_boxes(nullptr)
{
    // The block stays owned by the unique_ptr until the mesh is attached, so a throwing mesh
    // allocation does not leak it.
    std::unique_ptr<Boxes> boxes(new Boxes());
    Mesh* mesh = new Mesh();
    mesh->AddRef();
    boxes->debugMesh = mesh;
    m_boxes = boxes.release();
    const float r = static_cast<float>(Core::Rand15() / 32767.0);
    const float g = static_cast<float>(Core::Rand15() / 32767.0);
    const float b = static_cast<float>(Core::Rand15() / 32767.0);
    const Math::Color color(r, g, b, 0.5f);
    // The eight vertices start at the origin and take the world corners only when RefreshDebugMesh
    // runs, which the constructor does not call.
    mesh->AddPrimitiveGroup(PrimitiveGroup(0, 35, -1, true));
    for (int i = 0; i < 8; ++i) {
        mesh->AddVertex(Math::Vector3D(0.0f, 0.0f, 0.0f));
        mesh->AddColor(color);
    }
    for (unsigned int index : kCubeIndices)
        mesh->AddIndex(index);
    m_boxes->local = MakeBox(-5.0f, -5.0f, -5.0f, 5.0f, 5.0f, 5.0f);
    m_boxes->world = m_boxes->local;
    // m_low and m_high must match the world box before any Merge reads them.
    FindExtremes();
}

BoundingVolume::BoundingVolume(const BoundingVolume& other)
    : m_transformed(other.m_transformed),
      m_enclosed(other.m_enclosed),
      m_moving(other.m_moving),
      m_classification(other.m_classification),
      m_classifiedStamp(other.m_classifiedStamp),
      m_transformMatrix(other.m_transformMatrix),
      m_low{other.m_low[0], other.m_low[1], other.m_low[2]},
      m_high{other.m_high[0], other.m_high[1], other.m_high[2]},
      m_boxes(nullptr)
{
    // Owned here until the clone succeeds, so a failed clone leaks nothing.
    std::unique_ptr<Boxes> boxes(new Boxes(*other.m_boxes));
    // The clone takes its own reference here, balanced by the Release in the destructor or in
    // operator=.
    boxes->debugMesh = other.m_boxes->debugMesh->Clone();
    boxes->debugMesh->AddRef();
    m_boxes = boxes.release();
}

BoundingVolume& BoundingVolume::operator=(const BoundingVolume& other)
{
    if (this != &other) {
        // Cloning and referencing before releasing the old mesh means a failing Clone leaves this
        // volume's mesh untouched.
        Mesh* copy = other.m_boxes->debugMesh->Clone();
        copy->AddRef();
        m_boxes->debugMesh->Release();
        m_boxes->debugMesh = copy;
        m_boxes->world = other.m_boxes->world;
        m_boxes->local = other.m_boxes->local;
        for (int axis = 0; axis < 3; ++axis) {
            m_low[axis] = other.m_low[axis];
            m_high[axis] = other.m_high[axis];
        }
        m_enclosed = other.m_enclosed;
        m_moving = other.m_moving;
        m_transformed = other.m_transformed;
        m_classification = other.m_classification;
        m_classifiedStamp = other.m_classifiedStamp;
        m_transformMatrix = other.m_transformMatrix;
    }
    return *this;
}

BoundingVolume::~BoundingVolume()
{
    m_boxes->debugMesh->Release();
    delete m_boxes;
}

Core::Pointer<Mesh> BoundingVolume::GetDebugMesh() const
{
    return Core::Pointer<Mesh>(m_boxes->debugMesh);
}

void BoundingVolume::FindExtremes()
{
    // Each axis starts at +inf and -inf, so the first non-NaN corner sets both bounds; with all
    // corners NaN they stay infinite.
    const float infinity = std::numeric_limits<float>::infinity();
    float low[3] = {infinity, infinity, infinity};
    float high[3] = {-infinity, -infinity, -infinity};
    for (const Math::Vector3D& corner : m_boxes->world.corners) {
        const float v[3] = {corner.x, corner.y, corner.z};
        for (int axis = 0; axis < 3; ++axis) {
            // A NaN fails both tests and is left out.
            if (v[axis] < low[axis])
                low[axis] = v[axis];
            if (v[axis] > high[axis])
                high[axis] = v[axis];
        }
    }
    for (int axis = 0; axis < 3; ++axis) {
        m_low[axis] = low[axis];
        m_high[axis] = high[axis];
    }
}

void BoundingVolume::SetLocalBox(const Math::BoundingBox& box)
{
    m_boxes->local = box;
    m_boxes->world = box;
    m_enclosed = false;
    FindExtremes();
    // The new world box invalidates the kept matrix and classification, and m_enclosed is cleared
    // because the box is no longer a Merge result.
    WorldBoxChanged();
    RefreshDebugMesh();
}

void BoundingVolume::Transform(const Math::Matrix4& matrix)
{
    // Most nodes keep their matrix from frame to frame.
    if (m_transformed && SameBits(matrix, m_transformMatrix)) {
        m_moving = false;
        return;
    }
    m_moving = true;
    Math::TransformPoints(matrix, m_boxes->local.corners, m_boxes->world.corners, Math::BoundingBox::CORNER_COUNT);
    FindExtremes();
    m_enclosed = false;
    // The old classification described the old corners, so clearing the stamp forces the next
    // Classify to recompute.
    m_classifiedStamp = 0;
    m_transformMatrix = matrix;
    m_transformed = true;
}

Math::Classification BoundingVolume::Classify(const Math::Frustum& frustum, unsigned long long stamp)
{
    // Stamp 0 never matches, so a caller that passes 0 always gets a fresh classification.
    if (stamp != 0 && stamp == m_classifiedStamp)
        return m_classification;
    m_classification = frustum.ClassifyBox(m_boxes->world);
    m_classifiedStamp = stamp;
    return m_classification;
}

void BoundingVolume::Merge(const BoundingVolume& other)
{
    // The union depends only on the extents: when this box already is a
    // union box and the other lies inside it, the union is this box again.
    // A comparison with NaN is false, so a NaN corner counts as inside, as
    // it would corner by corner; the other's extremes leave NaNs out alike.
    if (m_enclosed) {
        // In an axis-aligned union box, corners 0 and 6 hold the maxima and minima in MakeBox's
        // order; for a union spanning 0..10 on x, an other.m_high[0] of 12 makes out true.
        const Math::Vector3D& high = m_boxes->world.corners[0];
        const Math::Vector3D& low = m_boxes->world.corners[6];
        const bool out = (other.m_high[0] > high.x) | (other.m_low[0] < low.x) | (other.m_high[1] > high.y) |
                         (other.m_low[1] < low.y) | (other.m_high[2] > high.z) | (other.m_low[2] < low.z);
        if (!out)
            return;
    }
    // Merges in place into the world box, then refreshes the extremes and marks the box enclosed,
    // so later volumes lying inside it return early.
    Math::BoundingBox::Merge(m_boxes->world, m_boxes->world, other.m_boxes->world, 0.0f);
    FindExtremes();
    m_enclosed = true;
    WorldBoxChanged();
}

void BoundingVolume::RefreshDebugMesh()
{
    // Copies the world corners onto the cube's vertices in index order; SetLocalBox calls this,
    // but Transform and Merge do not.
    for (unsigned int i = 0; i < 8; ++i)
        m_boxes->debugMesh->SetVertex(i, m_boxes->world.corners[i]);
}

} // namespace Engine
