/*
 * Owns the process-wide list of live scripts, and starts and closes the shared Lua state with the
 * libraries and script classes opened. A script is deleted at once unless a RunningScope is held.
 * In that case it leaves the list at once and is queued for deletion. UpdateScripts holds such a
 * scope while it resumes bodies, so a body that destroys scripts never deletes a coroutine still
 * on the C stack.
 */
#include "script/Lua_ScriptEngine.h"

#include "core/Core_Object.h"
#include "math/Math_ScriptValues.h"
#include "script/Lua_Binder.h"
#include "script/Lua_LuaScript.h"
#include "script/Lua_RunningScope.h"
#include "script/Lua_ScriptLibrary.h"
#include "script/Lua_ScriptLimits.h"
#include "script/Lua_SharedState.h"
#include "script/Lua_ValueCopy.h"

#include <lua.hpp>

#include <algorithm>
#include <cstdio>
#include <vector>

namespace Lua::ScriptEngine {

namespace {

std::vector<LuaScript*>& Scripts()
{
    static std::vector<LuaScript*>* scripts = new std::vector<LuaScript*>();
    return *scripts;
}

int OpenLibraries(lua_State* L)
{
    luaL_openlibs(L);
    OpenScriptLibrary(L);
    Lua::RegisterScriptClasses(L);
    KeepValueTableNames(L);
    KeepThreadCallFunction(L);
    return 0;
}

// Out of the list already; its coroutine may be on the C stack right now.
void FreeWhenDone(LuaScript* script)
{
    UnbindCoroutine(script->GetState(), script);
    UnbindCoroutine(script->GetBodyState(), script);
    RunningScope::FreeLater(script);
}

} // namespace

void Init()
{
    if (GetLuaState())
        return;
    lua_State* L = NewLimitedState();
    if (!L)
        return;
    SetLuaState(L);
    Core::Object::SetScriptPushFunction(&Math::PushScriptObject);
    // Opening the libraries allocates under the state's limits, so it runs protected; on failure
    // the state is unset and closed, so IsInitialised stays false and a later Init tries again.
    if (Protect(L, &OpenLibraries, nullptr) != 0) {
        std::fprintf(stderr, "Script Error: the script engine could not start\n");
        SetLuaState(nullptr);
        lua_close(L);
        return;
    }
    lua_settop(L, 0);
}

bool Shutdown()
{
    if (RunningScope::IsRunning())
        return false;
    lua_State* L = GetLuaState();
    if (!L)
        return true;
    SetLuaState(nullptr);
    lua_close(L);
    std::vector<LuaScript*> scripts;
    scripts.swap(Scripts());
    for (LuaScript* script : scripts)
        delete script;
    return true;
}

bool IsInitialised()
{
    return GetLuaState() != nullptr;
}

LuaScript* CreateScript()
{
    if (!GetLuaState())
        return nullptr;
    LuaScript* script = new LuaScript();
    // A script that did not get its hook thread is deleted instead of being listed.
    if (!script->GetState()) {
        delete script;
        return nullptr;
    }
    Scripts().push_back(script);
    return script;
}

void DestroyScript(LuaScript* script)
{
    std::vector<LuaScript*>& scripts = Scripts();
    auto found = std::find(scripts.begin(), scripts.end(), script);
    if (!script || found == scripts.end())
        return;
    // Taken out of the list first, so a later update pass or FindScript no longer sees it while
    // its delete waits.
    scripts.erase(found);
    if (RunningScope::IsRunning()) {
        FreeWhenDone(script);
        return;
    }
    delete script;
}

LuaScript* FindScript(const std::string& name)
{
    // Scripts started from a chunk have no name and are found by none.
    if (name.empty())
        return nullptr;
    // The list is in creation order, so the first match is the earliest script of that path.
    for (LuaScript* script : Scripts())
        if (script->GetName() == name)
            return script;
    return nullptr;
}

void UpdateScripts(float dt)
{
    if (!GetLuaState())
        return;
    RunningScope scope;
    // Scripts made or destroyed by a resumed body change the list: walk a copy
    // and skip the ones gone meanwhile.
    const std::vector<LuaScript*> scripts = Scripts();
    // Scripts created during the pass are not in the copy and are first updated on the next pass.
    for (LuaScript* script : scripts) {
        if (RunningScope::IsFreedLater(script))
            continue;
        script->Update(dt);
    }
}

void DestroyAllScripts()
{
    std::vector<LuaScript*> scripts;
    scripts.swap(Scripts());
    for (LuaScript* script : scripts) {
        if (RunningScope::IsRunning())
            FreeWhenDone(script);
        else
            delete script;
    }
}

std::size_t GetScriptCount()
{
    return Scripts().size();
}

} // namespace Lua::ScriptEngine
