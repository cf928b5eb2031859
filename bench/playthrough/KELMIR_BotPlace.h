#pragma once

#include "bench/playthrough/KELMIR_BotSeen.h"

class BossWatch;
class BotSight;
class BotTactics;
class BotUlDra;
class DozeroClass;

// Where a programmed player walks: each of its nine moves scored by the
// danger ahead (enemies, shots, a boss's lasers, edges and corners) and by
// the distance to its target or a pack it needs. Kept apart as the largest
// and most tuned part of its thinking.
class BotPlace {
public:
    // Standing still, then the eight ways on the keys: x and y steps.
    static const int Moves[9][2];

    BotPlace(const BotSight& sight, const BossWatch& watch, const BotTactics& tactics);

    // Ul-Dra's own weighing of places, added to the rest.
    void SetUlDra(const BotUlDra* ulDra) { m_ulDra = ulDra; }
    // The move for the next frame, an index into Moves; straight to the
    // partner if `toPartner`.
    int ChooseMove(const DozeroClass& me, const BotSeen* target, bool toPartner = false);

private:
    float Cost(const DozeroClass& me, const BotSeen* target, const Math::Point2D& from, const Math::Point2D& to,
               int frames) const;
    // How hemmed in the way of a move gets over the next second: the
    // minions that would be on us there and the walls and corners it leads
    // to. Only a crowd makes it count.
    float Room(const DozeroClass& me, const Math::Point2D& from, int move, float step) const;

    const BotSight& m_sight;
    const BossWatch& m_watch;
    const BotTactics& m_tactics;
    int m_lastMove;
    int m_crowd; // minions within 400 this frame
    // A shield of Zub-Arkwel's to stand in against the troll's lasers.
    const Quillworks::GameObject* m_shield = nullptr;
    const BotUlDra* m_ulDra = nullptr;
};
