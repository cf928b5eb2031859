#include "sound/Sound_File.h"

#include "core/Core_Path.h"
#include "sound/Sound_Data.h"

FILE* OpenSoundFile(const Core::String& name, const char* mode)
{
    const std::string native = Core::ToNativePath(name.ToStdString());
    return std::fopen(native.c_str(), mode);
}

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
