#include "bench/playthrough/KELMIR_BotTactics.h"

#include "bench/playthrough/KELMIR_BossWatch.h"
#include "bench/playthrough/KELMIR_BotGeometry.h"
#include "bench/playthrough/KELMIR_BotSight.h"
#include "bench/playthrough/KELMIR_BotUlDra.h"
#include "bench/playthrough/KELMIR_BotUlDraTroll.h"

#include "framework/Quillworks_GameObject.h"
#include "game/players/KELMIR_DozeroClass.h"
#include "game/KELMIR_GameRecord.h"

#include <algorithm>
#include <cmath>

using namespace BotGeometry;
using namespace BotKinds;

namespace {

// Below this share of its health a player keeps everything further off.
const float kWaryHealth = 0.4f;
// Tor-Vin alone: how far off (to the boss's edge) a pellet is fired at a
// laser boss; one burst at the end of its flight still covers it.
const float kSplatReach = 400.0f;
// Two players this near stand on one spot.
const float kOneSpot = 60.0f;

} // namespace

BotTactics::BotTactics(const BotSight& sight, const BossWatch& watch)
    : m_sight(sight), m_watch(watch), m_lastShot(-1000), m_lastBomb(-1000), m_anchorUntil(0),
      m_torVin(sight, watch), m_spiral(sight, watch)
{
}

void BotTactics::Fired()
{
    m_lastShot = m_sight.Frame();
}

bool BotTactics::Kites(const DozeroClass& me, const BotSeen& e) const
{
    if (!IsSecondBoss(e) || me.character != GameRecord::CharacterMath)
        return false;
    // The arena has no room for two to keep out of its volleys' reach, and
    // the corners that leaves are full of minions: with a partner Zub-Arkwel
    // stays nearest instead, so the volleys come its way and its shield
    // stops them.
    if (Shielding())
        return false;
    return m_sight.Frame() >= m_watch.QuietUntil() || Anchor();
}

bool BotTactics::Shielding() const
{
    const DozeroClass* partner = dynamic_cast<const DozeroClass*>(m_sight.Partner());
    return partner && partner->character != GameRecord::CharacterMath;
}

bool BotTactics::BehindShield(const DozeroClass& me) const
{
    const DozeroClass* partner = dynamic_cast<const DozeroClass*>(m_sight.Partner());
    return me.character != GameRecord::CharacterMath && partner && partner->character == GameRecord::CharacterMath;
}

// Of two players, the one whose fall would end the game: player 1 while
// player 2 can come back, player 2 once player 1 has fallen.
bool BotTactics::Anchor() const
{
    return m_sight.TwoPlayers() && (m_sight.Player() == 1) == (m_sight.Partner() != nullptr);
}

// Hurt, or the one of two whose fall would end the game: everything kept
// further off.
float BotTactics::Wary(const DozeroClass& me) const
{
    return me.health < me.maxHealth * kWaryHealth || Anchor() ? 2.0f : 1.0f;
}

float BotTactics::SplatBurst(int level)
{
    // The splat's picture (40 either side, 20 more every fifth level) is
    // drawn at (size + 1) / 3 of it; the largest is not reckoned with.
    const int size = std::min(1 + level / 5, 4);
    const float half = (20.0f + 20.0f * float(size)) * float(size + 1) / 3.0f;
    return std::max(50.0f, half + 5.0f);
}

float BotTactics::Range(const DozeroClass& me) const
{
    switch (me.character) {
    case GameRecord::CharacterCS:
        return BotUlDra::FlameReach(me.level);
    case GameRecord::CharacterMath:
        return 480.0f;
    default:
        return 300.0f;
    }
}

float BotTactics::IdealDistance(const DozeroClass& me, const BotSeen* target) const
{
    float ideal = me.character == GameRecord::CharacterCS ? Range(me) * 0.85f
                  : me.character == GameRecord::CharacterMath ? 240.0f
                                                               : 200.0f;
    if (target && target->kind == LaserBoss && m_torVin.BossDistance() > 0.0f)
        ideal = m_torVin.BossDistance();
    else if (target && target->kind == LaserBoss)
        ideal = Kites(me, *target)                         ? (kKiteNear + kKiteFar) * 0.5f
                // A little further than at arm's length: from there its
                // spiral's picture leaves time to walk out between its lines.
                : me.character == GameRecord::CharacterMath && IsSecondBoss(*target) ? 260.0f
                // The flame's reach is shorter: Ul-Dra burns the boss from
                // within it while no volley is on its way.
                : BehindShield(me) && IsSecondBoss(*target) &&
                        (me.character != GameRecord::CharacterCS || m_watch.SpiralPhase() || m_watch.AimedOwed() ||
                         m_watch.SpiralDueIn() < BotUlDra::SpiralLeave)
                    ? 290.0f
                : me.character == GameRecord::CharacterMath ? 505.0f
                : m_watch.Preparing()                     ? 460.0f
                                                          : std::max(ideal, 175.0f);
    // The troll steps out of the way of shots it sees coming from afar: fire
    // from so close that they are on it before it moves.
    // Ul-Dra's flames land on it from afar while it steps aside: burnt from
    // the flame's distance, which is also about where it stands to zap.
    if (target && target->kind == Troll && me.character != GameRecord::CharacterCS)
        ideal = 40.0f;
    // Beside a partner, Ul-Dra burns the troll from within its flame's
    // reach: the troll steps off from the partner's shots and from the
    // flames, and from the full reach it was soon out of it.
    else if (target && target->kind == Troll && m_sight.Partner() && !Anchor())
        ideal = BotUlDraTroll::TrollDistance;
    return ideal;
}

