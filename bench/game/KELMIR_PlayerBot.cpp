#include "KELMIR_PlayerBot.h"

#include "KELMIR_PlayInput.h"

#include "framework/Quillworks_FindObject.h"
#include "framework/Quillworks_GameObject.h"
#include "framework/Quillworks_Sprite.h"
#include "game/KELMIR_ActorSupport.h"
#include "game/KELMIR_DozeroClass.h"
#include "game/KELMIR_Enemy.h"
#include "game/KELMIR_GameRecord.h"
#include "game/KELMIR_Keys.h"
#include "game/KELMIR_Projectile.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace {

const float kPi = 3.14159265f;

struct Name {
    const char* name;
    int kind;
    float radius;
    float speed; // shots: units per frame
};

// What the arena holds, by the names its objects go by. Radii are what a
// player takes for each one's reach on the screen.
enum { Melee, Shooter, Charger, LaserBoss, Troll, Laser, Bullet, Zap, HealthPack, BombPack };
const Name kEnemies[] = {
    {"geometrash", Melee, 20, 0},   {"quadripectoral", Shooter, 22, 0}, {"exyour", Charger, 20, 0},
    {"exyournot", Charger, 20, 0},  {"and", Shooter, 20, 0},            {"andnot", Shooter, 20, 0},
    {"boss", LaserBoss, 55, 0},     {"boss2", LaserBoss, 55, 0},        {"troll", Troll, 24, 0},
};
// Shots touch by their bounding rectangles, which a turned laser widens.
const Name kShots[] = {
    {"bosslaser", Laser, 50, 25.0f},
    {"trolllaser", Laser, 20, 25.0f},
    {"squarebullet", Bullet, 10, 6.25f},
    {"current", Zap, 8, 5.0f},
};
// Half the size of a player's picture.
const float kPlayerRadius = 34.0f;
const Name kPacks[] = {{"healthpack", HealthPack, 10, 0}, {"bombpack", BombPack, 10, 0}};

float Distance(const Math::Point2D& a, const Math::Point2D& b)
{
    return std::hypot(a.x - b.x, a.y - b.y);
}

float AngleTo(const Math::Point2D& from, const Math::Point2D& to)
{
    float a = std::atan2(to.y - from.y, to.x - from.x) * 180.0f / kPi;
    return a < 0.0f ? a + 360.0f : a;
}

// a - b folded into (-180, 180].
float AngleDiff(float a, float b)
{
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

bool IsBoss(int kind)
{
    return kind == LaserBoss || kind == Troll;
}

// The second boss starts its volleys only on a target within 500 of it; the
// arrows that fly straight reach a little further. Zub-Arkwel keeps to the
// band between.
const float kVolleyReach = 500.0f;
const float kKiteNear = 508.0f;
const float kKiteFar = 525.0f;

bool IsSecondBoss(const PlayerBot::Seen& e)
{
    return e.kind == LaserBoss && std::strcmp(e.object->GetName().c_str(), "boss2") == 0;
}
// Its volleys come again 600 frames of chase after the aimed one ends (and
// after it arrives): until then it may be fought from close by, leaving time
// to walk back out of their reach.
const int kQuiet = 420;

// Below this share of its health a player keeps everything further off.
const float kWaryHealth = 0.4f;
const float kCornerWeight = 0.3f;

const int kMoves[9][2] = {{0, 0}, {1, 0}, {-1, 0}, {0, 1}, {0, -1}, {1, 1}, {1, -1}, {-1, 1}, {-1, -1}};

} // namespace

PlayerBot::PlayerBot(int player)
    : m_player(player), m_frame(0), m_lastShot(-1000), m_lastBomb(-1000), m_bombsUsed(0), m_packsTaken(0),
      m_lastMove(0), m_bombsSeen(-1), m_levelSeen(0), m_healthSeen(-1.0f), m_fireHeld(false), m_bombHeld(false),
      m_pelletBest(1e9f), m_targetId(-1), m_anchorUntil(0), m_watchedBoss(-1), m_lastSpecialFrame(-1), m_volleys(0),
      m_bossPreparing(false), m_volleyImminent(false), m_secondBoss(-1), m_quietUntil(0),
      m_aimedLaser(-1), m_aimedLaserFrame(-1000), m_stripUntil(0), m_spiralUntil(0), m_partner(nullptr), m_twoPlayers(false), m_pellet(nullptr)
{
}

