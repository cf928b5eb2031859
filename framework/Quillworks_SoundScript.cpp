// The sound object's own script methods.

#include "framework/Quillworks_ObjectScriptMethods.h"
#include "framework/Quillworks_Sound.h"
#include "math/Math_ScriptRows.h"

#include <lua.hpp>

namespace Quillworks {

namespace {

// (optional restart flag, false when absent)
int Play(lua_State* L)
{
    CheckScriptObject<Sound>(L, 1)->Play(lua_toboolean(L, 2) != 0);
    return 0;
}

const luaL_Reg kMethods[] = {
    {"GetFileName", ScriptRows::Getter<&Sound::GetFileName>},
    {"Play", Play},
    {"Stop", ScriptRows::Action<&Sound::Stop>},
    {"Pause", ScriptRows::Action<&Sound::Pause>},
    {"Rewind", ScriptRows::Action<&Sound::Rewind>},
    {"IsPlaying", ScriptRows::Getter<&Sound::IsPlaying>},
    {"SetVolume", ScriptRows::Setter<&Sound::SetVolume>},
    {"GetVolume", ScriptRows::Getter<&Sound::GetVolume>},
    {"SetPitch", ScriptRows::Setter<&Sound::SetPitch>},
    {"GetPitch", ScriptRows::Getter<&Sound::GetPitch>},
    {"SetIntensity", ScriptRows::Setter<&Sound::SetIntensity>},
    {"GetIntensity", ScriptRows::Getter<&Sound::GetIntensity>},
    {"SetLooping", ScriptRows::Setter<&Sound::SetLooping>},
    {"GetLooping", ScriptRows::Getter<&Sound::GetLooping>},
    {"Clone", CloneScriptMethod},
    {nullptr, nullptr},
};

} // namespace

const luaL_Reg* GetSoundScriptMethods()
{
    return kMethods;
}

} // namespace Quillworks
