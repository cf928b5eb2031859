#include "script/Lua_ScriptEngine.h"

#include "core/Core_Object.h"
#include "core/Core_Path.h"
#include "framework/Quillworks_PeerDataScope.h"
#include "math/Math_ScriptValues.h"
#include "pal/PAL_Executable.h"
#include "pal/PAL_MessageBox.h"
#include "script/Lua_Binder.h"
#include "script/Lua_LuaScript.h"
#include "script/Lua_ScriptFile.h"
#include "script/Lua_ScriptLimits.h"
#include "script/Lua_ScriptLibrary.h"
#include "script/Lua_ValueCopy.h"

#include <lua.hpp>

#include <algorithm>
#include <cstdio>
#include <unordered_map>
#include <unordered_set>
#include <vector>

namespace ScriptEngine {

namespace {

struct EngineState {
    lua_State* shared = nullptr;
    std::vector<LuaScript*> scripts;
    std::unordered_map<lua_State*, LuaScript*> byCoroutine;
    std::unordered_set<lua_State*> engineThreads;
    // The C function CallOnThread calls through, made once: pushing it
    // again allocates nothing.
    int trampolineRef = LUA_NOREF;
    // Destroyed while script code ran; freed when it returns.
    std::vector<LuaScript*> destroyed;
    int running = 0;
    std::string scriptsFolder;
    ErrorReporter reporter = nullptr;
};

EngineState& Engine()
{
    static EngineState* state = new EngineState();
    return *state;
}

void DefaultReporter(ErrorKind kind, const char* text)
{
    if (kind == LoadError)
        PAL::ShowMessageBox("Script Error", text, PAL::MESSAGEBOX_ICON_ERROR, PAL::MESSAGEBOX_OK);
    else
        std::fprintf(stderr, "Script Error: %s\n", text);
}

void FreeDestroyed()
{
    EngineState& engine = Engine();
    while (!engine.destroyed.empty()) {
        std::vector<LuaScript*> batch;
        batch.swap(engine.destroyed);
        for (LuaScript* script : batch)
            delete script;
    }
}

struct ThreadCallData {
    ThreadCall f;
    void* data;
    int slots;
};

int Trampoline(lua_State* L)
{
    ThreadCallData* call = static_cast<ThreadCallData*>(lua_touserdata(L, 1));
    lua_remove(L, 1);
    if (!lua_checkstack(L, call->slots))
        return luaL_error(L, "too many values for a script call");
    return call->f(L, call->data);
}

int GrowStack(lua_State* L)
{
    const int slots = *static_cast<const int*>(lua_touserdata(L, 1));
    if (!lua_checkstack(L, slots))
        return luaL_error(L, "too many values for a script call");
    return 0;
}

int OpenLibraries(lua_State* L)
{
    luaL_openlibs(L);
    OpenScriptLibrary(L);
    Lua::RegisterScriptClasses(L);
    KeepValueTableNames(L);
    lua_pushcfunction(L, &Trampoline);
    Engine().trampolineRef = luaL_ref(L, LUA_REGISTRYINDEX);
    return 0;
}

} // namespace

void Init()
{
    EngineState& engine = Engine();
    if (engine.shared)
        return;
    lua_State* L = NewLimitedState();
    if (!L)
        return;
    engine.shared = L;
    Core::Object::SetScriptPushFunction(&PushScriptObject);
    if (Protect(L, &OpenLibraries, nullptr) != 0) {
        std::fprintf(stderr, "Script Error: the script engine could not start\n");
        engine.shared = nullptr;
        lua_close(L);
        return;
    }
    lua_settop(L, 0);
}

void MarkEngineThread(lua_State* state, bool engine)
{
    if (engine)
        Engine().engineThreads.insert(state);
    else
        Engine().engineThreads.erase(state);
}

bool IsEngineThread(lua_State* state)
{
    return Engine().engineThreads.count(state) != 0;
}

int CallOnThread(lua_State* T, ThreadCall f, void* data, int argumentCount, int slots)
{
    // A thread that runs nothing has room for LUA_MINSTACK values without
    // growing (no stack shrinks below that); anywhere else the room for the
    // two values pushed here is made in protected mode.
    lua_Debug frame;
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
    ThreadCallData call = {f, data, slots + 4};
    lua_rawgeti(T, LUA_REGISTRYINDEX, Engine().trampolineRef);
    lua_insert(T, -(argumentCount + 1));
    lua_pushlightuserdata(T, &call);
    lua_insert(T, -(argumentCount + 1));
    lua_State* previous = EnterThread(T);
    const int status = lua_pcall(T, argumentCount + 1, LUA_MULTRET, 0);
    LeaveThread(previous);
    return status;
}

bool Shutdown()
{
    EngineState& engine = Engine();
    if (engine.running > 0)
        return false;
    lua_State* L = engine.shared;
    if (!L)
        return true;
    engine.shared = nullptr;
    lua_close(L);
    std::vector<LuaScript*> scripts;
    scripts.swap(engine.scripts);
    engine.byCoroutine.clear();
    engine.engineThreads.clear();
    engine.trampolineRef = LUA_NOREF;
    for (LuaScript* script : scripts)
        delete script;
    return true;
}

bool IsInitialised()
{
    return Engine().shared != nullptr;
}

lua_State* GetLuaState()
{
    return Engine().shared;
}

LuaScript* CreateScript()
{
    EngineState& engine = Engine();
    if (!engine.shared)
        return nullptr;
    LuaScript* script = new LuaScript();
    if (!script->GetState()) {
        delete script;
        return nullptr;
    }
    engine.scripts.push_back(script);
    return script;
}

void DestroyScript(LuaScript* script)
{
    EngineState& engine = Engine();
    auto found = std::find(engine.scripts.begin(), engine.scripts.end(), script);
    if (!script || found == engine.scripts.end())
        return;
    engine.scripts.erase(found);
    if (engine.running > 0) {
        // Its coroutine may be on the C stack right now.
        UnbindCoroutine(script->GetState(), script);
        UnbindCoroutine(script->GetBodyState(), script);
        engine.destroyed.push_back(script);
        return;
    }
    delete script;
}

LuaScript* FindScript(const std::string& name)
{
    // Scripts started from a chunk have no name and are found by none.
    if (name.empty())
        return nullptr;
    for (LuaScript* script : Engine().scripts)
        if (script->GetName() == name)
            return script;
    return nullptr;
}

LuaScript* FindScriptByState(lua_State* state)
{
    EngineState& engine = Engine();
    auto found = engine.byCoroutine.find(state);
    return found == engine.byCoroutine.end() ? nullptr : found->second;
}

void BindCoroutine(lua_State* state, LuaScript* script)
{
    Engine().byCoroutine[state] = script;
}

void UnbindCoroutine(lua_State* state, LuaScript* script)
{
    EngineState& engine = Engine();
    auto found = engine.byCoroutine.find(state);
    if (found != engine.byCoroutine.end() && found->second == script)
        engine.byCoroutine.erase(found);
}

void UpdateScripts(float dt)
{
    EngineState& engine = Engine();
    if (!engine.shared)
        return;
    RunningScope scope;
    // Scripts made or destroyed by a resumed body change the list: walk a copy
    // and skip the ones gone meanwhile.
    const std::vector<LuaScript*> scripts = engine.scripts;
    for (LuaScript* script : scripts) {
        if (std::find(engine.destroyed.begin(), engine.destroyed.end(), script) != engine.destroyed.end())
            continue;
        script->Update(dt);
    }
}

void DestroyAllScripts()
{
    EngineState& engine = Engine();
    std::vector<LuaScript*> scripts;
    scripts.swap(engine.scripts);
    for (LuaScript* script : scripts) {
        if (engine.running > 0) {
            UnbindCoroutine(script->GetState(), script);
            UnbindCoroutine(script->GetBodyState(), script);
            engine.destroyed.push_back(script);
        } else {
            delete script;
        }
    }
}

std::size_t GetScriptCount()
{
    return Engine().scripts.size();
}

bool CompileFile(const char* source, const char* target)
{
    lua_State* L = GetLuaState();
    if (!L || !source || !target)
        return false;
    std::string bytes;
    // Only text is compiled: no compiled chunk is read from disk.
    if (!ScriptFile::Read(source, bytes) || ScriptFile::IsBinaryChunk(bytes))
        return false;
    const std::string chunkName = std::string("@") + source;
    if (luaL_loadbuffer(L, bytes.data(), bytes.size(), chunkName.c_str()) != 0) {
        lua_pop(L, 1);
        return false;
    }
    std::vector<unsigned char> chunk;
    const bool dumped = ScriptFile::Dump(L, chunk);
    lua_pop(L, 1);
    if (!dumped)
        return false;
    std::FILE* file = std::fopen(Core::ToNativePath(target).c_str(), "wb");
    if (!file)
        return false;
    const bool written = std::fwrite(chunk.data(), 1, chunk.size(), file) == chunk.size();
    return std::fclose(file) == 0 && written;
}

bool RunFile(const char* name)
{
    lua_State* L = GetLuaState();
    if (!L || !name || !IsPlainScriptName(name))
        return false;
    const std::string path = GetScriptsFolder() + name;
    std::string bytes;
    if (!ScriptFile::Read(path, bytes) || ScriptFile::IsBinaryChunk(bytes))
        return false;
    const std::string chunkName = "@" + path;
    RunningScope scope;
    CallScope call(path);
    if (!call.Entered())
        return false;
    const int top = lua_gettop(L);
    lua_State* previous = EnterThread(L);
    bool ran = luaL_loadbuffer(L, bytes.data(), bytes.size(), chunkName.c_str()) == 0 &&
               lua_pcall(L, 0, LUA_MULTRET, 0) == 0;
    LeaveThread(previous);
    lua_settop(L, top);
    return ran;
}

const std::string& GetScriptsFolder()
{
    EngineState& engine = Engine();
    if (engine.scriptsFolder.empty())
        engine.scriptsFolder = std::string(PAL::GetExecutableDirectory()) + "\\Resources\\Scripts\\";
    return engine.scriptsFolder;
}

void SetScriptsFolder(const std::string& folder)
{
    std::string value = folder;
    if (!value.empty() && value.back() != '\\' && value.back() != '/')
        value += '\\';
    Engine().scriptsFolder = value;
}

bool IsPlainScriptName(const std::string& name)
{
    return Core::IsPlainName(name);
}

bool IsTrustedPath(const std::string& path)
{
    const std::string& folder = GetScriptsFolder();
    return path.size() > folder.size() && path.compare(0, folder.size(), folder) == 0 &&
           IsPlainScriptName(path.substr(folder.size()));
}

void SetErrorReporter(ErrorReporter reporter)
{
    Engine().reporter = reporter;
}

void ReportError(ErrorKind kind, const char* text)
{
    // A fault caused by a peer's data must not stop the game with a box.
    if (Quillworks::PeerDataScope::IsActive()) {
        Quillworks::PeerDataScope::Report(text);
        return;
    }
    ErrorReporter reporter = Engine().reporter;
    (reporter ? reporter : &DefaultReporter)(kind, text ? text : "");
}

RunningScope::RunningScope()
{
    ++Engine().running;
}

RunningScope::~RunningScope()
{
    EngineState& engine = Engine();
    if (--engine.running == 0)
        FreeDestroyed();
}

} // namespace ScriptEngine
