/*
 * The object named "mtrollvanishsound" skips the evade check only while its hold is 0; any other
 * call plays unless one of three evade sounds, looked up by name, is marked playing.
 */
#include "game/sound/KELMIR_TrollSoundClass.h"

#include "core/Core_ClassRegistry.h"
#include "framework/Quillworks_FindObject.h"
#include "game/KELMIR_ContentClasses.h"

QUILL_REGISTER_CLASS(TrollSoundClass, "TrollSoundClass")
KELMIR_REGISTER_SOUND(TrollSoundClass);

void TrollSoundClass::Play(int requesterId, bool restart, int hold, const Math::Point2D& position)
{
    if (GetName().compare("mtrollvanishsound") == 0 && m_hold == 0) {
        PlaySteps(requesterId, restart, hold, position);
        return;
    }
    // Each evade sound is in this list, so none restarts while marked.
    const char* evades[3] = {"mtrollevadesound1", "mtrollevadesound2", "mtrollevadesound3"};
    for (const char* name : evades)
        if (TrollSoundClass* sound = Quillworks::FindObject<TrollSoundClass>(name))
            if (sound->IsPlayingMarked())
                return;
    PlaySteps(requesterId, restart, hold, position);
}
