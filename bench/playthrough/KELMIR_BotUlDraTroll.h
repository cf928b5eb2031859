#pragma once

#include "bench/playthrough/KELMIR_BotSeen.h"

#include <vector>

class BossWatch;
class BotSight;
class BotUlDra;
class DozeroClass;
class TrollClass;

// Ul-Dra against the troll beside a partner. The last level's chargers and
// zappers come back as fast as they fall, and the partner's fall ends the
// game while Ul-Dra's does not (it joins again): so the flame goes first to
// whatever walks up to the partner, the field is set off where both stand,
// and the troll's burn, its main wound, is kept up while no minion is about
// to strike.
class BotUlDraTroll {
public:
    // `ulDra` has looked at this frame before the troll is asked about.
    BotUlDraTroll(const BotSight& sight, const BossWatch& watch, const BotUlDra& ulDra);

    // The troll is about and a partner with it.
    bool Active() const;
    // The troll as seen; null while it has vanished.
    const BotSeen* Troll() const;
    // The troll while its burn needs building or keeping up or nothing is
    // near; else the minion nearest to striking the partner or us. A hurt
    // partner with a minion at it comes before the burn.
    const BotSeen* ChooseTarget(const DozeroClass& me) const;
    // The field, set off beside the partner: against a crowd or shots about
    // the two, and as the troll's volleys come.
    bool WantsBomb(const DozeroClass& me) const;
    // The field is ready and the partner, hurt, has a minion at it: Ul-Dra
    // walks up to it to set the field off around both.
    bool Rescues(const DozeroClass& me) const;
    // The aim at the troll. It steps out of the way of every flame that
    // comes at it near its middle, always the same way, and heeds no shot in
    // the first frames of a step: a stream at its middle mostly sends it
    // aside, one past its side touches it only as it moves into it. So the
    // flames in the air and a stream for each aim within 90 of `straight`
    // are played forward against its steps, and the aim whose flames touch
    // it most is taken; with none that touch, `straight` turned so that the
    // flames pass 50 off its middle.
    float Aim(const DozeroClass& me, const BotSeen& troll, float straight) const;

    // How far from the troll Ul-Dra burns it: within the flame's reach even
    // as the troll steps off, yet not on its zaps' doorstep.
    static constexpr float TrollDistance = 180.0f;
    // How far off the troll's middle the flames pass while no aim touches it.
    static constexpr float BesideTroll = 50.0f;
    // How near the partner Ul-Dra comes before setting the field off for
    // it: well inside, as the partner keeps walking.
    static constexpr float RescueNear = 125.0f;

private:
    // A flame or an arrow in the air, or one of the stream weighed.
    struct Flying {
        Math::Point2D at;
        Math::Vector2D step; // per frame
        int life;            // frames it still flies
        int kind;            // 0 a flame, 1 an arrow
    };
    void GatherFlying() const;
    // The flames' touches on the troll over the frames ahead with a stream
    // at `aim`, in degrees.
    int Touches(const DozeroClass& me, const TrollClass& troll, float aim) const;

    // How near a minion is to striking the partner or us; the zappers
    // counted nearer than they are.
    float Threat(const DozeroClass& me, const BotSeen& e) const;
    // The partner is hurt and a minion is at it.
    bool PartnerPressed() const;

    const BotSight& m_sight;
    const BossWatch& m_watch;
    const BotUlDra& m_ulDra;
    mutable std::vector<Flying> m_flying;
};
