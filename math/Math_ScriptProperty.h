#pragma once

// Property tables: plain fields of a class that scripts read and write as
// obj.name and obj.name = value. A table is an array of rows ending in a row
// whose name is null; the binder serves it under the class's script name
// (Lua::RegisterScriptProperties).

#include <cstddef>

struct lua_State;

namespace Math {

// Takes the state and the field's address (the object's address plus the
// row's offset). A getter pushes the value and returns 1; a setter reads
// it from stack position 3, where a store obj.name = value has it, and
// returns 0.
typedef int (*ScriptPropertyAccessor)(lua_State* L, void* field);

struct ScriptProperty {
    const char* name;
    ScriptPropertyAccessor set;
    ScriptPropertyAccessor get;
    // Byte offset of the field from the address the userdata holds.
    std::size_t offset;
};

// The generic accessors: float, unsigned 8-bit, Core::String, bool, signed
// 32-bit. The byte setter truncates toward zero to 8 bits.
int ScriptGetFloat(lua_State* L, void* field);
int ScriptSetFloat(lua_State* L, void* field);
int ScriptGetByte(lua_State* L, void* field);
int ScriptSetByte(lua_State* L, void* field);
int ScriptGetString(lua_State* L, void* field);
int ScriptSetString(lua_State* L, void* field);
int ScriptGetBool(lua_State* L, void* field);
int ScriptSetBool(lua_State* L, void* field);
int ScriptGetInt(lua_State* L, void* field);
int ScriptSetInt(lua_State* L, void* field);
// An embedded Core::Object: pushed through its PushToScript. Its setter
// reads the value and changes nothing.
int ScriptGetObject(lua_State* L, void* field);
int ScriptSetObject(lua_State* L, void* field);

} // namespace Math