bool PlayerBot::Kites(const DozeroClass& me, const Seen& e) const
{
    return me.character == GameRecord::CharacterMath && IsSecondBoss(e) && (m_frame >= m_quietUntil || Anchor());
}

// Of two players, the one whose fall would end the game: player 1 while
// player 2 can come back, player 2 once player 1 has fallen.
bool PlayerBot::Anchor() const
{
    return m_twoPlayers && (m_player == 1) == (m_partner != nullptr);
}

void PlayerBot::WatchBoss(const DozeroClass& me)
{
    m_bossPreparing = m_volleyImminent = false;
    for (const Seen& e : m_enemies) {
        const Quillworks::Sprite* boss = dynamic_cast<const Quillworks::Sprite*>(e.object);
        if (e.kind != LaserBoss || !boss)
            continue;
        if (IsSecondBoss(e)) {
            if (e.object->GetID() != m_secondBoss) {
                m_secondBoss = e.object->GetID();
                m_quietUntil = m_frame + kQuiet;
            }
            // Aimed lasers: two in a row our way, which the spiral's turning
            // rays never are.
            const float toMe = AngleTo(e.at, me.GetPosition());
            for (const Seen& shot : m_shots) {
                const Projectile* laser = dynamic_cast<const Projectile*>(shot.object);
                if (shot.kind != Laser || !laser || Distance(shot.at, e.at) > 50.0f ||
                    std::fabs(AngleDiff(laser->angle, toMe)) > 5.0f || shot.object->GetID() == m_aimedLaser)
                    continue;
                if (m_frame - m_aimedLaserFrame <= 10)
                    m_quietUntil = m_frame + kQuiet;
                m_aimedLaser = shot.object->GetID();
                m_aimedLaserFrame = m_frame;
            }
        }
        if (e.object->GetID() != m_watchedBoss || !Shows(boss, "SPECIAL")) {
            m_watchedBoss = e.object->GetID();
            m_lastSpecialFrame = -1;
            m_volleys = 0;
        }
        if (!Shows(boss, "SPECIAL"))
            return;
        const int index = boss->GetCurrentFrameIndex();
        const int last = boss->GetFramesCount(boss->GetCurrentAnimationIndex()) - 1;
        if (index == last && m_lastSpecialFrame != last) {
            ++m_volleys;
            const bool spiral = Shows(boss, "BOSS2") && m_volleys == 1;
            if (spiral) {
                m_spiralFrom = e.at;
                m_spiralUntil = m_frame + 380;
            } else {
                const Math::Point2D at = me.GetPosition();
                const float d = std::max(Distance(at, e.at), 1.0f);
                m_stripFrom = e.at;
                m_stripDir = Math::Vector2D((at.x - e.at.x) / d, (at.y - e.at.y) / d);
                m_stripUntil = m_frame + 380;
            }
        }
        // The second boss's first volley is its spiral: clear of its rays
        // before it starts.
        if (Shows(boss, "BOSS2") && m_volleys == 0) {
            m_spiralFrom = e.at;
            m_spiralUntil = std::max(m_spiralUntil, m_frame + 2);
        }
        m_lastSpecialFrame = index;
        // A laser just out of the boss and aimed our way: its strip, even
        // when no picture warned of it (the second boss's aimed volley comes
        // straight after its spiral once we are within its reach).
        const Math::Point2D at = me.GetPosition();
        const float toMe = AngleTo(e.at, at);
        for (const Seen& shot : m_shots) {
            const Projectile* laser = dynamic_cast<const Projectile*>(shot.object);
            if (shot.kind != Laser || !laser || Distance(shot.at, e.at) > 80.0f ||
                std::fabs(AngleDiff(laser->angle, toMe)) > 20.0f)
                continue;
            const float a = laser->angle * kPi / 180.0f;
            m_stripFrom = e.at;
            m_stripDir = Math::Vector2D(std::cos(a), std::sin(a));
            m_stripUntil = std::max(m_stripUntil, m_frame + 320);
        }
        // Before the volley that is aimed: its picture runs, no strip yet.
        m_bossPreparing = index != last && !(Shows(boss, "BOSS2") && m_volleys == 0);
        m_volleyImminent = m_bossPreparing && index == last - 1;
        return;
    }
}

