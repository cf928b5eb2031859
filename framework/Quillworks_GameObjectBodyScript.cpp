// The game object's script methods over its collision object, its rigid
// body and the results of the last collision pass.

#include "collision/Collision_TileMap.h"
#include "collision/dynamic/Collision_DynamicObject.h"
#include "framework/Quillworks_GameObject.h"
#include "framework/Quillworks_ObjectScriptMethods.h"
#include "math/Math_ScriptBridge.h"
#include "math/Math_ScriptRows.h"
#include "math/Math_ScriptSelfRows.h"
#include "physics/Physics_Force.h"
#include "physics/Physics_MassProperties.h"

#include <lua.hpp>

#include <vector>

namespace Quillworks {

namespace {

using Math::ScriptRows::Read;

// Every method in this file gets its game object from stack position 1 through this helper.
GameObject* Self(lua_State* L)
{
    return Math::CheckScriptObject<GameObject>(L, 1);
}

// Mass properties travel as copies: the userdata holds the address of the
// value it carries.
const Physics2D::MassProperties* CheckMassProperties(lua_State* L, int index)
{
    const Physics2D::MassProperties* mass =
        static_cast<const Physics2D::MassProperties*>(Math::UserdataPointerAt(L, index, "MassProperties"));
    // luaL_typerror raises a Lua error and does not return, so callers only ever dereference a
    // non-null result.
    if (!mass)
        luaL_typerror(L, index, "MassProperties");
    return mass;
}

// Returns 1, the count of results a Lua C function hands back, so callers can return its value
// directly.
int PushBool(lua_State* L, bool value)
{
    lua_pushboolean(L, value ? 1 : 0);
    return 1;
}

// ---- collision object ----

// obj:AddCollision(dynamic object, collision layer). The engine takes over
// a dynamic object that a script made; one that already belongs to a game
// object is refused, since the engine would then hold it twice.
int AddCollision(lua_State* L)
{
    GameObject* self = Self(L);
    // Needs the object, the dynamic object and the layer. With fewer arguments, nothing changes
    // and nothing is returned.
    if (lua_gettop(L) < 3)
        return 0;
    // The pointer is checked as a DynamicObjectBase. Only the DynamicObject subclass can be added,
    // so any other kind casts to null and raises an argument error.
    Collision2D::DynamicObject* object = dynamic_cast<Collision2D::DynamicObject*>(
        Math::CheckScriptPointer<Collision2D::DynamicObjectBase>(L, 2, "DynamicObject"));
    if (!object)
        return luaL_argerror(L, 2, "a dynamic object expected");
    if (object->GetOwner())
        return luaL_argerror(L, 2, "the collision object already belongs to a game object");
    // The collision layer is the number's low 8 bits.
    if (self->AddCollision(object, static_cast<uint8_t>(Read<long long>(L, 3) & 0xFF)) != 0)
        Math::ReleaseScriptOwnership(L, 2);
    // Ownership moves to the engine only when AddCollision gave a nonzero id. When the id is 0,
    // the script keeps the dynamic object. For example, a layer argument of 0x1FF is registered on
    // layer 0xFF.
    return 0;
}

int GetCollisionObject(lua_State* L)
{
    // Nil when the object has no collision id, or when its id does not name a dynamic object.
    Collision2D::DynamicObject* object = Self(L)->GetCollisionObject();
    if (object)
        object->PushToScript(L);
    else
        lua_pushnil(L);
    return 1;
}

int GetTileMapCollisionObject(lua_State* L)
{
    // Nil unless the object's collision id names a tile map.
    Collision2D::TileMap* map = Self(L)->GetTileMapCollisionObject();
    if (map)
        map->PushToScript(L);
    else
        lua_pushnil(L);
    return 1;
}

// ---- rigid body ----

int AddPhysicalProperties(lua_State* L)
{
    GameObject* self = Self(L);
    // Needs mass properties and a solver kind. Pushes false when there is no physics engine or a
    // body is already attached.
    if (lua_gettop(L) < 3)
        return 0;
    const Physics2D::MassProperties* mass = CheckMassProperties(L, 2);
    return PushBool(L, self->AddPhysicalProperties(*mass, Read<int>(L, 3)));
}

int RemovePhysicalProperties(lua_State* L)
{
    Self(L)->RemovePhysicalProperties();
    return 0;
}

int SetMassProperties(lua_State* L)
{
    GameObject* self = Self(L);
    // The engine setter's success flag is not passed back to the script; nothing is returned.
    if (lua_gettop(L) < 2)
        return 0;
    self->SetMassProperties(*CheckMassProperties(L, 2));
    return 0;
}

// A copy that belongs to the script (default mass properties without a body).
int GetMassProperties(lua_State* L)
{
    Physics2D::MassProperties mass;
    Self(L)->GetMassProperties(mass);
    PushScriptValueCopy(L, mass, "MassProperties");
    return 1;
}

int GetCenterOfMass(lua_State* L)
{
    Math::Point2D centre;
    // Returns no value at all, not nil, when there is no physics engine or body.
    if (!Self(L)->GetCenterOfMass(centre))
        return 0;
    Math::PushPoint2D(L, centre);
    return 1;
}

// Each table row instantiates its own copy with the setter fixed at compile time. Argument 2 must
// be a table, read as a Vector2D. The setter's success is pushed as a boolean.
template <bool (GameObject::*Set)(const Math::Vector2D&)>
int SetVector(lua_State* L)
{
    GameObject* self = Self(L);
    if (lua_gettop(L) < 2)
        return 0;
    luaL_checktype(L, 2, LUA_TTABLE);
    return PushBool(L, (self->*Set)(Read<Math::Vector2D>(L, 2)));
}

template <bool (GameObject::*Set)(float)>
int SetNumber(lua_State* L)
{
    GameObject* self = Self(L);
    if (lua_gettop(L) < 2)
        return 0;
    // Argument 2 is read as a float. Pushes false when there is no physics engine or body.
    return PushBool(L, (self->*Set)(Read<float>(L, 2)));
}

// Nothing without a body.
template <bool (GameObject::*Get)(Math::Vector2D&) const>
int GetVector(lua_State* L)
{
    Math::Vector2D value;
    if (!(Self(L)->*Get)(value))
        return 0;
    Math::PushVector2D(L, value);
    return 1;
}

// 0 without a body.
template <bool (GameObject::*Get)(float&) const>
int GetNumber(lua_State* L)
{
    float value = 0.0f;
    if (!(Self(L)->*Get)(value))
        value = 0.0f;
    lua_pushnumber(L, value);
    return 1;
}

int AddForce(lua_State* L)
{
    GameObject* self = Self(L);
    if (lua_gettop(L) < 2)
        return 0;
    // Argument 2 must be a Force script object. The one-argument GameObject::AddForce drops the
    // index the engine assigns, so the script only learns whether the add succeeded.
    Core::Pointer<Physics2D::Force> force(Math::CheckScriptObject<Physics2D::Force>(L, 2));
    return PushBool(L, self->AddForce(force));
}

int RemoveForce(lua_State* L)
{
    GameObject* self = Self(L);
    if (lua_gettop(L) < 2)
        return 0;
    // Argument 2 is the force's index in the body's force list, read as an int32_t.
    return PushBool(L, self->RemoveForce(Read<int32_t>(L, 2)));
}

int RemoveAllForces(lua_State* L)
{
    Self(L)->RemoveAllForces();
    return 0;
}

// ---- results of the last collision pass ----

int GetNumberOfCollidedSprites(lua_State* L)
{
    // A truthy argument 2 asks for the geometric count; nil or a missing argument counts as false.
    const bool geometric = lua_toboolean(L, 2) != 0;
    lua_pushinteger(L, Self(L)->GetCollisionResults().GetNumberOfCollidedSprites(geometric));
    return 1;
}

template <int (CollisionResultsHandle::*Count)() const>
int CountResults(lua_State* L)
{
    // Serves the three count rows. Each pushes the chosen count of the handle as an integer and
    // takes no argument beyond the object.
    lua_pushinteger(L, (Self(L)->GetCollisionResults().*Count)());
    return 1;
}

int GetCollidedSprite(lua_State* L)
{
    GameObject* self = Self(L);
    if (lua_gettop(L) < 2)
        return 0;
    // The Lua number is checked against the count before the cast. -1, or a value equal to the
    // count, returns nothing instead of doing a lookup. With a count of 3, 1.5 passes the check
    // and is truncated to entry 1.
    const lua_Number i = luaL_checknumber(L, 2);
    const CollisionResultsHandle results = self->GetCollisionResults();
    const bool geometric = lua_toboolean(L, 3) != 0;
    GameObject* other = i >= 0 && i < results.GetNumberOfCollidedSprites(geometric)
                            ? results.GetCollidedSprite(static_cast<int>(i), geometric)
                            : nullptr;
    if (!other)
        return 0;
    other->PushToScript(L);
    return 1;
}

int GetCollidedTileMap(lua_State* L)
{
    Self(L);
    return 0;
}

int IsCollidedWithSprite(lua_State* L)
{
    GameObject* self = Self(L);
    if (lua_gettop(L) < 2)
        return 0;
    // Argument 2 is the other sprite's name. A truthy argument 3 asks for the geometric test.
    const Core::String name = Read<Core::String>(L, 2);
    return PushBool(L, self->GetCollisionResults().IsCollidedWithSprite(name, lua_toboolean(L, 3) != 0));
}

int IsCollidedWithTileMap(lua_State* L)
{
    GameObject* self = Self(L);
    if (lua_gettop(L) < 2)
        return 0;
    return PushBool(L, self->GetCollisionResults().IsCollidedWithTileMap(Read<Core::String>(L, 2)));
}

template <bool (CollisionResultsHandle::*Test)(int) const>
int TestUserId(lua_State* L)
{
    GameObject* self = Self(L);
    if (lua_gettop(L) < 2)
        return 0;
    // Shared by the four user-id tests. Argument 2 is read as an int and handed to the chosen
    // handle test.
    return PushBool(L, (self->GetCollisionResults().*Test)(Read<int>(L, 2)));
}

// (my user id [, other user id])
template <bool (CollisionResultsHandle::*Mine)(int) const, bool (CollisionResultsHandle::*Pair)(int, int) const>
int TestMyShape(lua_State* L)
{
    GameObject* self = Self(L);
    // Counts the arguments after the object. For example, obj:IsMyCircleCollided(4) calls Mine(4),
    // and obj:IsMyCircleCollided(4, 9) calls Pair(4, 9). The table rows pass the same member name
    // for both parameters, and the template parameter types choose the one-id and two-id
    // overloads.
    const int arguments = lua_gettop(L) - 1;
    if (arguments < 1)
        return 0;
    const CollisionResultsHandle results = self->GetCollisionResults();
    const int mine = Read<int>(L, 2);
    return PushBool(L, arguments >= 2 ? (results.*Pair)(mine, Read<int>(L, 3)) : (results.*Mine)(mine));
}

// The matching entry indices at keys 1, 2, ...
int PushIndices(lua_State* L, const std::vector<uint8_t>& indices)
{
    // The array part is sized up front and keys start at 1, so the entries {3, 7} become {[1]=3,
    // [2]=7}. Each value is a uint8_t, so it lies in 0..255.
    lua_createtable(L, static_cast<int>(indices.size()), 0);
    for (std::size_t i = 0; i < indices.size(); ++i) {
        lua_pushinteger(L, indices[i]);
        lua_rawseti(L, -2, static_cast<int>(i + 1));
    }
    return 1;
}

// The numbers from position 2 on, all required.
template <int N>
bool ReadNumbers(lua_State* L, int (&values)[N])
{
    // N is deduced from the array, so 6 or 7 arguments after the object are required. With fewer,
    // the function returns false before reading anything, and the caller returns no value.
    if (lua_gettop(L) - 1 < N)
        return false;
    for (int i = 0; i < N; ++i)
        values[i] = Read<int>(L, i + 2);
    return true;
}

// (tile, cell x, cell y, side, record, start)
template <bool (CollisionResultsHandle::*Filter)(int, int, int, int, int, int, std::vector<uint8_t>&) const>
int RectangleEntries(lua_State* L)
{
    GameObject* self = Self(L);
    int a[6];
    if (!ReadNumbers(L, a))
        return 0;
    // An empty result still pushes an empty table, not nil.
    std::vector<uint8_t> indices;
    (self->GetCollisionResults().*Filter)(a[0], a[1], a[2], a[3], a[4], a[5], indices);
    return PushIndices(L, indices);
}

// (tile, hot spot, cell x, cell y, side, record, start)
int NewEntriesAtHotSpot(lua_State* L)
{
    GameObject* self = Self(L);
    int a[7];
    if (!ReadNumbers(L, a))
        return 0;
    std::vector<uint8_t> indices;
    self->GetCollisionResults().GetTileMapNewEntriesAtHotSpot(a[0], a[1], a[2], a[3], a[4], a[5], a[6], indices);
    return PushIndices(L, indices);
}

// (tile, hot spot, cell x, cell y, record, start)
int StaticEntriesAtHotSpot(lua_State* L)
{
    GameObject* self = Self(L);
    int a[6];
    if (!ReadNumbers(L, a))
        return 0;
    std::vector<uint8_t> indices;
    self->GetCollisionResults().GetTileMapStaticEntriesAtHotSpot(a[0], a[1], a[2], a[3], a[4], a[5], indices);
    return PushIndices(L, indices);
}

int GetCollisionId(lua_State* L)
{
    // The packed id is pushed as a Lua number, not an integer. It is 0 when the object has no
    // collision registration.
    lua_pushnumber(L, static_cast<lua_Number>(Self(L)->GetCollisionId()));
    return 1;
}

// Ends with the {nullptr, nullptr} row that marks the end of a luaL_Reg list.
const luaL_Reg kMethods[] = {
    {"AddCollision", AddCollision},
    {"RemoveCollision", Math::ScriptRows::Action<&GameObject::RemoveCollision>},
    {"ObjectInCollision", Math::ScriptRows::Getter<&GameObject::ObjectInCollision>},
    {"GetCollisionId", GetCollisionId},
    {"GetCollisionObject", GetCollisionObject},
    {"GetTileMapCollisionObject", GetTileMapCollisionObject},
    {"AddPhysicalProperties", AddPhysicalProperties},
    {"RemovePhysicalProperties", RemovePhysicalProperties},
    {"SetMassProperties", SetMassProperties},
    {"GetMassProperties", GetMassProperties},
    {"GetCenterOfMass", GetCenterOfMass},
    {"SetVelocity", SetVector<&GameObject::SetVelocity>},
    {"GetVelocity", GetVector<&GameObject::GetVelocity>},
    {"SetAngularVelocity", SetNumber<&GameObject::SetAngularVelocity>},
    {"GetAngularVelocity", GetNumber<&GameObject::GetAngularVelocity>},
    {"SetSpeed", SetNumber<&GameObject::SetSpeed>},
    {"GetSpeed", GetNumber<&GameObject::GetSpeed>},
    {"SetVelocityDirection", SetVector<&GameObject::SetVelocityDirection>},
    {"GetVelocityDirection", GetVector<&GameObject::GetVelocityDirection>},
    {"AddForce", AddForce},
    {"RemoveForce", RemoveForce},
    {"RemoveAllForces", RemoveAllForces},
    {"GetPhysicsId", Math::ScriptRows::Getter<&GameObject::GetPhysicsId>},
    {"GetNumberOfCollidedSprites", GetNumberOfCollidedSprites},
    {"GetNumberOfCollidedCircles", CountResults<&CollisionResultsHandle::GetNumberOfCollidedCircles>},
    {"GetNumberOfCollidedLineSegments", CountResults<&CollisionResultsHandle::GetNumberOfCollidedLineSegments>},
    {"GetNumberOfCollidedTileMaps", CountResults<&CollisionResultsHandle::GetNumberOfCollidedTileMaps>},
    {"GetCollidedSprite", GetCollidedSprite},
    {"GetCollidedTileMap", GetCollidedTileMap},
    {"IsCollidedWithSprite", IsCollidedWithSprite},
    {"IsCollidedWithSpriteLineSegment", TestUserId<&CollisionResultsHandle::IsCollidedWithSpriteLineSegment>},
    {"IsCollidedWithSpriteCircle", TestUserId<&CollisionResultsHandle::IsCollidedWithSpriteCircle>},
    {"IsCollidedWithLineSegment", TestUserId<&CollisionResultsHandle::IsCollidedWithLineSegment>},
    {"IsCollidedWithCircle", TestUserId<&CollisionResultsHandle::IsCollidedWithCircle>},
    {"IsCollidedWithTileMap", IsCollidedWithTileMap},
    {"IsMyLineSegmentCollided", TestMyShape<&CollisionResultsHandle::IsMyLineSegmentCollided,
                                            &CollisionResultsHandle::IsMyLineSegmentCollided>},
    {"IsMyCircleCollided",
     TestMyShape<&CollisionResultsHandle::IsMyCircleCollided, &CollisionResultsHandle::IsMyCircleCollided>},
    {"GetTileMapNewEntries_UsingBoundingRectangle", RectangleEntries<&CollisionResultsHandle::GetTileMapNewEntries>},
    {"GetTileMapStaticEntries_UsingBoundingRectangle",
     RectangleEntries<&CollisionResultsHandle::GetTileMapStaticEntries>},
    {"GetTileMapNewEntries_UsingHotSpot", NewEntriesAtHotSpot},
    {"GetTileMapStaticEntries_UsingHotSpot", StaticEntriesAtHotSpot},
    {nullptr, nullptr},
};

} // namespace

const luaL_Reg* GetGameObjectBodyScriptMethods()
{
    // Returns the static table, which lives for the whole program.
    return kMethods;
}

} // namespace Quillworks
