// A WAV file given to the WAV-to-Ogg converter; what it writes is read back
// as the engine would play it.

#include "fuzz/Fuzz_Sound.h"
#include "fuzz/Fuzz_Support.h"
#include "sound/Sound_Converter.h"

#include <cstdio>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    static const bool enabled = (Sound::EnableVorbisReading(), true);
    (void)enabled;
    const std::string in = Fuzz::WriteScratchFile("input.wav", data, size);
    const std::string out = Fuzz::ScratchPath("output.ogg");
    if (Sound::ConvertWavToOggFile(in.c_str(), out.c_str(), 0.1f))
        Fuzz::StreamAndLoad(out.c_str());
    std::remove(out.c_str());
    return 0;
}
