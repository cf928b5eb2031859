// An Ogg Vorbis file as the sound engine reads it.

#include "fuzz/Fuzz_Sound.h"
#include "fuzz/Fuzz_Support.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    static const bool enabled = (Sound::EnableVorbisReading(), true);
    (void)enabled;
    const std::string path = Fuzz::WriteScratchFile("sound.ogg", data, size);
    Fuzz::StreamAndLoad(path.c_str());
    return 0;
}
