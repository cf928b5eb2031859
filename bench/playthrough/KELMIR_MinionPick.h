#pragma once

#include "bench/playthrough/KELMIR_BotSeen.h"

#include "math/Math_Point2D.h"

class BotSight;

// The minion to take first from `at`: the nearest, the ones that shoot
// first, one still walking in from outside the arena late; the last target
// `keepId` a little ahead, so the aim does not flit. Minions for which
// `passOver` says so come last and lose that lead. Also tells the boss seen.
struct MinionPick {
    const BotSeen* best = nullptr;
    float score = 1e9f;
    const BotSeen* boss = nullptr;
};
MinionPick PickMinion(const BotSight& sight, const Math::Point2D& at, int keepId,
                      bool (*passOver)(const BotSeen&) = nullptr);
