#pragma once

// Helpers shared by the physics classes' script interfaces.

#include "math/Math_Matrix3.h"
#include "math/Math_ScriptSelfRows.h"
#include "physics/Physics_RigidBody.h"

#include <lua.hpp>

namespace Physics2D {
class Forces;
class MassProperties;
} // namespace Physics2D

template <>
struct ScriptClassName<Physics2D::Forces> {
    static constexpr const char* value = "Forces";
};

namespace Physics2D {
namespace Script {

// Mass properties go to scripts as copies that the script owns.
void PushMassProperties(lua_State* L, const MassProperties& value);
// The mass properties at index; raises the argument error for anything else.
MassProperties* CheckMassProperties(lua_State* L, int index);

// A yes or no as the number 1 or 0.
inline int PushFlag(lua_State* L, bool value)
{
    lua_pushnumber(L, value ? 1 : 0);
    return 1;
}

// A table made by the script's "CreateMatrix", its nine fields Ma00 ...
// Ma22 set row by row.
int PushMatrix(lua_State* L, const Math::Matrix3& matrix);

// Writes X and Y into the table at index (a script's point or vector).
void StoreXY(lua_State* L, int index, float x, float y);

} // namespace Script

// (body): the object's rigid body; anything but a live body raises the
// argument error.
template <auto Self, auto Set>
int ScriptRowSetBody(lua_State* L)
{
    auto* self = Self(L);
    if (HasScriptArgument(L, 1))
        (self->*Set)(Math::CheckScriptObject<RigidBody>(L, 2));
    return 0;
}

// The body pushed as itself; no result for none.
template <auto Self, auto Get>
int ScriptRowGetBody(lua_State* L)
{
    RigidBody* body = (Self(L)->*Get)();
    if (!body)
        return 0;
    body->PushToScript(L);
    return 1;
}

} // namespace Physics2D
