/*
 * Hands ArtBombSoundClass and its name string to the class and sound registration macros.
 */
#include "game/sound/KELMIR_ArtBombSoundClass.h"

#include "core/Core_ClassRegistry.h"
#include "framework/Quillworks_FindObject.h"
#include "game/KELMIR_ContentClasses.h"

QUILL_REGISTER_CLASS(ArtBombSoundClass, "ArtBombSoundClass")
KELMIR_REGISTER_SOUND(ArtBombSoundClass);
