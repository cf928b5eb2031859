/*
 * Emits particles from random points along segment A to B, each leaving along the segment's
 * left-hand normal. The time argument is ignored. A and B are saved after the emitter's base
 * fields, and Clone also copies the script through CloneScriptFrom.
 */
#include "framework/Quillworks_LineEmitter.h"

#include "core/Core_ClassRegistry.h"
#include "core/Core_File.h"
#include "framework/Quillworks_Random.h"

#include <cmath>

namespace Quillworks {

QUILL_REGISTER_CLASS(LineEmitter, "Quillworks::LineEmitter")

LineEmitter::LineEmitter() : m_a(0.0f, 0.0f), m_b(0.0f, 0.0f) {}

LineEmitter::LineEmitter(const Math::Point2D& a, const Math::Point2D& b) : m_a(a), m_b(b) {}

Core::Object* LineEmitter::Clone() const
{
    LineEmitter* copy = new LineEmitter(*this);
    copy->CloneScriptFrom(*this);
    return copy;
}

void LineEmitter::GetPositionAndDirection(float time, Math::Point2D& position, Math::Vector2D& direction)
{
    (void)time;
    const float t = RandomFloat(0.0f, 1.0f);
    // For example, with A (0,0), B (4,0) and t 0.25, the position is (1,0) and the normal (0,4)
    // normalises to (0,1).
    const Math::Vector2D d = m_b - m_a;
    position = m_a + d * t;
    // A segment of no length gives no direction.
    direction = Math::Vector2D(-d.y, d.x);
    direction.Normalize();
}

void LineEmitter::Save(Core::File* file)
{
    ParticleEmitter::Save(file);
    *file << m_a << m_b;
}

void LineEmitter::Load(Core::File* file)
{
    ParticleEmitter::Load(file);
    *file >> m_a >> m_b;
}

} // namespace Quillworks