void PlayerBot::Look(DozeroClass& me)
{
    std::unordered_map<int, Math::Point2D> seen;
    auto gather = [&](const Name* names, int count, std::vector<Seen>& out) {
        out.clear();
        for (int n = 0; n < count; ++n) {
            std::vector<Quillworks::GameObject*> found;
            Quillworks::GetGameObjectsByName(names[n].name, found);
            for (Quillworks::GameObject* o : found) {
                Seen s{o, o->GetPosition(), Math::Vector2D(0, 0), names[n].radius, names[n].kind};
                if (names[n].speed > 0.0f) {
                    const Projectile* shot = dynamic_cast<const Projectile*>(o);
                    const float a = (shot ? shot->angle : 0.0f) * kPi / 180.0f;
                    s.step = Math::Vector2D(std::cos(a) * names[n].speed, std::sin(a) * names[n].speed);
                } else {
                    auto last = m_lastPositions.find(o->GetID());
                    if (last != m_lastPositions.end()) {
                        const Math::Vector2D d(s.at.x - last->second.x, s.at.y - last->second.y);
                        if (std::hypot(d.x, d.y) < 40.0f)
                            s.step = d;
                    }
                    seen[o->GetID()] = s.at;
                }
                out.push_back(s);
            }
        }
    };
    gather(kEnemies, int(sizeof kEnemies / sizeof kEnemies[0]), m_enemies);
    gather(kShots, int(sizeof kShots / sizeof kShots[0]), m_shots);
    gather(kPacks, int(sizeof kPacks / sizeof kPacks[0]), m_packs);
    m_lastPositions.swap(seen);
    // The troll shows nothing while it has vanished: nothing to aim at.
    m_enemies.erase(std::remove_if(m_enemies.begin(), m_enemies.end(),
                                   [](const Seen& s) { return s.kind == Troll && s.object->GetOpacity() <= 0.0f; }),
                    m_enemies.end());
    // A minion that fades from sight is still there: kept where it was last
    // seen going, out of the aim but in the way.
    std::unordered_map<int, Glimpse> glimpses;
    for (Seen& e : m_enemies) {
        const int id = e.object->GetID();
        if (e.object->GetOpacity() > 0.05f) {
            glimpses[id] = Glimpse{e.at, e.step, m_frame};
            continue;
        }
        auto last = m_glimpses.find(id);
        if (last == m_glimpses.end())
            continue;
        glimpses[id] = last->second;
        e.hidden = true;
        e.at = InArena(Along(last->second.at, last->second.step, float(std::min(m_frame - last->second.frame, 30))));
        e.step = last->second.step;
    }
    m_glimpses.swap(glimpses);

    m_partner = Quillworks::FindObject<DozeroClass>(m_player == 1 ? "dozero2" : "dozero1");
    m_twoPlayers = m_twoPlayers || m_partner != nullptr;
    m_pellet = nullptr;
    std::vector<Quillworks::GameObject*> pellets;
    Quillworks::GetGameObjectsByName("paintrocket", pellets);
    for (Quillworks::GameObject* o : pellets) {
        const DozeroProjectile* p = dynamic_cast<const DozeroProjectile*>(o);
        const Quillworks::Sprite* s = dynamic_cast<const Quillworks::Sprite*>(o);
        if (p && s && p->ownerId == me.GetID() && s->GetCurrentFrameIndex() == 0)
            m_pellet = o;
    }
    // A pack taken shows as health or a bomb gained without a level-up;
    // a bomb set off as one bomb less.
    if (m_healthSeen >= 0.0f && me.level == m_levelSeen && me.health >= m_healthSeen + 19.0f)
        ++m_packsTaken;
    if (m_bombsSeen >= 0 && me.bombs == m_bombsSeen + 1)
        ++m_packsTaken;
    if (m_bombsSeen >= 0 && me.bombs < m_bombsSeen)
        m_bombsUsed += m_bombsSeen - me.bombs;
    m_levelSeen = me.level;
    m_healthSeen = me.health;
    m_bombsSeen = me.bombs;
}

