/*
 * Gives collision animations their script side: a pointer userdata under "CollisionAnimation", and
 * one method that adds a frame to the animation.
 */
#include "collision/Collision_CollisionAnimation.h"
#include "collision/Collision_ScriptMethods.h"
#include "collision/Internal_CollisionScript.h"

namespace Collision2D {

void CollisionAnimation::PushToScript(lua_State* state)
{
    // The animation itself is referred to by pointer, not copied.
    Math::PushScriptPointer(state, this, "CollisionAnimation");
}

namespace {

using Script::Self;

int AddCollisionFrame(lua_State* L)
{
    // The animation the method is called on; the frame argument follows it at stack index 2.
    CollisionAnimation* animation = Self<CollisionAnimation>(L);
    // Without an argument nothing is added; the pointer check rejects a value that is not a
    // "CollisionFrame".
    if (HasScriptArgument(L, 1))
        animation->AddCollisionFrame(Math::CheckScriptPointer<CollisionFrame>(L, 2, "CollisionFrame"));
    return 0;
}

const luaL_Reg kAnimationMethods[] = {
    {"AddCollisionFrame", AddCollisionFrame},
    {nullptr, nullptr},
};

} // namespace

// Returns the static null-terminated table, valid for the whole program.
const luaL_Reg* GetCollisionAnimationScriptMethods()
{
    return kAnimationMethods;
}

} // namespace Collision2D
