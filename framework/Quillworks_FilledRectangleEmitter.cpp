/*
 * Places each particle at an evenly drawn point inside the rectangle spanned by the base emitter's
 * corners. It pairs that point with the direction of a randomly picked side; time is ignored.
 */
#include "framework/Quillworks_FilledRectangleEmitter.h"

#include "core/Core_ClassRegistry.h"
#include "framework/Quillworks_Random.h"

namespace Quillworks {

QUILL_REGISTER_CLASS(FilledRectangleEmitter, "Quillworks::FilledRectangleEmitter")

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
    // x runs from corner 0 to corner 1 and y from corner 0 to corner 3, so this relies on the base
    // class's corner order.
    const float x = RandomFloat(GetCorner(0).x, GetCorner(1).x);
    const float y = RandomFloat(GetCorner(0).y, GetCorner(3).y);
    position = Math::Point2D(x, y);
    direction = SideDirection(side);
}

} // namespace Quillworks
