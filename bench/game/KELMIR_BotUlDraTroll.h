#pragma once

#include "KELMIR_BotSeen.h"

class BossWatch;
class BotSight;
class BotUlDra;
class DozeroClass;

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
    // The aim at the troll: `straight` turned so that the flames pass 50 off
    // its middle. The troll steps out of the way of every flame that would
    // touch it, so a stream at its middle mostly sends it aside. Flames 50
    // off miss it where it stands and touch it only as it moves into them;
    // its burn stays small, but it steps aside less, and Zub-Arkwel's
    // arrows, which take nearly all its health, find it more often.
    float Aim(const DozeroClass& me, const BotSeen& troll, float straight) const;

    // How far from the troll Ul-Dra burns it: within the flame's reach even
    // as the troll steps off, yet not on its zaps' doorstep.
    static constexpr float TrollDistance = 180.0f;
    // How far off the troll's middle the flames pass.
    static constexpr float BesideTroll = 50.0f;
    // How near the partner Ul-Dra comes before setting the field off for
    // it: well inside, as the partner keeps walking.
    static constexpr float RescueNear = 125.0f;

private:
    // How near a minion is to striking the partner or us; the zappers
    // counted nearer than they are.
    float Threat(const DozeroClass& me, const BotSeen& e) const;
    // The partner is hurt and a minion is at it.
    bool PartnerPressed() const;

    const BotSight& m_sight;
    const BossWatch& m_watch;
    const BotUlDra& m_ulDra;
};