PlayerBot::Seen* PlayerBot::ChooseTarget(const DozeroClass& me)
{
    const Math::Point2D at = me.GetPosition();
    Seen* boss = nullptr;
    Seen* best = nullptr;
    float bestScore = 1e9f;
    for (Seen& e : m_enemies) {
        if (e.hidden)
            continue;
        if (IsBoss(e.kind)) {
            boss = &e;
            continue;
        }
        float score = Distance(at, e.at);
        // Still outside the arena: far off, and walking in anyway; unless it
        // is already at our side on the edge.
        if (score > 150.0f && (e.at.x < Actors::ArenaLeft - 30 || e.at.x > Actors::ArenaRight + 30 ||
            e.at.y < Actors::ArenaBottom - 30 || e.at.y > Actors::ArenaTop + 30))
            score += 250.0f;
        if (e.object->GetID() == m_targetId)
            score -= 60.0f;
        if (score < bestScore) {
            bestScore = score;
            best = &e;
        }
    }
    // A boss is the target unless a minion is close enough to hurt.
    if (boss && (!best || bestScore > 200.0f))
        best = boss;
    m_targetId = best ? best->object->GetID() : -1;
    return best;
}

float PlayerBot::Range(const DozeroClass& me) const
{
    switch (me.character) {
    case GameRecord::CharacterCS:
        return 12.5f * float(std::min(15 + 2 * (me.level / 4), 23));
    case GameRecord::CharacterMath:
        return 480.0f;
    default:
        return 300.0f;
    }
}

float PlayerBot::IdealDistance(const DozeroClass& me, const Seen* target) const
{
    float ideal = me.character == GameRecord::CharacterCS ? Range(me) * 0.85f
                  : me.character == GameRecord::CharacterMath ? 240.0f
                                                               : 200.0f;
    if (target && target->kind == LaserBoss)
        ideal = Kites(me, *target)                         ? (kKiteNear + kKiteFar) * 0.5f
                : me.character == GameRecord::CharacterMath && IsSecondBoss(*target) ? 200.0f
                : me.character == GameRecord::CharacterMath ? 505.0f
                : m_bossPreparing                         ? 460.0f
                                                          : std::max(ideal, 175.0f);
    // The troll steps out of the way of shots it sees coming from afar: fire
    // from so close that they are on it before it moves.
    if (target && target->kind == Troll)
        ideal = 40.0f;
    return ideal;
}

// Hurt, or the one of two whose fall would end the game: everything kept
// further off.
float PlayerBot::Wary(const DozeroClass& me) const
{
    return me.health < me.maxHealth * kWaryHealth || Anchor() ? 2.0f : 1.0f;
}

