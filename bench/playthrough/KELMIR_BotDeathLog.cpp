/*
 * Records, for one player, where its lost health came from. Watch runs once a frame and fills one
 * slot of three 240-frame rings: health lost, its blamed source, and whether the player was held.
 * It also keeps totals for the whole life and, every tenth frame, notes nearby minions and the
 * distance to a boss. Blame names a source from the size of the loss. When the player vanishes
 * after a living frame, Fall prints the rings and adds to the run counts that Summary prints.
 */
#include "bench/playthrough/KELMIR_BotDeathLog.h"

#include "framework/Quillworks_FindObject.h"
#include "framework/Quillworks_GameObject.h"
#include "game/KELMIR_ActorSupport.h"
#include "game/players/KELMIR_DozeroClass.h"
#include "game/KELMIR_GameRecord.h"
#include "game/KELMIR_GameTables.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <initializer_list>
#include <vector>

namespace {

// `shot` places a source in the first pass of Blame's fallback and in the per-frame list of shots
// near the player.
struct Source {
    const char* name;
    float reach; // from the player's middle, where it touches
    bool shot;
};

// Order matters in Blame's fallback: the first source with an object inside its reach wins, not
// the nearest overall.
const Source kSources[] = {
    {"bosslaser", 110, true},  {"trolllaser", 80, true}, {"squarebullet", 75, true}, {"current", 75, true},
    {"geometrash", 100, false}, {"exyour", 95, false},   {"exyournot", 95, false},   {"boss", 170, false},
    {"boss2", 160, false},      {"troll", 80, false},    {"quadripectoral", 60, false}, {"and", 60, false},
    {"andnot", 60, false},
};
} // namespace

BotDeathLog::BotDeathLog(int player)
    : m_player(player), m_frame(0), m_level(0), m_alive(false), m_health(0), m_maxHealth(0), m_bombs(0), m_x(0),
      m_y(0), m_heldFrames(), m_lost(), m_lifeHeld(0), m_bossNear(0), m_fallsWithBombs(0), m_cornered(0)
{
}

void BotDeathLog::Watch(const DozeroClass* me, int gameLevel)
{
    ++m_frame;
    // Each slot is reused every 240 frames and is cleared first, so a frame without a loss adds
    // nothing when Fall sums the rings.
    const int slot = m_frame % 240;
    m_lost[slot] = 0.0f;
    m_cause[slot].clear();
    m_heldFrames[slot] = 0;
    // A missing player after a living frame counts as one fall; Fall reads the position, health
    // and bombs kept from that last living frame.
    if (!me) {
        if (m_alive)
            Fall();
        m_lifeHurt.clear();
        m_lifeHeld = 0;
        m_alive = false;
        return;
    }
    const float x = me->GetPositionX(), y = me->GetPositionY();
    // Only a drop of more than 0.001 after a living frame counts, so the first frame in the arena
    // is never compared against the zero health kept while absent.
    if (m_alive && me->health < m_health - 0.001f) {
        m_cause[slot] = Blame(*me, m_health - me->health);
        if (m_cause[slot].empty())
            m_cause[slot] = "unseen";
        m_lost[slot] = m_health - me->health;
        m_lifeHurt[m_cause[slot]] += m_lost[slot];
    }
    // Gathered after Blame, so Blame sees the shots of the previous frame, while a bullet that hit
    // was still there.
    m_shotsNear.clear();
    for (const Source& s : kSources) {
        if (!s.shot)
            continue;
        std::vector<Quillworks::GameObject*> found;
        Quillworks::GetGameObjectsByName(s.name, found);
        for (Quillworks::GameObject* o : found)
            if (std::hypot(o->GetPositionX() - x, o->GetPositionY() - y) < 150.0f)
                m_shotsNear.push_back(Shot{s.name, o->GetPositionX(), o->GetPositionY()});
    }
    m_heldFrames[slot] = me->speedFactor < 0.05f ? 1 : 0;
    m_lifeHeld += m_heldFrames[slot];
    m_alive = true;
    m_health = me->health;
    m_maxHealth = me->maxHealth;
    m_bombs = me->bombs;
    m_x = x;
    m_y = y;
    m_level = gameLevel;
    // These name searches run on every tenth frame only. The boss distance is that of the last of
    // boss, boss2 and troll found; it keeps its old value when none is found.
    if (m_frame % 10 == 0) {
        m_near.clear();
        for (int k = 0; k < GameRecord::MinionKindCount; ++k) {
            const char* kind = GameRecord::KindName(k);
            std::vector<Quillworks::GameObject*> found;
            Quillworks::GetGameObjectsByName(kind, found);
            int n = 0;
            for (Quillworks::GameObject* o : found)
                n += std::hypot(o->GetPositionX() - x, o->GetPositionY() - y) < 250.0f;
            if (n > 0)
                m_near += std::string(" ") + kind + "x" + std::to_string(n);
        }
        m_bossNear = 0;
        for (const char* kind : {"boss", "boss2", "troll"})
            if (Quillworks::GameObject* b = Quillworks::FindObject<Quillworks::GameObject>(kind))
                m_bossNear = int(std::hypot(b->GetPositionX() - x, b->GetPositionY() - y));
    }
}

