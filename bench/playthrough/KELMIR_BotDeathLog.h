#pragma once

#include <map>
#include <string>
#include <vector>

class DozeroClass;

// What brings a player down, for tuning the programmed players: each loss of
// health is put down to the shot or enemy touching the player then; at a
// fall the last four seconds are told in one line (what hurt, what stood
// near, health, bombs left, held still, by an edge or in a corner), and the
// falls of a whole run are counted by level and by what hurt most.
class BotDeathLog {
public:
    explicit BotDeathLog(int player);

    // Once a frame with the player, or null while it is not in the arena.
    void Watch(const DozeroClass* me, int gameLevel);
    // The counts of the run so far, one line each.
    void Summary() const;

private:
    void Fall();
    std::string Blame(const DozeroClass& me, float lost) const;

    int m_player;
    int m_frame;
    int m_level;
    bool m_alive;
    float m_health;
    float m_maxHealth;
    int m_bombs;
    float m_x, m_y;
    int m_heldFrames[240];
    float m_lost[240];
    std::string m_cause[240];
    std::map<std::string, float> m_lifeHurt; // since the player came into the arena
    int m_lifeHeld;
    std::string m_near;
    // Shots near the player last frame: a bullet that hits is used up.
    struct Shot {
        std::string name;
        float x, y;
    };
    std::vector<Shot> m_shotsNear;
    int m_bossNear;
    std::map<int, int> m_fallsAt;
    std::map<std::string, int> m_fallsBy;
    int m_fallsWithBombs;
    int m_cornered;
};
