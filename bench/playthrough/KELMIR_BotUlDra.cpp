#include "bench/playthrough/KELMIR_BotUlDra.h"

#include "bench/playthrough/KELMIR_BossWatch.h"
#include "bench/playthrough/KELMIR_BotGeometry.h"
#include "bench/playthrough/KELMIR_BotSight.h"
#include "bench/playthrough/KELMIR_MinionPick.h"

#include "framework/Quillworks_FindObject.h"
#include "framework/Quillworks_GameObject.h"
#include "game/KELMIR_ActorSupport.h"
#include "game/players/KELMIR_DozeroClass.h"
#include "game/enemies/KELMIR_Enemy.h"
#include "game/KELMIR_GameRecord.h"
#include "game/level/KELMIR_Level0Class.h"
#include "game/content/KELMIR_MyGame.h"
#include "game/bombs/KELMIR_DozeroProjectile.h"

#include <algorithm>
#include <cmath>
#include <iterator>
#include <vector>

using namespace BotGeometry;
using namespace BotKinds;

namespace {

// A boss's burn is kept up by a touch before it runs out.
const int kBossBurnLow = 40;
// While a boss's burn is built up, a minion this near still comes first.
const float kBossSpare = 110.0f;
// The second boss's own level: it must fall there for the level to end.
const int kSecondBossLevel = 10;
// A minion this near strikes before long: it comes before the boss.
const float kAtSide = 110.0f;
// A minion this near is about to strike.
const float kStrike = 70.0f;
// Geometrash are kept this far off.
const float kMeleeKeep = 145.0f;
// How near the troll Ul-Dra comes while its burn is about to run out.
const float kTrollKeep = 220.0f;
// How far from the middle of a volley's strip its lasers no longer touch.
const float kStripClear = 125.0f;
// A charger rushes at whoever is nearest once it walks within 200, then
// rests 600 frames; a ready one is kept just beyond that, still in the
// flame's reach.
const float kChargeFrom = 210.0f;
const int kChargeRest = 600;
// Zub-Arkwel's arrows fly 500 along four lines, 20 and 40 degrees either
// side of its aim, and halve the pace of a partner they pass through for a
// second.
const float kArrowReach = 500.0f;
const float kArrowClear = kPlayerRadius + 12.0f;

} // namespace

BotUlDra::BotUlDra(const BotSight& sight, const BossWatch& watch)
    : m_sight(sight), m_watch(watch), m_targetId(-1), m_field(false), m_newestLaser(-1), m_newestLaserAngle(0.0f),
      m_newestLaserFrame(-1000), m_stripUntil(0)
{
}

void BotUlDra::Look(const DozeroClass& me)
{
    // An aimed volley as its lasers fly, whoever it is aimed at: they all
    // leave the boss one way, while the spiral's lasers turn from one to the next
    // (the first boss fires no spiral).
    const int frame = m_sight.Frame();
    for (const BotSeen& e : m_sight.Enemies()) {
        if (e.kind != LaserBoss)
            continue;
        for (const BotSeen& shot : m_sight.Shots()) {
            const Projectile* laser = dynamic_cast<const Projectile*>(shot.object);
            if (shot.kind != Laser || !laser || Distance(shot.at, e.at) > 80.0f || shot.object->GetID() <= m_newestLaser)
                continue;
            const bool aimed = !IsSecondBoss(e) || (frame - m_newestLaserFrame <= 6 &&
                                                    std::fabs(AngleDiff(laser->angle, m_newestLaserAngle)) < 2.0f);
            if (aimed) {
                const float a = laser->angle * kPi / 180.0f;
                m_stripFrom = e.at;
                m_stripDir = Math::Vector2D(std::cos(a), std::sin(a));
                m_stripUntil = frame + 20;
            }
            m_newestLaser = shot.object->GetID();
            m_newestLaserAngle = laser->angle;
            m_newestLaserFrame = frame;
        }
    }

    // A rush is twice a walker's fastest pace.
    for (const BotSeen& e : m_sight.Enemies())
        if (e.kind == Charger && !e.hidden && std::hypot(e.step.x, e.step.y) > 3.5f)
            m_rushSeen[e.object->GetID()] = frame;
    for (auto it = m_rushSeen.begin(); it != m_rushSeen.end();)
        it = frame - it->second > kChargeRest ? m_rushSeen.erase(it) : std::next(it);

    // The nearest field that shows: ours, or one we share.
    m_field = false;
    float nearest = 1e9f;
    std::vector<Quillworks::GameObject*> fields;
    Quillworks::GetGameObjectsByName("csbomb", fields);
    for (const Quillworks::GameObject* f : fields) {
        const float d = Distance(me.GetPosition(), f->GetPosition());
        if (f->GetOpacity() > 0.3f && d < nearest) {
            nearest = d;
            m_field = true;
            m_fieldAt = f->GetPosition();
        }
    }
}

