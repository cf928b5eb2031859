#include "bench/playthrough/KELMIR_BotPlace.h"

#include "bench/playthrough/KELMIR_BossWatch.h"
#include "bench/playthrough/KELMIR_BotGeometry.h"
#include "bench/playthrough/KELMIR_BotSight.h"
#include "bench/playthrough/KELMIR_BotTactics.h"
#include "bench/playthrough/KELMIR_BotUlDra.h"

#include "framework/Quillworks_FindObject.h"
#include "framework/Quillworks_GameObject.h"
#include "game/KELMIR_ActorSupport.h"
#include "game/players/KELMIR_DozeroClass.h"
#include "game/KELMIR_GameRecord.h"

#include <algorithm>
#include <cmath>
#include <cstring>

using namespace BotGeometry;
using namespace BotKinds;

namespace {

const float kCornerWeight = 0.3f;
// Out of sight this long, the troll has vanished before its volleys (it
// flickers out for 3 frames between them).
const int kGatherAfter = 20;
// Zub-Arkwel keeps the troll within this: from here its arrows land.
const float kTrollReach = 220.0f;
// Through the troll's volleys: a minion this near is about to strike (from
// 50, walking at up to 1.5 a frame); a move within 25 degrees of the line
// to the troll drifts too little across its lasers for them to reach us.
const float kStrikeWarning = 110.0f;
const float kAlongLasers = 0.9063f;

} // namespace

const int BotPlace::Moves[9][2] = {{0, 0}, {1, 0}, {-1, 0}, {0, 1}, {0, -1}, {1, 1}, {1, -1}, {-1, 1}, {-1, -1}};

BotPlace::BotPlace(const BotSight& sight, const BossWatch& watch, const BotTactics& tactics)
    : m_sight(sight), m_watch(watch), m_tactics(tactics), m_lastMove(0), m_crowd(0)
{
}

