// The sprite's own script methods: animation, flips, the HUD flag, the
// collision actor and the debug displays.

#include "framework/Quillworks_ObjectScriptMethods.h"
#include "framework/Quillworks_Sprite.h"
#include "framework/Quillworks_Viewport.h"
#include "math/Math_ScriptRows.h"

#include <lua.hpp>

namespace Quillworks {

namespace {

using Math::ScriptRows::Read;

// Each wrapper below finds its sprite at argument 1, the receiver of a colon call.
Sprite* Self(lua_State* L)
{
    return Math::CheckScriptObject<Sprite>(L, 1);
}

// (animation index) -> number
template <int (Sprite::*Get)(int) const>
int AnimationQuery(lua_State* L)
{
    Sprite* self = Self(L);
    // With fewer than two arguments (receiver and animation index) nothing is pushed, so the
    // script sees nil and no error is raised.
    if (lua_gettop(L) < 2)
        return 0;
    lua_pushinteger(L, (self->*Get)(Read<int>(L, 2)));
    return 1;
}

int GetFrameDelay(lua_State* L)
{
    Sprite* self = Self(L);
    // Two indices are needed, the animation and then the frame: sprite:GetFrameDelay(0, 2) leaves
    // three values on the stack and asks for frame 2 of animation 0.
    if (lua_gettop(L) < 3)
        return 0;
    lua_pushnumber(L, self->GetFrameDelay(Read<int>(L, 2), Read<int>(L, 3)));
    return 1;
}

// (value, optional flag that is false when absent)
template <class V, void (Sprite::*Set)(V, bool)>
int SetWithFlag(lua_State* L)
{
    Sprite* self = Self(L);
    // The value at argument 2 is required and the flag at argument 3 is optional, since
    // lua_toboolean reads an absent argument as false. std::decay_t removes const and the
    // reference, so a const Core::String& parameter is read as a Core::String value.
    if (lua_gettop(L) < 2)
        return 0;
    (self->*Set)(Read<std::decay_t<V>>(L, 2), lua_toboolean(L, 3) != 0);
    return 0;
}

// (flag): an absent flag is false.
template <void (Sprite::*Set)(bool)>
int SetFlag(lua_State* L)
{
    (Self(L)->*Set)(lua_toboolean(L, 2) != 0);
    return 0;
}

// (colour table, required)
template <void (Sprite::*Set)(const Math::Color&)>
int SetColor(lua_State* L)
{
    Sprite* self = Self(L);
    if (lua_gettop(L) < 2)
        return 0;
    // A colour that is present but is not a table raises a Lua error. A missing colour returns
    // quietly above.
    luaL_checktype(L, 2, LUA_TTABLE);
    (self->*Set)(Read<Math::Color>(L, 2));
    return 0;
}

// (optional force flag)
template <void (Sprite::*Go)(bool)>
int GoTo(lua_State* L)
{
    (Self(L)->*Go)(lua_toboolean(L, 2) != 0);
    return 0;
}

// (optional flag that is true when absent)
int Play(lua_State* L)
{
    Sprite* self = Self(L);
    // Only an absent argument counts as true. sprite:Play() passes true, while sprite:Play(nil)
    // and sprite:Play(false) pass false.
    self->Play(lua_isnone(L, 2) || lua_toboolean(L, 2) != 0);
    return 0;
}

// (viewport object or viewport index) -> boolean; nothing for anything else.
int IsInViewport(lua_State* L)
{
    Sprite* self = Self(L);
    bool inside = false;
    // A number is tried first and read as a viewport index. Otherwise the argument must be a
    // viewport object. For anything else the function returns no value rather than false.
    if (lua_type(L, 2) == LUA_TNUMBER)
        inside = self->IsInViewport(Read<int>(L, 2));
    else if (Viewport* viewport = Math::ScriptObjectAt<Viewport>(L, 2))
        inside = self->IsInViewport(viewport);
    else
        return 0;
    lua_pushboolean(L, inside ? 1 : 0);
    return 1;
}

// The method names that scripts call, ended by the {nullptr, nullptr} row that marks the end of a
// luaL_Reg list. Clone uses the shared CloneScriptMethod.
const luaL_Reg kMethods[] = {
    {"SetFlipHorizontal", SetFlag<&Sprite::SetFlipHorizontal>},
    {"GetFlipHorizontal", Math::ScriptRows::Getter<&Sprite::GetFlipHorizontal>},
    {"SetFlipVertical", SetFlag<&Sprite::SetFlipVertical>},
    {"GetFlipVertical", Math::ScriptRows::Getter<&Sprite::GetFlipVertical>},
    {"GetCurrentFrameDelay", Math::ScriptRows::Getter<&Sprite::GetCurrentFrameDelay>},
    {"GetFrameDelay", GetFrameDelay},
    {"GetFramesCount", AnimationQuery<&Sprite::GetFramesCount>},
    {"GetFrameWidth", AnimationQuery<&Sprite::GetFrameWidth>},
    {"GetFrameHeight", AnimationQuery<&Sprite::GetFrameHeight>},
    {"SetCurrentFrameIndex", SetWithFlag<int, &Sprite::SetCurrentFrameIndex>},
    {"GetCurrentFrameIndex", Math::ScriptRows::Getter<&Sprite::GetCurrentFrameIndex>},
    {"IsEndOfAnimation", Math::ScriptRows::Getter<&Sprite::IsEndOfAnimation>},
    {"SetLoop", Math::ScriptRows::Setter<&Sprite::SetLoop>},
    {"GetLoop", Math::ScriptRows::Getter<&Sprite::GetLoop>},
    {"GoToFirstFrame", GoTo<&Sprite::GoToFirstFrame>},
    {"GoToLastFrame", GoTo<&Sprite::GoToLastFrame>},
    {"SetAnimationSpeed", Math::ScriptRows::Setter<&Sprite::SetAnimationSpeed>},
    {"GetAnimationSpeed", Math::ScriptRows::Getter<&Sprite::GetAnimationSpeed>},
    {"Play", Play},
    {"Stop", Math::ScriptRows::Action<&Sprite::Stop>},
    {"IsPlaying", Math::ScriptRows::Getter<&Sprite::IsPlaying>},
    {"Pause", Math::ScriptRows::Action<&Sprite::Pause>},
    {"IsPaused", Math::ScriptRows::Getter<&Sprite::IsPaused>},
    {"GetAnimationsCount", Math::ScriptRows::Getter<&Sprite::GetAnimationsCount>},
    {"SetCurrentAnimationIndex", SetWithFlag<int, &Sprite::SetCurrentAnimationIndex>},
    {"GetCurrentAnimationIndex", Math::ScriptRows::Getter<&Sprite::GetCurrentAnimationIndex>},
    {"SetCurrentAnimationName", SetWithFlag<const Core::String&, &Sprite::SetCurrentAnimationName>},
    {"GetCurrentAnimationName", Math::ScriptRows::Getter<&Sprite::GetCurrentAnimationName>},
    {"IsInViewport", IsInViewport},
    {"SetHUDObject", Math::ScriptRows::Setter<&Sprite::SetHUDObject>},
    {"IsHUDObject", Math::ScriptRows::Getter<&Sprite::IsHUDObject>},
    {"SetCollisionActorIndex", Math::ScriptRows::Setter<&Sprite::SetCollisionActorIndex>},
    {"SetVisibleCollisionData", Math::ScriptRows::Setter<&Sprite::SetVisibleCollisionData>},
    {"GetVisibleCollisionData", Math::ScriptRows::Getter<&Sprite::GetVisibleCollisionData>},
    {"SetCollisionDataColor", SetColor<&Sprite::SetCollisionDataColor>},
    {"GetCollisionDataColor", Math::ScriptRows::Getter<&Sprite::GetCollisionDataColor>},
    {"SetVisibleBoundingRectangle", Math::ScriptRows::Setter<&Sprite::SetVisibleBoundingRectangle>},
    {"GetVisibleBoundingRectangle", Math::ScriptRows::Getter<&Sprite::GetVisibleBoundingRectangle>},
    {"SetBoundingRectangleColor", SetColor<&Sprite::SetBoundingRectangleColor>},
    {"GetBoundingRectangleColor", Math::ScriptRows::Getter<&Sprite::GetBoundingRectangleColor>},
    {"Clone", CloneScriptMethod},
    {nullptr, nullptr},
};

} // namespace

// The table has static storage, so the returned pointer stays valid for the whole run.
const luaL_Reg* GetSpriteScriptMethods()
{
    return kMethods;
}

} // namespace Quillworks
