#pragma once

struct lua_State;
struct luaL_Reg;
namespace Math {
struct ScriptProperty;
}

namespace Lua {

// The binder: one metatable per script class name in the Lua registry, the
// name under which the class's objects push themselves (Core::Object::
// PushUserdata). Its __index is the class's method table, so a script calls
// obj:Method(...). Every method first checks the object at position 1: an
// engine object that has been deleted raises a script error naming the
// class and method, so the method itself never runs on it.
//
// Registering a name again adds the rows (a row of the same name replaces
// the earlier one); a derived class repeats its base class's tables where
// it offers those methods.
void RegisterScriptClass(lua_State* L, const char* className, const luaL_Reg* methods);
// Takes one method back out of a class's table (a derived class that does
// not offer every method of its base).
void RemoveScriptMethod(lua_State* L, const char* className, const char* method);
// Serves a property table (math/Math_ScriptProperty.h) under the class:
// obj.name reads a property where the class has no method of that name,
// obj.name = value writes one; other names read as nil and refuse to be
// written. The rows must stay valid while the state lives.
void RegisterScriptProperties(lua_State* L, const char* className, const Math::ScriptProperty* properties);
// True when the class's table has the method.
bool HasScriptMethod(lua_State* L, const char* className, const char* method);

// Every class's table, registered by ScriptEngine::Init.
void RegisterScriptClasses(lua_State* L);

// "GameObject" and the framework's kinds derived from it ("Sprite", "Text",
// "ParticleSystem", "Sound", "Camera"): the game object's rows, then each
// kind's own.
void RegisterFrameworkObjectTables(lua_State* L);

} // namespace Lua