bool BotUlDra::FieldWithin(const Math::Point2D& at, float reach) const
{
    return m_field && Distance(at, m_fieldAt) < reach;
}

bool BotUlDra::ChargeReady(const BotSeen& e) const
{
    return e.kind == Charger && m_rushSeen.find(e.object->GetID()) == m_rushSeen.end();
}

float BotUlDra::PlaceCost(const DozeroClass& me, const Math::Point2D& to) const
{
    float c = 0.0f;
    if (m_field) {
        // Half the field's side less a margin: the whole player stands on it.
        const float half = FieldHalf - 20.0f;
        const float out = std::max(std::fabs(to.x - m_fieldAt.x), std::fabs(to.y - m_fieldAt.y)) - half;
        if (out > 0.0f)
            c += 3.0f * out * out;
    }
    // An aimed volley keeps coming down its strip for five seconds, two
    // lasers on us at a time: every step out of it counts, whatever else
    // stands about.
    if (StripKnown() || m_sight.Frame() < m_watch.StripUntil()) {
        const Math::Point2D& from = StripKnown() ? m_stripFrom : m_watch.StripFrom();
        const Math::Vector2D& dir = StripKnown() ? m_stripDir : m_watch.StripDir();
        const Math::Vector2D v(to.x - from.x, to.y - from.y);
        const float along = v.x * dir.x + v.y * dir.y;
        const float lateral = std::fabs(v.x * dir.y - v.y * dir.x);
        if (along > -60.0f && lateral < kStripClear)
            c += 600.0f * (kStripClear - lateral);
    }
    // Off the partner's arrow lines: at half pace for a second, the
    // chargers' walk all but keeps up with us and their rush is three times
    // our pace.
    const Quillworks::GameObject* partner = m_sight.Partner();
    const DozeroClass* zub = dynamic_cast<const DozeroClass*>(partner);
    if (zub && zub->character == GameRecord::CharacterMath) {
        const Math::Point2D from = zub->GetPosition();
        for (float off : {20.0f, -20.0f, 40.0f, -40.0f}) {
            if (std::fabs(off) > 30.0f && zub->level <= 4)
                continue;
            const float a = (zub->aimAngle + off) * kPi / 180.0f;
            const Math::Vector2D v(to.x - from.x, to.y - from.y);
            const float along = v.x * std::cos(a) + v.y * std::sin(a);
            const float lateral = std::fabs(v.x * std::sin(a) - v.y * std::cos(a));
            if (along > 0.0f && along < kArrowReach && lateral < kArrowClear)
                c += 160.0f * (kArrowClear - lateral);
        }
    }
    // Alone, while the second boss may be walked up to, or fires its aimed
    // volley down a strip we keep out of: within the flame's reach of it,
    // wherever the target of the moment lies. Its burn runs out 150 frames
    // after the last touch and builds up again only over a second or more.
    // Past its own level, beside a partner, it is left to the partner.
    const bool reachable = !LeftToPartner() && (BossWalkable() || (StripKnown() && !m_watch.SpiralPhase()));
    for (const BotSeen& e : m_sight.Enemies()) {
        if (!IsSecondBoss(e) || !reachable)
            continue;
        const float keep = FlameReach(me.level) + 20.0f;
        const float d = Distance(to, e.at);
        if (d > keep)
            c += 0.5f * (d - keep) * (d - keep);
    }
    // Beside a partner, the troll's burn about to run out: within the
    // flame's reach of it, whatever the target, to touch it again in time.
    if (m_watch.TrollHere() && partner)
        for (const BotSeen& e : m_sight.Enemies()) {
            const Enemy* troll = e.kind == Troll ? dynamic_cast<const Enemy*>(e.object) : nullptr;
            if (!troll || troll->burnTimer <= 0 || troll->burnTimer > BurnShort)
                continue;
            const float d = Distance(to, e.at);
            if (d > kTrollKeep)
                c += 0.5f * (d - kTrollKeep) * (d - kTrollKeep);
        }
    // Geometrash and chargers strike at 60 and 50: kept a little further
    // off than by the others, still within the flame's reach; and off the
    // edges while they come on, where there is no way round them. A charger
    // that may rush is kept beyond where it starts one at us (the partner
    // nearer it draws the rush instead): the rush leaves it at our side.
    int crowd = 0;
    for (const BotSeen& e : m_sight.Enemies()) {
        if (IsBoss(e.kind))
            continue;
        const float d = Distance(to, Along(e.at, e.step, 10.0f));
        crowd += d < 300.0f;
        if ((e.kind == Melee || e.kind == Charger) && d < kMeleeKeep)
            c += 2.0f * (kMeleeKeep - d) * (kMeleeKeep - d);
        if (ChargeReady(e) && d < kChargeFrom && (!partner || Distance(partner->GetPosition(), e.at) > d))
            c += 0.5f * (kChargeFrom - d) * (kChargeFrom - d);
    }
    if (crowd >= 3) {
        const float edges[4] = {to.x - Actors::ArenaLeft, Actors::ArenaRight - to.x, to.y - Actors::ArenaBottom,
                                Actors::ArenaTop - to.y};
        for (float e : edges)
            if (e < 140.0f)
                c += 0.4f * (140.0f - e) * (140.0f - e);
    }
    // Before a volley: room on every side to walk out of its strip.
    if (m_watch.Preparing()) {
        const float edges[4] = {to.x - Actors::ArenaLeft, Actors::ArenaRight - to.x, to.y - Actors::ArenaBottom,
                                Actors::ArenaTop - to.y};
        for (float e : edges)
            if (e < 150.0f)
                c += 0.5f * (150.0f - e) * (150.0f - e);
    }
    return c;
}

