#include "game/level/KELMIR_BombPackClass.h"

#include "game/KELMIR_ContentClasses.h"

#include "game/players/KELMIR_DozeroClass.h"
#include "game/sound/KELMIR_DozeroSoundClass.h"

KELMIR_DEFINE_GAME_CLASS(BombPackClass)
KELMIR_REGISTER_SPRITE(BombPackClass);

bool BombPackClass::CanUse(const DozeroClass& player)
{
    return player.bombs < player.maxBombs;
}

void BombPackClass::Give(DozeroClass& player)
{
    player.AddBombs(1, false);
}

// The pack is the requester: the sound stays where the pack lay.
void BombPackClass::PlayPickUpSound(int packId, const Math::Point2D& position)
{
    Actors::PlaySound<DozeroSoundClass>("mbombpickupsound", packId, 10, position);
}