bool BotTactics::OnLine(const Math::Point2D& from, float angle, const Math::Point2D& p, float reach, float slack)
{
    const float a = angle * kPi / 180.0f;
    const Math::Vector2D v(p.x - from.x, p.y - from.y);
    const float along = v.x * std::cos(a) + v.y * std::sin(a);
    return along > -slack && along < reach && std::fabs(v.x * std::sin(a) - v.y * std::cos(a)) < slack;
}

bool BotTactics::LinedUp(const DozeroClass& me, float angle, float reach, float slack) const
{
    const Math::Point2D at = me.GetPosition();
    const float a = angle * kPi / 180.0f;
    const Math::Vector2D dir(std::cos(a), std::sin(a));
    for (const BotSeen& e : m_sight.Enemies()) {
        const Math::Vector2D v(e.at.x - at.x, e.at.y - at.y);
        const float along = v.x * dir.x + v.y * dir.y;
        if (along > 0.0f && along < reach && std::fabs(v.x * dir.y - v.y * dir.x) < e.radius + slack)
            return true;
    }
    return false;
}

bool BotTactics::WantsFire(const DozeroClass& me, const BotSeen& target, float aimError) const
{
    const float d = Distance(me.GetPosition(), target.at) - target.radius * 0.5f;
    switch (me.character) {
    case GameRecord::CharacterCS:
        // The flame slows the partner it passes through to half its pace,
        // which a laser boss's volleys do not forgive. Two standing on one
        // spot through the troll's volleys lose nothing by it, and there the
        // flame touches the partner whatever the aim: held, it left the
        // minions to strike them both.
        if (const Quillworks::GameObject* partner = m_sight.Partner()) {
            const bool oneSpot = m_watch.TrollHere() && Distance(me.GetPosition(), partner->GetPosition()) < kOneSpot;
            if (!oneSpot &&
                OnLine(me.GetPosition(), me.aimAngle, partner->GetPosition(), Range(me) + 20.0f, kPlayerRadius + 12.0f))
                return false;
        }
        // The flame costs nothing: whatever the aim passes over burns.
        return (d < Range(me) + 10.0f && std::fabs(aimError) < 25.0f) ||
               LinedUp(me, me.aimAngle, Range(me), 25.0f);
    case GameRecord::CharacterMath:
        // The straight arrow still reaches a boss's edge from the kiting band.
        if (d < (IsSecondBoss(target) ? kKiteFar : Range(me)) && std::fabs(aimError) < 8.0f)
            return true;
        // While the aim turns, a volley that hits anything is not wasted.
        for (float off : {20.0f, -20.0f, 40.0f, -40.0f})
            if ((std::fabs(off) < 30.0f || me.level >= 5) && LinedUp(me, me.aimAngle + off, Range(me) - 40.0f, 4.0f))
                return true;
        return false;
    default:
        break;
    }
    // The pellet: burst it on whatever it reaches, else fire when aimed.
    // A laser boss is burst on as soon as the splat covers it: the next
    // pellet leaves the sooner, and one burst at the end of its flight still
    // covers a boss 400 off.
    if (const Quillworks::GameObject* pellet = m_sight.Pellet()) {
        for (const BotSeen& e : m_sight.Enemies()) {
            const float reach = e.kind == LaserBoss ? SplatBurst(me.level) : e.radius * 0.8f + 6.0f;
            if (Distance(pellet->GetPosition(), e.at) < reach)
                return true;
        }
        return false;
    }
    const float range = target.kind == LaserBoss ? kSplatReach : Range(me);
    return m_sight.Frame() - m_lastShot > 31 &&
           ((d < range && std::fabs(aimError) < 5.0f) || LinedUp(me, me.aimAngle, Range(me), 2.0f));
}

