#include "game/players/KELMIR_BinaryFlamePartiHitClass.h"

#include "game/KELMIR_ContentClasses.h"

KELMIR_DEFINE_GAME_CLASS(BinaryFlamePartiHitClass)
KELMIR_REGISTER_PARTICLES(BinaryFlamePartiHitClass);

// The clone keeps the master's name until the flame names it.
BinaryFlamePartiHitClass::BinaryFlamePartiHitClass(const BinaryFlamePartiHitClass& other) : GameParticleSystem(other) {}

bool BinaryFlamePartiHitClass::IsWorkingName() const
{
    return !Actors::Is(GetName(), "mbinaryflamepartihit1") && !Actors::Is(GetName(), "mbinaryflamepartihit2");
}

void BinaryFlamePartiHitClass::Aim(const Math::Point2D& position, float angle, int target)
{
    SetPosition(position);
    SetRotationAngle(angle);
    rateMin = 10.0f;
    rateMax = 20.0f;
    targetId = target;
    burstFrames = 1;
}

// The life count runs from the first burst on (-1 before it).
void BinaryFlamePartiHitClass::Step()
{
    if (life > 0 && --life == 0)
        Destroy();
    if (burstFrames > 0) {
        --burstFrames;
        life = 60;
    } else {
        rateMin = rateMax = 0.0f;
    }
    SetEmissionRate(rateMin, rateMax);
}
