/*
 * Exposes five read-only QuillPlayer getters to scripts through the Getter template. The network
 * layer registers this table under the name "QuillPlayer" at start-up.
 */
#include "netlayer/NetLayer_NetScriptMethods.h"
#include "netlayer/NetLayer_QuillPlayer.h"

#include "math/Math_ScriptRows.h"

namespace Quillworks {

namespace {

using Math::ScriptRows::Getter;

const luaL_Reg kMethods[] = {
    {"GetName", Getter<&QuillPlayer::GetName>},
    {"IsLocal", Getter<&QuillPlayer::IsLocal>},
    {"IsHost", Getter<&QuillPlayer::IsHost>},
    {"GetID", Getter<&QuillPlayer::GetID>},
    {"GetPingTime", Getter<&QuillPlayer::GetPingTime>},
    {nullptr, nullptr},
};

} // namespace

const luaL_Reg* GetQuillPlayerScriptMethods() { return kMethods; }

} // namespace Quillworks
