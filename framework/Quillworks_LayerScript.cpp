// The layer's script methods ("Layer"): transform, objects, static
// collision shapes and the debug displays.
#include "framework/Quillworks_Layer.h"
#include "framework/Quillworks_SavedPath.h"
#include "framework/Quillworks_SceneScriptTables.h"
#include "math/Math_ScriptBridge.h"
#include "math/Math_ScriptRows.h"
#include "pal/PAL_Executable.h"

#include <algorithm>
#include <vector>

namespace Quillworks {

namespace {

using Math::ScriptRows::Method;
using Math::ScriptRows::Self;

// Gets the scale through two out-parameters and hands both axes back to the script as one vector,
// so the script receives a single result.
int GetScale(lua_State* L)
{
    float x = 0.0f, y = 0.0f;
    Self<Layer>(L)->GetScale(x, y);
    Math::PushVector2D(L, Math::Vector2D(x, y));
    return 1;
}

// Zero results when the layer has no collision layer, so the script reads nil rather than a
// userdata wrapping a null pointer.
int GetLayerCollision(lua_State* L)
{
    Collision2D::CollisionLayer* collision = Self<Layer>(L)->GetCollisionLayer();
    if (!collision)
        return 0;
    Math::PushUserdata(L, collision, "CollisionLayer");
    return 1;
}

// The owner of a networked object is the game's to give; scripts add
// objects without one.
int AddGameObject(lua_State* L)
{
    Layer* self = Self<Layer>(L);
    // Argument 1 is the layer itself, so fewer than two arguments means no object was given and
    // nothing is added.
    if (lua_gettop(L) < 2)
        return 0;
    GameObject* object = Math::CheckScriptObject<GameObject>(L, 2);
    // An absent or nil third argument reads as false through lua_toboolean, so the flag is off
    // unless the script passes a true value.
    self->AddGameObject(object, lua_toboolean(L, 3) != 0, nullptr);
    return 0;
}

int AddNetworkGameObject(lua_State* L)
{
    Layer* self = Self<Layer>(L);
    if (lua_gettop(L) < 2)
        return 0;
    // The name is copied into a Core::String before the call. Whatever the layer returns,
    // including null, goes back to the script through PushValue.
    GameObject* made = self->AddNetworkGameObject(Core::String(luaL_checkstring(L, 2)), nullptr);
    return Math::ScriptRows::PushValue(L, made);
}

// Saturates instead of wrapping when narrowing to a byte: -5 gives 0, 300 gives 255 and 42 stays
// 42.
std::uint8_t ZByte(lua_State* L, int index)
{
    const lua_Integer z = luaL_checkinteger(L, index);
    return static_cast<std::uint8_t>(std::min<lua_Integer>(std::max<lua_Integer>(z, 0), 255));
}

// (point A, radius or point B, z [, user id])
int AddCollisionData(lua_State* L)
{
    Layer* self = Self<Layer>(L);
    // Needs the layer, point A as a table, the radius-or-point argument and z. A shorter call or a
    // non-table A adds nothing.
    if (lua_gettop(L) < 4 || !lua_istable(L, 2))
        return 0;
    const Math::Point2D a = Math::ReadPoint2D(L, 2);
    const std::uint8_t z = ZByte(L, 4);
    // The user id is 0 when no fifth argument is given.
    const unsigned int userId = lua_gettop(L) >= 5 ? static_cast<unsigned int>(luaL_checkinteger(L, 5)) : 0u;
    // The type of argument 3 chooses the shape: a number is the circle's radius and a table is the
    // segment's second point. Any other type adds nothing, although z and the user id have already
    // been checked.
    if (lua_type(L, 3) == LUA_TNUMBER)
        self->AddCollisionCircle(a, static_cast<float>(lua_tonumber(L, 3)), z, userId);
    else if (lua_istable(L, 3))
        self->AddCollisionLineSegment(a, Math::ReadPoint2D(L, 3), z, userId);
    return 0;
}

// A file of the Layers Collisions folder; other paths read nothing.
int ReadInformation_StaticCollision(lua_State* L)
{
    Layer* self = Self<Layer>(L);
    if (lua_gettop(L) < 2)
        return 0;
    // The path is anchored at the executable's directory rather than the working directory. The
    // script's name and the folder are combined by ScriptResourcePath.
    const Core::String path = ScriptResourcePath(Core::String(PAL::GetExecutableDirectory()),
                                                 Core::String(luaL_checkstring(L, 2)),
                                                 "\\Resources\\Layers Collisions\\");
    if (!path.empty())
        self->ReadInformation_StaticCollision(path);
    return 0;
}

// (origin, width, height); cells of 100 units.
int SetCollisionProperties(lua_State* L)
{
    Layer* self = Self<Layer>(L);
    if (lua_gettop(L) < 4 || !lua_istable(L, 2))
        return 0;
    // Width and height are narrowed to int. The trailing 100 is the cell size.
    self->SetCollisionProperties(Math::ReadPoint2D(L, 2), static_cast<int>(luaL_checkinteger(L, 3)),
                                 static_cast<int>(luaL_checkinteger(L, 4)), 100);
    return 0;
}

int GetGameObjects(lua_State* L)
{
    // The layer fills a local vector, which is then turned into a script table of objects.
    std::vector<GameObject*> objects;
    Self<Layer>(L)->GetGameObjects(objects);
    return Math::ScriptRows::PushObjectTable(L, objects);
}

// Maps script method names to C functions and ends with the null pair that luaL_Reg readers stop
// at. Method<> rows wrap layer members directly. The hand-written rows deal with out-parameters,
// optional arguments and type dispatch.
const luaL_Reg kMethods[] = {
    {"SetName", Method<&Layer::SetName>},
    {"GetName", Method<&Layer::GetName>},
    {"SetZOrder", Method<&Layer::SetZOrder>},
    {"GetZOrder", Method<&Layer::GetZOrder>},
    {"SetScale", Method<&Layer::SetScale>},
    {"GetScale", GetScale},
    {"SetRotation", Method<&Layer::SetRotation>},
    {"GetRotation", Method<&Layer::GetRotation>},
    {"GetIndex", Method<&Layer::GetIndex>},
    {"GetLayerCollision", GetLayerCollision},
    {"AddGameObject", AddGameObject},
    {"AddNetworkGameObject", AddNetworkGameObject},
    {"RemoveGameObject", Method<&Layer::RemoveGameObject>},
    {"AddCollisionData", AddCollisionData},
    {"ReadInformation_StaticCollision", ReadInformation_StaticCollision},
    {"SetCollisionProperties", SetCollisionProperties},
    {"GetCollisionId", Method<&Layer::GetCollisionId>},
    {"GetGameObjects", GetGameObjects},
    {"GetGameObjectsCount", Method<&Layer::GetGameObjectsCount>},
    {"SetVisibleCollisionData", Method<&Layer::SetVisibleCollisionData>},
    {"GetVisibleCollisionData", Method<&Layer::GetVisibleCollisionData>},
    {"SetCollisionDataColor", Method<&Layer::SetCollisionDataColor>},
    {"GetCollisionDataColor", Method<&Layer::GetCollisionDataColor>},
    {"SetVisibleLayerPartition", Method<&Layer::SetVisibleLayerPartition>},
    {"GetVisibleLayerPartition", Method<&Layer::GetVisibleLayerPartition>},
    {"SetLayerPartitionColor", Method<&Layer::SetLayerPartitionColor>},
    {"GetLayerPartitionColor", Method<&Layer::GetLayerPartitionColor>},
    {nullptr, nullptr},
};

} // namespace

// Returns the static table, which lives for the whole program, so a caller may keep the pointer.
const luaL_Reg* GetLayerScriptMethods()
{
    return kMethods;
}

} // namespace Quillworks
