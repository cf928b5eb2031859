#pragma once

#include <AL/al.h>

namespace SoundTest
{

// An integer property of a source as OpenAL reports it; -1 when it reports nothing.
inline ALint SourceInt(ALuint source, ALenum property)
{
    ALint value = -1;
    alGetSourcei(source, property, &value);
    return value;
}

} // namespace SoundTest
