/*
 * Registers EnemySoundClass by name for the class registry and level content.
 */
#include "game/KELMIR_EnemySoundClass.h"

#include "core/Core_ClassRegistry.h"
#include "game/KELMIR_ContentClasses.h"

QUILL_REGISTER_CLASS(EnemySoundClass, "EnemySoundClass")
KELMIR_REGISTER_SOUND(EnemySoundClass);
