#pragma once

#include "KELMIR_BotSeen.h"

#include <vector>

class DozeroClass;

// The troll steps aside from every arrow that would meet it, but always the
// same way: off the arrow's line and away from it on both axes, fast, for a
// set time in which it does not step aside again. A volley of arrows fans
// out; aimed right, the arrow that sends it aside is not the one that meets
// it. This plays the volley and the troll's steps forward a few dozen frames
// for each way the aim can point, so that the player turns to the aim that
// lands the most arrows and fires only when some will land.
class BotTroll {
public:
    BotTroll();

    // Arrows that the player's next volley would land with this aim, in
    // degrees, the arrows already in flight taken into account.
    int Hits(const DozeroClass& me, const BotSeen& troll, float aim) const;
    // The aim with the most such hits, the nearest to the current one of
    // those; the current aim when no aim lands any.
    float BestAim(const DozeroClass& me, const BotSeen& troll) const;

private:
    struct Arrow {
        Math::Point2D at;
        Math::Vector2D step;
        int life;
        bool ours; // of the volley being weighed
    };
    void GatherFlying() const;

    mutable std::vector<Arrow> m_flying;
};
