/*
 * Exposes Tile and Cell objects to Lua. Each object is pushed as a pointer userdata under its
 * class name. The method tables read numbers through the Self lookup. The property tables pair
 * getters and setters that cast the raw object address back to its class. The four Get functions
 * hand these static, null-terminated arrays to whoever registers the metatables.
 */
#include "collision/Collision_ScriptMethods.h"
#include "collision/Collision_Tile.h"
#include "collision/Internal_CollisionScript.h"
#include "math/Math_ScriptProperty.h"

namespace Collision2D {

void Tile::PushToScript(lua_State* state)
{
    Math::PushScriptPointer(state, this, "Tile");
}

void Cell::PushToScript(lua_State* state)
{
    Math::PushScriptPointer(state, this, "Cell");
}

namespace {

using Script::Self;

// The table ends with a null row, as luaL_Reg arrays require; each row reads a number from the
// Tile found through Self<Tile>.
const luaL_Reg kTileMethods[] = {
    {"CurrentId", ScriptRowGetNumber<&Self<Tile>, &Tile::CurrentId>},
    {"CurrentImage", ScriptRowGetNumber<&Self<Tile>, &Tile::CurrentImage>},
    {nullptr, nullptr},
};

const luaL_Reg kCellMethods[] = {
    {"Id", ScriptRowGetNumber<&Self<Cell>, &Cell::Id>},
    {"MyImage", ScriptRowGetNumber<&Self<Cell>, &Cell::MyImage>},
    {nullptr, nullptr},
};

// Properties are served on the object's own address (offset 0); each
// accessor knows its class.
int GetActivated(lua_State* L, void* tile)
{
    return Math::ScriptGetBool(L, &static_cast<Tile*>(tile)->isActivated);
}

int SetActivated(lua_State* L, void* tile)
{
    return Math::ScriptSetBool(L, &static_cast<Tile*>(tile)->isActivated);
}

int GetUsed(lua_State* L, void* cell)
{
    return Math::ScriptGetBool(L, &static_cast<Cell*>(cell)->isUsed);
}

int SetUsed(lua_State* L, void* cell)
{
    return Math::ScriptSetBool(L, &static_cast<Cell*>(cell)->isUsed);
}

int GetTileIndex(lua_State* L, void* cell)
{
    return Math::ScriptGetInt(L, &static_cast<Cell*>(cell)->myTileIndex);
}

int SetTileIndex(lua_State* L, void* cell)
{
    return Math::ScriptSetInt(L, &static_cast<Cell*>(cell)->myTileIndex);
}

// Reading MyTile from a cell without a tile returns zero results, so the script sees nil.
int GetMyTile(lua_State* L, void* cell)
{
    Tile* tile = static_cast<Cell*>(cell)->MyTile;
    if (!tile)
        return 0;
    tile->PushToScript(L);
    return 1;
}

// The cell's tile takes the given tile's frames (its own arrays: a copy,
// never shared); a cell without a tile has nothing to give them to.
int SetMyTile(lua_State* L, void* cell)
{
    // Argument 3 is the assigned value. CheckScriptPointer raises a Lua error when it is not a
    // live Tile, so the copy below only sees a real Tile.
    Tile* given = Math::CheckScriptPointer<Tile>(L, 3, "Tile");
    Tile* own = static_cast<Cell*>(cell)->MyTile;
    // The cell's tile pointer never changes; only the pointed-to tile's contents are replaced.
    // Assigning a cell's own tile back to it skips the self-copy.
    if (own && own != given)
        *own = *given;
    return 0;
}

const Math::ScriptProperty kTileProperties[] = {
    {"isActivated", &SetActivated, &GetActivated, 0},
    {nullptr, nullptr, nullptr, 0},
};

const Math::ScriptProperty kCellProperties[] = {
    {"MyTile", &SetMyTile, &GetMyTile, 0},
    {"isUsed", &SetUsed, &GetUsed, 0},
    {"myTileIndex", &SetTileIndex, &GetTileIndex, 0},
    {nullptr, nullptr, nullptr, 0},
};

} // namespace

// These arrays are static, so the returned pointers stay valid for the whole run.
const luaL_Reg* GetTileScriptMethods()
{
    return kTileMethods;
}

const luaL_Reg* GetCellScriptMethods()
{
    return kCellMethods;
}

const Math::ScriptProperty* GetTileScriptProperties()
{
    return kTileProperties;
}

const Math::ScriptProperty* GetCellScriptProperties()
{
    return kCellProperties;
}

} // namespace Collision2D
