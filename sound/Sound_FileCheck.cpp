#include "sound/Sound_FileCheck.h"

#include "sound/Sound_SoundData.h"

bool CanOpenSoundFile(const Core::String& name)
{
    SoundData data;
    // The conversion opening takes any PCM WAV without asking OpenAL, which
    // may not be up yet; Ogg Vorbis has only the one way in.
    const int result = SoundData::DetectKind(name) == SOUND_KIND_OGG ? data.Open(name) : data.OpenForConversion(name);
    data.Close();
    return result == SOUND_OK;
}
