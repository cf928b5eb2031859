/*
 * Keeps the engine's process-wide bookkeeping in one SharedState that is never freed: the shared
 * lua_State, the owning script of each coroutine, the threads the engine runs itself, and a
 * registry reference to Trampoline. CallOnThread pushes that function and a light userdata
 * describing the call beneath the arguments. Then lua_pcall runs Trampoline, which removes the
 * descriptor, makes room for the requested slots and calls the C callback. KeepThreadCallFunction
 * has to run before the first CallOnThread, and SetLuaState(nullptr) clears all of this.
 */
#include "script/Lua_SharedState.h"

#include "script/Lua_ScriptLimits.h"

#include <lua.hpp>

#include <unordered_map>
#include <unordered_set>

namespace Lua::ScriptEngine {

namespace {

struct SharedState {
    lua_State* shared = nullptr;
    std::unordered_map<lua_State*, LuaScript*> byCoroutine;
    std::unordered_set<lua_State*> engineThreads;
    // Stays LUA_NOREF until KeepThreadCallFunction stores the registry slot.
    int trampolineRef = LUA_NOREF;
};

SharedState& Shared()
{
    static SharedState* state = new SharedState();
    return *state;
}

struct ThreadCallData {
    ThreadCall f;
    void* data;
    int slots;
};

int Trampoline(lua_State* L)
{
    ThreadCallData* call = static_cast<ThreadCallData*>(lua_touserdata(L, 1));
    // Removing the descriptor leaves f with exactly the caller's arguments from index 1.
    lua_remove(L, 1);
    // slots already includes the extra 4 added by CallOnThread.
    if (!lua_checkstack(L, call->slots))
        return luaL_error(L, "too many values for a script call");
    return call->f(L, call->data);
}

int GrowStack(lua_State* L)
{
    // The room requested arrives as a pointer to an int, so the light userdata costs no
    // allocation.
    const int slots = *static_cast<const int*>(lua_touserdata(L, 1));
    if (!lua_checkstack(L, slots))
        return luaL_error(L, "too many values for a script call");
    return 0;
}

} // namespace

lua_State* GetLuaState()
{
    return Shared().shared;
}

void SetLuaState(lua_State* state)
{
    SharedState& shared = Shared();
    shared.shared = state;
    // Starting a state keeps the maps as they are; only closing clears them.
    if (state)
        return;
    shared.byCoroutine.clear();
    shared.engineThreads.clear();
    shared.trampolineRef = LUA_NOREF;
}

LuaScript* FindScriptByState(lua_State* state)
{
    SharedState& shared = Shared();
    auto found = shared.byCoroutine.find(state);
    return found == shared.byCoroutine.end() ? nullptr : found->second;
}

void BindCoroutine(lua_State* state, LuaScript* script)
{
    Shared().byCoroutine[state] = script;
}

void UnbindCoroutine(lua_State* state, LuaScript* script)
{
    SharedState& shared = Shared();
    auto found = shared.byCoroutine.find(state);
    // The entry is erased only if it still names this script, so a coroutine that was rebound to
    // another script keeps its new binding.
    if (found != shared.byCoroutine.end() && found->second == script)
        shared.byCoroutine.erase(found);
}

void MarkEngineThread(lua_State* state, bool engine)
{
    if (engine)
        Shared().engineThreads.insert(state);
    else
        Shared().engineThreads.erase(state);
}

bool IsEngineThread(lua_State* state)
{
    return Shared().engineThreads.count(state) != 0;
}

void KeepThreadCallFunction(lua_State* L)
{
    lua_pushcfunction(L, &Trampoline);
    Shared().trampolineRef = luaL_ref(L, LUA_REGISTRYINDEX);
}

int CallOnThread(lua_State* T, ThreadCall f, void* data, int argumentCount, int slots)
{
    // A thread that runs nothing has room for LUA_MINSTACK values without
    // growing (no stack shrinks below that); anywhere else the room for the
    // two values pushed here is made in protected mode.
    lua_Debug frame;
    // lua_getstack at level 0 succeeds only when T has a call in progress. In that case, or when
    // the two pushes would pass LUA_MINSTACK, the room is made through Protect.
    if (lua_getstack(T, 0, &frame) || lua_gettop(T) + 2 > LUA_MINSTACK) {
        int room = 4;
        const int status = Protect(T, &GrowStack, &room);
        if (status != 0) {
            // The error value sits above the arguments.
            lua_insert(T, -(argumentCount + 1));
            lua_pop(T, argumentCount);
            return status;
        }
    }
    // The descriptor lives in this C frame. Trampoline reads it during lua_pcall, before this
    // function returns.
    ThreadCallData call = {f, data, slots + 4};
    lua_rawgeti(T, LUA_REGISTRYINDEX, Shared().trampolineRef);
    // With arguments a and b, the stack goes from "a b F" to "F a b", and the next two steps give
    // "F d a b". So the pcall calls F with the descriptor first.
    lua_insert(T, -(argumentCount + 1));
    lua_pushlightuserdata(T, &call);
    lua_insert(T, -(argumentCount + 1));
    lua_State* previous = EnterThread(T);
    const int status = lua_pcall(T, argumentCount + 1, LUA_MULTRET, 0);
    // The previous thread is restored right after the call, whatever status it returned.
    LeaveThread(previous);
    return status;
}

} // namespace Lua::ScriptEngine