bool BotUlDra::Doomed(const BotSeen& e)
{
    const Enemy* enemy = dynamic_cast<const Enemy*>(e.object);
    return enemy && enemy->burnTimer > 0 && enemy->burnDamage * float(enemy->burnTimer) >= enemy->health + 5.0f;
}

int BotUlDra::InLine(const Math::Point2D& at, const BotSeen& toward, float reach) const
{
    const float d = std::max(Distance(at, toward.at), 1.0f);
    const Math::Vector2D dir((toward.at.x - at.x) / d, (toward.at.y - at.y) / d);
    int count = 0;
    for (const BotSeen& e : m_sight.Enemies()) {
        if (e.hidden || IsBoss(e.kind) || Doomed(e))
            continue;
        const Math::Vector2D v(e.at.x - at.x, e.at.y - at.y);
        const float along = v.x * dir.x + v.y * dir.y;
        if (along > 0.0f && along < reach && std::fabs(v.x * dir.y - v.y * dir.x) < e.radius + 8.0f)
            ++count;
    }
    return count;
}

const BotSeen* BotUlDra::ChooseTarget(const DozeroClass& me, const BotSeen* usual)
{
    const Math::Point2D at = me.GetPosition();
    // Burning to death already: the flame is better spent on the next.
    const MinionPick pick = PickMinion(m_sight, at, m_targetId, &BotUlDra::Doomed);
    const BotSeen* boss = pick.boss;
    const BotSeen* best = pick.best;
    const float bestScore = pick.score;
    // The flame goes through everything in its way: of the minions in reach,
    // the one behind which most others stand in line.
    if (best && bestScore < 260.0f) {
        const float reach = FlameReach(me.level);
        int bestLine = InLine(at, *best, reach);
        for (const BotSeen& e : m_sight.Enemies()) {
            if (e.hidden || IsBoss(e.kind) || &e == best || Doomed(e) || Distance(at, e.at) > reach)
                continue;
            const int line = InLine(at, e, reach);
            if (line > bestLine) {
                bestLine = line;
                best = &e;
            }
        }
    }
    // Past its own level the second boss need not fall for the level to end,
    // and beside Zub-Arkwel it is left to its arrows: near it, among its
    // minions and in the way of its lasers, Ul-Dra fell before it nearly
    // every time, and came back only once it fell. The flame keeps the
    // minions off the pair, and goes to the boss only when none is left.
    if (boss && IsSecondBoss(*boss) && LeftToPartner()) {
        if (!best)
            best = boss;
    } else if (boss) {
        // The boss burns on between touches: back to it before its burn
        // runs out, unless a minion is at our side.
        const Enemy* b = dynamic_cast<const Enemy*>(boss->object);
        const bool cooling = !b || b->burnTimer < kBossBurnLow;
        float spare = cooling ? 140.0f : 260.0f;
        // In a boss's level the minions come back as fast as they fall and
        // the boss does not: while its volleys leave it open, its burn is
        // built up to the flame's cap, which wears it down faster than
        // anything else the flame does, and only a minion at our side
        // comes first.
        if (boss->kind == LaserBoss && b && BossOpen(me, *boss) &&
            (b->burnDamage < BurnCap(me.level) - 0.05f || b->burnTimer < 2 * kBossBurnLow))
            spare = kBossSpare;
        if (!best || bestScore > spare)
            best = boss;
        // The second boss's burn is what wears it down, and a flame sent
        // after a shooter across the arena let it cool and go out: while it
        // is open the flame leaves it only for a minion at our side, or,
        // while it burns at the cap for a while yet, for one within reach
        // of where we stand beside it.
        if (best && best != boss && IsSecondBoss(*boss) && b && BossOpen(me, *boss)) {
            const float d = Distance(at, best->at);
            const bool kept = b->burnDamage >= BurnCap(me.level) - 0.05f && b->burnTimer > 2 * kBossBurnLow;
            // The last touch before we leave it for its spiral sets how
            // long it burns on into it.
            const bool leaving = m_watch.SpiralDueIn() < SpiralLeave + 40;
            if ((d > kAtSide || (leaving && d > kStrike)) && !(kept && !leaving && d < FlameReach(me.level) * 0.8f))
                best = boss;
        }
    }
    if (!best)
        best = usual;
    m_targetId = best ? best->object->GetID() : -1;
    return best;
}

