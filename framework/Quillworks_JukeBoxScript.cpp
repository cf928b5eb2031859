// The juke box's script methods ("JukeBox").
#include "framework/Quillworks_JukeBox.h"
#include "framework/Quillworks_SceneScriptTables.h"
#include "math/Math_ScriptRows.h"

namespace Quillworks {

namespace {

using Math::ScriptRows::Method;
using Math::ScriptRows::Self;

// (track index), -1 when absent: the first track, or a random one when shuffling.
int PlayMusic(lua_State* L)
{
    JukeBox* self = Self<JukeBox>(L);
    // Only the stack height decides here: with just the juke box on the stack the index is -1, and
    // a non-integer second argument raises a Lua error through luaL_checkinteger.
    const int index = lua_gettop(L) >= 2 ? static_cast<int>(luaL_checkinteger(L, 2)) : -1;
    self->PlayMusic(index);
    return 0;
}

// (volume [, fade seconds])
int SetMusicVolume(lua_State* L)
{
    JukeBox* self = Self<JukeBox>(L);
    // With no volume given, the call does nothing and returns no values instead of raising an
    // error.
    if (lua_gettop(L) < 2)
        return 0;
    const float volume = static_cast<float>(luaL_checknumber(L, 2));
    // The fade is optional and defaults to 0 seconds, so SetMusicVolume(0.5) passes (0.5, 0).
    const float fade = lua_gettop(L) >= 3 ? static_cast<float>(luaL_checknumber(L, 3)) : 0.0f;
    self->SetMusicVolume(volume, fade);
    return 0;
}

// Ends with a null pair, as luaL_Reg arrays require. Only PlayMusic and SetMusicVolume are
// hand-written, because they take optional arguments; the rest go through the Method template.
const luaL_Reg kMethods[] = {
    {"PlayMusic", PlayMusic},
    {"SetCurrentPlaylist", Method<&JukeBox::SetCurrentPlaylist>},
    {"StopMusic", Method<&JukeBox::StopMusic>},
    {"PauseMusic", Method<&JukeBox::PauseMusic>},
    {"RewindMusic", Method<&JukeBox::RewindMusic>},
    {"IsPlaying", Method<&JukeBox::IsPlaying>},
    {"SetMusicVolume", SetMusicVolume},
    {"GetMusicVolume", Method<&JukeBox::GetMusicVolume>},
    {"SetRepeat", Method<&JukeBox::SetRepeat>},
    {"GetRepeat", Method<&JukeBox::GetRepeat>},
    {"SetShuffle", Method<&JukeBox::SetShuffle>},
    {"GetShuffle", Method<&JukeBox::GetShuffle>},
    {"SetFadeTime", Method<&JukeBox::SetFadeTime>},
    {"GetFadeTime", Method<&JukeBox::GetFadeTime>},
    {"GetCurrentTrack", Method<&JukeBox::GetCurrentTrack>},
    {"NextTrack", Method<&JukeBox::NextTrack>},
    {"PreviousTrack", Method<&JukeBox::PreviousTrack>},
    {nullptr, nullptr},
};

} // namespace

// Returns the file's static table, so the pointer stays valid for the whole program.
const luaL_Reg* GetJukeBoxScriptMethods()
{
    return kMethods;
}

} // namespace Quillworks
