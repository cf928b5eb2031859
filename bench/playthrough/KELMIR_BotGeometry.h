#pragma once

#include "math/Math_Point2D.h"
#include "math/Math_Vector2D.h"

namespace Quillworks {
class GameObject;
}

// The arena's plain geometry as the programmed player reckons it: shared by
// its sight, its scoring of places and its aim so they all agree.
namespace BotGeometry {

const float kPi = 3.14159265f;
// Half the size of a player's picture.
const float kPlayerRadius = 34.0f;

float Distance(const Math::Point2D& a, const Math::Point2D& b);
// In degrees, within [0, 360).
float AngleTo(const Math::Point2D& from, const Math::Point2D& to);
// a - b folded into (-180, 180].
float AngleDiff(float a, float b);
Math::Point2D Along(const Math::Point2D& p, const Math::Vector2D& v, float t);
Math::Point2D InArena(Math::Point2D p);
// A boss laser touches by the rectangle that bounds its turned picture, which
// is widest on the diagonals: how far from a laser's line a player's middle
// must be to let it by, and whether a laser at `at` touches a player at `me`
// (with `pad` to spare).
float LaserClear(float degrees);
bool LaserTouches(const Math::Point2D& at, float degrees, const Math::Point2D& me, float pad);
// The object's current picture has this in its name.
bool Shows(const Quillworks::GameObject* o, const char* animationPart);

} // namespace BotGeometry