float PlayerBot::Cost(const DozeroClass& me, const Seen* target, const Math::Point2D& from,
                      const Math::Point2D& to, int frames) const
{
    float c = 0.0f;
    for (const Seen& e : m_enemies) {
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
            break;
        case Shooter:
            safe = 90.0f;
            break;
        case LaserBoss:
            safe = 160.0f;
            weight = 12.0f;
            // Out of its volleys' reach at every step, and in the arrows'.
            if (Kites(me, e)) {
                if (d < kKiteNear)
                    c += 300.0f * (kKiteNear - d) * (kKiteNear - d);
                if (d > kKiteFar)
                    c += 0.5f * (d - kKiteFar) * (d - kKiteFar);
            }
            break;
        case Troll:
            safe = 0.0f;
            break;
        default:
            safe = 110.0f;
            break;
        }
        safe *= Wary(me) > 1.0f ? 1.3f : 1.0f;
        if (d < safe)
            c += weight * (safe - d) * (safe - d);
        // A crowd closing in: room to walk matters before it is too late.
        if (!IsBoss(e.kind) && d < 260.0f)
            c += Wary(me) * 0.4f * (260.0f - d);
    }
    // Before an aimed volley: far enough off that its lasers take their time.
    if (m_bossPreparing)
        for (const Seen& e : m_enemies)
            if (e.kind == LaserBoss) {
                const float d = Distance(to, e.at);
                if (d < 470.0f)
                    c += 0.2f * (470.0f - d) * (470.0f - d);
            }
    // Just before an aimed volley: on the move across the boss's aim.
    if (m_volleyImminent) {
        for (const Seen& e : m_enemies) {
            if (e.kind != LaserBoss)
                continue;
            const Math::Vector2D move(to.x - from.x, to.y - from.y);
            const float length = std::hypot(move.x, move.y);
            const float r = std::max(Distance(from, e.at), 1.0f);
            const Math::Vector2D out((from.x - e.at.x) / r, (from.y - e.at.y) / r);
            const float across = length > 0.5f ? std::fabs(move.x * out.y - move.y * out.x) / length : 0.0f;
            c += 600.0f * (1.0f - across);
        }
    }
    // The aimed volley's lasers all fly one strip, out from the boss; our
    // shield stops them.
    const bool shielded = me.character == GameRecord::CharacterMath && m_frame < m_anchorUntil;
    if (m_frame < m_stripUntil && !shielded) {
        const Math::Vector2D v(to.x - m_stripFrom.x, to.y - m_stripFrom.y);
        const float along = v.x * m_stripDir.x + v.y * m_stripDir.y;
        const float lateral = std::fabs(v.x * m_stripDir.y - v.y * m_stripDir.x);
        const float clear = 50.0f + kPlayerRadius + 16.0f;
        if (along > -40.0f && lateral < clear)
            c += 4000.0f + 8000.0f * (1.0f - lateral / clear);
    }
    // The spiral's twelve rays, 30 degrees apart.
    if (m_frame < m_spiralUntil) {
        const float d = Distance(to, m_spiralFrom);
        const float a = AngleTo(m_spiralFrom, to);
        const float off = std::fabs(AngleDiff(a, 30.0f * std::round(a / 30.0f)));
        const float lateral = d * std::sin(off * kPi / 180.0f);
        const float clear = 50.0f + kPlayerRadius + 10.0f;
        if (lateral < clear)
            c += 5000.0f * (1.0f - lateral / clear);
        // The gaps between the rays widen with the distance.
        if (d < 580.0f)
            c += 0.3f * (580.0f - d) * (580.0f - d);
    }
    // A minion on its rush goes straight and through everything, like a shot.
    for (const Seen& e : m_enemies) {
        if (IsBoss(e.kind) || std::hypot(e.step.x, e.step.y) < 12.0f)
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
    for (const Seen& s : m_shots) {
        // Slow shots are seen coming from further off. A zap holds its
        // player still for half a second, open to everything else: kept
        // clear of by more.
        const int horizon = s.kind == Laser ? 26 : s.kind == Zap ? 70 : 50;
        const float clear = s.radius + kPlayerRadius + (s.kind == Zap ? 14.0f : 0.0f);
        const float weight = s.kind == Zap ? 12000.0f : 6000.0f;
        for (int t = 0; t <= horizon; ++t) {
            const float f = std::min(float(t) / float(frames), 1.0f);
            const Math::Point2D me2(from.x + (to.x - from.x) * f, from.y + (to.y - from.y) * f);
            const Math::Point2D shot = Along(s.at, s.step, float(t));
            if (Distance(me2, shot) < clear) {
                c += weight * (1.0f - float(t) / float(horizon + 2));
                break;
            }
        }
    }

    // A pack when one is needed, else the target at the weapon's distance.
    const Seen* pack = nullptr;
    float packDistance = 1e9f;
    const bool hurt = me.health < me.maxHealth - 15.0f;
    const bool shortOfBombs = me.bombs < me.maxBombs;
    for (const Seen& p : m_packs) {
        if ((p.kind == HealthPack && !hurt) || (p.kind == BombPack && !shortOfBombs))
            continue;
        float d = Distance(from, p.at);
        if (p.kind == BombPack)
            d += 150.0f;
        if (d < packDistance) {
            packDistance = d;
            pack = &p;
        }
    }
    // Below 60 % a pack anywhere in the arena is worth the walk.
    const float reach = me.health < me.maxHealth * 0.6f ? 1400.0f : 400.0f;
    if (pack && packDistance < reach) {
        c += 1.5f * Distance(to, pack->at);
    } else if (target) {
        const float d = Distance(to, Along(target->at, target->step, float(frames)));
        const float ideal = IdealDistance(me, target) + (Wary(me) > 1.0f && !IsBoss(target->kind) ? 120.0f : 0.0f);
        c += 0.03f * (d - ideal) * (d - ideal);
    } else {
        c += 0.002f * (to.x * to.x + to.y * to.y);
    }

    // Room to step aside: more of it when a volley is coming.
    const float margin = m_bossPreparing ? 110.0f : 60.0f;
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
    if (m_partner) {
        const float d = Distance(to, m_partner->GetPosition());
        if (d < 70.0f)
            c += (70.0f - d) * (70.0f - d);
    }
    if (m_frame < m_anchorUntil) {
        const float keep = me.character == GameRecord::CharacterCS ? 140.0f : 20.0f;
        // Behind the shield as a laser boss sees it: its lasers touch the
        // shield before they reach us.
        Math::Point2D spot = m_anchor;
        for (const Seen& e : m_enemies)
            if (e.kind == LaserBoss && me.character == GameRecord::CharacterMath) {
                const float r = std::max(Distance(m_anchor, e.at), 1.0f);
                spot = Along(m_anchor, Math::Vector2D((m_anchor.x - e.at.x) / r, (m_anchor.y - e.at.y) / r), 25.0f);
            }
        const float d = Distance(to, spot);
        if (d > keep)
            c += 20.0f * (d - keep) * (d - keep);
    }
    return c;
}

