#include "collision/Collision_CollisionFrame.h"
#include "collision/Collision_ScriptMethods.h"
#include "collision/Internal_CollisionScript.h"

namespace Collision2D {

void CollisionFrame::PushToScript(lua_State* state)
{
    Math::PushScriptPointer(state, this, "CollisionFrame");
}

namespace {

using Script::Self;

// By argument count: (point, flips) a hot spot; (a, b, user id, flips) a
// line segment; (centre, radius, user id, flips) a circle.
int AddCollisionData(lua_State* L)
{
    CollisionFrame* frame = Self<CollisionFrame>(L);
    const int count = lua_gettop(L) - 1;
    if (count == 2) {
        frame->AddHotSpot(Math::ReadPoint2D(L, 2), lua_toboolean(L, 3) != 0);
    } else if (count == 4 && lua_istable(L, 3)) {
        frame->AddLineSegment(Math::ReadPoint2D(L, 2), Math::ReadPoint2D(L, 3), static_cast<int32_t>(CheckScriptInteger(L, 4)),
                              lua_toboolean(L, 5) != 0);
    } else if (count == 4) {
        const float radius = static_cast<float>(luaL_checknumber(L, 3));
        frame->AddCircle(Math::ReadPoint2D(L, 2), radius, static_cast<int32_t>(CheckScriptInteger(L, 4)),
                         lua_toboolean(L, 5) != 0);
    }
    return 0;
}

// (rectangle [, derive flips]); the flips are derived unless told not to.
int SetBoundingRectangle(lua_State* L)
{
    CollisionFrame* frame = Self<CollisionFrame>(L);
    QuillRect* rect = lua_type(L, 2) == LUA_TUSERDATA ? Script::RectAt(L, 2) : nullptr;
    if (lua_type(L, 2) == LUA_TUSERDATA && !rect)
        Math::RaiseScriptObjectError(L, 2, "QuillRect");
    if (rect)
        frame->SetBoundingRectangle(*rect, lua_gettop(L) < 3 || lua_toboolean(L, 3) != 0);
    return 0;
}

const luaL_Reg kMethods[] = {
    {"AddCollisionData", AddCollisionData},
    {"SetBoundingRectangle", SetBoundingRectangle},
    {nullptr, nullptr},
};

} // namespace

const luaL_Reg* GetCollisionFrameScriptMethods()
{
    return kMethods;
}

} // namespace Collision2D
