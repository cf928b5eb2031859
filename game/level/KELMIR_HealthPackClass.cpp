/*
 * Rules of the health pick-up: a player whose health is below maxHealth may take it, taking it
 * heals 20, and its sound is requested under the pack's id at the pack's position.
 */
#include "game/level/KELMIR_HealthPackClass.h"

#include "game/KELMIR_ContentClasses.h"

#include "game/players/KELMIR_DozeroClass.h"
#include "game/sound/KELMIR_DozeroSoundClass.h"

KELMIR_DEFINE_GAME_CLASS(HealthPackClass)
KELMIR_REGISTER_SPRITE(HealthPackClass);

bool HealthPackClass::CanUse(const DozeroClass& player)
{
    return player.health < player.maxHealth;
}

void HealthPackClass::Give(DozeroClass& player)
{
    player.Heal(20.0f);
}

// The pack is the requester: the sound stays where the pack lay.
void HealthPackClass::PlayPickUpSound(int packId, const Math::Point2D& position)
{
    Actors::PlaySound<DozeroSoundClass>("mhealthpacksound", packId, 10, position);
}
