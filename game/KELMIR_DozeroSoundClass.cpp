/*
 * Registers DozeroSoundClass by name for the class registry and level content.
 */
#include "game/KELMIR_DozeroSoundClass.h"

#include "core/Core_ClassRegistry.h"
#include "game/KELMIR_ContentClasses.h"

QUILL_REGISTER_CLASS(DozeroSoundClass, "DozeroSoundClass")
KELMIR_REGISTER_SOUND(DozeroSoundClass);
