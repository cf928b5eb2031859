/*
 * Registers ArtBombSoundClass by name for the class registry and level content.
 */
#include "game/KELMIR_ArtBombSoundClass.h"

#include "core/Core_ClassRegistry.h"
#include "game/KELMIR_ContentClasses.h"

QUILL_REGISTER_CLASS(ArtBombSoundClass, "ArtBombSoundClass")
KELMIR_REGISTER_SOUND(ArtBombSoundClass);
