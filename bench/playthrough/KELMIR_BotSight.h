#pragma once

#include "bench/playthrough/KELMIR_BotSeen.h"

#include <unordered_map>
#include <vector>

class DozeroClass;

// What a programmed player reads off the arena each frame: the enemies with
// their motion, the shots in flight, the packs, its partner and its own
// pellet. Kept apart so that the rest of its thinking works on this view,
// never on the game's objects themselves.
class BotSight {
public:
    explicit BotSight(int player);

    // The frames this player has played, in the arena or not.
    void NextFrame() { ++m_frame; }
    int Frame() const { return m_frame; }
    int Player() const { return m_player; }

    void Look(const DozeroClass& me);

    const std::vector<BotSeen>& Enemies() const { return m_enemies; }
    const std::vector<BotSeen>& Shots() const { return m_shots; }
    const std::vector<BotSeen>& Packs() const { return m_packs; }
    const Quillworks::GameObject* Partner() const { return m_partner; }
    bool TwoPlayers() const { return m_twoPlayers; }
    // Our paint pellet still in flight, or none.
    const Quillworks::GameObject* Pellet() const { return m_pellet; }

private:
    int m_player;
    int m_frame;
    std::vector<BotSeen> m_enemies, m_shots, m_packs;
    const Quillworks::GameObject* m_partner;
    bool m_twoPlayers; // a partner has been seen
    const Quillworks::GameObject* m_pellet;
    std::unordered_map<int, Math::Point2D> m_lastPositions;
    struct Glimpse {
        Math::Point2D at;
        Math::Vector2D step;
        int frame;
    };
    std::unordered_map<int, Glimpse> m_glimpses;
};
