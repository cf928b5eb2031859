/*
 * Fills the inherited point list with a ring of segments, each joining one rotated copy of the
 * point (radius, 0, 0) to the next.
 */
#include "engine/Engine_Circle.h"

namespace Engine {

Circle::Circle(float radius, int step)
{
    Build(radius, step);
}

Core::Object* Circle::Clone() const
{
    return new Circle(*this);
}

bool Circle::Build(float radius, int step)
{
    if (step < 1)
        return false;
    std::vector<Math::Vector3D>& points = GetPoints();
    points.clear();
    const Math::Vector3D start(radius, 0.0f, 0.0f);
    Math::Vector3D previous = start;
    // Step 90 runs angles 0, 90, 180, 270 and 360: five passes, ten points.
    for (int angle = 0; angle <= 360; angle += step) {
        const Math::Vector3D p = Math::Matrix4::RotationZ(static_cast<float>(angle)) * start;
        points.push_back(previous);
        points.push_back(p);
        previous = p;
    }
    return true;
}

} // namespace Engine
