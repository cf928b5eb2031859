/*
 * Declares ArtBombSoundClass through KELMIR_FOLLOWING_SOUND: it follows only requesters deriving
 * its Requester mark.
 */
#pragma once

#include "game/sound/KELMIR_MasterSoundClass.h"

KELMIR_FOLLOWING_SOUND(ArtBombSoundClass);
