/*
 * A rocket's trail that follows the rocket by id and emits 60 each step. It is destroyed when the
 * rocket is gone or starts to burst.
 */
#include "game/bombs/KELMIR_HomingPaintRocketPartiClass.h"

#include "game/KELMIR_ContentClasses.h"

#include "game/bombs/KELMIR_HomingPaintRocketClass.h"

KELMIR_DEFINE_GAME_CLASS(HomingPaintRocketPartiClass)
KELMIR_REGISTER_PARTICLES(HomingPaintRocketPartiClass);

HomingPaintRocketPartiClass::HomingPaintRocketPartiClass(const HomingPaintRocketPartiClass& other) : GameParticleSystem(other)
{
    SetName("homingpaintrocketparti");
}

bool HomingPaintRocketPartiClass::IsWorkingName() const
{
    // Only clones carry this name, so the master never counts as working.
    return Actors::Is(GetName(), "homingpaintrocketparti");
}


void HomingPaintRocketPartiClass::Step()
{
    HomingPaintRocketClass* rocket = Quillworks::FindObjectById<HomingPaintRocketClass>(rocketId);
    if (!rocket) {
        Destroy();
        return;
    }
    // On the burst frame the trail still moves and emits once after asking to be destroyed.
    if (rocket->detonate)
        Destroy();
    SetPosition(rocket->GetPosition());
    Emit(60.0f);
}