float BotPlace::Cost(const DozeroClass& me, const BotSeen* target, const Math::Point2D& from,
                     const Math::Point2D& to, int frames) const
{
    float c = 0.0f;
    // Against the troll, with a partner to keep the minions off, Zub-Arkwel
    // stays within its arrows' reach of it: the last level's fifteen
    // chargers leave no spot clear of them all by the usual margin, and
    // keeping to it walked the player to the edges while the troll kept
    // its health.
    const bool pressTroll =
        m_watch.TrollHere() && m_sight.Partner() && me.character == GameRecord::CharacterMath;
    for (const BotSeen& e : m_sight.Enemies()) {
        const Math::Point2D ahead = Along(e.at, e.step, float(frames));
        const float d = Distance(to, ahead);
        float safe = 0.0f, weight = 3.0f;
        switch (e.kind) {
        case Melee:
            // The flame has to reach: it sets them burning, then keeps off.
            safe = me.character == GameRecord::CharacterCS ? 110.0f : 130.0f;
            break;
        case Charger:
            // They rush whoever stands 100 to 200 off: the arrows reach
            // far enough to stay beyond that.
            safe = me.character == GameRecord::CharacterMath ? 215.0f : 115.0f;
            if (pressTroll)
                safe = 130.0f;
            break;
        case Shooter:
            safe = 90.0f;
            break;
        case LaserBoss:
            safe = 160.0f;
            weight = 12.0f;
            // Out of its volleys' reach at every step, and in the arrows'.
            if (m_tactics.Kites(me, e)) {
                // Out of its reach is worth little pinned in a corner by a
                // crowd: then only a volley on its way keeps us out.
                const float keepOut = m_crowd >= 6 && !m_watch.Preparing() ? 10.0f : 300.0f;
                if (d < kKiteNear)
                    c += keepOut * (kKiteNear - d) * (kKiteNear - d);
                if (d > kKiteFar)
                    c += 0.5f * (d - kKiteFar) * (d - kKiteFar);
            }
            break;
        case Troll:
            safe = 0.0f;
            if (me.character == GameRecord::CharacterMath && d > kTrollReach)
                c += 0.1f * (d - kTrollReach) * (d - kTrollReach);
            break;
        default:
            safe = 110.0f;
            break;
        }
        if (!pressTroll)
            safe *= m_tactics.Wary(me) > 1.0f ? 1.3f : 1.0f;
        if (d < safe)
            c += weight * (safe - d) * (safe - d);
        // A crowd closing in: room to walk matters before it is too late.
        if (!IsBoss(e.kind) && d < 260.0f)
            c += m_tactics.Wary(me) * 0.4f * (260.0f - d);
    }
    // Before an aimed volley: far enough off that its lasers take their time.
    if (m_watch.Preparing())
        for (const BotSeen& e : m_sight.Enemies())
            if (e.kind == LaserBoss) {
                const float d = Distance(to, e.at);
                if (d < 470.0f)
                    c += 0.2f * (470.0f - d) * (470.0f - d);
            }
    // Just before an aimed volley: on the move across the boss's aim. Tor-Vin
    // alone keeps on through its first lasers, which fly at where it stood
    // when the volley began, rather than be caught turning in their strip.
    const bool escaping = me.character == GameRecord::CharacterArt && !m_sight.TwoPlayers() &&
                          m_sight.Frame() < m_watch.StripUntil() - 330;
    if (m_watch.VolleyImminent() || m_tactics.TorVin().Across() || escaping) {
        for (const BotSeen& e : m_sight.Enemies()) {
            if (e.kind != LaserBoss)
                continue;
            const Math::Vector2D move(to.x - from.x, to.y - from.y);
            const float length = std::hypot(move.x, move.y);
            const float r = std::max(Distance(from, e.at), 1.0f);
            const Math::Vector2D out((from.x - e.at.x) / r, (from.y - e.at.y) / r);
            const float across = length > 0.5f ? std::fabs(move.x * out.y - move.y * out.x) / length : 0.0f;
            c += (escaping ? 3000.0f : 600.0f) * (1.0f - across);
        }
    }
    // Tor-Vin fights the second boss close, where a laser's turned rectangle
    // reaches further than its round size.
    const bool close = m_tactics.TorVin().Active();
    // The aimed volley's lasers all fly one strip, out from the boss; our
    // shield stops them.
    const bool shielded = me.character == GameRecord::CharacterMath && m_sight.Frame() < m_tactics.AnchorUntil();
    // Ul-Dra weighs the strip its lasers show in its own way.
    const bool ownStrip = m_ulDra && me.character == GameRecord::CharacterCS && m_ulDra->StripKnown();
    if (m_sight.Frame() < m_watch.StripUntil() && !shielded && !ownStrip) {
        const Math::Vector2D v(to.x - m_watch.StripFrom().x, to.y - m_watch.StripFrom().y);
        const float along = v.x * m_watch.StripDir().x + v.y * m_watch.StripDir().y;
        const float lateral = std::fabs(v.x * m_watch.StripDir().y - v.y * m_watch.StripDir().x);
        const float clear =
            close ? LaserClear(AngleTo(Math::Point2D(0, 0), Math::Point2D(m_watch.StripDir().x, m_watch.StripDir().y))) + 18.0f
                  : 50.0f + kPlayerRadius + 16.0f;
        if (along > -40.0f && lateral < clear)
            c += 4000.0f + 8000.0f * (1.0f - lateral / clear);
    }
    // The spiral's twelve rays, 30 degrees apart.
    const bool spiral = m_sight.Frame() < m_watch.SpiralUntil();
    if ((spiral || m_tactics.TorVin().SpiralExpected()) && !m_tactics.Spiral().Active()) {
        const Math::Point2D& rays = spiral ? m_watch.SpiralFrom() : m_tactics.TorVin().BossAt();
        const float d = Distance(to, rays);
        const float a = AngleTo(rays, to);
        const float ray = 30.0f * std::round(a / 30.0f);
        const float off = std::fabs(AngleDiff(a, ray));
        const float lateral = d * std::sin(off * kPi / 180.0f);
        const float clear = close ? LaserClear(ray) + 18.0f : 50.0f + kPlayerRadius + 10.0f;
        if (lateral < clear)
            c += 5000.0f * (1.0f - lateral / clear);
        // The gaps between the rays widen with the distance.
        if (spiral && d < 580.0f && !m_tactics.TorVin().NearInSpiral())
            c += 0.3f * (580.0f - d) * (580.0f - d);
    }
    // A minion on its rush goes straight and through everything, like a shot.
    for (const BotSeen& e : m_sight.Enemies()) {
        // Walkers go 2.5 a frame at most: a rush, a dodge or a knock-back is faster.
        if (IsBoss(e.kind) || std::hypot(e.step.x, e.step.y) < 3.5f)
            continue;
        for (int t = 0; t <= 30; ++t) {
            const float f = std::min(float(t) / float(frames), 1.0f);
            const Math::Point2D me2(from.x + (to.x - from.x) * f, from.y + (to.y - from.y) * f);
            if (Distance(me2, Along(e.at, e.step, float(t))) < e.radius + kPlayerRadius + 10.0f) {
                c += 6000.0f * (1.0f - float(t) / 32.0f);
                break;
            }
        }
    }
    for (const BotSeen& s : m_sight.Shots()) {
        // Slow shots are seen coming from further off. A zap holds its
        // player still for half a second, open to everything else: kept
        // clear of by more.
        const int horizon = s.kind == Laser ? 26 : s.kind == Zap ? 70 : 50;
        const float clear = s.radius + kPlayerRadius + (s.kind == Zap ? 14.0f : 0.0f);
        const float weight = s.kind == Zap ? 12000.0f : 6000.0f;
        const bool bossLaser = s.kind == Laser && std::strcmp(s.object->GetName().c_str(), "bosslaser") == 0;
        const float heading = AngleTo(Math::Point2D(0, 0), Math::Point2D(s.step.x, s.step.y));
        for (int t = 0; t <= horizon; ++t) {
            const float f = std::min(float(t) / float(frames), 1.0f);
            const Math::Point2D me2(from.x + (to.x - from.x) * f, from.y + (to.y - from.y) * f);
            const Math::Point2D shot = Along(s.at, s.step, float(t));
            if (bossLaser && close ? LaserTouches(shot, heading, me2, 12.0f) : Distance(me2, shot) < clear) {
                c += weight * (1.0f - float(t) / float(horizon + 2));
                break;
            }
        }
    }

    // A pack when one is needed, else the target at the weapon's distance.
    const BotSeen* pack = nullptr;
    float packDistance = 1e9f;
    const bool hurt = me.health < me.maxHealth - 15.0f;
    const bool shortOfBombs = me.bombs < me.maxBombs;
    for (const BotSeen& p : m_sight.Packs()) {
        if ((p.kind == HealthPack && !hurt) || (p.kind == BombPack && !shortOfBombs))
            continue;
        // One dropped by an enemy still walking in may lie outside the
        // arena, beyond a player's reach: walked for, it held a player at
        // the edge while the boss's packs lay waiting.
        const float outside = Distance(p.at, InArena(p.at));
        if (outside > 25.0f)
            continue;
        float d = Distance(from, p.at) + 8.0f * outside;
        if (p.kind == BombPack && me.bombs > 1)
            d += 150.0f;
        if (d < packDistance) {
            packDistance = d;
            pack = &p;
        }
    }
    // Below 60 % a pack anywhere in the arena is worth the walk.
    // So is a bomb pack with one bomb or none left: the bosses leave ten.
    const float reach =
        me.health < me.maxHealth * 0.6f || (pack && pack->kind == BombPack && me.bombs <= 1) ? 1400.0f : 400.0f;
    if (pack && packDistance < reach) {
        c += 1.5f * Distance(to, pack->at);
    } else if (target) {
        const float d = Distance(to, Along(target->at, target->step, float(frames)));
        float ideal =
            m_tactics.IdealDistance(me, target) + (m_tactics.Wary(me) > 1.0f && !IsBoss(target->kind) ? 120.0f : 0.0f);
        // Ul-Dra's flame falls short of that: with nobody else to burn the
        // minions and no other about, it stays within its reach (alone, it
        // stood off the last one of a level for good).
        if (me.character == GameRecord::CharacterCS && !m_sight.Partner() && !IsBoss(target->kind) && m_crowd <= 1)
            ideal = std::min(ideal, m_tactics.Range(me) - 10.0f);
        c += 0.03f * (d - ideal) * (d - ideal);
    } else {
        c += 0.002f * (to.x * to.x + to.y * to.y);
    }

    // Room to step aside: more of it when a volley is coming.
    const float margin = m_watch.Preparing() ? 110.0f : 60.0f;
    const float edges[4] = {to.x - Actors::ArenaLeft, Actors::ArenaRight - to.x, to.y - Actors::ArenaBottom,
                            Actors::ArenaTop - to.y};
    for (float e : edges)
        if (e < margin)
            c += 1.0f * (margin - e) * (margin - e);
    // A corner has one way out; the enemies walk in from every side.
    const float cornerX = std::min(edges[0], edges[1]), cornerY = std::min(edges[2], edges[3]);
    const float cornered = 260.0f - std::hypot(cornerX, cornerY);
    if (cornered > 0.0f)
        c += kCornerWeight * cornered * cornered;
    if (m_sight.Partner()) {
        const float d = Distance(to, m_sight.Partner()->GetPosition());
        if (d < 70.0f)
            c += (70.0f - d) * (70.0f - d);
    }
    c += m_tactics.TorVin().Cost(to);
    c += m_tactics.Spiral().Cost(to);
    if (m_ulDra && me.character == GameRecord::CharacterCS)
        c += m_ulDra->PlaceCost(me, to);
    if (m_shield) {
        const float d = Distance(to, m_shield->GetPosition());
        if (d > 12.0f)
            c += 40.0f * (d - 12.0f) * (d - 12.0f);
    } else if (m_sight.Frame() < m_tactics.AnchorUntil()) {
        const float keep = me.character == GameRecord::CharacterCS ? 140.0f : 40.0f;
        const Math::Point2D& spot = m_tactics.AnchorAt();
        const float d = Distance(to, spot);
        if (d > keep)
            c += 20.0f * (d - keep) * (d - keep);
    }
    return c;
}

