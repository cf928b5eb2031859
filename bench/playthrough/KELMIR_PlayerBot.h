#pragma once

#include "bench/playthrough/KELMIR_BossWatch.h"
#include "bench/playthrough/KELMIR_BotAim.h"
#include "bench/playthrough/KELMIR_BotPlace.h"
#include "bench/playthrough/KELMIR_BotSight.h"
#include "bench/playthrough/KELMIR_BotTactics.h"
#include "bench/playthrough/KELMIR_BotTroll.h"
#include "bench/playthrough/KELMIR_BotUlDra.h"
#include "bench/playthrough/KELMIR_BotUlDraTroll.h"

class PlayInput;

// A player of the main level driven by a program: each frame it looks at the
// arena as the screen shows it (where everyone is, the enemies' health bars,
// the shots in flight, the packs on the floor, what a boss is doing) and
// answers with that player's keys, buttons and cursor. It walks where the
// danger is least while keeping its weapon's range to its target, turns its
// aim onto the target, fires, steps out of the way of shots and the bosses'
// lasers, sets off its bomb when it pays and takes packs when it needs them.
class PlayerBot {
public:
    // player 1 plays with W/A/S/D, J/L, K and N; player 2 with the arrow keys
    // and the mouse.
    explicit PlayerBot(int player);
    // Its parts look at one another's state.
    PlayerBot(const PlayerBot&) = delete;
    PlayerBot& operator=(const PlayerBot&) = delete;

    // Sets this player's input for the next frame; lets go of everything
    // when the player is not in the arena.
    void Play(PlayInput& input);

    int BombsUsed() const { return m_bombsUsed; }
    int PacksTaken() const { return m_packsTaken; }

private:
    // Packs taken and bombs set off, from what the player shows.
    void Count(const DozeroClass& me);
    void Press(PlayInput& input, int key, int button, bool down);

    BotSight m_sight;
    BossWatch m_watch;
    BotTactics m_tactics;
    BotPlace m_place;
    BotAim m_aim;
    BotTroll m_troll;
    BotUlDra m_ulDra;
    BotUlDraTroll m_ulDraTroll;
    int m_bombsUsed;
    int m_packsTaken;
    int m_bombsSeen;
    int m_levelSeen;
    float m_healthSeen;
    bool m_fireHeld;
    bool m_bombHeld;
};
