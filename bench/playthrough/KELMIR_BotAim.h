#pragma once

#include "bench/playthrough/KELMIR_BotSeen.h"

#include "math/Math_Point2D.h"

class BotSight;
class DozeroClass;
class PlayInput;

// Whom a programmed player fights and where it points: the nearest minion
// unless a boss is the better target, led by where the shot will meet it,
// turned into keys or a cursor. Kept apart from where it walks.
class BotAim {
public:
    explicit BotAim(const BotSight& sight);

    const BotSeen* ChooseTarget(const DozeroClass& me);
    // The aim, in degrees, that puts the weapon's shot on the target.
    float AimFor(const DozeroClass& me, const BotSeen& target) const;
    // Player 1 turns its aim with J/L, player 2 places the mouse cursor.
    void SetAim(PlayInput& input, const DozeroClass& me, float angle) const;

private:
    // Against the troll beside Ul-Dra, Zub-Arkwel leaves to Ul-Dra's flame a
    // minion that is after Ul-Dra and not yet at our side, unless we are
    // hurt: the arrows make nearly all the troll's wounds, and turning them
    // to the zappers that shoot at Ul-Dra cost the troll's health more
    // than it spared ours. Hurt, every zapper about is worth the arrows.
    bool LeftToUlDra(const DozeroClass& me, const BotSeen& minion) const;
    // The troll teleports with its volleys and the partner is Ul-Dra.
    bool VolleysBesideUlDra(const BotSeen& troll) const;
    // The charger after `partner` nearest it, within its rush of it and
    // our arrows' reach from `at`; none when none is.
    const BotSeen* GuardTarget(const Math::Point2D& at, const DozeroClass& partner) const;

    const BotSight& m_sight;
    int m_targetId;
};
