/*
 * Glow particles tied to one player by ownerId; they emit only while that player's speed shows a
 * CS field boost, and they go away with the player.
 */
#include "game/bombs/KELMIR_CSBombPartiClass.h"

#include "game/KELMIR_ContentClasses.h"

#include "game/KELMIR_PlayerTarget.h"

KELMIR_DEFINE_GAME_CLASS(CSBombPartiClass)
KELMIR_REGISTER_PARTICLES(CSBombPartiClass);

CSBombPartiClass::CSBombPartiClass(const CSBombPartiClass& other) : GameParticleSystem(other)
{
    SetName("csbombparti");
}

bool CSBombPartiClass::IsWorkingName() const
{
    // The two masters keep their own names and are not working systems; clones are renamed in the
    // copy constructor.
    return !Actors::Is(GetName(), "mcsbombparti1") && !Actors::Is(GetName(), "mcsbombparti2");
}

void CSBombPartiClass::Step()
{
    PlayerTarget* player = Quillworks::FindObjectById<PlayerTarget>(ownerId);
    if (!player) {
        Destroy();
        return;
    }
    rateMin = rateMax = 0.0f;
    // A CS field sets speed to 2.0, and 1.9 is the cut-off; below it the rate stays zero and the
    // glow stops following the player.
    if (player->Speed() > 1.9f) {
        rateMin = 10.0f;
        rateMax = 20.0f;
        SetRotationAngle(player->AimAngle());
        SetPosition(player->GetPosition());
    }
    SetEmissionRate(rateMin, rateMax);
}
