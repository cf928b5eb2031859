#include "game/sound/KELMIR_PaintRocketHitSoundClass.h"

#include "core/Core_ClassRegistry.h"
#include "framework/Quillworks_FindObject.h"
#include "game/KELMIR_ContentClasses.h"
#include "game/bombs/KELMIR_HomingPaintRocketClass.h"
#include "game/players/KELMIR_PaintRocketClass.h"

QUILL_REGISTER_CLASS(PaintRocketHitSoundClass, "PaintRocketHitSoundClass")
KELMIR_REGISTER_SOUND(PaintRocketHitSoundClass);

Quillworks::GameObject* PaintRocketHitSoundClass::FindRequester(int id) const
{
    if (id < 0)
        return nullptr;
    if (Quillworks::GameObject* rocket = Quillworks::FindObjectById<HomingPaintRocketClass>(id))
        return rocket;
    return Quillworks::FindObjectById<PaintRocketClass>(id);
}
