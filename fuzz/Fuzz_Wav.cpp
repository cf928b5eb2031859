// A WAV file as the sound engine reads it.

#include "fuzz/Fuzz_Sound.h"
#include "fuzz/Fuzz_Support.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string path = Fuzz::WriteScratchFile("sound.wav", data, size);
    Fuzz::StreamAndLoad(path.c_str());
    return 0;
}
