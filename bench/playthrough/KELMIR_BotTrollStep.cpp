/*
 * Decides whether the troll at t steps aside from a shot at p flying along unit u, writing a
 * per-frame velocity to out. The shot must be near, heading at it, and passing close; the step
 * runs across the shot's line, bent back near the box's edges.
 */
#include "bench/playthrough/KELMIR_BotTrollStep.h"

#include "game/KELMIR_ActorSupport.h"

#include <cmath>

namespace {

// How straight at it a shot must fly to be noticed.
const float kNoticeCone = 0.7f;
// The edges beyond which its steps turn back, 100 inside the arena.
const float kBoxLeft = Actors::ArenaLeft + 100.0f, kBoxRight = Actors::ArenaRight - 100.0f;
const float kBoxBottom = Actors::ArenaBottom + 100.0f, kBoxTop = Actors::ArenaTop - 100.0f;

} // namespace

bool BotTrollStep::StepAside(const Math::Point2D& t, const Math::Point2D& p, const Math::Vector2D& u, float range,
                             float window, float pace, Math::Vector2D& out)
{
    const Math::Vector2D w(t.x - p.x, t.y - p.y);
    const float r = std::hypot(w.x, w.y);
    if (!(r < range) || r <= 0.0f)
        return false;
    const float along = w.x * u.x + w.y * u.y;
    // This is the cosine of the angle between the flight and the line to the troll. A shot at
    // (0,0) along (1,0) and the troll at (100,50) give 100/111.8 = 0.89, so it is noticed.
    if (!(along / r > kNoticeCone))
        return false;
    const Math::Vector2D g(w.y / r, -w.x / r);
    // In the same case u·g = 0.447, so d = 44.7, outside a window of 40.
    const float d = along * (u.x * g.x + u.y * g.y);
    if (!(d > -window && d < window))
        return false;
    const Math::Vector2D n(-w.x / r, -w.y / r);
    // A unit vector across the shot's line, its side chosen by the sign of d.
    const Math::Vector2D v = d <= 0.0f ? Math::Vector2D(-n.y, n.x) : Math::Vector2D(n.y, -n.x);
    const float sx = t.x > p.x ? 1.0f : -1.0f, sy = t.y > p.y ? 1.0f : -1.0f;
    const bool inX = t.x >= kBoxLeft && t.x <= kBoxRight, inY = t.y >= kBoxBottom && t.y <= kBoxTop;
    if (inX && inY) {
        out.x = v.x * 35.0f < sx ? sx : v.x;
        out.y = v.y * 35.0f < sy ? sy : v.y;
    } else if (inX) {
        out.x = sx;
        out.y = t.y > kBoxTop ? std::fmin(v.y, -1.0f) : std::fmax(v.y, 1.0f);
    } else if (inY) {
        out.x = t.x > kBoxRight ? std::fmin(v.x, -1.0f) : std::fmax(v.x, 1.0f);
        out.y = sy;
    } else {
        // In a corner it turns slowly: taken as standing.
        out = Math::Vector2D(0.0f, 0.0f);
    }
    // Scaled only here, so the edge cases' ±1 become ±pace.
    out.x *= pace;
    out.y *= pace;
    return true;
}
