/*
 * Adapts the framework's script host calls to the script engine and LuaScript, ignoring null
 * scripts and scripts without a hook thread. Hook arguments are pushed on the script's hook
 * thread, and values that allocate are pushed inside a protected call through
 * ScriptEngine::CallOnThread. Loading a path checks that it names a plain file inside the scripts
 * folder and reuses the chunk of an earlier script of the same path. One static host object is
 * installed into the framework together with the particle emitters' position hook.
 */
#include "script/Lua_LuaScriptHost.h"

#include "framework/Quillworks_ParticleEmitter.h"
#include "math/Math_ScriptValues.h"
#include "script/Lua_LuaScript.h"
#include "script/Lua_ScriptEngine.h"
#include "script/Lua_ScriptErrors.h"
#include "script/Lua_ScriptsFolder.h"
#include "script/Lua_SharedState.h"

#include <lua.hpp>

#include <string>

namespace Lua {

namespace {

// Its length without the terminator, sizeof minus one (19 characters), is what LoadFile skips to
// reach the file name.
const char kScriptsFolder[] = "\\Resources\\Scripts\\";

LuaScriptHost g_host;

struct PositionResults {
    Math::Point2D position;
    Math::Vector2D direction;
};

// Protected: the results are read with the checking reads.
int ReadPositionResults(lua_State* L, void* data)
{
    PositionResults* out = static_cast<PositionResults*>(data);
    // The hook's two results arrive as arguments 1 and 2; anything but two tables raises an error,
    // which the protected call turns into a failure before the outputs are touched.
    if (!lua_istable(L, 1) || !lua_istable(L, 2))
        return luaL_error(L, "GetPositionAndDirection must return a point and a vector");
    out->position = Math::ReadPoint2D(L, 1);
    out->direction = Math::ReadVector2D(L, 2);
    return 0;
}

// Pushed inside the protected call: a new handle allocates.
void PushObjectOrNil(lua_State* L, void* data)
{
    Core::Object* object = static_cast<Core::Object*>(data);
    // The top is compared before and after so that the hook gets exactly one argument: nil when
    // there is no object or the object pushes nothing.
    const int top = lua_gettop(L);
    if (object)
        object->PushToScript(L);
    if (lua_gettop(L) == top)
        lua_pushnil(L);
}

struct GlobalObject {
    const char* name;
    Core::Object* object;
};

int StoreGlobalObject(lua_State* L, void* data)
{
    GlobalObject* global = static_cast<GlobalObject*>(data);
    PushObjectOrNil(L, global->object);
    // The private globals have no metamethods: a plain store.
    lua_setfield(L, LUA_GLOBALSINDEX, global->name);
    return 0;
}

} // namespace

LuaScript* LuaScriptHost::CreateScript()
{
    // The engine starts on the first request; Init does nothing once the state exists, and if the
    // engine could not start, CreateScript gives null.
    ScriptEngine::Init();
    return ScriptEngine::CreateScript();
}

void LuaScriptHost::DestroyScript(LuaScript* script)
{
    ScriptEngine::DestroyScript(script);
}

bool LuaScriptHost::IsWaiting(LuaScript* script)
{
    return !script || script->IsWaiting();
}

void LuaScriptHost::CallHook(LuaScript* script, const char* name)
{
    if (script && script->GetState())
        script->CallHook(name, 0, 0);
}

void LuaScriptHost::CallHook(LuaScript* script, const char* name, double argument)
{
    if (!script || !script->GetState())
        return;
    lua_pushnumber(script->GetState(), argument);
    script->CallHook(name, 1, 0);
}

void LuaScriptHost::CallHook(LuaScript* script, const char* name, Core::Object* argument)
{
    if (script && script->GetState())
        script->CallHook(name, 0, 0, &PushObjectOrNil, argument);
}

void LuaScriptHost::SetGlobalObject(LuaScript* script, const char* name, Core::Object* object)
{
    lua_State* L = script ? script->GetState() : nullptr;
    if (!L || !name)
        return;
    GlobalObject global = {name, object};
    // The store runs protected on the hook thread with no arguments; a failure leaves one error
    // value, which is popped.
    if (ScriptEngine::CallOnThread(L, &StoreGlobalObject, &global, 0, 4) != 0)
        lua_pop(L, 1);
}

void LuaScriptHost::LoadFile(LuaScript* script, const Core::String& path)
{
    if (!script)
        return;
    const std::string full(path.c_str());
    // Everything after the first scripts folder must be one plain name, so
    // that "..\\x\\Resources\\Scripts\\y" cannot climb out of it.
    const std::string::size_type folder = full.find(kScriptsFolder);
    // Example: "C:\Game\Resources\Scripts\bat.lua" gives "bat.lua";
    // "C:\Game\Resources\Scripts\sub\bat.lua" gives "sub\bat.lua", which is not one plain name.
    const std::string name =
        folder == std::string::npos ? std::string() : full.substr(folder + sizeof(kScriptsFolder) - 1);
    if (!ScriptEngine::IsPlainScriptName(name)) {
        const std::string text = full + ": a script is named by a plain file name inside the Scripts folder";
        ScriptEngine::ReportError(ScriptEngine::LoadError, text.c_str());
        return;
    }
    LuaScript* loaded = ScriptEngine::FindScript(full);
    // Another script loaded from this exact path lends its kept chunk; if there is none, if it is
    // this script itself, or if it has no chunk, the file is read and compiled again.
    if (loaded && loaded != script && script->LoadChunk(loaded))
        return;
    script->SetScript(full.c_str());
}

bool LuaScriptHost::LoadChunk(LuaScript* script, LuaScript* source)
{
    return script && source && script->LoadChunk(source);
}

void LuaScriptHost::UpdateScripts(float dt)
{
    ScriptEngine::UpdateScripts(dt);
}

bool LuaScriptHost::PositionHook(LuaScript* script, float time, Math::Point2D& position, Math::Vector2D& direction)
{
    lua_State* L = script ? script->GetState() : nullptr;
    if (!L)
        return false;
    // An idle hook thread has room for a few values without growing.
    lua_pushnumber(L, time);
    if (!script->CallHook("GetPositionAndDirection", 1, 2))
        return false;
    PositionResults results;
    // The hook's two results become this call's arguments and are read under protection; an error
    // leaves one value, which is popped, and the outputs stay unchanged.
    if (ScriptEngine::CallOnThread(L, &ReadPositionResults, &results, 2, 4) != 0) {
        lua_pop(L, 1);
        return false;
    }
    position = results.position;
    direction = results.direction;
    return true;
}

void LuaScriptHost::Install()
{
    Quillworks::SetScriptHost(&g_host);
    Quillworks::ParticleEmitter::SetPositionScriptHook(&LuaScriptHost::PositionHook);
}

void LuaScriptHost::Remove()
{
    // Clears the framework's host only while it is still this one.
    if (Quillworks::GetScriptHost() == &g_host)
        Quillworks::SetScriptHost(nullptr);
    Quillworks::ParticleEmitter::SetPositionScriptHook(nullptr);
    ScriptEngine::Shutdown();
}

} // namespace Lua
