#pragma once

#include "bench/playthrough/KELMIR_BotSeen.h"

#include <vector>

class DozeroClass;
class TrollClass;
namespace Quillworks {
class GameObject;
}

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
    // `delay`: the volley leaves that many frames from now.
    int Hits(const DozeroClass& me, const BotSeen& troll, float aim, int delay = 0) const;
    // The aim with the most such hits, the nearest to the current one of
    // those; the current aim when no aim lands any.
    float BestAim(const DozeroClass& me, const BotSeen& troll) const;
    // Through its volleys the troll teleports every 16 frames to a point
    // told by its counters and by where the two players stand, around the
    // one nearer it as it leaves: told from the last frames of its vanish,
    // the volleys are weighed against where it will be and readied before
    // the bow is. Not told without a partner (`partner` null). Returns how
    // many landings are told.
    static bool Foreseen(const TrollClass& troll);
    int ForetellLeaps(const Quillworks::GameObject* troll, const Math::Point2D& me, const Math::Point2D* partner);
    struct Leap {
        Math::Point2D at;
        int frame; // from now, 0 the next
    };
    const Leap& Landing(int i) const { return m_leaps[i]; }

private:
    struct Arrow {
        Math::Point2D at;
        Math::Vector2D step;
        int life;
        bool ours; // of the volley being weighed
    };
    void GatherFlying() const;

    mutable std::vector<Arrow> m_flying;
    static const int kMostLeaps = 24;
    Leap m_leaps[kMostLeaps];
    int m_leapCount;
};
