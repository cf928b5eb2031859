#pragma once

#include "KELMIR_BotSeen.h"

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
    const BotSight& m_sight;
    int m_targetId;
};
