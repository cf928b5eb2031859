/*
 * Hands PaintRocketHitSoundClass and its name string to the class and sound registration macros.
 */
#include "game/sound/KELMIR_PaintRocketHitSoundClass.h"

#include "core/Core_ClassRegistry.h"
#include "framework/Quillworks_FindObject.h"
#include "game/KELMIR_ContentClasses.h"

QUILL_REGISTER_CLASS(PaintRocketHitSoundClass, "PaintRocketHitSoundClass")
KELMIR_REGISTER_SOUND(PaintRocketHitSoundClass);
