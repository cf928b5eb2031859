/*
 * Exposes MassProperties to Lua through getter and setter methods. It also supplies helpers that
 * push or check one and that fill matrix and point tables.
 */
#include "physics/Internal_PhysicsScript.h"
#include "physics/Physics_MassProperties.h"
#include "physics/Physics_ScriptMethods.h"

#include "math/Math_ScriptBridge.h"

namespace Physics2D {

namespace Script {

void PushMassProperties(lua_State* L, const MassProperties& value)
{
    PushScriptValueCopy(L, value, "MassProperties");
}

MassProperties* CheckMassProperties(lua_State* L, int index)
{
    // Returns the userdata only when it carries the MassProperties type at that index; otherwise
    // the error routine is called.
    MassProperties* value = static_cast<MassProperties*>(Math::UserdataPointerAt(L, index, "MassProperties"));
    if (!value)
        Math::RaiseScriptObjectError(L, index, "MassProperties");
    return value;
}

int PushMatrix(lua_State* L, const Math::Matrix3& matrix)
{
    static const char* const kFields[9] = {"Ma00", "Ma01", "Ma02", "Ma10", "Ma11", "Ma12", "Ma20", "Ma21", "Ma22"};
    const int base = lua_gettop(L);
    // The table comes from the script's CreateMatrix global, called with no arguments under
    // lua_pcall, so on success it sits at base + 1.
    lua_getfield(L, LUA_GLOBALSINDEX, "CreateMatrix");
    if (lua_pcall(L, 0, 1, 0) != 0 || !lua_istable(L, -1))
        return luaL_error(L, "the script global \"CreateMatrix\" did not make a table");
    // Fields follow the order of m: Ma01 takes m[1] and Ma10 takes m[3].
    for (int i = 0; i < 9; ++i) {
        lua_pushnumber(L, matrix.m[i]);
        lua_setfield(L, base + 1, kFields[i]);
    }
    return 1;
}

// Each push shifts a negative index by one, so index should be absolute or a pseudo-index.
void StoreXY(lua_State* L, int index, float x, float y)
{
    lua_pushnumber(L, x);
    lua_setfield(L, index, "X");
    lua_pushnumber(L, y);
    lua_setfield(L, index, "Y");
}

} // namespace Script

namespace {

MassProperties* Self(lua_State* L)
{
    return Script::CheckMassProperties(L, 1);
}

const luaL_Reg kMethods[] = {
    {"SetMass", ScriptRowSetNumber<&Self, &MassProperties::SetMass>},
    {"GetMass", ScriptRowGetNumber<&Self, &MassProperties::GetMass>},
    {"GetInverseMass", ScriptRowGetNumber<&Self, &MassProperties::GetInverseMass>},
    {"SetInertia", ScriptRowSetNumber<&Self, &MassProperties::SetInertia>},
    {"GetInertia", ScriptRowGetNumber<&Self, &MassProperties::GetInertia>},
    {"GetInverseInertia", ScriptRowGetNumber<&Self, &MassProperties::GetInverseInertia>},
    {"SetCenterOfMass", ScriptRowSetPoint<&Self, &MassProperties::SetCenterOfMass>},
    {"GetCenterOfMass", ScriptRowGetPoint<&Self, &MassProperties::GetCenterOfMass>},
    {nullptr, nullptr},
};

} // namespace

const luaL_Reg* GetMassPropertiesScriptMethods()
{
    return kMethods;
}

// (mass, inertia, centre of mass {X, Y}); with fewer arguments the default.
int NewMassPropertiesFromScript(lua_State* L)
{
    // Three or more arguments build from mass, inertia and a point table at index 3; with fewer
    // arguments, mass and inertia are zero.
    if (lua_gettop(L) >= 3) {
        const float mass = static_cast<float>(luaL_checknumber(L, 1));
        const float inertia = static_cast<float>(luaL_checknumber(L, 2));
        Script::PushMassProperties(L, MassProperties(mass, inertia, Math::ReadPoint2D(L, 3)));
    } else {
        Script::PushMassProperties(L, MassProperties());
    }
    return 1;
}

} // namespace Physics2D
