#include "framework/Quillworks_FilledRectangleEmitter.h"

#include "core/Core_ClassRegistry.h"
#include "core/Core_File.h"
#include "framework/Quillworks_Random.h"

#include <cmath>

namespace Quillworks {

QUILL_REGISTER_CLASS(FilledRectangleEmitter, "Quillworks::FilledRectangleEmitter")

namespace {

// Outward normals of the bottom, right, top and left sides.
Math::Vector2D SideDirection(int side)
{
    static const Math::Vector2D directions[4] = {
        Math::Vector2D(0.0f, -1.0f), Math::Vector2D(1.0f, 0.0f), Math::Vector2D(0.0f, 1.0f), Math::Vector2D(-1.0f, 0.0f)};
    return directions[side < 0 ? 0 : (side > 3 ? 3 : side)];
}
} // namespace

FilledRectangleEmitter::FilledRectangleEmitter() : FilledRectangleEmitter(0.0f, 0.0f, 100.0f, 100.0f) {}

// Counter-clockwise from the lower left, y up.
FilledRectangleEmitter::FilledRectangleEmitter(float x, float y, float width, float height)
{
    m_corners[0] = Math::Point2D(x, y);
    m_corners[1] = Math::Point2D(x + width, y);
    m_corners[2] = Math::Point2D(x + width, y + height);
    m_corners[3] = Math::Point2D(x, y + height);
}

Core::Object* FilledRectangleEmitter::Clone() const
{
    FilledRectangleEmitter* copy = new FilledRectangleEmitter(*this);
    copy->CloneScriptFrom(*this);
    return copy;
}

void FilledRectangleEmitter::GetPositionAndDirection(float time, Math::Point2D& position, Math::Vector2D& direction)
{
    (void)time;
    const int side = RandomInt(3);
    const float x = RandomFloat(m_corners[0].x, m_corners[1].x);
    const float y = RandomFloat(m_corners[0].y, m_corners[3].y);
    position = Math::Point2D(x, y);
    direction = SideDirection(side);
}

void FilledRectangleEmitter::Save(Core::File* file)
{
    ParticleEmitter::Save(file);
    *file << m_corners[0] << m_corners[1] << m_corners[2] << m_corners[3];
}

void FilledRectangleEmitter::Load(Core::File* file)
{
    ParticleEmitter::Load(file);
    *file >> m_corners[0] >> m_corners[1] >> m_corners[2] >> m_corners[3];
}

} // namespace Quillworks