bool BotTactics::WantsBomb(const DozeroClass& me) const
{
    if (me.bombs <= 0 || m_sight.Frame() - m_lastBomb < 305)
        return false;
    const Math::Point2D at = me.GetPosition();
    int inBox = 0, near = 0, shotsNear = 0;
    bool bossInBox = false;
    for (const BotSeen& e : m_sight.Enemies()) {
        if (std::fabs(e.at.x - at.x) < 600.0f && std::fabs(e.at.y - at.y) < 600.0f) {
            ++inBox;
            bossInBox = bossInBox || IsBoss(e.kind);
        }
        if (Distance(at, e.at) < 180.0f)
            ++near;
    }
    bool laserComing = false;
    for (const BotSeen& s : m_sight.Shots()) {
        if (Distance(at, s.at) < 250.0f)
            ++shotsNear;
        // A laser about to pass through us.
        if (s.kind == Laser)
            for (int t = 0; t <= 8 && !laserComing; ++t)
                laserComing = Distance(at, Along(s.at, s.step, float(t))) < s.radius + kPlayerRadius;
    }
    const float health = me.health / me.maxHealth;
    bool bossFight = false, volleyNear = false;
    for (const BotSeen& e : m_sight.Enemies()) {
        bossFight = bossFight || IsBoss(e.kind);
        volleyNear = volleyNear || (e.kind == LaserBoss && m_watch.VolleyImminent() && Distance(at, e.at) < 520.0f);
    }
    // Bombs are kept for the bosses unless things go badly.
    const bool crowded = health < 0.25f && (near >= 2 || shotsNear >= 3);
    // Without a boss a crowd at our side is what ends a life: a bomb then
    // saves more than one kept; with a boss about two stay kept for it.
    // Zub-Arkwel with a partner keeps three shields for the bosses' volleys
    // through the levels between: it came to the second boss with one or
    // two after spending them on crowds, and lost it.
    // Past the second boss, beside Ul-Dra, the chargers it leaves alive
    // come on in packs until the troll: one shield is kept for the troll.
    const DozeroClass* partner = dynamic_cast<const DozeroClass*>(m_sight.Partner());
    const bool chargerLevels = partner && partner->character == GameRecord::CharacterCS && m_watch.PastSecondBoss() &&
                               !m_watch.TrollHere();
    const bool keep =
        !bossFight && me.character == GameRecord::CharacterMath && partner && me.bombs <= (chargerLevels ? 1 : 3);
    const bool spare = (!bossFight || me.bombs > 2) && !keep;
    const bool mobbed = spare && ((near >= 3 && health < 0.45f) || (near >= 2 && health < 0.3f) ||
                                  (near >= 1 && me.speedFactor < 0.05f && health < 0.35f));
    switch (me.character) {
    case GameRecord::CharacterArt:
        // Every rocket homes, and the troll does not step out of their way
        // as it does for the pellets: a boss takes three of them.
        // Three are kept for the next boss unless death is near.
        return bossInBox || (!bossFight && inBox >= 4 && (health < 0.3f || (mobbed && me.bombs > 3)));
    case GameRecord::CharacterCS:
        // The field: faster and tougher while a volley comes.
        return crowded || volleyNear || mobbed;
    default:
        // The troll's volleys come for 300 frames once it is back from its
        // 120 out of sight, as long as the shield stands: set off then when
        // minions are about (alone, the two stand through them on one spot),
        // and against a crowd while one is kept. Near its end the last one
        // is worth more set off than kept (players fell with it): standing
        // in it, the minions pushed off and the shots stopped, it buys time
        // for a pack or the partner's help.
        if (m_watch.TrollHere())
            return (m_watch.TrollHidden() >= 114 && near >= 1) || ((crowded || mobbed) && me.bombs > 1) ||
                   (health < 0.35f && (near >= 1 || shotsNear >= 2));
        // The shield stops the lasers and currents that reach it and wears
        // down the minions it pushes off: for the bosses' volleys and for a
        // crowd at our side.
        if (!bossFight)
            return mobbed;
        // Walking out between the spiral's lines, the shield is kept for the
        // aimed volley that follows, which cannot be walked out of in time.
        if (m_spiral.Active())
            laserComing = false;
        return crowded || volleyNear || laserComing || mobbed;
    }
}

void BotTactics::BombSetOff(const DozeroClass& me)
{
    m_lastBomb = m_sight.Frame();
    if (me.character != GameRecord::CharacterArt) {
        m_anchor = me.GetPosition();
        m_anchorUntil = m_sight.Frame() + (me.character == GameRecord::CharacterCS ? 590 : 290);
    }
}
