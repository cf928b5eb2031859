#include "engine/Engine_BoundingVolume.h"

#include "core/Core_Random.h"
#include "engine/Engine_Mesh.h"
#include "math/Math_Float4.h"
#include "math/Math_Color.h"
#include "math/Math_Frustum.h"
#include "math/Math_PointTransform.h"

#include <cstring>

namespace Engine {

namespace {
// Bit for bit, so a NaN matches itself and -0 differs from +0: the same
// bits always transform to the same corners.
bool SameBits(const Math::Matrix4& a, const Math::Matrix4& b)
{
    using Math::Float4::Mask;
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
      m_classification(Math::INSIDE),
      m_classifiedStamp(0),
      m_debugMesh(new Mesh())
{
    m_debugMesh->AddRef();
    const float r = static_cast<float>(Core::Rand15() / 32767.0);
    const float g = static_cast<float>(Core::Rand15() / 32767.0);
    const float b = static_cast<float>(Core::Rand15() / 32767.0);
    const Math::Color color(r, g, b, 0.5f);
    m_debugMesh->AddPrimitiveGroup(PrimitiveGroup(0, 35, -1, true));
    for (int i = 0; i < 8; ++i) {
        m_debugMesh->AddVertex(Math::Vector3D(0.0f, 0.0f, 0.0f));
        m_debugMesh->AddColor(color);
    }
    for (unsigned int index : kCubeIndices)
        m_debugMesh->AddIndex(index);
    m_localBox = MakeBox(-5.0f, -5.0f, -5.0f, 5.0f, 5.0f, 5.0f);
    m_worldBox = m_localBox;
}

BoundingVolume::BoundingVolume(const BoundingVolume& other)
    : m_transformed(other.m_transformed),
      m_enclosed(other.m_enclosed),
      m_classification(other.m_classification),
      m_classifiedStamp(other.m_classifiedStamp),
      m_transformMatrix(other.m_transformMatrix),
      m_worldBox(other.m_worldBox),
      m_localBox(other.m_localBox),
      m_debugMesh(other.m_debugMesh->Clone())
{
    m_debugMesh->AddRef();
}

BoundingVolume& BoundingVolume::operator=(const BoundingVolume& other)
{
    if (this != &other) {
        Mesh* copy = other.m_debugMesh->Clone();
        copy->AddRef();
        m_debugMesh->Release();
        m_debugMesh = copy;
        m_worldBox = other.m_worldBox;
        m_localBox = other.m_localBox;
        m_enclosed = other.m_enclosed;
        m_transformed = other.m_transformed;
        m_classification = other.m_classification;
        m_classifiedStamp = other.m_classifiedStamp;
        m_transformMatrix = other.m_transformMatrix;
    }
    return *this;
}

BoundingVolume::~BoundingVolume()
{
    m_debugMesh->Release();
}

Core::Pointer<Mesh> BoundingVolume::GetDebugMesh() const
{
    return Core::Pointer<Mesh>(m_debugMesh);
}

void BoundingVolume::SetLocalBox(const Math::BoundingBox& box)
{
    m_localBox = box;
    m_worldBox = box;
    m_enclosed = false;
    WorldBoxChanged();
    RefreshDebugMesh();
}

void BoundingVolume::Transform(const Math::Matrix4& matrix)
{
    // Most nodes keep their matrix from frame to frame.
    if (m_transformed && SameBits(matrix, m_transformMatrix))
        return;
    Math::TransformPoints(matrix, m_localBox.corners, m_worldBox.corners, Math::BoundingBox::CORNER_COUNT);
    m_enclosed = false;
    m_classifiedStamp = 0;
    m_transformMatrix = matrix;
    m_transformed = true;
}

Math::Classification BoundingVolume::Classify(const Math::Frustum& frustum, unsigned long long stamp)
{
    if (stamp != 0 && stamp == m_classifiedStamp)
        return m_classification;
    m_classification = frustum.ClassifyBox(m_worldBox);
    m_classifiedStamp = stamp;
    return m_classification;
}

void BoundingVolume::Merge(const BoundingVolume& other)
{
    // The union depends only on the extents: when this box already is a
    // union box and the other lies inside it, the union is this box again.
    if (m_enclosed) {
        // Four corners per lane group; a comparison with NaN is false, so a
        // NaN corner counts as inside, as it would corner by corner.
        using Math::Float4::Splat;
        using Math::Float4::Vec;
        const Math::Vector3D& high = m_worldBox.corners[0];
        const Math::Vector3D& low = m_worldBox.corners[6];
        const Math::Vector3D* c = other.m_worldBox.corners;
        const Vec hx = Splat(high.x), hy = Splat(high.y), hz = Splat(high.z);
        const Vec lx = Splat(low.x), ly = Splat(low.y), lz = Splat(low.z);
        Math::Float4::Mask out{0, 0, 0, 0};
        for (int half = 0; half < 2; ++half, c += 4) {
            Vec x, y, z;
            Math::Float4::LoadPoints(&c[0].x, x, y, z);
            out |= (x > hx) | (x < lx) | (y > hy) | (y < ly) | (z > hz) | (z < lz);
        }
        if (!Math::Float4::Any(out))
            return;
    }
    Math::BoundingBox::Merge(m_worldBox, m_worldBox, other.m_worldBox, 0.0f);
    m_enclosed = true;
    WorldBoxChanged();
}

void BoundingVolume::RefreshDebugMesh()
{
    for (unsigned int i = 0; i < 8; ++i)
        m_debugMesh->SetVertex(i, m_worldBox.corners[i]);
}

} // namespace Engine
