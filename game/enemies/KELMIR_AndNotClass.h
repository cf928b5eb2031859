#pragma once
#include "game/enemies/KELMIR_DodgingFigure.h"
#include "game/enemies/KELMIR_MinionKind.h"

// The and-minion that dodges: when its target player fires with the aim
// line passing close beside it, it rushes sideways for 30 frames, passing
// through everything, trailed by its after-image particles.
class AndNotClass : public MinionKind<AndNotClass>, public DodgingFigure {
    KELMIR_GAME_CLASS()
public:
    bool IsDodging() const override { return evadeTimer > 0; }
    AndNotClass() {}
    explicit AndNotClass(const Actors::AnimationList& animations) : MinionKind(animations) {}
    AndNotClass(const AndNotClass& other);

    static Core::Pointer<Machine> CreateStateMachine(AndNotClass* owner) { return BuildRangedMachine(owner); }
    static const Kind kind;

    void OnStart() override;
    void ExtraStep();
    bool IsEvading() const { return evadeTimer != 0; }

    int evadeCooldown = 0;
    int evadeTimer = 0;
    int evadeSide = 0;
    int evadeInterval = 90;
};
