#include "game/sound/KELMIR_ArtBombSoundClass.h"

#include "core/Core_ClassRegistry.h"
#include "framework/Quillworks_FindObject.h"
#include "game/KELMIR_ContentClasses.h"
#include "game/bombs/KELMIR_ArtBombClass.h"

QUILL_REGISTER_CLASS(ArtBombSoundClass, "ArtBombSoundClass")
KELMIR_REGISTER_SOUND(ArtBombSoundClass);

Quillworks::GameObject* ArtBombSoundClass::FindRequester(int id) const
{
    if (id < 0)
        return nullptr;
    return Quillworks::FindObjectById<ArtBombClass>(id);
}
