#pragma once

// The values that cross between the engine and its scripts. A class's
// script interface (its method table and the functions behind it) converts
// its arguments and results through these and Lua's C API alone.
//
// Conventions of a method table (a luaL_Reg array ending in {null, null}):
// a script calls obj:Method(a, b), so the function finds the object at
// stack position 1 and its arguments from position 2 on, pushes its results
// and returns how many it pushed. The script binding checks position 1
// before the function runs: calling a method on an object that has been
// deleted raises a script error there, so a method never sees a dead object.
//
//   int SetPosition(lua_State* L) {
//       Quillworks::GameObject* self = CheckScriptObject<Quillworks::GameObject>(L, 1);
//       self->SetPosition(ReadPoint2D(L, 2));
//       return 0;
//   }
//   int GetPosition(lua_State* L) {
//       PushPoint2D(L, CheckScriptObject<Quillworks::GameObject>(L, 1)->GetPosition());
//       return 1;
//   }
//
// Objects reach a script through their PushToScript (Core::Object::
// PushUserdata with the class's script name), or through PushScriptObject.
// The read and push operations here raise script errors: call them only
// from a function that a script called, or under lua_pcall / lua_cpcall.

#include "math/Math_Color.h"
#include "math/Math_Point2D.h"
#include "math/Math_Vector2D.h"

#include <cstddef>
#include <cstdint>
#include <typeinfo>

struct lua_State;

namespace Core {
class Object;
}

namespace Math {

// The block of a full userdata that holds an engine object. It keeps the
// object's address and the serial under which Core::ScriptObjectRegistry
// noted it; once the object is deleted the handle reads as gone.
struct ScriptObjectHandle {
    Core::Object* object;
    std::uint64_t serial;
    std::uint32_t tag;
};

// Pushes the object as a handle carrying the metatable registered in the
// Lua registry under `metatable` (none when nothing stands there); a null
// object pushes nil. Pushing the same live object again gives the same
// userdata, so scripts can compare objects with ==. The script binding
// installs this as Core::Object's push function.
void PushScriptObject(lua_State* L, Core::Object* object, const char* metatable);

// The handle at index, dead or alive; null for any other value.
ScriptObjectHandle* ScriptHandleAt(lua_State* L, int index);

// The live engine object held at index; null for anything else (a value
// that is not an object handle, or an object that has been deleted).
Core::Object* LuaToObject(lua_State* L, int index);

// The live object at index when it is a T; null otherwise. Every script
// method call asks this: the cast found for the last class of object seen
// is kept (per T and thread), so a run of calls on one kind of object
// costs two reads of its virtual table instead of a walk of the class tree.
template <class T, class Object = Core::Object>
T* ScriptObjectAt(lua_State* L, int index)
{
    Object* object = LuaToObject(L, index);
    if (!object)
        return nullptr;
    thread_local const std::type_info* seenType = nullptr;
    thread_local std::ptrdiff_t seenOffset = 0;
    const std::type_info* type = &typeid(*object);
    char* whole = static_cast<char*>(dynamic_cast<void*>(object));
    if (type == seenType)
        return reinterpret_cast<T*>(whole + seenOffset);
    T* cast = dynamic_cast<T*>(object);
    if (cast) {
        seenType = type;
        seenOffset = reinterpret_cast<char*>(cast) - whole;
    }
    return cast;
}

// Raises the script's argument error for index: "object expected", or
// "object has been destroyed" for a handle whose object is gone.
[[noreturn]] void RaiseScriptObjectError(lua_State* L, int index, const char* expected);

// The live T at index; raises the argument error for anything else.
template <class T>
T* CheckScriptObject(lua_State* L, int index)
{
    T* object = ScriptObjectAt<T>(L, index);
    if (!object)
        RaiseScriptObjectError(L, index, "engine object");
    return object;
}

// Objects of classes that are no Core::Object (collision data, tiles,
// cells, force lists) go to scripts as pointer handles: the address, the
// serial under which Core::ScriptObjectRegistry noted it, and the class's
// metatable. Such a class calls Core::ScriptObjectRegistry::Forget(this) in
// its destructor, so a handle to a deleted object reads as gone. A null
// object pushes nil.
void PushScriptPointer(lua_State* L, void* object, const char* metatable);

// The live object held at index when the value is a pointer handle carrying
// the metatable registered under `metatable`; null for anything else.
void* ScriptPointerAt(lua_State* L, int index, const char* metatable);

// True when the value at index is a handle (object or pointer) whose
// object has been deleted.
bool IsDeadScriptHandle(lua_State* L, int index);

// The live object at index; raises the argument error for anything else
// ("object has been destroyed" for a dead handle).
template <class T>
T* CheckScriptPointer(lua_State* L, int index, const char* metatable)
{
    T* object = static_cast<T*>(ScriptPointerAt(L, index, metatable));
    if (!object)
        RaiseScriptObjectError(L, index, metatable);
    return object;
}

// Objects that a script constructor makes belong to the script: the handle
// pushed here keeps the object until the script lets go of every copy of
// it; then `release` runs on it (once, from the garbage collector, or when
// the state closes). For a Core::Object the handle holds one reference
// instead, so the engine may keep the object after the script let it go.
typedef void (*ScriptObjectRelease)(void* object);
void PushOwnedScriptPointer(lua_State* L, void* object, const char* metatable, ScriptObjectRelease release);
void PushNewScriptObject(lua_State* L, Core::Object* object, const char* metatable);
// The object's handle at the top of L takes a reference to it, released
// when the handle is collected.
void KeepScriptObject(lua_State* L, Core::Object* object);

// The engine takes over an object that a script constructor made and that
// the pointer handle at index keeps: the handle no longer keeps it, so
// nothing runs on it when the script lets go. Nothing for any other value.
void ReleaseScriptOwnership(lua_State* L, int index);

// Value tables: built by the script's global constructor ("CreatePoint",
// "CreateVector", "CreateColor"), called with no arguments and one result;
// the fields ("X", "Y" / "R", "G", "B", "A") are then set. Each leaves the
// table on the stack and returns its absolute position. A missing or
// failing constructor raises a script error.
int PushPoint2D(lua_State* L, const Math::Point2D& point);
int PushVector2D(lua_State* L, const Math::Vector2D& vector);
int PushColor(lua_State* L, float r, float g, float b, float a);
inline int PushColor(lua_State* L, const Math::Color& color) { return PushColor(L, color.r, color.g, color.b, color.a); }

// Read a value table at index (negative indexes count from the top). A
// value that is not a table reads as (0, 0), or as opaque black for a
// colour; a field that is not a number raises the script's argument error.
// Strings the engine keeps for a script (names, texts) hold at most this
// many bytes: what a script stores through objects stays near what the
// script itself holds under the scripts' memory ceiling.
const std::size_t kMaxScriptString = 64 * 1024;
// The string at index (luaL_checklstring), longer than kMaxScriptString
// being a script error.
const char* CheckScriptString(lua_State* L, int index, std::size_t* length);

Math::Point2D ReadPoint2D(lua_State* L, int index);
Math::Vector2D ReadVector2D(lua_State* L, int index);
Math::Color ReadColor(lua_State* L, int index);

} // namespace Math
