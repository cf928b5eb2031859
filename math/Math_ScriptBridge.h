#pragma once

// Userdata of the shapes. The point and vector table readers and writers
// below are defined by the script binding.

#include "math/Math_Point2D.h"
#include "math/Math_Vector2D.h"

struct lua_State;
class LuaScript;

namespace Math {

// Pushes a full userdata one pointer wide holding object and sets the
// metatable registered under metatable on it (none when nothing is
// registered under that name).
void PushUserdata(lua_State* state, void* object, const char* metatable);

// The pointer held by the userdata at index when that userdata carries the
// metatable registered under `metatable`; null for any other value, so a
// method called on a foreign value can do nothing.
void* UserdataPointerAt(lua_State* state, int index, const char* metatable);

} // namespace Math

// Table {X, Y} at index as a point or vector; a value that is not a table reads as (0, 0).
Math::Point2D ReadPoint2D(lua_State* state, int index);
Math::Vector2D ReadVector2D(lua_State* state, int index);
// Build a table through the script globals "CreatePoint" / "CreateVector"
// and return its stack index.
int PushPoint2D(lua_State* state, const Math::Point2D& point);
int PushVector2D(lua_State* state, const Math::Vector2D& vector);
// The object pointer held in the userdata at index; null when the value is
// not a userdata that holds a pointer.
void* ReadUserdataPointer(lua_State* state, int index);
