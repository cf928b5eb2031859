#include "sound/Sound_File.h"

#include "core/Core_Path.h"
#include "core/Core_RegularFile.h"
#include "sound/Sound_Data.h"

FILE* OpenSoundFile(const Core::String& name, const char* mode)
{
    const std::string native = Core::ToNativePath(name.ToStdString());
    if (mode[0] == 'r')
        return Core::OpenRegularFile(native);
    return std::fopen(native.c_str(), mode);
}

bool CanOpenSoundFile(const Core::String& name)
{
    SoundData data;
    // The conversion opening takes any PCM WAV without asking OpenAL, which
    // may not be up yet; Ogg Vorbis has only the one way in.
    const int result = SoundData::DetectKind(name) == SOUND_KIND_OGG ? data.Open(name) : data.OpenForConversion(name);
    data.Close();
    return result == SOUND_OK;
}
