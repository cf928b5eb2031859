/*
 * Picks an aim for the player's volley against the troll by replaying the next few dozen frames.
 * GatherFlying caches every unstopped "vectorarrow" in m_flying as a position plus a per-frame
 * step. Hits copies that cache, adds the new volley and steps arrows and troll forward together,
 * counting the volley's arrows that land. BestAim refills the cache, then calls Hits for each
 * candidate aim, so Hits on its own uses whatever the last gather left.
 */
#include "KELMIR_BotTroll.h"

#include "KELMIR_BotGeometry.h"
#include "KELMIR_BotTrollStep.h"

#include "framework/Quillworks_GameObject.h"
#include "game/KELMIR_DozeroClass.h"
#include "game/KELMIR_VectorArrowClass.h"

#include <cmath>

using namespace BotGeometry;

namespace {

// Per frame: an arrow flies 12.5 units; the troll steps aside at 8.75 on
// each axis.
const float kArrowStep = 12.5f;
const float kDodge = 35.0f * 0.25f;
const int kArrowLife = 40;
// What the troll reacts to, and for how long it keeps its step.
const float kNoticeRange = 250.0f;
const float kNoticeWindow = 35.0f;
const int kDodgeFrames = 18;
const int kDodgeLocked = 12;
// An arrow lands closer than this to its middle; a little under what shows.
const float kHitReach = 18.0f;
const int kHorizon = 36;

} // namespace

BotTroll::BotTroll() = default;

void BotTroll::GatherFlying() const
{
    m_flying.clear();
    std::vector<Quillworks::GameObject*> found;
    Quillworks::GetGameObjectsByName("vectorarrow", found);
    for (Quillworks::GameObject* o : found) {
        const VectorArrowClass* a = dynamic_cast<const VectorArrowClass*>(o);
        if (!a || a->stopped)
            continue;
        // Degrees to radians: an angle of 90 gives a step of about (0, 12.5).
        const float r = a->angle * kPi / 180.0f;
        m_flying.push_back(Arrow{a->GetPosition(), Math::Vector2D(std::cos(r) * kArrowStep, std::sin(r) * kArrowStep),
                                 kArrowLife, false});
    }
}

int BotTroll::Hits(const DozeroClass& me, const BotSeen& troll, float aim) const
{
    // A copy, so the replay can age and spend arrows while the cache stays as gathered.
    std::vector<Arrow> arrows = m_flying;
    const float spread[4] = {20.0f, -20.0f, 40.0f, -40.0f};
    // Past level 4 the volley is four arrows at ±20 and ±40 off the aim; before that, only the two
    // at ±20.
    for (int i = 0; i < (me.level > 4 ? 4 : 2); ++i) {
        const float r = (aim + spread[i]) * kPi / 180.0f;
        arrows.push_back(Arrow{me.GetPosition(), Math::Vector2D(std::cos(r) * kArrowStep, std::sin(r) * kArrowStep),
                               kArrowLife, true});
    }
    Math::Point2D t = troll.at;
    // Fast is a step aside already under way: it ends within its time.
    const bool aside = std::hypot(troll.step.x, troll.step.y) > 6.0f;
    Math::Vector2D walk = aside ? Math::Vector2D(0.0f, 0.0f) : troll.step;
    Math::Vector2D v = troll.step;
    int timer = aside ? kDodgeLocked - 1 : 0;
    int hits = 0;
    for (int f = 0; f < kHorizon; ++f) {
        for (Arrow& a : arrows)
            if (a.life > 0) {
                a.at = Along(a.at, a.step, 1.0f);
                --a.life;
            }
        // Arrows move first, then the troll, then the hit test; a hit arrow's life drops to 0, so
        // it counts only once.
        t = Along(t, v, 1.0f);
        for (Arrow& a : arrows)
            if (a.life > 0 && Distance(a.at, t) < kHitReach) {
                hits += a.ours ? 1 : 0;
                a.life = 0;
            }
        // After a new step aside sets timer to 18, the frames at 18 down to 12 (seven) skip the
        // dodge check; at 0 the troll returns to `walk`.
        if (timer >= kDodgeLocked) {
            --timer;
            continue;
        }
        if (timer > 0 && --timer == 0)
            v = walk;
        for (const Arrow& a : arrows) {
            // Dividing by kArrowStep makes the step a unit direction; the first live arrow that
            // triggers StepAside decides the step.
            Math::Vector2D u(a.step.x / kArrowStep, a.step.y / kArrowStep), out;
            if (a.life > 0 && BotTrollStep::StepAside(t, a.at, u, kNoticeRange, kNoticeWindow, kDodge, out)) {
                v = out;
                timer = kDodgeFrames;
                break;
            }
        }
    }
    return hits;
}

float BotTroll::BestAim(const DozeroClass& me, const BotSeen& troll) const
{
    GatherFlying();
    float best = me.aimAngle;
    int bestHits = 0;
    float bestTurn = 1e9f;
    // Seventy-two aims five degrees apart cover 0 to 355.
    for (int k = 0; k < 72; ++k) {
        const float aim = 5.0f * float(k);
        const int hits = Hits(me, troll, aim);
        const float turn = std::fabs(AngleDiff(aim, me.aimAngle));
        // Requiring hits > 0 keeps the current aim when no aim lands anything.
        if (hits > bestHits || (hits == bestHits && hits > 0 && turn < bestTurn)) {
            best = aim;
            bestHits = hits;
            bestTurn = turn;
        }
    }
    return best;
}
