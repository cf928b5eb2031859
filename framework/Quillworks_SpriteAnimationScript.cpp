// The sprite animation's script methods ("SpriteAnimation").
#include "framework/Quillworks_SceneScriptTables.h"
#include "framework/Quillworks_SpriteAnimation.h"
#include "math/Math_ScriptRows.h"

namespace Quillworks {

namespace {

using Math::ScriptRows::Method;

const luaL_Reg kMethods[] = {
    // Kept twice: by the animation and by the engine animation it wraps.
    {"SetName", Method<&SpriteAnimation::SetName, 2>},
    {"GetName", Method<&SpriteAnimation::GetName>},
    {"GetFrameWidth", Method<&SpriteAnimation::GetFrameWidth>},
    {"GetFrameHeight", Method<&SpriteAnimation::GetFrameHeight>},
    {"GetFramesCount", Method<&SpriteAnimation::GetFramesCount>},
    {"GetFrameDelay", Method<&SpriteAnimation::GetFrameDelay>},
    {"SetLoopStartingFrame", Method<&SpriteAnimation::SetLoopStartingFrame>},
    {"GetLoopStartingFrame", Method<&SpriteAnimation::GetLoopStartingFrame>},
    {"SetLoopEndingFrame", Method<&SpriteAnimation::SetLoopEndingFrame>},
    {"GetLoopEndingFrame", Method<&SpriteAnimation::GetLoopEndingFrame>},
    {nullptr, nullptr},
};

} // namespace

const luaL_Reg* GetSpriteAnimationScriptMethods()
{
    return kMethods;
}

} // namespace Quillworks
