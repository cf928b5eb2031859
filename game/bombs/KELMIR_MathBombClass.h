#pragma once
#include "framework/Quillworks_Sprite.h"
#include "game/KELMIR_ActorSupport.h"
#include "game/KELMIR_GameClass.h"

// The Math character's bomb: a shield that stands 300 frames where it was
// set off, destroys the enemy shots that touch it, pushes and wears down
// the minions within 120 units, and keeps dodging minions solid.
class MathBombClass : public Quillworks::Sprite {
    KELMIR_GAME_CLASS()
public:
    MathBombClass();
    explicit MathBombClass(const Actors::AnimationList& animations);
    MathBombClass(const MathBombClass& other);

    void Destroy() override;
    void OnStart() override;
    void ScriptUpdate(float dt) override;

    int life;
    int boxRight;
    int boxLeft;
    int boxTop;
    int boxBottom;

private:
    void BlockProjectiles();
    void PushMinions();
};
