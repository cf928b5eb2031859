#pragma once

#include "bench/playthrough/KELMIR_BotVolleys.h"

#include "bench/playthrough/KELMIR_BotSeen.h"

class BossWatch;
class BotSight;
class DozeroClass;

// Tor-Vin against the second boss. Its pellet, burst over the boss, reaches
// 400, inside the 500 within which the boss starts its volleys, so it fights
// close only while they cannot come: for 600 frames of chase after a spiral
// (the aimed volley in between not counted) and while the boss stands still
// firing its aimed volley along one strip. Before the spiral is due it walks
// to where the spiral's rays leave a gap, just near enough to fight on; the
// aimed volley, which comes the moment it is back within 500, it draws on a
// run straight across the boss's aim.
// Alone only: a pair keeps to its own plan.
class BotTorVin {
public:
    // Warned: the aimed volley's picture runs; it flies at where we then
    // stand, so we keep fighting on the move across its aim.
    enum Phase { None, Fight, Open, Spiral, Armed, Warned, Aimed };

    BotTorVin(const BotSight& sight, const BossWatch& watch);

    // Once a frame, after the boss watch.
    void Watch(const DozeroClass& me);

    Phase Now() const { return m_phase; }
    // Tor-Vin is facing the second boss.
    bool Active() const { return m_phase != None; }
    // The distance to keep from the boss, or below 0 for no say.
    float BossDistance() const;
    // What standing at `to` costs for the boss's next volley, whatever we
    // aim at.
    float Cost(const Math::Point2D& to) const;
    // The spiral's rays are to be kept clear of, from where the boss stands.
    bool SpiralExpected() const { return m_phase == Open || m_phase == Spiral; }
    const Math::Point2D& BossAt() const { return m_bossAt; }
    // Through the spiral's first part it is fought from its gap.
    bool NearInSpiral() const;
    // On the run that draws the aimed volley: keep moving across its aim.
    bool Across() const { return (m_phase == Armed && m_running) || m_phase == Warned; }

private:
    // The place to wait for the spiral: at the edge of its reach, in a wide
    // gap between its rays, with room around and not too far to walk.
    void ChooseSpot(const DozeroClass& me);
    // The run across the boss's aim, straight along an axis or a diagonal,
    // from just out of its reach to inside it.
    void ChooseRun(const DozeroClass& me);

    const BotSight& m_sight;
    const BossWatch& m_watch;
    Phase m_phase;
    int m_boss;
    int m_coolFrom; // the spiral's cool-down counts from here
    BotVolleys m_lasers;
    int m_warnedAt; // the aimed volley's picture was last seen running
    Math::Point2D m_bossAt;
    Math::Point2D m_spot;
    bool m_hasSpot;
    int m_runAxis, m_runSide; // the run: which side of the boss, which way
    bool m_running;
};
