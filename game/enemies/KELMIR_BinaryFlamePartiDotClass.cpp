/*
 * Runs each flame-dot system attached to a burning enemy: Setup stores the enemy id, emission rate
 * and offset, and each Step looks the enemy up by id, follows it at that offset and emits.
 */
#include "game/enemies/KELMIR_BinaryFlamePartiDotClass.h"

#include "game/KELMIR_ContentClasses.h"

KELMIR_DEFINE_GAME_CLASS(BinaryFlamePartiDotClass)
KELMIR_REGISTER_PARTICLES(BinaryFlamePartiDotClass);

BinaryFlamePartiDotClass::BinaryFlamePartiDotClass(const BinaryFlamePartiDotClass& other) : GameParticleSystem(other)
{
    SetName("binaryflamepartidot");
}

bool BinaryFlamePartiDotClass::IsWorkingName() const
{
    return Actors::Is(GetName(), "binaryflamepartidot");
}

void BinaryFlamePartiDotClass::Setup(int enemy, float emissionRate, float offsetX, float offsetY)
{
    enemyId = enemy;
    rate = emissionRate;
    offset = Math::Point2D(offsetX, offsetY);
}

void BinaryFlamePartiDotClass::Step()
{
    auto* enemy = Quillworks::FindObjectById<Quillworks::GameObject>(enemyId);
    auto* burning = dynamic_cast<BurningTarget*>(enemy);
    // The system leaves as soon as the id no longer finds an object that is a BurningTarget.
    if (!burning) {
        Destroy();
        return;
    }
    // A burn damage of 0 ends the dots; Emit is still called on that last frame.
    if (burning->BurnDamage() == 0.0f)
        Destroy();
    else
        SetPosition(enemy->GetPositionX() + offset.x, enemy->GetPositionY() + offset.y);
    Emit(rate);
}
