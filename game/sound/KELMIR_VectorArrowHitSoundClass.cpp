/*
 * Hands VectorArrowHitSoundClass and its name string to the class and sound registration macros.
 */
#include "game/sound/KELMIR_VectorArrowHitSoundClass.h"

#include "core/Core_ClassRegistry.h"
#include "framework/Quillworks_FindObject.h"
#include "game/KELMIR_ContentClasses.h"

QUILL_REGISTER_CLASS(VectorArrowHitSoundClass, "VectorArrowHitSoundClass")
KELMIR_REGISTER_SOUND(VectorArrowHitSoundClass);
