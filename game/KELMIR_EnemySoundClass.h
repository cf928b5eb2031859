/*
 * Declares EnemySoundClass through the KELMIR_FOLLOWING_SOUND macro.
 */
#pragma once

#include "game/KELMIR_MasterSoundClass.h"

KELMIR_FOLLOWING_SOUND(EnemySoundClass);
