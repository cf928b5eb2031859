/*
 * Geometry helpers in degrees, shared by the bot's sight, place scoring and aim, plus an overlap
 * test for turned lasers and a clamp to the arena bounds.
 */
#include "bench/playthrough/KELMIR_BotGeometry.h"

#include "framework/Quillworks_GameObject.h"
#include "framework/Quillworks_Sprite.h"
#include "game/KELMIR_ActorSupport.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace BotGeometry {

float Distance(const Math::Point2D& a, const Math::Point2D& b)
{
    return std::hypot(a.x - b.x, a.y - b.y);
}

float AngleTo(const Math::Point2D& from, const Math::Point2D& to)
{
    // atan2 gives (-180, 180], and negatives are raised by 360, so a point straight below, at
    // (0,-1), gives 270.
    float a = std::atan2(to.y - from.y, to.x - from.x) * 180.0f / kPi;
    return a < 0.0f ? a + 360.0f : a;
}

float AngleDiff(float a, float b)
{
    // fmod keeps the sign of a - b, so both folds are needed: AngleDiff(10, 350) gives -340, then
    // 20.
    float d = std::fmod(a - b, 360.0f);
    if (d > 180.0f)
        d -= 360.0f;
    if (d <= -180.0f)
        d += 360.0f;
    return d;
}

Math::Point2D Along(const Math::Point2D& p, const Math::Vector2D& v, float t)
{
    return Math::Point2D(p.x + v.x * t, p.y + v.y * t);
}

namespace {

// Half the sides of the squares a laser and a player touch by, a little
// inside their pictures.
const float kLaserHalf = 28.0f;
const float kPlayerHalf = 30.0f;

float Spread(float degrees)
{
    const float a = degrees * kPi / 180.0f;
    // This is how much a turned square's bounding box widens: 1 at 0 degrees, about 1.414 at 45.
    return std::fabs(std::cos(a)) + std::fabs(std::sin(a));
}

} // namespace

float LaserClear(float degrees)
{
    // Gives 58 at 0 degrees and about 98 at 45.
    return (kLaserHalf * Spread(degrees) + kPlayerHalf) * Spread(degrees);
}

bool LaserTouches(const Math::Point2D& at, float degrees, const Math::Point2D& me, float pad)
{
    // This is an overlap test on both axes. At 45 degrees with no pad, the reach is 28 × 1.414 +
    // 30, about 69.6.
    const float reach = kLaserHalf * Spread(degrees) + kPlayerHalf + pad;
    return std::fabs(at.x - me.x) < reach && std::fabs(at.y - me.y) < reach;
}

Math::Point2D InArena(Math::Point2D p)
{
    p.x = std::min(std::max(p.x, Actors::ArenaLeft), Actors::ArenaRight);
    p.y = std::min(std::max(p.y, Actors::ArenaBottom), Actors::ArenaTop);
    return p;
}

bool Shows(const Quillworks::GameObject* o, const char* animationPart)
{
    const Quillworks::Sprite* s = dynamic_cast<const Quillworks::Sprite*>(o);
    return s && std::strstr(s->GetCurrentAnimationName().c_str(), animationPart) != nullptr;
}

} // namespace BotGeometry
