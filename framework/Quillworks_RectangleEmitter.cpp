/*
 * Emits particles from the outline of a rectangle kept as four corners. Each emission picks a side
 * at random, a point along that side, and the side's outward normal as the direction. Save and
 * Load carry the corners after the base emitter's data, in corner order, so the two must keep the
 * same order.
 */
#include "framework/Quillworks_RectangleEmitter.h"

#include "core/Core_ClassRegistry.h"
#include "core/Core_File.h"
#include "framework/Quillworks_Random.h"

#include <cmath>

namespace Quillworks {

QUILL_REGISTER_CLASS(RectangleEmitter, "Quillworks::RectangleEmitter")

Math::Vector2D RectangleEmitter::SideDirection(int side)
{
    static const Math::Vector2D directions[4] = {
        Math::Vector2D(0.0f, -1.0f), Math::Vector2D(1.0f, 0.0f), Math::Vector2D(0.0f, 1.0f), Math::Vector2D(-1.0f, 0.0f)};
    // A side outside 0..3 is clamped to 0 or 3 instead of indexing past the table.
    return directions[side < 0 ? 0 : (side > 3 ? 3 : side)];
}

RectangleEmitter::RectangleEmitter() : RectangleEmitter(0.0f, 0.0f, 100.0f, 100.0f) {}

// Counter-clockwise from the lower left, y up.
RectangleEmitter::RectangleEmitter(float x, float y, float width, float height)
{
    m_corners[0] = Math::Point2D(x, y);
    m_corners[1] = Math::Point2D(x + width, y);
    m_corners[2] = Math::Point2D(x + width, y + height);
    m_corners[3] = Math::Point2D(x, y + height);
}

Core::Object* RectangleEmitter::Clone() const
{
    RectangleEmitter* copy = new RectangleEmitter(*this);
    copy->CloneScriptFrom(*this);
    return copy;
}

void RectangleEmitter::GetPositionAndDirection(float time, Math::Point2D& position, Math::Vector2D& direction)
{
    (void)time;
    const int side = RandomInt(3);
    const float t = RandomFloat(0.0f, 1.0f);
    const Math::Point2D& from = m_corners[side];
    // The modulo closes the outline: side 3 runs from corner 3 back to corner 0, the left edge.
    const Math::Point2D& to = m_corners[(side + 1) % 4];
    position = from + (to - from) * t;
    // Corner order and table order match: side 0 runs from corner 0 to corner 1 along the bottom,
    // so its normal points down.
    direction = SideDirection(side);
}

void RectangleEmitter::Save(Core::File* file)
{
    ParticleEmitter::Save(file);
    *file << m_corners[0] << m_corners[1] << m_corners[2] << m_corners[3];
}

void RectangleEmitter::Load(Core::File* file)
{
    ParticleEmitter::Load(file);
    *file >> m_corners[0] >> m_corners[1] >> m_corners[2] >> m_corners[3];
}

} // namespace Quillworks
