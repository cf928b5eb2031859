#pragma once
#include "framework/Quillworks_ParticleSystem.h"
#include "game/KELMIR_ActorSupport.h"
#include "game/KELMIR_GameClass.h"

// Base of the game's particle effects: each follows one object, switches
// its emission with that object's state and removes itself when the object
// is gone. Masters, and every system while the game is paused, emit nothing.
class GameParticleSystem : public Quillworks::ParticleSystem {
public:
    using Quillworks::ParticleSystem::ParticleSystem;

    void ScriptUpdate(float dt) override;

protected:
    // Whether the name says this is a working system (not a master).
    virtual bool IsWorkingName() const = 0;
    // The class's own step while active.
    virtual void Step() = 0;
    void Emit(float rate) { SetEmissionRate(rate, rate); }
};

// Declares one effect class over GameParticleSystem.
#define KELMIR_PARTICLE_CLASS(Type)         \
    KELMIR_GAME_CLASS()                     \
public:                                     \
    using GameParticleSystem::GameParticleSystem; \
    Type() {}                               \
    Type(const Type& other);                \
                                            \
protected:                                  \
    bool IsWorkingName() const override;    \
    void Step() override;                   \
                                            \
public:
