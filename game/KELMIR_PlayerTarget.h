#pragma once
#include "framework/Quillworks_Sprite.h"

// What the enemies, their shots, the bombs and the players' own shots ask of
// a player character ("dozero1", "dozero2"). The player class derives from
// it, so that they can find and touch a player without knowing its class.
class PlayerTarget : public Quillworks::Sprite {
public:
    using Quillworks::Sprite::Sprite;

    virtual void TakeDamage(float damage) = 0;
    virtual void SlowDown(float factor, int frames) = 0;
    virtual void AddExperience(int amount) = 0;
    // A field's boost or its end: the speed and defence the player moves with.
    virtual void SetSpeedAndDefence(float speed, float defence) = 0;

    virtual float Health() const = 0;
    virtual float Speed() const = 0;
    virtual int Character() const = 0;
    virtual float AimAngle() const = 0;
    virtual bool FirePressed() const = 0;
    // The other player stands close (a shot of one passes the other).
    virtual bool PartnerNear() const = 0;
    // The player's paint pellet has landed; it may fire the next.
    virtual void ClearPelletInFlight() = 0;
};
