#include "bench/playthrough/KELMIR_BotTroll.h"

#include "bench/playthrough/KELMIR_BotGeometry.h"
#include "bench/playthrough/KELMIR_BotTrollStep.h"

#include "framework/Quillworks_GameObject.h"
#include "game/players/KELMIR_DozeroClass.h"
#include "game/bosses/KELMIR_TrollClass.h"
#include "game/players/KELMIR_VectorArrowClass.h"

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
// The frames of the troll's volleys.
const int kVolleyFrames = 300;
// How long before its first landing the volley is readied for it.
const int kLandingLead = 40;
// The frames from one teleport to the next.
const int kLeapEvery = 16;
// The aim turns this much a frame.
const float kTurn = 5.0f;

} // namespace

BotTroll::BotTroll() : m_leapCount(0)
{
}

bool BotTroll::Foreseen(const TrollClass& troll)
{
    if (!troll.aiMachine)
        return false;
    const int state = troll.aiMachine->GetCurrentStateIndex();
    return state == TrollClass::Teleporting || (state == TrollClass::Vanishing && troll.phaseTimer <= kLandingLead);
}

int BotTroll::ForetellLeaps(const Quillworks::GameObject* troll, const Math::Point2D& me, const Math::Point2D* partner)
{
    m_leapCount = 0;
    const TrollClass* t = dynamic_cast<const TrollClass*>(troll);
    if (!partner || !t || !Foreseen(*t))
        return 0;
    // Vanished, it lands first as the vanish ends, its angle counted from 0.
    const bool vanished = t->aiMachine->GetCurrentStateIndex() == TrollClass::Vanishing;
    float angle = vanished ? 0.0f : t->teleportAngle;
    int in = vanished ? t->phaseTimer + 1 : t->volleyCounter + 1;
    const int left = vanished ? in + kVolleyFrames : t->phaseTimer;
    Math::Point2D from = t->GetPosition();
    while (m_leapCount < kMostLeaps && in <= left) {
        // Around whichever of the two stands nearer it as it leaves.
        const Math::Point2D around = int(from.Distance(*partner)) <= int(from.Distance(me)) ? *partner : me;
        Math::Point2D to = from;
        t->NextTeleportPoint(angle, around, to);
        m_leaps[m_leapCount++] = Leap{to, in - 1};
        from = to;
        in += kLeapEvery;
    }
    return m_leapCount;
}

void BotTroll::GatherFlying() const
{
    m_flying.clear();
    std::vector<Quillworks::GameObject*> found;
    Quillworks::GetGameObjectsByName("vectorarrow", found);
    for (Quillworks::GameObject* o : found) {
        const VectorArrowClass* a = dynamic_cast<const VectorArrowClass*>(o);
        if (!a || a->stopped)
            continue;
        const float r = a->angle * kPi / 180.0f;
        m_flying.push_back(Arrow{a->GetPosition(), Math::Vector2D(std::cos(r) * kArrowStep, std::sin(r) * kArrowStep),
                                 kArrowLife, false});
    }
}

int BotTroll::Hits(const DozeroClass& me, const BotSeen& troll, float aim, int delay) const
{
    std::vector<Arrow> arrows = m_flying;
    std::vector<Arrow> ours;
    const float spread[4] = {20.0f, -20.0f, 40.0f, -40.0f};
    for (int i = 0; i < (me.level > 4 ? 4 : 2); ++i) {
        const float r = (aim + spread[i]) * kPi / 180.0f;
        ours.push_back(Arrow{me.GetPosition(), Math::Vector2D(std::cos(r) * kArrowStep, std::sin(r) * kArrowStep),
                             kArrowLife, true});
    }
    Math::Point2D t = troll.at;
    // Fast is a step aside already under way: it ends within its time.
    const bool aside = std::hypot(troll.step.x, troll.step.y) > 6.0f;
    Math::Vector2D walk = aside ? Math::Vector2D(0.0f, 0.0f) : troll.step;
    Math::Vector2D v = troll.step;
    int timer = aside ? kDodgeLocked - 1 : 0;
    int hits = 0;
    int leap = 0;
    for (int f = 0; f < kHorizon + delay; ++f) {
        if (f == delay)
            arrows.insert(arrows.end(), ours.begin(), ours.end());
        for (Arrow& a : arrows)
            if (a.life > 0) {
                a.at = Along(a.at, a.step, 1.0f);
                --a.life;
            }
        t = Along(t, v, 1.0f);
        // A teleport puts it down anew; it slides on at the pace it had.
        if (leap < m_leapCount && m_leaps[leap].frame == f)
            t = m_leaps[leap++].at;
        for (Arrow& a : arrows)
            if (a.life > 0 && Distance(a.at, t) < kHitReach) {
                hits += a.ours ? 1 : 0;
                a.life = 0;
            }
        if (timer >= kDodgeLocked) {
            --timer;
            continue;
        }
        if (timer > 0 && --timer == 0)
            v = walk;
        for (const Arrow& a : arrows) {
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
    for (int k = 0; k < 72; ++k) {
        const float aim = 5.0f * float(k);
        const int hits = Hits(me, troll, aim);
        const float turn = std::fabs(AngleDiff(aim, me.aimAngle));
        if (hits > bestHits || (hits == bestHits && hits > 0 && turn < bestTurn)) {
            best = aim;
            bestHits = hits;
            bestTurn = turn;
        }
    }
    // Through its volleys no aim may land now: the aim turned to is the one
    // that lands soonest once the bow is ready and turned, where it will be.
    if (bestHits > 0 || m_leapCount == 0)
        return best;
    for (int delay = std::max(me.fireCooldownCounter, 1); delay <= kLeapEvery * 2; ++delay) {
        for (int k = 0; k < 72; ++k) {
            const float aim = 5.0f * float(k);
            const float turn = std::fabs(AngleDiff(aim, me.aimAngle));
            if (turn > kTurn * float(delay) || turn >= bestTurn || Hits(me, troll, aim, delay) == 0)
                continue;
            best = aim;
            bestTurn = turn;
            bestHits = 1;
        }
        if (bestHits > 0)
            break;
    }
    return best;
}
