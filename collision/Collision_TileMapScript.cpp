/*
 * Binds a TileMap to Lua as a "CollisionTileMap" userdata. kMethods maps script names to thin
 * wrappers; each one takes the map from the first argument with Self, checks the remaining
 * arguments and forwards them to the matching TileMap method. NewTileMapFromScript creates a map
 * it owns, which DeleteMap frees. PushToScript pushes an existing map under the same type name
 * through the plain pointer push. Wrappers that HasScriptArgument turns away return no values
 * instead of raising an error.
 */
#include "collision/Collision_DynamicObjectBase.h"
#include "collision/Collision_ScriptMethods.h"
#include "collision/Collision_TileMap.h"
#include "collision/Internal_CollisionScript.h"

#include <string>
#include <vector>

namespace Collision2D {

void TileMap::PushToScript(lua_State* state)
{
    Math::PushScriptPointer(state, this, "CollisionTileMap");
}

namespace {

using Script::Self;

TileMap* Map(lua_State* L)
{
    return Self<TileMap>(L);
}

// The bool returned by TileMap::ReadInformation is dropped, so the script gets no values back
// whether or not the file was read.
int ReadInformation(lua_State* L)
{
    TileMap* map = Map(L);
    if (HasScriptArgument(L, 1))
        map->ReadInformation(luaL_checkstring(L, 2));
    return 0;
}

int SetZCollision(lua_State* L)
{
    TileMap* map = Map(L);
    if (HasScriptArgument(L, 1))
        map->SetZCollision(CheckScriptByte(L, 2));
    return 0;
}

// Four numbers follow the map at stack slots 2 to 5. They are forwarded in that order to
// SetBoundingRectangle.
int SetBoundingRectangle(lua_State* L)
{
    TileMap* map = Map(L);
    if (!HasScriptArgument(L, 4))
        return 0;
    map->SetBoundingRectangle(static_cast<float>(luaL_checknumber(L, 2)), static_cast<float>(luaL_checknumber(L, 3)),
                              static_cast<float>(luaL_checknumber(L, 4)), static_cast<float>(luaL_checknumber(L, 5)));
    return 0;
}

// One wrapper serves every rectangle getter. The member-function pointer given as the template
// argument picks which rectangle is pushed as the single return value.
template <QuillRect (TileMap::*Get)() const>
int Rectangle(lua_State* L)
{
    Script::PushRect(L, (Map(L)->*Get)());
    return 1;
}

// Narrows the script integer to 32 bits with no range check.
int32_t ColumnOrRow(lua_State* L, int index)
{
    return static_cast<int32_t>(CheckScriptInteger(L, index));
}

// nil for a column and row outside the map.
int GetCell(lua_State* L)
{
    TileMap* map = Map(L);
    if (!HasScriptArgument(L, 2))
        return 0;
    Cell* cell = map->GetCell(ColumnOrRow(L, 2), ColumnOrRow(L, 3));
    if (!cell) {
        lua_pushnil(L);
        return 1;
    }
    cell->PushToScript(L);
    return 1;
}

int GetCellUsed(lua_State* L)
{
    TileMap* map = Map(L);
    if (!HasScriptArgument(L, 2))
        return 0;
    lua_pushboolean(L, map->GetCellUsed(ColumnOrRow(L, 2), ColumnOrRow(L, 3)) ? 1 : 0);
    return 1;
}

int GetCollidedCellId(lua_State* L)
{
    TileMap* map = Map(L);
    if (!HasScriptArgument(L, 2))
        return 0;
    // The point takes slot 2 by itself, since the direction is read from slot 3.
    const Math::Point2D point = Math::ReadPoint2D(L, 2);
    lua_pushinteger(L, map->GetCollidedCellId(point, static_cast<int32_t>(CheckScriptInteger(L, 3))));
    return 1;
}

// Builds a Lua sequence in which ids[0] lands at key 1, so scripts see a 1-based array. An empty
// vector gives an empty table.
void PushIds(lua_State* L, const std::vector<uint8_t>& ids)
{
    lua_createtable(L, static_cast<int>(ids.size()), 0);
    for (size_t i = 0; i < ids.size(); ++i) {
        lua_pushinteger(L, ids[i]);
        lua_rawseti(L, -2, static_cast<int>(i + 1));
    }
}

// Both collided-cell queries share this wrapper. Slot 2 must hold a "DynamicObject" userdata and
// slot 3 the direction, and the collected ids come back as one table.
template <void (TileMap::*Collect)(DynamicObjectBase*, int32_t, std::vector<uint8_t>&)>
int CollidedCells(lua_State* L)
{
    TileMap* map = Map(L);
    if (!HasScriptArgument(L, 2))
        return 0;
    DynamicObjectBase* object = Math::CheckScriptPointer<DynamicObjectBase>(L, 2, "DynamicObject");
    std::vector<uint8_t> ids;
    (map->*Collect)(object, static_cast<int32_t>(CheckScriptInteger(L, 3)), ids);
    PushIds(L, ids);
    return 1;
}

// The closing null pair is the sentinel that luaL_Reg consumers stop at.
const luaL_Reg kMethods[] = {
    {"ReadInformation", ReadInformation},
    {"SetPosition", ScriptRowSetPoint<&Map, &TileMap::SetPosition>},
    {"SetZCollision", SetZCollision},
    {"Dimension", ScriptRowGetNumber<&Map, &TileMap::GetDimension>},
    {"Width", ScriptRowGetNumber<&Map, &TileMap::GetWidth>},
    {"Height", ScriptRowGetNumber<&Map, &TileMap::GetHeight>},
    {"NumberOfRows", ScriptRowGetNumber<&Map, &TileMap::GetNumberOfRows>},
    {"NumberOfColumns", ScriptRowGetNumber<&Map, &TileMap::GetNumberOfColumns>},
    {"SetBoundingRectangle", SetBoundingRectangle},
    {"GetBoundingRectangle", Rectangle<&TileMap::GetBoundingRectangle>},
    {"GetCell", GetCell},
    {"GetCellUsed", GetCellUsed},
    {"GetCollidedCellId", GetCollidedCellId},
    {"GetCollidedCellsIDWithBoundingRectangle", CollidedCells<&TileMap::GetCollidedCellsIDWithBoundingRectangle>},
    {"GetCollidedCellsIDWithHotSpots", CollidedCells<&TileMap::GetCollidedCellsIDWithHotSpots>},
    {"GetCurrentBoundingRectangle", Rectangle<&TileMap::GetCurrentBoundingRectangle>},
    {nullptr, nullptr},
};

// Deleter handed to PushOwnedScriptPointer for maps created by NewTileMapFromScript.
void DeleteMap(void* map)
{
    delete static_cast<TileMap*>(map);
}

} // namespace

const luaL_Reg* GetTileMapScriptMethods()
{
    return kMethods;
}

int NewTileMapFromScript(lua_State* L)
{
    Math::PushOwnedScriptPointer(L, new TileMap(), "CollisionTileMap", &DeleteMap);
    return 1;
}

} // namespace Collision2D