float BotPlace::Room(const DozeroClass& me, const Math::Point2D& from, int move, float step) const
{
    float c = 0.0f;
    const bool ulDra = me.character == GameRecord::CharacterCS;
    for (int k = 1; k <= 3; ++k) {
        const float t = 20.0f * float(k);
        const Math::Point2D probe =
            InArena(Math::Point2D(from.x + Moves[move][0] * step * t, from.y + Moves[move][1] * step * t));
        for (const BotSeen& e : m_sight.Enemies()) {
            // Shooters stand off and shoot: Ul-Dra's flame has to walk up
            // to them, or a few of them together hold it off for good.
            if (IsBoss(e.kind) || (ulDra && e.kind == Shooter))
                continue;
            // A walker closes in on us: how far it still is when we get there.
            const float speed = std::max(std::hypot(e.step.x, e.step.y), 1.25f);
            const float margin = Distance(probe, e.at) - std::min(speed, 2.5f) * t;
            const float weight = e.kind == Shooter ? 0.5f : 1.0f;
            if (margin < 160.0f)
                c += weight * 0.03f * (160.0f - margin) * (160.0f - margin);
        }
        const float edges[4] = {probe.x - Actors::ArenaLeft, Actors::ArenaRight - probe.x,
                                probe.y - Actors::ArenaBottom, Actors::ArenaTop - probe.y};
        const float cornered =
            240.0f - std::hypot(std::min(edges[0], edges[1]), std::min(edges[2], edges[3]));
        if (cornered > 0.0f)
            c += 0.1f * cornered * cornered;
        for (float edge : edges)
            if (edge < 100.0f)
                c += 0.1f * (100.0f - edge) * (100.0f - edge);
    }
    return c * (m_tactics.Wary(me) > 1.0f ? 1.5f : 1.0f);
}