int PlayerBot::ChooseMove(const DozeroClass& me, const Seen* target)
{
    const float step = me.speed * me.speedFactor * 2.5f;
    const int frames = 10;
    const Math::Point2D from = me.GetPosition();
    // Keeping one's way matters most while a boss's lasers come.
    const float steady = m_bossPreparing || m_frame < m_stripUntil ? 150.0f : 5.0f;
    // The troll's lasers pass 80 either side of where its target stands:
    // standing still lets them by, walking may step into one.
    for (const Seen& s : m_shots)
        if (s.kind == Laser && std::strcmp(s.object->GetName().c_str(), "trolllaser") == 0 &&
            Distance(from, s.at) < 600.0f) {
            m_lastMove = 0;
            return 0;
        }
    int best = 0;
    float bestCost = 1e30f;
    for (int m = 0; m < 9; ++m) {
        const Math::Point2D to =
            InArena(Math::Point2D(from.x + kMoves[m][0] * step * frames, from.y + kMoves[m][1] * step * frames));
        float c = Cost(me, target, from, to, frames);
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

float PlayerBot::AimFor(const DozeroClass& me, const Seen& target) const
{
    const float speed = me.character == GameRecord::CharacterArt ? 6.25f : 12.5f;
    const Math::Point2D at = me.GetPosition();
    const float t = std::min(Distance(at, target.at) / speed, 50.0f);
    float angle = AngleTo(at, Along(target.at, target.step, t));
    // The arrows fly 20 degrees either side of the aim: one goes straight.
    // Close to a boss both reach it: aimed at its middle.
    if (me.character == GameRecord::CharacterMath && !(IsBoss(target.kind) && Distance(at, target.at) < 160.0f))
        angle -= 20.0f;
    return angle;
}

bool PlayerBot::WantsFire(const DozeroClass& me, const Seen& target, float aimError)
{
    const float d = Distance(me.GetPosition(), target.at) - target.radius * 0.5f;
    switch (me.character) {
    case GameRecord::CharacterCS:
        return d < Range(me) + 10.0f && std::fabs(aimError) < 25.0f;
    case GameRecord::CharacterMath:
        // The straight arrow still reaches a boss's edge from the kiting band.
        return d < (IsSecondBoss(target) ? kKiteFar : Range(me)) && std::fabs(aimError) < 8.0f;
    default:
        break;
    }
    // The pellet: burst it on whatever it reaches, else fire when aimed.
    if (m_pellet) {
        for (const Seen& e : m_enemies)
            if (Distance(m_pellet->GetPosition(), e.at) < e.radius * 0.8f + 6.0f)
                return true;
        return false;
    }
    return m_frame - m_lastShot > 31 && d < Range(me) && std::fabs(aimError) < 5.0f;
}

bool PlayerBot::WantsBomb(const DozeroClass& me) const
{
    if (me.bombs <= 0 || m_frame - m_lastBomb < 305)
        return false;
    const Math::Point2D at = me.GetPosition();
    int inBox = 0, near = 0, shotsNear = 0;
    bool bossInBox = false;
    for (const Seen& e : m_enemies) {
        if (std::fabs(e.at.x - at.x) < 600.0f && std::fabs(e.at.y - at.y) < 600.0f) {
            ++inBox;
            bossInBox = bossInBox || IsBoss(e.kind);
        }
        if (Distance(at, e.at) < 180.0f)
            ++near;
    }
    bool laserComing = false;
    for (const Seen& s : m_shots) {
        if (Distance(at, s.at) < 250.0f)
            ++shotsNear;
        // A laser about to pass through us.
        if (s.kind == Laser)
            for (int t = 0; t <= 8 && !laserComing; ++t)
                laserComing = Distance(at, Along(s.at, s.step, float(t))) < s.radius + kPlayerRadius;
    }
    const float health = me.health / me.maxHealth;
    bool bossFight = false, volleyNear = false;
    for (const Seen& e : m_enemies) {
        bossFight = bossFight || IsBoss(e.kind);
        volleyNear = volleyNear || (e.kind == LaserBoss && m_volleyImminent && Distance(at, e.at) < 520.0f);
    }
    // Bombs are kept for the bosses unless things go badly.
    const bool crowded = health < 0.25f && (near >= 2 || shotsNear >= 3);
    switch (me.character) {
    case GameRecord::CharacterArt:
        // Every rocket homes, and the troll does not step out of their way
        // as it does for the pellets: a boss takes three of them.
        return bossInBox || (!bossFight && health < 0.3f && inBox >= 4);
    case GameRecord::CharacterCS:
        // The field: faster and tougher while a volley comes.
        return crowded || volleyNear;
    default:
        // The shield stops the lasers that reach it: kept for the bosses'
        // volleys unless death is near.
        if (!bossFight)
            return crowded && health < 0.15f;
        return crowded || volleyNear || laserComing;
    }
}

void PlayerBot::SetAim(PlayInput& input, const DozeroClass& me, float angle)
{
    if (m_player == 1) {
        const float d = AngleDiff(angle, me.aimAngle);
        input.Hold(Keys::J, d > 2.5f);
        input.Hold(Keys::L, d < -2.5f);
        return;
    }
    const Quillworks::GameObject* camera = Quillworks::FindObject<Quillworks::GameObject>("camera0");
    const Math::Point2D c = camera ? camera->GetPosition() : Math::Point2D(0, 0);
    const float a = angle * kPi / 180.0f;
    const Math::Point2D w(me.GetPositionX() + std::cos(a) * 60.0f, me.GetPositionY() + std::sin(a) * 60.0f);
    input.PlaceCursor(int(std::lround(w.x - c.x + PlayInput::Width / 2)),
                      PlayInput::Height - 1 - int(std::lround(w.y - c.y + PlayInput::Height / 2)));
}

void PlayerBot::Press(PlayInput& input, int key, int button, bool down)
{
    if (m_player == 1)
        input.Hold(key, down);
    else
        input.HoldButton(button, down);
}

void PlayerBot::Play(PlayInput& input)
{
    ++m_frame;
    const bool one = m_player == 1;
    const int keys[4] = {one ? Keys::D : Keys::Right, one ? Keys::A : Keys::Left, one ? Keys::W : Keys::Up,
                         one ? Keys::S : Keys::Down};
    DozeroClass* me = Quillworks::FindObject<DozeroClass>(one ? "dozero1" : "dozero2");
    if (!me) {
        for (int k : keys)
            input.Hold(k, false);
        Press(input, one ? Keys::K : 0, 0, false);
        Press(input, one ? Keys::N : 0, 2, false);
        if (one)
            input.Hold(Keys::J, false), input.Hold(Keys::L, false);
        m_fireHeld = m_bombHeld = false;
        m_healthSeen = -1.0f;
        m_bombsSeen = -1;
        return;
    }
    Look(*me);
    WatchBoss(*me);
    Seen* target = ChooseTarget(*me);

    const int move = ChooseMove(*me, target);
    input.Hold(keys[0], kMoves[move][0] > 0);
    input.Hold(keys[1], kMoves[move][0] < 0);
    input.Hold(keys[2], kMoves[move][1] > 0);
    input.Hold(keys[3], kMoves[move][1] < 0);

    bool fire = false;
    if (target) {
        const float aim = AimFor(*me, *target);
        SetAim(input, *me, aim);
        fire = WantsFire(*me, *target, AngleDiff(aim, me->aimAngle));
    } else if (one) {
        input.Hold(Keys::J, false);
        input.Hold(Keys::L, false);
    }
    if (me->character == GameRecord::CharacterArt) {
        // A press is what counts: let go in between.
        fire = fire && !m_fireHeld;
        if (fire && !m_pellet)
            m_lastShot = m_frame;
    }
    Press(input, Keys::K, 0, fire);
    m_fireHeld = fire;

    const bool bomb = !m_bombHeld && WantsBomb(*me);
    Press(input, Keys::N, 2, bomb);
    m_bombHeld = bomb;
    if (bomb) {
        m_lastBomb = m_frame;
        if (me->character != GameRecord::CharacterArt) {
            m_anchor = me->GetPosition();
            m_anchorUntil = m_frame + (me->character == GameRecord::CharacterCS ? 590 : 290);
        }
    }
}
