#pragma once
#include "game/enemies/KELMIR_Enemy.h"
#include "game/KELMIR_GameTables.h"

// Base of the three bosses: a wide health bar that follows the boss, stats
// by difficulty, and a Destroy that leaves ten health and ten bomb packs and
// brings back a fallen player in a two-player game.
class Boss : public Enemy {
    KELMIR_GAME_CLASS()
public:
    Boss();
    explicit Boss(const Actors::AnimationList& animations);
    Boss(const Boss& other);

    void Destroy() override;
    void OnStart() override;

    void CreateHealthBar(int offsetY);
    void UpdateHealthBar();
    void SetStats(GameTables::BossKind kind, int difficulty);

    int barId;
    float healthFraction;
    int healthBarId;
    int barOffsetY;

protected:
    // The activity rule: true when the boss acts this frame; otherwise the
    // dying or held step has already run.
    bool BeginFrame(const char* activeName);
};
