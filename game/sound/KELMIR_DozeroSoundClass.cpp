#include "game/sound/KELMIR_DozeroSoundClass.h"

#include "core/Core_ClassRegistry.h"
#include "framework/Quillworks_FindObject.h"
#include "game/KELMIR_ContentClasses.h"
#include "game/players/KELMIR_DozeroClass.h"

QUILL_REGISTER_CLASS(DozeroSoundClass, "DozeroSoundClass")
KELMIR_REGISTER_SOUND(DozeroSoundClass);

Quillworks::GameObject* DozeroSoundClass::FindRequester(int id) const
{
    if (id < 0)
        return nullptr;
    return Quillworks::FindObjectById<DozeroClass>(id);
}
