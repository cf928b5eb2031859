#pragma once

// Userdata of the shapes, and the script's point and vector tables.

struct lua_State;

namespace Math {

class Vector2D;

// Pushes a full userdata one pointer wide holding object and sets the
// metatable registered under metatable on it (none when nothing is
// registered under that name).
void PushUserdata(lua_State* state, void* object, const char* metatable);

// The pointer held by the userdata at index when that userdata carries the
// metatable registered under `metatable`; null for any other value, so a
// method called on a foreign value can do nothing.
void* UserdataPointerAt(lua_State* state, int index, const char* metatable);

// Pushes a table made by the script global "CreatePoint" ("CreateVector")
// with its X and Y set.
void PushPoint(lua_State* state, const Vector2D& point);
void PushVector(lua_State* state, const Vector2D& vector);

// The object pointer held in the userdata at index; null when the value is
// not a userdata that holds a pointer.
void* ReadUserdataPointer(lua_State* state, int index);

} // namespace Math
