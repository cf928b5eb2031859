#pragma once
#include "core/Core_Object.h"
#include "core/Core_String.h"

namespace Quillworks {

// What the framework needs from the script layer. The framework never
// includes the script engine: the script component installs one host at
// start-up. Without a host no object has a script and every hook is skipped.
class ScriptHost {
public:
    virtual ~ScriptHost();

    virtual Lua::LuaScript* CreateScript() = 0;
    // A script the engine does not know (null included) is ignored.
    virtual void DestroyScript(Lua::LuaScript* script) = 0;
    // True while the script waits for time or frames.
    virtual bool IsWaiting(Lua::LuaScript* script) = 0;
    // Calls the global `name` in protected mode; errors (a missing function
    // included) are ignored.
    virtual void CallHook(Lua::LuaScript* script, const char* name) = 0;
    virtual void CallHook(Lua::LuaScript* script, const char* name, double argument) = 0;
    virtual void CallHook(Lua::LuaScript* script, const char* name, Core::Object* argument) = 0;
    // Pushes the object (its PushToScript) and stores it as the global `name`.
    virtual void SetGlobalObject(Lua::LuaScript* script, const char* name, Core::Object* object) = 0;
    // Loads and runs the script file at `path`.
    virtual void LoadFile(Lua::LuaScript* script, const Core::String& path) = 0;
    // Reuses the chunk already loaded by `source`; false when it has none.
    virtual bool LoadChunk(Lua::LuaScript* script, Lua::LuaScript* source) = 0;
    // One update pass of every script (waits for frames and time end here);
    // the game calls it once per frame with the frame time in seconds.
    virtual void UpdateScripts(float dt);
};

// The installed host, or null.
ScriptHost* GetScriptHost();
// Installs a host (not owned); null removes it.
void SetScriptHost(ScriptHost* host);

} // namespace Quillworks
