/*
 * Emits particles from a disk. Each call draws a distance and an angle, and places the particle at
 * that distance from the centre along that angle, moving straight outwards; time plays no part.
 * The centre and radius are the emitter's only state.
 */
#include "framework/Quillworks_DiskEmitter.h"

#include "core/Core_ClassRegistry.h"
#include "core/Core_File.h"
#include "framework/Quillworks_Random.h"

#include <cmath>

namespace Quillworks {

QUILL_REGISTER_CLASS(DiskEmitter, "Quillworks::DiskEmitter")

namespace {

// 2 pi as the nearest float.
const float kTwoPi = 6.2831855f;
} // namespace

DiskEmitter::DiskEmitter() : m_center(0.0f, 0.0f), m_radius(100.0f) {}

DiskEmitter::DiskEmitter(const Math::Point2D& center, float radius) : m_center(center), m_radius(radius) {}

Core::Object* DiskEmitter::Clone() const
{
    DiskEmitter* copy = new DiskEmitter(*this);
    copy->CloneScriptFrom(*this);
    return copy;
}

void DiskEmitter::GetPositionAndDirection(float time, Math::Point2D& position, Math::Vector2D& direction)
{
    (void)time;
    const float r = RandomFloat(0.0f, m_radius);
    const float a = RandomFloat(0.0f, kTwoPi);
    direction = Math::Vector2D(std::cos(a), std::sin(a));
    // The unit direction doubles as the offset; for example, r = 50 and a = 0 give the centre plus
    // (50, 0), heading along +x.
    position = m_center + direction * r;
}

void DiskEmitter::Save(Core::File* file)
{
    ParticleEmitter::Save(file);
    *file << m_center << m_radius;
}

void DiskEmitter::Load(Core::File* file)
{
    // Must read in the order Save writes: the base emitter's fields, then centre, then radius.
    ParticleEmitter::Load(file);
    *file >> m_center >> m_radius;
}

} // namespace Quillworks
