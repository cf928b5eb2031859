#pragma once

#include "bench/playthrough/KELMIR_BotSeen.h"

class BossWatch;
class BotSight;
class DozeroClass;

// The pair against the second boss's spiral. Its rays leave along twelve
// fixed lines 30 degrees apart from where it stands still, one every three
// frames: whoever stands still far enough out between two lines is never
// touched, while whoever walks or is pinned in a corner crosses them. With
// two shields or more Zub-Arkwel stands it in one; else each player walks
// to a spot between two lines and keeps to it, Zub-Arkwel within reach so
// that the aimed volley that follows comes on its shield, Tor-Vin further
// off. With few shields left the pair takes its spots before the spiral is
// due, at the edge of its reach, where the gaps are wide. Past the boss's
// own level Ul-Dra, kept off it among its minions, takes no spot.
class BotSpiral {
public:
    BotSpiral(const BotSight& sight, const BossWatch& watch);

    // Once a frame, after the boss watch.
    void Watch(const DozeroClass& me);

    bool Active() const { return m_active; }
    // What standing at `to` costs while the spiral lasts.
    float Cost(const Math::Point2D& to) const;
    const Math::Point2D& Spot() const { return m_spot; }

    // How far a point is clear of the spiral's lines from `from`: below 0
    // it touches one.
    static float Clearance(const Math::Point2D& from, const Math::Point2D& p);

private:
    // A spot between two lines, `nearest` to `furthest` from the boss; from
    // `from` on (when above 0) if the walk out is too long.
    void ChooseSpot(const DozeroClass& me, float nearest, float furthest, float from = 0.0f);

    const BotSight& m_sight;
    const BossWatch& m_watch;
    bool m_phase;
    bool m_dodge;
    bool m_ahead;
    bool m_active;
    bool m_owed;
    bool m_hasSpot;
    Math::Point2D m_spot;
};
