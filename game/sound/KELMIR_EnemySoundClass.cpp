#include "game/sound/KELMIR_EnemySoundClass.h"

#include "core/Core_ClassRegistry.h"
#include "framework/Quillworks_FindObject.h"
#include "game/KELMIR_ContentClasses.h"
#include "game/enemies/KELMIR_Enemy.h"

QUILL_REGISTER_CLASS(EnemySoundClass, "EnemySoundClass")
KELMIR_REGISTER_SOUND(EnemySoundClass);

Quillworks::GameObject* EnemySoundClass::FindRequester(int id) const
{
    if (id < 0)
        return nullptr;
    return Quillworks::FindObjectById<Enemy>(id);
}
