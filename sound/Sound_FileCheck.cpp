#include "sound/Sound_FileCheck.h"

#include "sound/Sound_SoundData.h"

namespace Sound {

bool CanOpenSoundFile(const Core::String& name)
{
    SoundData data;
    // The conversion opening takes any PCM WAV without asking OpenAL, which
    // may not be up yet; Ogg Vorbis has only the one way in.
    const bool ogg = SoundData::DetectKind(name) == SOUND_KIND_OGG;
    const int result = ogg ? data.Open(name) : data.OpenForConversion(name);
    // A WAV cut short would play its first part and stop.
    const bool whole = ogg || (result == SOUND_OK && data.WavDataFitsFile());
    data.Close();
    return result == SOUND_OK && whole;
}

} // namespace Sound