bool BotUlDra::PastSecondBossLevel()
{
    // The level the screen shows.
    const MyGame* game = GetGame();
    const Level0Class* level = game ? dynamic_cast<const Level0Class*>(game->GetCurrentLevel()) : nullptr;
    return level && level->progress.level > kSecondBossLevel;
}

bool BotUlDra::LeftToPartner() const
{
    return m_sight.Partner() && PastSecondBossLevel();
}

bool BotUlDra::StripKnown() const
{
    return m_sight.Frame() < m_stripUntil;
}

int BotUlDra::FlameLife(int level)
{
    // 15 frames, 2 more every fourth level up to 23.
    return std::min(15 + 2 * (level / 4), 23);
}

float BotUlDra::FlameReach(int level)
{
    // A flame flies 12.5 a frame for its life.
    return 12.5f * float(FlameLife(level));
}

float BotUlDra::BurnCap(int level)
{
    return std::min(2.0f + 0.5f * float(level / 5), 8.0f);
}

bool BotUlDra::BossOpen(const DozeroClass& me, const BotSeen& boss) const
{
    // Within the flame's reach it is worth a touch whatever comes.
    if (Distance(me.GetPosition(), boss.at) < FlameReach(me.level) + boss.radius)
        return true;
    // Firing its aimed volley along one strip it stands still, open from
    // either side of it.
    if (StripKnown())
        return true;
    if (!IsSecondBoss(boss)) {
        const int frame = m_sight.Frame();
        return !m_watch.Preparing() && frame >= m_watch.SpiralUntil() && frame >= m_watch.StripUntil();
    }
    return BossWalkable();
}