// A loss of health tells its source by its size: each kind of shot and of
// strike does its own damage at the difficulty the enemy came with. The
// nearest enemy of the kind struck; a shot that hits may be gone already.
std::string BotDeathLog::Blame(const DozeroClass& me, float lost) const
{
    // Clamped to at least 1, so that level 1 is always tried even at difficulty 0.
    const int difficulty = std::max(Actors::Record().difficulty, 1);
    const float x = me.GetPositionX(), y = me.GetPositionY();
    // Returns the listed name whose object lies nearest the player under `reach`, or empty when
    // none is that close.
    auto nearest = [&](std::initializer_list<const char*> names, float reach) -> std::string {
        std::string who;
        float best = reach;
        for (const char* name : names) {
            std::vector<Quillworks::GameObject*> found;
            Quillworks::GetGameObjectsByName(name, found);
            for (Quillworks::GameObject* o : found) {
                const float d = std::hypot(o->GetPositionX() - x, o->GetPositionY() - y);
                if (d < best)
                    best = d, who = name;
            }
        }
        return who;
    };
    // Expected damage is divided by defence, with a 4 % tolerance plus 0.01. With defence 2, a
    // 12-point strike expects 6 and is accepted from 5.75 to 6.25.
    const auto near = [&](float expected) {
        return std::fabs(lost - expected / me.defence) < 0.04f * expected / me.defence + 0.01f;
    };
    const struct {
        GameTables::ShotKind kind;
        const char* name;
    } shots[] = {{GameTables::SquareBullet, "squarebullet"},
                 {GameTables::CurrentZap, "current"},
                 {GameTables::BossLaser, "bosslaser"},
                 {GameTables::TrollLaser, "trolllaser"}};
    // Levels run from the current difficulty down to 1, and shots are tried before strikes at each
    // level. A laser match is named by the nearest laser of either kind within 400.
    for (int k = difficulty; k >= 1; --k) {
        for (const auto& shot : shots)
            if (near(GameTables::ShotDamage(shot.kind, k))) {
                if (shot.kind != GameTables::BossLaser && shot.kind != GameTables::TrollLaser)
                    return shot.name;
                const std::string laser = nearest({"bosslaser", "trolllaser"}, 400.0f);
                return laser.empty() ? shot.name : laser;
            }
        // Minion strikes do 4 per level and boss strikes 10, so at level 3 they do 12 and 30.
        if (near(4.0f + 4.0f * float(k - 1))) {
            const std::string who = nearest({"geometrash", "exyour", "exyournot"}, 200.0f);
            return who.empty() ? "strike" : who;
        }
        if (near(10.0f + 10.0f * float(k - 1))) {
            const std::string who = nearest({"boss", "boss2", "troll"}, 300.0f);
            return who.empty() ? "bossstrike" : who;
        }
    }
    // Several at once: the closest thing touching, shots before enemies.
    for (int pass = 0; pass < 2; ++pass)
        for (const Source& s : kSources)
            if (s.shot == (pass == 0)) {
                // Pass 0 checks shot sources and pass 1 checks enemies.
                const std::string who = nearest({s.name}, s.reach);
                if (!who.empty())
                    return who;
            }
    // As a last resort, Blame picks a shot that was within 100 on the previous frame, since it may
    // have been used up by the hit.
    for (const Shot& shot : m_shotsNear)
        if (std::hypot(shot.x - x, shot.y - y) < 100.0f)
            return shot.name;
    return "unseen";
}

void BotDeathLog::Fall()
{
    std::map<std::string, float> hurt;
    int held = 0;
    for (int i = 0; i < 240; ++i) {
        if (!m_cause[i].empty())
            hurt[m_cause[i]] += m_lost[i];
        held += m_heldFrames[i];
    }
    std::string told, life;
    for (const auto& h : hurt)
        told += " " + h.first + ":" + std::to_string(int(h.second));
    // worst is the cause with the largest loss over the whole life, or "none" when nothing was
    // lost.
    std::string worst = "none";
    float most = 0.0f;
    for (const auto& h : m_lifeHurt) {
        life += " " + h.first + ":" + std::to_string(int(h.second));
        if (h.second > most)
            most = h.second, worst = h.first;
    }
    // These are the distances to the nearest side on each axis. A corner needs both under 120, an
    // edge needs either under 80, and a corner is printed ahead of an edge.
    const float edgeX = std::min(m_x - Actors::ArenaLeft, Actors::ArenaRight - m_x);
    const float edgeY = std::min(m_y - Actors::ArenaBottom, Actors::ArenaTop - m_y);
    const bool corner = edgeX < 120.0f && edgeY < 120.0f;
    const bool edge = edgeX < 80.0f || edgeY < 80.0f;
    std::printf("  FALL P%d level %d at (%.0f,%.0f)%s max %.0f bombs %d held %d/240 boss %d | hurt%s | life%s held %d | near%s\n",
                m_player, m_level, m_x, m_y, corner ? " CORNER" : edge ? " EDGE" : "", m_maxHealth, m_bombs, held,
                m_bossNear, told.c_str(), life.c_str(), m_lifeHeld, m_near.c_str());
    ++m_fallsAt[m_level];
    ++m_fallsBy[worst];
    m_fallsWithBombs += m_bombs > 0;
    m_cornered += corner;
}

void BotDeathLog::Summary() const
{
    // The maps print in key order: levels ascending, causes by name.
    std::printf("falls P%d by level:", m_player);
    for (const auto& f : m_fallsAt)
        std::printf(" %d:%d", f.first, f.second);
    std::printf("\nfalls P%d by what hurt most:", m_player);
    for (const auto& f : m_fallsBy)
        std::printf(" %s:%d", f.first.c_str(), f.second);
    std::printf("\nfalls P%d with bombs left %d, in a corner %d\n", m_player, m_fallsWithBombs, m_cornered);
}
