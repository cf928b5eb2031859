#include "game/sound/KELMIR_VectorArrowHitSoundClass.h"

#include "core/Core_ClassRegistry.h"
#include "framework/Quillworks_FindObject.h"
#include "game/KELMIR_ContentClasses.h"
#include "game/players/KELMIR_VectorArrowClass.h"

QUILL_REGISTER_CLASS(VectorArrowHitSoundClass, "VectorArrowHitSoundClass")
KELMIR_REGISTER_SOUND(VectorArrowHitSoundClass);

Quillworks::GameObject* VectorArrowHitSoundClass::FindRequester(int id) const
{
    if (id < 0)
        return nullptr;
    return Quillworks::FindObjectById<VectorArrowClass>(id);
}
