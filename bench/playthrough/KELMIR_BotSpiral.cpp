#include "bench/playthrough/KELMIR_BotSpiral.h"

#include "bench/playthrough/KELMIR_BossWatch.h"
#include "bench/playthrough/KELMIR_BotGeometry.h"
#include "bench/playthrough/KELMIR_BotSight.h"
#include "bench/playthrough/KELMIR_BotUlDra.h"

#include "framework/Quillworks_GameObject.h"
#include "game/KELMIR_ActorSupport.h"
#include "game/players/KELMIR_DozeroClass.h"
#include "game/KELMIR_GameRecord.h"

#include <algorithm>
#include <cmath>

using namespace BotGeometry;
using namespace BotKinds;

namespace {

// Spare room between a player and the nearest line.
const float kSpare = 24.0f;
// Frames before the spiral is due that the pair walks to its spots.
const int kAhead = 150;

} // namespace

BotSpiral::BotSpiral(const BotSight& sight, const BossWatch& watch)
    : m_sight(sight), m_watch(watch), m_phase(false), m_dodge(false), m_ahead(false), m_active(false), m_owed(false),
      m_hasSpot(false)
{
}

float BotSpiral::Clearance(const Math::Point2D& from, const Math::Point2D& p)
{
    const float d = Distance(from, p);
    const float a = AngleTo(from, p);
    float clear = 1e9f;
    for (int k = 0; k <= 1; ++k) {
        const float ray = 30.0f * (std::floor(a / 30.0f) + float(k));
        const float off = std::fabs(AngleDiff(a, ray));
        const float lateral = off >= 90.0f ? d : d * std::sin(off * kPi / 180.0f);
        clear = std::min(clear, lateral - LaserClear(ray));
    }
    return clear;
}

void BotSpiral::Watch(const DozeroClass& me)
{
    const DozeroClass* partner = dynamic_cast<const DozeroClass*>(m_sight.Partner());
    const bool pair = m_watch.SecondBossHere() && partner &&
                      (me.character == GameRecord::CharacterMath) != (partner->character == GameRecord::CharacterMath);
    const bool zub = me.character == GameRecord::CharacterMath;
    // Ul-Dra, left among the minions past the boss's own level, keeps off
    // the rays where it stands: a walk out to a spot took it through the
    // minions and across the rays.
    if (me.character == GameRecord::CharacterCS && BotUlDra::PastSecondBossLevel()) {
        m_active = m_owed = m_hasSpot = false;
        return;
    }
    const bool phase = pair && m_watch.SpiralPhase();
    const int shields = zub ? me.bombs : partner ? partner->bombs : 0;
    // With two shields or more Zub-Arkwel stands the spiral in one and the
    // aimed volley in the next, its partner out between the lines.
    if (phase && !m_phase)
        m_dodge = !zub || me.bombs < 2;
    // With fewer, before the spiral is due, each walks to a spot between
    // two of its lines from where the boss stands, at the edge of its
    // reach: Zub-Arkwel just within, so that it starts, its partner just
    // out. The boss stops where it stands when its picture starts.
    const bool ahead = pair && !phase && shields < 2 && m_watch.SpiralDueIn() < kAhead && !m_watch.AimedOwed();
    m_owed = pair && !phase && m_watch.AimedOwed() && (!zub || me.bombs == 0);
    if (phase != m_phase || ahead != m_ahead)
        m_hasSpot = false;
    m_phase = phase;
    m_ahead = ahead;
    m_active = (phase && m_dodge) || ahead;
    if (!m_active) {
        m_hasSpot = false;
        return;
    }
    // Its lines follow the boss until it stops.
    if (!m_hasSpot || (ahead && m_sight.Frame() % 5 == 0)) {
        // Zub-Arkwel within reach when the aimed volley may come on its
        // shield, out of it when no shield is left.
        float nearest = 470.0f, furthest = 495.0f, from = 0.0f;
        if (!zub)
            nearest = ahead ? 530.0f : 430.0f, furthest = 600.0f;
        // Out of reach may lie a long walk along an edge, across its lines:
        // a spot nearer in the gap at hand is then the lesser harm.
        else if (phase && me.bombs == 0)
            nearest = 515.0f, furthest = 560.0f, from = 330.0f;
        else if (phase)
            nearest = 300.0f, furthest = 495.0f;
        ChooseSpot(me, nearest, furthest, from);
    }
}

void BotSpiral::ChooseSpot(const DozeroClass& me, float nearest, float furthest, float from)
{
    from = from > 0.0f ? std::min(from, nearest) : nearest;
    const Math::Point2D boss = m_watch.SecondBossAt();
    const Math::Point2D at = me.GetPosition();
    const float bearing = AngleTo(boss, at);
    float best = 1e30f;
    for (int step = 0; step < 360; step += 2) {
        const float a = float(step) * kPi / 180.0f;
        for (float r = from; r <= furthest; r += 10.0f) {
            const Math::Point2D p(boss.x + r * std::cos(a), boss.y + r * std::sin(a));
            if (p.x < Actors::ArenaLeft + 20.0f || p.x > Actors::ArenaRight - 20.0f ||
                p.y < Actors::ArenaBottom + 20.0f || p.y > Actors::ArenaTop - 20.0f)
                continue;
            const float clear = Clearance(boss, p);
            if (clear < kSpare)
                continue;
            float c = 3.0f * Distance(p, at) - 2.0f * std::min(clear - kSpare, 20.0f);
            // Its lines crossed on the way there.
            const float turn = AngleDiff(AngleTo(boss, p), bearing);
            for (float ray = 30.0f * std::ceil(std::min(bearing, bearing + turn) / 30.0f);
                 ray < std::max(bearing, bearing + turn); ray += 30.0f)
                c += 400.0f;
            if (r < nearest)
                c += 6.0f * (nearest - r);
            for (const BotSeen& e : m_sight.Enemies()) {
                const float m = Distance(p, e.at);
                if (!IsBoss(e.kind) && m < 180.0f)
                    c += 0.02f * (180.0f - m) * (180.0f - m);
            }
            if (const Quillworks::GameObject* partner = m_sight.Partner()) {
                const float m = Distance(p, partner->GetPosition());
                if (m < 120.0f)
                    c += 2.0f * (120.0f - m);
            }
            if (c < best) {
                best = c;
                m_spot = p;
                m_hasSpot = true;
            }
        }
    }
}

float BotSpiral::Cost(const Math::Point2D& to) const
{
    if (m_owed) {
        // The aimed volley after the spiral is Zub-Arkwel's, on its shield:
        // its partner keeps out of reach until it has come.
        const float d = Distance(to, m_watch.SecondBossAt());
        return d < 520.0f ? 2.0f * (520.0f - d) * (520.0f - d) : 0.0f;
    }
    if (!m_active || !m_hasSpot)
        return 0.0f;
    const float d = Distance(to, m_spot);
    float c = 5.0f * d * d;
    // On a line while its rays fly.
    if (m_watch.SpiralFiring()) {
        const float clear = Clearance(m_watch.SecondBossAt(), to);
        if (clear < 0.0f)
            c += 8000.0f * std::min(1.0f, 0.3f - clear / 40.0f);
    }
    return c;
}
