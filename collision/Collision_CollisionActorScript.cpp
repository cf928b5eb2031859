/*
 * Gives collision actors their script side: pushing an actor hands scripts a pointer userdata
 * under "CollisionActor", and the method table lets a script add an animation to it.
 */
#include "collision/Collision_CollisionActor.h"
#include "collision/Collision_ScriptMethods.h"
#include "collision/Internal_CollisionScript.h"

namespace Collision2D {

void CollisionActor::PushToScript(lua_State* state)
{
    // The object is pushed by pointer; the actor is not copied into the userdata.
    Math::PushScriptPointer(state, this, "CollisionActor");
}

namespace {

using Script::Self;

int AddCollisionAnimation(lua_State* L)
{
    // The actor the method was called on; the argument checks below count from it, so the
    // animation is at stack index 2.
    CollisionActor* actor = Self<CollisionActor>(L);
    // With no argument the call does nothing and returns no values; a value of the wrong kind is
    // rejected by the pointer check.
    if (HasScriptArgument(L, 1))
        actor->AddCollisionAnimation(Math::CheckScriptPointer<CollisionAnimation>(L, 2, "CollisionAnimation"));
    return 0;
}

// The null pair ends the table, as luaL_Reg arrays require.
const luaL_Reg kActorMethods[] = {
    {"AddCollisionAnimation", AddCollisionAnimation},
    {nullptr, nullptr},
};

} // namespace

const luaL_Reg* GetCollisionActorScriptMethods()
{
    // The table is static, so the returned pointer stays valid for the program's life.
    return kActorMethods;
}

} // namespace Collision2D
