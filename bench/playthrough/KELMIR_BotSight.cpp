/*
 * Builds each frame's view of the arena from objects found by name. Enemies, shots and packs each
 * go into their own list, and each entry gets an estimated motion per frame. Enemies that fade out
 * are kept at a projected position. The view also records the partner and this player's own
 * pellet. Look reads m_frame but never advances it, so the caller must call NextFrame as well.
 */
#include "bench/playthrough/KELMIR_BotSight.h"

#include "bench/playthrough/KELMIR_BotGeometry.h"

#include "framework/Quillworks_FindObject.h"
#include "framework/Quillworks_GameObject.h"
#include "framework/Quillworks_Sprite.h"
#include "game/players/KELMIR_DozeroClass.h"
#include "game/bombs/KELMIR_DozeroProjectile.h"

#include <algorithm>
#include <cmath>

using namespace BotGeometry;
using namespace BotKinds;

namespace {

// One row of the lookup tables: the name to search for and what to record about each match.
struct Name {
    const char* name;
    int kind;
    float radius;
    float speed; // shots: units per frame
};

// What the arena holds, by the names its objects go by. Radii are what a
// player takes for each one's reach on the screen.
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
const Name kPacks[] = {{"healthpack", HealthPack, 10, 0}, {"bombpack", BombPack, 10, 0}};

} // namespace

BotSight::BotSight(int player)
    : m_player(player), m_frame(0), m_partner(nullptr), m_twoPlayers(false), m_pellet(nullptr)
{
}

void BotSight::Look(const DozeroClass& me)
{
    // Collects this frame's positions, which are swapped into m_lastPositions after all three
    // lists are gathered.
    std::unordered_map<int, Math::Point2D> seen;
    auto gather = [&](const Name* names, int count, std::vector<BotSeen>& out) {
        out.clear();
        for (int n = 0; n < count; ++n) {
            std::vector<Quillworks::GameObject*> found;
            Quillworks::GetGameObjectsByName(names[n].name, found);
            for (Quillworks::GameObject* o : found) {
                BotSeen s{o, o->GetPosition(), Math::Vector2D(0, 0), names[n].radius, names[n].kind};
                // A shot's motion comes from its own angle, in degrees, and the table speed. For
                // example, 25 units at 90 degrees gives a step of about (0, 25).
                if (names[n].speed > 0.0f) {
                    const Projectile* shot = dynamic_cast<const Projectile*>(o);
                    const float a = (shot ? shot->angle : 0.0f) * kPi / 180.0f;
                    s.step = Math::Vector2D(std::cos(a) * names[n].speed, std::sin(a) * names[n].speed);
                } else {
                    // Other objects move by the difference from last frame's position. A jump of
                    // 40 or more leaves the step at zero.
                    auto last = m_lastPositions.find(o->GetID());
                    if (last != m_lastPositions.end()) {
                        const Math::Vector2D d(s.at.x - last->second.x, s.at.y - last->second.y);
                        if (std::hypot(d.x, d.y) < 40.0f)
                            s.step = d;
                    }
                    // Only non-shots are recorded, so an object missing this frame has no previous
                    // position next frame.
                    seen[o->GetID()] = s.at;
                }
                out.push_back(s);
            }
        }
    };
    gather(kEnemies, int(sizeof kEnemies / sizeof kEnemies[0]), m_enemies);
    gather(kShots, int(sizeof kShots / sizeof kShots[0]), m_shots);
    gather(kPacks, int(sizeof kPacks / sizeof kPacks[0]), m_packs);
    // Swapping drops the positions of objects that were not found this frame.
    m_lastPositions.swap(seen);
    // The troll shows nothing while it has vanished: nothing to aim at.
    m_enemies.erase(std::remove_if(m_enemies.begin(), m_enemies.end(),
                                   [](const BotSeen& s) { return s.kind == Troll && s.object->GetOpacity() <= 0.0f; }),
                    m_enemies.end());
    // A minion that fades from sight is still there: kept where it was last
    // seen going, out of the aim but in the way.
    std::unordered_map<int, Glimpse> glimpses;
    for (BotSeen& e : m_enemies) {
        const int id = e.object->GetID();
        // A visible enemy refreshes its glimpse with the current frame.
        if (e.object->GetOpacity() > 0.05f) {
            glimpses[id] = Glimpse{e.at, e.step, m_frame};
            continue;
        }
        // A faded enemy that was never seen visible keeps its raw position and is not marked
        // hidden.
        auto last = m_glimpses.find(id);
        if (last == m_glimpses.end())
            continue;
        // The old glimpse is carried over unchanged, so its frame still counts from the last time
        // the enemy was seen.
        glimpses[id] = last->second;
        e.hidden = true;
        // The enemy is projected along its last step for at most 30 frames. For example, one seen
        // 50 frames ago is placed 30 steps on.
        e.at = InArena(Along(last->second.at, last->second.step, float(std::min(m_frame - last->second.frame, 30))));
        e.step = last->second.step;
    }
    m_glimpses.swap(glimpses);

    // Player 1's partner is "dozero2", and any other player's partner is "dozero1".
    m_partner = Quillworks::FindObject<DozeroClass>(m_player == 1 ? "dozero2" : "dozero1");
    // Once a partner has been seen, this stays true even after the partner is gone.
    m_twoPlayers = m_twoPlayers || m_partner != nullptr;
    m_pellet = nullptr;
    std::vector<Quillworks::GameObject*> pellets;
    Quillworks::GetGameObjectsByName("paintrocket", pellets);
    for (Quillworks::GameObject* o : pellets) {
        const DozeroProjectile* p = dynamic_cast<const DozeroProjectile*>(o);
        const Quillworks::Sprite* s = dynamic_cast<const Quillworks::Sprite*>(o);
        // Only this player's own paint rockets showing their first sprite frame count. If several
        // match, the last one found is kept.
        if (p && s && p->ownerId == me.GetID() && s->GetCurrentFrameIndex() == 0)
            m_pellet = o;
    }
}
