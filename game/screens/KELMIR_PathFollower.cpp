/*
 * Moves a follower along its curve and saves or loads its state; t is the travelled fraction of
 * the curve's length.
 */
#include "game/screens/KELMIR_PathFollower.h"

#include "core/Core_File.h"

#include <cmath>

void PathFollower::Advance(float dt, Math::Point2D& point, Math::Vector2D& direction)
{
    if (!curve.Get())
        return;
    const float length = curve->GetTotalLength();
    // A curve file that could not be read has no length: dividing by it
    // would make t (and the smiley's position) NaN.
    if (!(length > 0.0f))
        return;
    // Example: speed 500, dt 0.02 and length 2000 move t on by 0.005.
    t += speed * dt / length;
    if (t < 0.0f || t > 1.0f) {
        // Looping keeps the fraction, so 1.25 becomes 0.25 and -0.1 becomes 0.9; otherwise t stops
        // at the end it passed.
        if (loop)
            t -= std::floor(t);
        else
            t = t < 0.0f ? 0.0f : 1.0f;
    }
    EvaluateCurve(point, direction);
    if (speed < 0.0f || (speed == 0.0f && directionMode == 1))
        direction = Math::Vector2D(-direction.x, -direction.y);
}

void PathFollower::EvaluateCurve(Math::Point2D& point, Math::Vector2D& direction) const
{
    // Turns the length fraction into a curve parameter, keeping the speed even along the curve.
    const float u = curve->GetParameterFromLength(t);
    point = curve->Evaluate(u);
    direction = curve->EvaluateTangent(u);
}

// Read must take the fields in this order and size: curve, three 4-byte fields, one flag byte.
void PathFollower::Write(Core::File& file) const
{
    file.WriteObject(curve.Get());
    file.Write(&directionMode, 4);
    file.Write(&t, 4);
    file.Write(&speed, 4);
    const unsigned char flag = loop ? 1 : 0;
    file.Write(&flag, 1);
}

void PathFollower::Read(Core::File& file)
{
    file >> curve;
    file.Read(&directionMode, 4);
    file.Read(&t, 4);
    file.Read(&speed, 4);
    unsigned char flag = 1;
    file.Read(&flag, 1);
    loop = flag != 0;
}
