#pragma once

#include "sound/Sound_SoundData.h"

namespace Fuzz {

// What the sound engine does with a file: stream it block by block with a
// rewind and a seek, then load it whole.
inline void StreamAndLoad(const char* path)
{
    {
        Sound::SoundData sound;
        if (sound.Open(path) == Sound::SOUND_OK) {
            sound.PrepareStreamBlock(4096);
            int got = 0;
            for (int block = 0; block < 64 && sound.ReadBlock(&got) == Sound::SOUND_OK && got > 0; ++block) {
            }
            sound.Rewind();
            sound.ReadBlock(&got);
            sound.Seek(1000);
            sound.ReadBlock(&got);
            sound.Close();
        }
    }
    Sound::SoundData whole;
    whole.LoadAll(path);
}

} // namespace Fuzz
