#pragma once

#include "math/Math_Point2D.h"
#include "math/Math_Vector2D.h"

#include <unordered_map>
#include <vector>

class PlayInput;
class DozeroClass;
namespace Quillworks {
class GameObject;
}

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

    // Sets this player's input for the next frame; lets go of everything
    // when the player is not in the arena.
    void Play(PlayInput& input);

    int BombsUsed() const { return m_bombsUsed; }
    int PacksTaken() const { return m_packsTaken; }

    // One thing on the screen, with its motion per frame.
    struct Seen {
        Quillworks::GameObject* object;
        Math::Point2D at;
        Math::Vector2D step;
        float radius;
        int kind;
        bool hidden = false; // out of sight: where it was last seen going
    };

private:
    enum Kind { Melee, Shooter, Charger, LaserBoss, Troll, Laser, Bullet, Zap, HealthPack, BombPack };

    void Look(DozeroClass& me);
    void WatchBoss(const DozeroClass& me);
    bool Kites(const DozeroClass& me, const Seen& e) const;
    bool Anchor() const;
    float Wary(const DozeroClass& me) const;
    // A laser boss is getting ready for a volley: its picture shows it.
    bool BossPreparing() const { return m_bossPreparing; }
    Seen* ChooseTarget(const DozeroClass& me);
    int ChooseMove(const DozeroClass& me, const Seen* target);
    float Cost(const DozeroClass& me, const Seen* target, const Math::Point2D& from, const Math::Point2D& to,
               int frames) const;
    float AimFor(const DozeroClass& me, const Seen& target) const;
    bool WantsFire(const DozeroClass& me, const Seen& target, float aimError);
    bool WantsBomb(const DozeroClass& me) const;
    float Range(const DozeroClass& me) const;
    float IdealDistance(const DozeroClass& me, const Seen* target) const;
    void SetAim(PlayInput& input, const DozeroClass& me, float angle);
    void Press(PlayInput& input, int key, int button, bool down);

    int m_player;
    int m_frame;
    int m_lastShot;
    int m_lastBomb;
    int m_bombsUsed;
    int m_packsTaken;
    int m_lastMove;
    int m_bombsSeen;
    int m_levelSeen;
    float m_healthSeen;
    bool m_fireHeld;
    bool m_bombHeld;
    float m_pelletBest; // nearest the flying pellet has come to its target
    int m_targetId;
    Math::Point2D m_anchor; // a field or shield of ours to stand in
    int m_anchorUntil;
    std::vector<Seen> m_enemies, m_shots, m_packs;
    // A laser boss's volleys as they show: the special picture runs up to its
    // last frame, then the lasers come. The first boss aims them all at the
    // point where its target stood then; the second boss first sends a
    // spiral along twelve fixed rays, then an aimed volley.
    int m_watchedBoss;
    int m_lastSpecialFrame;
    int m_volleys;
    bool m_bossPreparing;
    bool m_volleyImminent; // the picture is one step from its last
    // The second boss: until this frame its volleys cannot come; after it
    // Zub-Arkwel keeps just out of their reach.
    int m_secondBoss;
    int m_quietUntil;
    int m_aimedLaser;
    int m_aimedLaserFrame;
    Math::Point2D m_stripFrom;
    Math::Vector2D m_stripDir;
    int m_stripUntil;
    Math::Point2D m_spiralFrom;
    int m_spiralUntil;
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
