/*
 * Gives the base Object its defaults: no script, empty Save and Load, a copying Clone, and the
 * size of the base class. Objects are pushed to scripts through one process-wide function set by
 * SetScriptPushFunction; until it is set, PushUserdata does nothing. The destructor removes the
 * object from ScriptObjectRegistry.
 */
#include "core/Core_Object.h"

#include "core/Core_ClassRegistry.h"
#include "core/Core_ScriptObjectRegistry.h"

namespace Core {

namespace {
ScriptPushFunction g_scriptPush = nullptr;
}

Lua::LuaScript* Object::GetScript() { return nullptr; }

void Object::PushToScript(lua_State* state) { PushUserdata(state, this, "Object"); }

Object::~Object() { ScriptObjectRegistry::Forget(this); }

Object* Object::Clone() const { return new Object(*this); }

void Object::Save(File*) {}

void Object::Load(File*) {}

int Object::GetSize() const { return static_cast<int>(sizeof(Object)); }

void Object::SetScriptPushFunction(ScriptPushFunction function) { g_scriptPush = function; }

void Object::PushUserdata(lua_State* state, Object* object, const char* metatableName)
{
    if (g_scriptPush)
        g_scriptPush(state, object, metatableName);
}

} // namespace Core

// A plain object can be created by name like every saved class.
QUILL_REGISTER_CLASS(Core::Object, "Object")