int BotPlace::ChooseMove(const DozeroClass& me, const BotSeen* target, bool toPartner)
{
    const float step = me.speed * me.speedFactor * 2.5f;
    const int frames = 10;
    const Math::Point2D from = me.GetPosition();
    // Keeping one's way matters most while a boss's lasers come.
    const float steady = m_watch.Preparing() || m_sight.Frame() < m_watch.StripUntil() ? 150.0f : 5.0f;
    // Inside a shield of Zub-Arkwel's every laser stops on it.
    std::vector<Quillworks::GameObject*> shields;
    Quillworks::GetGameObjectsByName("mathbomb", shields);
    m_shield = nullptr;
    if (m_watch.TrollHere() && !shields.empty())
        m_shield = shields[0];
    // The troll's lasers pass 80 either side of where its target stands:
    // standing still lets them by, walking may step into one. They pass as
    // close by whoever stands a little off the target, so its partner stands
    // on the target's spot (players do not push one another), and walks
    // there while the troll is out of sight before its volleys.
    const Quillworks::GameObject* partner = m_sight.Partner();
    auto walkToPartner = [&]() {
        int best = 0;
        float bestD = 1e9f;
        for (int m = 0; m < 9; ++m) {
            const float d = Distance(Math::Point2D(from.x + Moves[m][0] * step, from.y + Moves[m][1] * step),
                                     partner->GetPosition());
            if (d < bestD - 0.01f)
                bestD = d, best = m;
        }
        m_lastMove = best;
        return best;
    };
    if (!m_shield && partner && (toPartner || (m_sight.Player() == 2 && m_watch.TrollHidden() >= kGatherAfter)))
        return walkToPartner();
    // Standing still, a charger that walks up strikes every half second
    // through all 300 frames of volleys (players fell so): with one at our
    // side we walk, but only straight to or from the troll, along its
    // lasers, so that those aimed either side of us still pass by.
    bool alongLasers = false;
    Math::Point2D trollAt(0, 0);
    for (const BotSeen& s : m_sight.Shots())
        if (!m_shield && s.kind == Laser && std::strcmp(s.object->GetName().c_str(), "trolllaser") == 0 &&
            Distance(from, s.at) < 600.0f) {
            std::vector<Quillworks::GameObject*> trolls;
            Quillworks::GetGameObjectsByName("troll", trolls);
            if (partner && !trolls.empty() &&
                Distance(partner->GetPosition(), trolls[0]->GetPosition()) < Distance(from, trolls[0]->GetPosition()))
                return walkToPartner();
            bool struck = false;
            for (const BotSeen& e : m_sight.Enemies())
                struck = struck || (!IsBoss(e.kind) && Distance(from, e.at) < kStrikeWarning);
            if (!struck || trolls.empty()) {
                m_lastMove = 0;
                return 0;
            }
            alongLasers = true;
            trollAt = trolls[0]->GetPosition();
            break;
        }
    // A crowd about: the way out counts, not only the next steps.
    int& crowd = m_crowd;
    crowd = 0;
    for (const BotSeen& e : m_sight.Enemies())
        crowd += !IsBoss(e.kind) && Distance(from, e.at) < 400.0f;
    int best = 0;
    float bestCost = 1e30f;
    for (int m = 0; m < 9; ++m) {
        if (alongLasers && m > 0) {
            const float r = std::max(Distance(from, trollAt), 1.0f);
            const float length = std::hypot(float(Moves[m][0]), float(Moves[m][1]));
            const float along =
                std::fabs(float(Moves[m][0]) * (from.x - trollAt.x) + float(Moves[m][1]) * (from.y - trollAt.y)) /
                (r * length);
            if (along < kAlongLasers)
                continue;
        }
        const Math::Point2D to =
            InArena(Math::Point2D(from.x + Moves[m][0] * step * frames, from.y + Moves[m][1] * step * frames));
        float c = Cost(me, target, from, to, frames);
        if (crowd >= 3 && me.character != GameRecord::CharacterArt)
            c += Room(me, from, m, step);
        if (m == m_lastMove)
            c -= steady;
        if (c < bestCost) {
            bestCost = c;
            best = m;
        }
    }
    m_lastMove = best;
    return best;
}
