/*
 * Hands a script one record of the game object's last collision results as a Lua table, chosen by
 * a numeric index and, for sprites, by a geometric flag. Each method takes the object from stack
 * position 1, turns position 2 into a record index, asks the CollisionResultsHandle for that
 * record and passes it to a Collision2D push function. Result then turns a negative push result
 * into nil, so every method that gets past its argument check returns exactly one value.
 */
#include "framework/Quillworks_GameObjectCollidedScript.h"

#include "collision/Collision_RecordsScript.h"
#include "framework/Quillworks_GameObject.h"
#include "math/Math_ScriptSelfRows.h"

#include <lua.hpp>

namespace Quillworks {

namespace {

// The record index, or -1 (no record) for one outside every list.
int IndexAt(lua_State* L, int index)
{
    // Values outside 0..0x7FFFFFFF map to -1, so the cast to int never wraps: -5 or 2147483648
    // give -1, while 42 stays 42.
    const long long value = CheckScriptInteger(L, index);
    return value < 0 || value > 0x7FFFFFFF ? -1 : static_cast<int>(value);
}

// The table, or nil when there is no such record.
int Result(lua_State* L, int table)
{
    // The argument is the push function's result. A nonnegative result means the table is already
    // on the stack, so only the failed case pushes nil; either way one value is returned.
    if (table < 0)
        lua_pushnil(L);
    return 1;
}

int GetCollidedSpriteData(lua_State* L)
{
    GameObject* object = Math::CheckScriptObject<GameObject>(L, 1);
    if (!HasScriptArgument(L, 2))
        return 0;
    const int i = IndexAt(L, 2);
    const CollisionResultsHandle results = object->GetCollisionResults();
    // A truthy argument 3 selects the geometric record through PushDGEO_C. Nil, false or a missing
    // argument selects the bounding-rectangle record through PushBRECT_C.
    if (lua_toboolean(L, 3))
        return Result(L, Collision2D::PushDGEO_C(L, results.GetCollidedSpriteData(i)));
    return Result(L, Collision2D::PushBRECT_C(L, results.GetCollidedSpriteRectangleData(i)));
}

int GetCollidedCircleData(lua_State* L)
{
    GameObject* object = Math::CheckScriptObject<GameObject>(L, 1);
    if (!HasScriptArgument(L, 1))
        return 0;
    const int i = IndexAt(L, 2);
    return Result(L, Collision2D::PushCIR_C(L, object->GetCollisionResults().GetCollidedCircleData(i)));
}

int GetCollidedLineSegmentData(lua_State* L)
{
    GameObject* object = Math::CheckScriptObject<GameObject>(L, 1);
    if (!HasScriptArgument(L, 1))
        return 0;
    const int i = IndexAt(L, 2);
    return Result(L, Collision2D::PushLNS_C(L, object->GetCollisionResults().GetCollidedLineSegmentData(i)));
}

int GetCollidedTileMapData(lua_State* L)
{
    GameObject* object = Math::CheckScriptObject<GameObject>(L, 1);
    if (!HasScriptArgument(L, 1))
        return 0;
    const int i = IndexAt(L, 2);
    return Result(L, Collision2D::PushTMAP_C(L, object->GetCollisionResults().GetCollidedTileMapData(i)));
}

// Ends with the {nullptr, nullptr} row that marks the end of a luaL_Reg list.
const luaL_Reg kMethods[] = {
    {"GetCollidedCircleData", GetCollidedCircleData},
    {"GetCollidedLineSegmentData", GetCollidedLineSegmentData},
    {"GetCollidedTileMapData", GetCollidedTileMapData},
    {"GetCollidedSpriteData", GetCollidedSpriteData},
    {nullptr, nullptr},
};

} // namespace

const luaL_Reg* GetCollidedDataScriptMethods()
{
    return kMethods;
}

} // namespace Quillworks
