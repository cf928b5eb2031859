/*
 * Emits every particle from one fixed point, in a direction at a random angle between two limits
 * given in degrees. Save and Load handle the base emitter's data first, then the point and both
 * angles, in the same order.
 */
#include "framework/Quillworks_PointEmitter.h"

#include "core/Core_ClassRegistry.h"
#include "core/Core_File.h"
#include "framework/Quillworks_Random.h"

#include <cmath>

namespace Quillworks {

QUILL_REGISTER_CLASS(PointEmitter, "Quillworks::PointEmitter")

PointEmitter::PointEmitter() : m_point(0.0f, 0.0f), m_minimumAngle(0.0f), m_maximumAngle(360.0f) {}

PointEmitter::PointEmitter(const Math::Point2D& point, float minimumAngle, float maximumAngle) : m_point(point), m_minimumAngle(minimumAngle), m_maximumAngle(maximumAngle) {}

Core::Object* PointEmitter::Clone() const
{
    PointEmitter* copy = new PointEmitter(*this);
    // Also carries the source's script over to the copy, which the plain copy constructor does not
    // do.
    copy->CloneScriptFrom(*this);
    return copy;
}

void PointEmitter::GetPositionAndDirection(float time, Math::Point2D& position, Math::Vector2D& direction)
{
    (void)time;
    // The time argument is ignored. With limits 0 and 90 the direction is a unit vector in the
    // first quadrant, for example (cos 30°, sin 30°) for a drawn 30.
    const float a = Math::DegToRad(RandomFloat(m_minimumAngle, m_maximumAngle));
    position = m_point;
    direction = Math::Vector2D(std::cos(a), std::sin(a));
}

void PointEmitter::Save(Core::File* file)
{
    ParticleEmitter::Save(file);
    *file << m_point << m_minimumAngle << m_maximumAngle;
}

void PointEmitter::Load(Core::File* file)
{
    ParticleEmitter::Load(file);
    *file >> m_point >> m_minimumAngle >> m_maximumAngle;
}

} // namespace Quillworks
