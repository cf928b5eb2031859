/*
 * Silences masters and every system outside the unpaused main level; otherwise steps.
 */
#include "game/KELMIR_GameParticleSystem.h"

void GameParticleSystem::ScriptUpdate(float)
{
    if (!Actors::InMainLevel() || Actors::IsPaused() || !IsWorkingName()) {
        SetEmissionRate(0.0f, 0.0f);
        return;
    }
    Step();
}
