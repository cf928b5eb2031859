/*
 * Emits particles on a circle's outline, each leaving outward along a random radius, with the
 * spawn time ignored. Center and radius are the only saved state beyond the base emitter's.
 */
#include "framework/Quillworks_CircleEmitter.h"

#include "core/Core_ClassRegistry.h"
#include "core/Core_File.h"
#include "framework/Quillworks_Random.h"

#include <cmath>

namespace Quillworks {

QUILL_REGISTER_CLASS(CircleEmitter, "Quillworks::CircleEmitter")

namespace {

// 2 pi as the nearest float.
const float kTwoPi = 6.2831855f;
} // namespace

CircleEmitter::CircleEmitter() : m_center(0.0f, 0.0f), m_radius(100.0f) {}

CircleEmitter::CircleEmitter(const Math::Point2D& center, float radius) : m_center(center), m_radius(radius) {}

Core::Object* CircleEmitter::Clone() const
{
    CircleEmitter* copy = new CircleEmitter(*this);
    // Copies the script along with the fields.
    copy->CloneScriptFrom(*this);
    return copy;
}

void CircleEmitter::GetPositionAndDirection(float time, Math::Point2D& position, Math::Vector2D& direction)
{
    (void)time;
    // For example, a = π/2 gives direction (0, 1) and position center plus (0, radius).
    const float a = RandomFloat(0.0f, kTwoPi);
    direction = Math::Vector2D(std::cos(a), std::sin(a));
    position = m_center + direction * m_radius;
}

void CircleEmitter::Save(Core::File* file)
{
    ParticleEmitter::Save(file);
    *file << m_center << m_radius;
}

void CircleEmitter::Load(Core::File* file)
{
    ParticleEmitter::Load(file);
    *file >> m_center >> m_radius;
}

} // namespace Quillworks
