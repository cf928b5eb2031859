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
    // Argument 1 must be a Sound object; argument 2 uses Lua truthiness, so nil or an absent
    // argument gives false and any other value gives true. Nothing is returned to Lua.
    Math::CheckScriptObject<Sound>(L, 1)->Play(lua_toboolean(L, 2) != 0);
    return 0;
}

// Lua registration table: each entry pairs a script name with a C function, and the closing null
// pair ends it; every row except Play and Clone wraps a Sound member through a Math::ScriptRows
// template.
const luaL_Reg kMethods[] = {
    {"GetFileName", Math::ScriptRows::Getter<&Sound::GetFileName>},
    {"Play", Play},
    {"Stop", Math::ScriptRows::Action<&Sound::Stop>},
    {"Pause", Math::ScriptRows::Action<&Sound::Pause>},
    {"Rewind", Math::ScriptRows::Action<&Sound::Rewind>},
    {"IsPlaying", Math::ScriptRows::Getter<&Sound::IsPlaying>},
    {"SetVolume", Math::ScriptRows::Setter<&Sound::SetVolume>},
    {"GetVolume", Math::ScriptRows::Getter<&Sound::GetVolume>},
    {"SetPitch", Math::ScriptRows::Setter<&Sound::SetPitch>},
    {"GetPitch", Math::ScriptRows::Getter<&Sound::GetPitch>},
    {"SetIntensity", Math::ScriptRows::Setter<&Sound::SetIntensity>},
    {"GetIntensity", Math::ScriptRows::Getter<&Sound::GetIntensity>},
    {"SetLooping", Math::ScriptRows::Setter<&Sound::SetLooping>},
    {"GetLooping", Math::ScriptRows::Getter<&Sound::GetLooping>},
    {"Clone", CloneScriptMethod},
    {nullptr, nullptr},
};

} // namespace

// The table is static, so the returned pointer stays valid for the program's life.
const luaL_Reg* GetSoundScriptMethods()
{
    return kMethods;
}

} // namespace Quillworks
