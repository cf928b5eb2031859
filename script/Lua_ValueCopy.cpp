/*
 * Converts values from one Lua state to another for cross-object calls. CopyValue chooses by type:
 * plain values are pushed directly, value tables are recognized by className, read into a Rebuild
 * and rebuilt by a protected call of RebuildTable on the destination, and engine objects are
 * pushed again by their PushToScript. CopyPositions checks stack room for the whole range first
 * and rolls the destination back on a fault. CopyScriptValues and CopyScriptValueRange choose the
 * range. ObjectFunctionMethod uses these to run a hook of another script, either moving values
 * between two threads of one script or copying them through CopyArguments inside the hook's
 * protected call.
 */
#include "script/Lua_ValueCopy.h"

#include "core/Core_Object.h"
#include "math/Math_ScriptValues.h"
#include "script/Lua_LuaScript.h"
#include "script/Lua_ScriptLimits.h"

#include <lua.hpp>

#include <cstring>

namespace Lua {

namespace {

// More results than any hook returns; keeps a script from asking for a
// stack that cannot be had.
const int kMaxResults = 200;

// One kind of value table: the className it carries, the global constructor the destination calls,
// up to four numeric field names (fieldCount of them are used), and the messages for a bad field
// and for a failed constructor.
struct ValueTable {
    const char* className;
    const char* constructor;
    const char* fields[4];
    int fieldCount;
    const char* badField;
    const char* badConstructor;
};

const ValueTable kValueTables[] = {
    {"Point2D", "CreatePoint", {"X", "Y"}, 2, "a Point2D table needs numbers X and Y",
     "CreatePoint did not make a table"},
    {"Vector2D", "CreateVector", {"X", "Y"}, 2, "a Vector2D table needs numbers X and Y",
     "CreateVector did not make a table"},
    {"Color", "CreateColor", {"R", "G", "B", "A"}, 4, "a Color table needs numbers R, G, B and A",
     "CreateColor did not make a table"},
};

// The field numbers read from the source. A pointer to this struct reaches RebuildTable as a light
// userdata, so the destination's call never touches the source state.
struct Rebuild {
    const ValueTable* kind;
    lua_Number values[4];
};

// Runs protected in the destination: the constructor and the field stores
// may run script code.
int RebuildTable(lua_State* L)
{
    const Rebuild* rebuild = static_cast<const Rebuild*>(lua_touserdata(L, 1));
    // The constructor comes from the destination's own globals and is called with no arguments.
    // Its errors end in the lua_pcall in CopyTable.
    lua_getfield(L, LUA_GLOBALSINDEX, rebuild->kind->constructor);
    lua_call(L, 0, 1);
    if (!lua_istable(L, -1))
        return luaL_error(L, "%s", rebuild->kind->badConstructor);
    for (int i = 0; i < rebuild->kind->fieldCount; ++i) {
        lua_pushnumber(L, rebuild->values[i]);
        // lua_setfield is not raw, so the constructed table's __newindex can run here.
        lua_setfield(L, -2, rebuild->kind->fields[i]);
    }
    return 1;
}

const ValueTable* KindOf(lua_State* source, int index)
{
    lua_pushliteral(source, "className");
    // A raw read, so no __index on the source table can supply or change the className.
    lua_rawget(source, index);
    const ValueTable* kind = nullptr;
    if (lua_type(source, -1) == LUA_TSTRING) {
        size_t length = 0;
        const char* name = lua_tolstring(source, -1, &length);
        // The lengths are compared first, so a name with extra bytes or an embedded zero does not
        // match any kind.
        for (const ValueTable& table : kValueTables)
            if (length == std::strlen(table.className) && std::memcmp(name, table.className, length) == 0)
                kind = &table;
    }
    lua_pop(source, 1);
    return kind;
}

// 1 when a value was pushed, 0 when skipped, -1 on a fault.
int CopyTable(lua_State* source, lua_State* destination, int index, const char** error)
{
    const ValueTable* kind = KindOf(source, index);
    // A table with no recognized className is skipped, which is not a fault.
    if (!kind)
        return 0;
    Rebuild rebuild;
    rebuild.kind = kind;
    for (int i = 0; i < kind->fieldCount; ++i) {
        lua_pushstring(source, kind->fields[i]);
        lua_rawget(source, index);
        const bool number = lua_type(source, -1) == LUA_TNUMBER;
        // Through float, as every engine value table is.
        rebuild.values[i] = static_cast<float>(lua_tonumber(source, -1));
        lua_pop(source, 1);
        // The check comes after the pop, so the source stack is back at its height on either path.
        if (!number) {
            *error = kind->badField;
            return -1;
        }
    }
    lua_pushcfunction(destination, &RebuildTable);
    lua_pushlightuserdata(destination, &rebuild);
    if (lua_pcall(destination, 1, 1, 0) != 0) {
        // Whatever RebuildTable raised is popped and reported as the kind's constructor message.
        lua_pop(destination, 1);
        *error = kind->badConstructor;
        return -1;
    }
    return 1;
}

int CopyValue(lua_State* source, lua_State* destination, int index, const char** error)
{
    switch (lua_type(source, index)) {
    case LUA_TNIL:
        lua_pushnil(destination);
        return 1;
    case LUA_TBOOLEAN:
        lua_pushboolean(destination, lua_toboolean(source, index));
        return 1;
    case LUA_TLIGHTUSERDATA:
        lua_pushlightuserdata(destination, lua_touserdata(source, index));
        return 1;
    case LUA_TNUMBER:
        lua_pushnumber(destination, lua_tonumber(source, index));
        return 1;
    case LUA_TSTRING:
        lua_pushstring(destination, lua_tostring(source, index));
        return 1;
    case LUA_TTABLE:
        return CopyTable(source, destination, index, error);
    case LUA_TUSERDATA: {
        // Userdata that is not a live engine object is skipped.
        Core::Object* object = Math::LuaToObject(source, index);
        if (!object)
            return 0;
        const int before = lua_gettop(destination);
        object->PushToScript(destination);
        // PushToScript may push nothing; the value then counts as skipped.
        return lua_gettop(destination) > before ? 1 : 0;
    }
    default:
        return 0;
    }
}

// Source positions first through last, in order, onto the destination.
int CopyPositions(lua_State* source, lua_State* destination, int first, int last, const char** error)
{
    // The destination needs room for every copied value plus a few for the calls a conversion
    // pushes. The source needs room for the name and field reads in KindOf and CopyTable.
    if (!lua_checkstack(destination, last - first + 4) || !lua_checkstack(source, 4)) {
        *error = "too many values to copy";
        return -1;
    }
    const int base = lua_gettop(destination);
    for (int index = first; index <= last; ++index) {
        if (CopyValue(source, destination, index, error) < 0) {
            // Values already pushed are removed, so a fault leaves the destination as it was.
            lua_settop(destination, base);
            return -1;
        }
    }
    // The difference counts only the values that were pushed; skipped ones are not included.
    return lua_gettop(destination) - base;
}

} // namespace

int CopyScriptValues(lua_State* source, lua_State* destination, int skip, int count, const char** error)
{
    const char* ignored = nullptr;
    if (!error)
        error = &ignored;
    const int n = lua_gettop(source);
    int first = 1;
    if (skip > 0) {
        // With skip > 0 the copy starts at skip + 2. With a source top of 5 and skip 1, positions
        // 3 to 5 are copied.
        if (n <= 1)
            return 0;
        first = skip + 2;
    } else if (skip == 0) {
        if (count <= 0)
            return 0;
        // With a top of 5, count 2 copies positions 4 and 5, and count 9 copies all five.
        first = count < n ? n - count + 1 : 1;
    } else {
        // A negative skip copies nothing.
        return 0;
    }
    if (first > n)
        return 0;
    return CopyPositions(source, destination, first, n, error);
}

int CopyScriptValueRange(lua_State* source, lua_State* destination, int first, int last, const char** error)
{
    const char* ignored = nullptr;
    if (!error)
        error = &ignored;
    const int n = lua_gettop(source);
    if (first < 1)
        first = 1;
    // A last position beyond the top is clamped, so the copy ends at the top.
    if (last == -1 || last > n)
        last = n;
    if (first > last)
        return 0;
    const int pushed = CopyPositions(source, destination, first, last, error);
    if (source != destination && pushed > 0)
        lua_settop(source, 0);
    return pushed;
}

namespace {

struct ArgumentCopy {
    lua_State* source;
    int first;
    const char* error;
    bool failed;
};

// Pushed inside the hook's protected call on the target: converting a value
// may allocate there. The source is only read.
void CopyArguments(lua_State* target, void* data)
{
    ArgumentCopy* copy = static_cast<ArgumentCopy*>(data);
    const int last = lua_gettop(copy->source);
    // The arguments start at source index 4, after self, the name and the count. When there are
    // none, the hook simply runs without arguments.
    if (copy->first > last)
        return;
    if (CopyPositions(copy->source, target, copy->first, last, &copy->error) < 0) {
        copy->failed = true;
        // The failed flag and the message let ObjectFunctionMethod report the cause in the
        // caller's state after the hook's call has failed.
        luaL_error(target, "ObjectFunction: %s", copy->error);
    }
}

struct ArgumentMove {
    lua_State* source;
    int count;
};

// The top `count` values of the source move onto the target (two threads of
// one script): room is made inside the protected call.
void MoveArguments(lua_State* target, void* data)
{
    ArgumentMove* move = static_cast<ArgumentMove*>(data);
    // Room is made inside the protected call, so a failure is an error in the target, not one
    // raised outside protection.
    if (!lua_checkstack(target, move->count + 4))
        luaL_error(target, "ObjectFunction: too many arguments");
    // lua_xmove pops the copies off the source, so the caller's stack returns to its height before
    // the copies were pushed.
    lua_xmove(move->source, target, move->count);
}

} // namespace

void KeepValueTableNames(lua_State* L)
{
    // Reading a value table pushes these names on a thread that may not be
    // running; kept alive, they are found instead of allocated.
    lua_newtable(L);
    lua_pushliteral(L, "className");
    lua_rawseti(L, -2, 1);
    int slot = 2;
    for (const ValueTable& table : kValueTables)
        for (int i = 0; i < table.fieldCount; ++i) {
            lua_pushstring(L, table.fields[i]);
            lua_rawseti(L, -2, slot++);
        }
    lua_setfield(L, LUA_REGISTRYINDEX, "Quillworks.ValueTableNames");
}

int ObjectFunctionMethod(lua_State* L)
{
    Core::Object* self = Math::LuaToObject(L, 1);
    LuaScript* script = self ? self->GetScript() : nullptr;
    if (!script || !script->GetState() || lua_gettop(L) < 2)
        return 0;
    const char* name = luaL_checkstring(L, 2);
    // With no count, zero results are returned. A negative count becomes 0, and a count above
    // kMaxResults is an error in L.
    lua_Integer wanted = lua_gettop(L) >= 3 ? luaL_checkinteger(L, 3) : 0;
    if (wanted < 0)
        wanted = 0;
    if (wanted > kMaxResults)
        return luaL_error(L, "ObjectFunction: at most %d results", kMaxResults);
    const int resultCount = static_cast<int>(wanted);
    lua_State* target = script->GetState();
    const char* error = nullptr;
    // Room for the reads of the copy, taken here where an error is L's own.
    if (!lua_checkstack(L, resultCount + 8))
        return luaL_error(L, "ObjectFunction: too many results");
    const int top = lua_gettop(L);
    // The target's height is recorded so the target can be trimmed back after its results have
    // been copied.
    const int base = lua_gettop(target);

    if (script->OwnsState(L)) {
        // The object's own script: the values need no conversion, they move
        // between its two threads.
        const int arguments = top > 3 ? top - 3 : 0;
        if (!lua_checkstack(L, arguments + 4))
            return luaL_error(L, "ObjectFunction: too many arguments");
        for (int index = 4; index <= top; ++index)
            lua_pushvalue(L, index);
        bool called = false;
        if (target == L) {
            called = script->CallHook(name, arguments, resultCount);
        } else {
            ArgumentMove move = {L, arguments};
            // MoveArguments carries the copies into the target inside the hook's call, and the
            // results move back with lua_xmove. If the call fails, the unmoved copies are dropped
            // by resetting L's top.
            called = script->CallHook(name, 0, resultCount, &MoveArguments, &move);
            if (called)
                lua_xmove(target, L, resultCount);
            else
                lua_settop(L, top);
        }
        if (called)
            return resultCount;
        // A pending limit fault is raised again in L, so the callers fail too; any other failure
        // returns no values.
        return ScriptEngine::IsFaultPending() ? ScriptEngine::RaisePendingFault(L) : 0;
    }

    ArgumentCopy arguments = {L, 4, nullptr, false};
    // A call that ran into a limit (nesting, instructions, memory) fails
    // its callers too, up to the engine.
    if (!script->CallHook(name, 0, resultCount, &CopyArguments, &arguments)) {
        if (ScriptEngine::IsFaultPending())
            return ScriptEngine::RaisePendingFault(L);
        if (arguments.failed)
            return luaL_error(L, "ObjectFunction: %s", arguments.error);
        return 0;
    }
    // Up to resultCount results are copied from the target's top, fewer if some are skipped. The
    // target is trimmed before any copy fault is raised in L.
    const int copied = CopyScriptValues(target, L, 0, resultCount, &error);
    lua_settop(target, base);
    if (copied < 0)
        return luaL_error(L, "ObjectFunction: %s", error);
    return copied;
}

} // namespace Lua
