/*
 * Carries engine objects and small value types between C++ and Lua scripts. Core::Object instances
 * go out as tagged full userdata handles, cached by address in a weak-valued registry table, so
 * pushing the same live object again reuses one userdata while that userdata stays reachable.
 * Other classes go out as a fresh pointer handle on each push. Both kinds carry the serial from
 * Core::ScriptObjectRegistry::Note, and every read checks IsAlive against it, so a handle that
 * outlives its object reads as null. Script-owned objects get a keeper userdata stored against
 * their handle in a weak-keyed table, and the keeper's __gc runs the release function once the
 * handle is collected.
 */
#include "math/Math_ScriptValues.h"

#include "core/Core_Object.h"
#include "core/Core_ScriptObjectRegistry.h"

#include <lua.hpp>

#include <cstdlib>

namespace Math {

namespace {

// The tag field tells object handles from pointer handles; ScriptHandleAt and PointerHandleAt
// check both the exact size and the tag.
const std::uint32_t kHandleTag = 0x4F424A48u; // "OBJH"
const std::uint32_t kPointerTag = 0x50545248u; // "PTRH"

// A pointer handle has the object handle's size but its own tag, so it is
// never mistaken for a Core::Object.
struct ScriptPointerHandle {
    void* object;
    std::uint64_t serial;
    std::uint32_t tag;
};
// Because the sizes are equal, lua_objlen cannot tell the two kinds apart, so each reader must
// also compare the tag.
static_assert(sizeof(ScriptPointerHandle) == sizeof(ScriptObjectHandle), "handles differ in size");

// Registry key of the weak-keyed table {handle -> keeper} of objects that
// scripts own, and the keepers' metatable.
const char kOwnedObjects[] = "Quillworks.OwnedObjects";
const char kKeeperMetatable[] = "Quillworks.ObjectKeeper";

// The value stored under a handle in the owned-objects table. Its object pointer is set to null
// once it has been released or handed to the engine, so release runs at most once.
struct Keeper {
    void* object;
    ScriptObjectRelease release;
};

// The tag is read only after the type and exact size have been checked, so a smaller userdata is
// never read past its end.
ScriptPointerHandle* PointerHandleAt(lua_State* L, int index)
{
    if (lua_type(L, index) != LUA_TUSERDATA || lua_objlen(L, index) != sizeof(ScriptPointerHandle))
        return nullptr;
    ScriptPointerHandle* handle = static_cast<ScriptPointerHandle*>(lua_touserdata(L, index));
    return handle->tag == kPointerTag ? handle : nullptr;
}

// This is the keeper's __gc. It clears the pointer before calling release, so a repeated call
// finds null and does nothing.
int ReleaseKept(lua_State* L)
{
    Keeper* keeper = static_cast<Keeper*>(lua_touserdata(L, 1));
    if (keeper && keeper->object) {
        void* object = keeper->object;
        keeper->object = nullptr;
        keeper->release(object);
    }
    return 0;
}

void ReleaseReference(void* object)
{
    static_cast<Core::Object*>(object)->Release();
}

// Pushes the weak table stored in the registry under key, made on first
// use with the weak mode given ("k" or "v").
void PushWeakRegistryTable(lua_State* L, const char* key, const char* mode)
{
    lua_getfield(L, LUA_REGISTRYINDEX, key);
    if (lua_istable(L, -1))
        return;
    // On a miss, lua_getfield pushed nil. It is popped here so that both paths leave exactly one
    // table on top.
    lua_pop(L, 1);
    lua_newtable(L);
    lua_newtable(L);
    lua_pushstring(L, mode);
    lua_setfield(L, -2, "__mode");
    lua_setmetatable(L, -2);
    // The copy goes into the registry and the original stays pushed for the caller.
    lua_pushvalue(L, -1);
    lua_setfield(L, LUA_REGISTRYINDEX, key);
}

// Ties a keeper of the object to the handle on the top of the stack.
void KeepWithHandle(lua_State* L, void* object, ScriptObjectRelease release)
{
    PushWeakRegistryTable(L, kOwnedObjects, "k");
    lua_pushvalue(L, -2);
    Keeper* keeper = static_cast<Keeper*>(lua_newuserdata(L, sizeof(Keeper)));
    keeper->object = object;
    keeper->release = release;
    // The metatable is filled only when luaL_newmetatable creates it; either way it is left on top
    // for lua_setmetatable.
    if (luaL_newmetatable(L, kKeeperMetatable)) {
        lua_pushcfunction(L, &ReleaseKept);
        lua_setfield(L, -2, "__gc");
    }
    lua_setmetatable(L, -2);
    // The stack here is handle, table, handle copy, keeper, and rawset stores the keeper under the
    // handle. The table is weak in its keys, so once the handle is unreachable the entry and its
    // keeper go, and the keeper's __gc runs release.
    lua_rawset(L, -3);
    // Pops the owned table, leaving the handle on top as it was on entry.
    lua_pop(L, 1);
}

// Registry key of the weak table {object address -> handle userdata}.
const char kHandleCache[] = "Quillworks.ObjectHandles";

int AbsoluteIndex(lua_State* L, int index)
{
    // Turns a relative index into one that stays valid after later pushes; positive indexes and
    // pseudo-indexes pass through unchanged. Example: with top 5, index -2 gives 4.
    return (index < 0 && index > LUA_REGISTRYINDEX) ? lua_gettop(L) + index + 1 : index;
}

// Calls the global constructor and leaves its table on the stack.
int PushMadeTable(lua_State* L, const char* constructor)
{
    lua_getfield(L, LUA_GLOBALSINDEX, constructor);
    // A failed call also errors. luaL_error does not return, so the return below runs only with a
    // table on top.
    if (lua_pcall(L, 0, 1, 0) != 0 || !lua_istable(L, -1))
        luaL_error(L, "the script global \"%s\" did not make a table", constructor);
    return lua_gettop(L);
}

void SetNumberField(lua_State* L, int table, const char* name, float value)
{
    lua_pushnumber(L, value);
    lua_setfield(L, table, name);
}

float ReadNumberField(lua_State* L, int table, const char* name)
{
    lua_getfield(L, table, name);
    // The field is checked at -1, where it was just pushed, so a non-number raises before the pop.
    const float value = static_cast<float>(luaL_checknumber(L, -1));
    lua_pop(L, 1);
    return value;
}

} // namespace

void PushScriptObject(lua_State* L, Core::Object* object, const char* metatable)
{
    if (!object) {
        lua_pushnil(L);
        return;
    }
    // Note runs on every push, and the cached handle must carry the serial it returns.
    const std::uint64_t serial = Core::ScriptObjectRegistry::Note(object);
    PushWeakRegistryTable(L, kHandleCache, "v");
    lua_pushlightuserdata(L, object);
    // A raw get keyed by the object's address; a handle that has been collected has already left
    // the weak-valued cache.
    lua_rawget(L, -2);
    ScriptObjectHandle* handle = ScriptHandleAt(L, -1);
    if (!handle || handle->object != object || handle->serial != serial) {
        // None yet, or one left from an earlier object at this address.
        lua_pop(L, 1);
        handle = static_cast<ScriptObjectHandle*>(lua_newuserdata(L, sizeof(ScriptObjectHandle)));
        handle->object = object;
        handle->serial = serial;
        handle->tag = kHandleTag;
        lua_pushlightuserdata(L, object);
        lua_pushvalue(L, -2);
        // The stack is cache, new handle, address, handle, so rawset at -4 writes into the cache.
        lua_rawset(L, -4);
    }
    // The metatable is set on reused handles too; an unregistered name pushes nil, which clears
    // it.
    luaL_getmetatable(L, metatable);
    lua_setmetatable(L, -2);
    // Removes the cache table, leaving only the handle.
    lua_remove(L, -2);
}

ScriptObjectHandle* ScriptHandleAt(lua_State* L, int index)
{
    if (lua_type(L, index) != LUA_TUSERDATA || lua_objlen(L, index) != sizeof(ScriptObjectHandle))
        return nullptr;
    ScriptObjectHandle* handle = static_cast<ScriptObjectHandle*>(lua_touserdata(L, index));
    return handle->tag == kHandleTag ? handle : nullptr;
}

Core::Object* LuaToObject(lua_State* L, int index)
{
    ScriptObjectHandle* handle = ScriptHandleAt(L, index);
    // The serial check makes a handle read as gone once its object is deleted, even if a new
    // object reuses the address.
    if (!handle || !Core::ScriptObjectRegistry::IsAlive(handle->object, handle->serial))
        return nullptr;
    return handle->object;
}

void PushScriptPointer(lua_State* L, void* object, const char* metatable)
{
    if (!object) {
        lua_pushnil(L);
        return;
    }
    // There is no cache here, so two pushes of the same pointer make two distinct userdata.
    ScriptPointerHandle* handle = static_cast<ScriptPointerHandle*>(lua_newuserdata(L, sizeof(ScriptPointerHandle)));
    handle->object = object;
    handle->serial = Core::ScriptObjectRegistry::Note(object);
    handle->tag = kPointerTag;
    luaL_getmetatable(L, metatable);
    lua_setmetatable(L, -2);
}

void* ScriptPointerAt(lua_State* L, int index, const char* metatable)
{
    ScriptPointerHandle* handle = PointerHandleAt(L, index);
    if (!handle || !Core::ScriptObjectRegistry::IsAlive(handle->object, handle->serial))
        return nullptr;
    // Comparing metatables keeps a pointer handle of one class from being read as another; a
    // handle with no metatable reads as null.
    if (!lua_getmetatable(L, index))
        return nullptr;
    luaL_getmetatable(L, metatable);
    // A raw comparison of the handle's metatable with the registered one; both are popped before
    // returning.
    const bool same = lua_rawequal(L, -1, -2) != 0;
    lua_pop(L, 2);
    return same ? handle->object : nullptr;
}

bool IsDeadScriptHandle(lua_State* L, int index)
{
    // Both handle kinds are checked; any other value, nil included, counts as not dead.
    if (ScriptObjectHandle* handle = ScriptHandleAt(L, index))
        return !Core::ScriptObjectRegistry::IsAlive(handle->object, handle->serial);
    if (ScriptPointerHandle* handle = PointerHandleAt(L, index))
        return !Core::ScriptObjectRegistry::IsAlive(handle->object, handle->serial);
    return false;
}

void PushOwnedScriptPointer(lua_State* L, void* object, const char* metatable, ScriptObjectRelease release)
{
    PushScriptPointer(L, object, metatable);
    // A null object pushed nil, so no keeper is made.
    if (object)
        KeepWithHandle(L, object, release);
}

void ReleaseScriptOwnership(lua_State* L, int index)
{
    // Only pointer handles are handled; an object handle keeps its keeper.
    if (!PointerHandleAt(L, index))
        return;
    // Made absolute so that the pushes below do not shift it.
    const int handle = AbsoluteIndex(L, index);
    lua_getfield(L, LUA_REGISTRYINDEX, kOwnedObjects);
    if (lua_istable(L, -1)) {
        lua_pushvalue(L, handle);
        lua_rawget(L, -2);
        // The size check guards the cast. Setting the keeper's object to null makes its later __gc
        // do nothing.
        if (lua_type(L, -1) == LUA_TUSERDATA && lua_objlen(L, -1) == sizeof(Keeper))
            static_cast<Keeper*>(lua_touserdata(L, -1))->object = nullptr;
        lua_pop(L, 1);
        lua_pushvalue(L, handle);
        lua_pushnil(L);
        // The entry is removed as well, so the keeper can be collected now.
        lua_rawset(L, -3);
    }
    lua_pop(L, 1);
}

void PushNewScriptObject(lua_State* L, Core::Object* object, const char* metatable)
{
    PushScriptObject(L, object, metatable);
    if (object)
        KeepScriptObject(L, object);
}

void KeepScriptObject(lua_State* L, Core::Object* object)
{
    // KeepWithHandle expects the object's handle on top of the stack, where PushScriptObject
    // leaves it.
    KeepWithHandle(L, object, &ReleaseReference);
    // Taken only once the keeper that gives it back exists.
    object->AddRef();
}

void RaiseScriptObjectError(lua_State* L, int index, const char* expected)
{
    if (IsDeadScriptHandle(L, index))
        luaL_argerror(L, index, "object has been destroyed");
    else
        luaL_typerror(L, index, expected);
    std::abort(); // not reached: the errors above never return

}

int PushPoint2D(lua_State* L, const Math::Point2D& point)
{
    // PushMadeTable returns an absolute position, so the field setters can still address the table
    // while values are pushed above it.
    const int table = PushMadeTable(L, "CreatePoint");
    SetNumberField(L, table, "X", point.x);
    SetNumberField(L, table, "Y", point.y);
    return table;
}

int PushVector2D(lua_State* L, const Math::Vector2D& vector)
{
    const int table = PushMadeTable(L, "CreateVector");
    SetNumberField(L, table, "X", vector.x);
    SetNumberField(L, table, "Y", vector.y);
    return table;
}

int PushColor(lua_State* L, float r, float g, float b, float a)
{
    const int table = PushMadeTable(L, "CreateColor");
    SetNumberField(L, table, "R", r);
    SetNumberField(L, table, "G", g);
    SetNumberField(L, table, "B", b);
    SetNumberField(L, table, "A", a);
    return table;
}

Math::Vector2D ReadVector2D(lua_State* L, int index)
{
    if (!lua_istable(L, index))
        return Math::Vector2D();
    // Made absolute because each field read pushes a value above the table.
    const int table = AbsoluteIndex(L, index);
    const float x = ReadNumberField(L, table, "X");
    const float y = ReadNumberField(L, table, "Y");
    return Math::Vector2D(x, y);
}

Math::Point2D ReadPoint2D(lua_State* L, int index)
{
    // A point reads through the vector reader, using the same X and Y fields.
    return Math::Point2D(ReadVector2D(L, index));
}

Math::Color ReadColor(lua_State* L, int index)
{
    if (!lua_istable(L, index))
        return Math::Color(0.0f, 0.0f, 0.0f, 1.0f);
    const int table = AbsoluteIndex(L, index);
    const float r = ReadNumberField(L, table, "R");
    const float g = ReadNumberField(L, table, "G");
    const float b = ReadNumberField(L, table, "B");
    const float a = ReadNumberField(L, table, "A");
    return Math::Color(r, g, b, a);
}

const char* CheckScriptString(lua_State* L, int index, std::size_t* length)
{
    const char* text = luaL_checklstring(L, index, length);
    // luaL_checklstring has filled length. Example: 70000 bytes exceeds 65536 and raises the
    // error.
    if (*length > kMaxScriptString)
        luaL_error(L, "strings kept by the engine hold at most %d bytes", static_cast<int>(kMaxScriptString));
    return text;
}

} // namespace Math
