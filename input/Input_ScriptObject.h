#pragma once

#include "core/Core_Object.h"
#include "math/Math_ScriptBridge.h"

namespace Input {

// The engine object held by the userdata at `index` when that userdata
// carries the metatable registered under `metatable`; null for anything
// else, so a method called on a foreign value does nothing.
inline Core::Object* ScriptObjectAt(lua_State* L, int index, const char* metatable)
{
    return static_cast<Core::Object*>(Math::UserdataPointerAt(L, index, metatable));
}

} // namespace Input