bool BotUlDra::BossWalkable() const
{
    // Walking up to it is not while a volley is on its way: the picture of
    // an aimed one, the spiral, or the aimed volley the spiral leaves owed,
    // which comes on whoever is nearest.
    const int frame = m_sight.Frame();
    if (m_watch.Preparing() || frame < m_watch.SpiralUntil() || frame < m_watch.StripUntil())
        return false;
    return !(m_watch.SpiralPhase() || m_watch.AimedOwed() || m_watch.SpiralDueIn() < SpiralLeave);
}

bool BotUlDra::WantsBomb(const DozeroClass& me) const
{
    if (me.bombs <= 0 || me.bombCooldown > 0)
        return false;
    const Math::Point2D at = me.GetPosition();
    // Near a field already: another adds nothing.
    if (m_field && std::max(std::fabs(m_fieldAt.x - at.x), std::fabs(m_fieldAt.y - at.y)) < FieldHalf + 100.0f)
        return false;
    int near = 0, close = 0, shotsNear = 0, strikers = 0;
    bool bossFight = false, volleyNear = false;
    for (const BotSeen& e : m_sight.Enemies()) {
        const float d = Distance(at, e.at);
        if (IsBoss(e.kind)) {
            bossFight = true;
            // A volley on its way: the field lasts through it, and doubles
            // the pace at which we walk out of its strip.
            volleyNear = volleyNear || (e.kind == LaserBoss && m_watch.Preparing() && d < 560.0f);
            continue;
        }
        near += d < 220.0f;
        close += d < 120.0f;
        strikers += e.kind == Charger && d < 110.0f;
    }
    for (const BotSeen& s : m_sight.Shots())
        shotsNear += Distance(at, s.at) < 250.0f;
    const float health = me.health / me.maxHealth;
    // Before the boss the field pays against a crowd; three are kept for
    // the boss's volleys unless death is at hand.
    if (!bossFight) {
        // Past the second boss the chargers come on in packs, and Ul-Dra
        // fell to them there with its fields kept: one is kept for the troll.
        const bool chargerLevels = m_watch.PastSecondBoss() && !m_watch.TrollHere();
        const int kept = chargerLevels ? 1 : 3;
        const bool spare = me.bombs > kept || (health < 0.2f && me.bombs > 1) || (chargerLevels && health < 0.25f);
        const bool struck = chargerLevels && (strikers >= 2 || (strikers >= 1 && health < 0.5f));
        return spare && (struck || (near >= 4 && health < 0.6f) || (close >= 2 && health < 0.45f) ||
                         (shotsNear >= 3 && health < 0.4f) || (close >= 1 && health < 0.25f));
    }
    // With the boss: its volleys, or a crowd when hurt. Chargers come on in
    // packs there, and their strikes took most lives with bombs still kept:
    // the field halves them, and on it we walk as fast as a rush.
    const bool struck = (strikers >= 2 && (me.bombs >= 2 || health < 0.5f)) || (strikers >= 1 && health < 0.5f);
    return volleyNear || struck || (health < 0.2f && (close >= 1 || shotsNear >= 2));
}
