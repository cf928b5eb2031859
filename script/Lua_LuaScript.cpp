#include "script/Lua_LuaScript.h"

#include "script/Lua_RunningScope.h"
#include "script/Lua_ScriptErrors.h"
#include "script/Lua_ScriptFile.h"
#include "script/Lua_ScriptLimits.h"
#include "script/Lua_SharedState.h"

#include <lua.hpp>

#include <climits>
#include <cmath>
#include <new>

namespace Lua {

namespace {

// Yielded by the wait functions: a yield without it is a plain one.
char g_waitYield;

struct ChunkReader {
    const std::vector<unsigned char>* bytes;
    bool done;
};

const char* ReadWholeChunk(lua_State*, void* data, size_t* size)
{
    ChunkReader* reader = static_cast<ChunkReader*>(data);
    if (reader->done || reader->bytes->empty()) {
        *size = 0;
        return nullptr;
    }
    reader->done = true;
    *size = reader->bytes->size();
    return reinterpret_cast<const char*>(reader->bytes->data());
}

struct HookCall {
    const char* name;
    int resultCount;
    LuaScript::ArgumentPusher push;
    void* data;
    bool missing;
};

// Runs protected on the hook thread. The lookup is protected too, because
// the globals may have metamethods.
int CallHookProtected(lua_State* L, void* data)
{
    HookCall* hook = static_cast<HookCall*>(data);
    if (hook->push)
        hook->push(L, hook->data);
    lua_getfield(L, LUA_GLOBALSINDEX, hook->name);
    if (!lua_isfunction(L, -1)) {
        hook->missing = true;
        return 0;
    }
    lua_insert(L, 1);
    lua_call(L, lua_gettop(L) - 1, hook->resultCount);
    return hook->resultCount;
}

// The private globals: what the script assigns lands here; what it reads
// comes from here first, then from the shared globals.
int MakeGlobals(lua_State* L)
{
    lua_newtable(L);
    lua_newtable(L);
    lua_pushvalue(L, LUA_GLOBALSINDEX);
    lua_setfield(L, -2, "__index");
    lua_setmetatable(L, -2);
    *static_cast<int*>(lua_touserdata(L, 1)) = luaL_ref(L, LUA_REGISTRYINDEX);
    return 0;
}

struct NewThread {
    int globalsRef;
    lua_State* thread;
    int ref;
};

// A thread over the script's globals, kept by a registry reference.
int MakeThread(lua_State* L)
{
    NewThread* made = static_cast<NewThread*>(lua_touserdata(L, 1));
    lua_State* co = lua_newthread(L);
    lua_rawgeti(L, LUA_REGISTRYINDEX, made->globalsRef);
    lua_xmove(L, co, 1);
    lua_replace(co, LUA_GLOBALSINDEX);
    if (!lua_checkstack(co, LUA_MINSTACK))
        return luaL_error(L, "no stack for a script");
    made->ref = luaL_ref(L, LUA_REGISTRYINDEX);
    made->thread = co;
    return 0;
}

// False, and nothing made, when the shared state has no memory left.
bool NewScriptThread(int globalsRef, lua_State*& thread, int& ref)
{
    lua_State* L = ScriptEngine::GetLuaState();
    if (!L || globalsRef == LUA_NOREF)
        return false;
    NewThread made = {globalsRef, nullptr, LUA_NOREF};
    if (ScriptEngine::Protect(L, &MakeThread, &made) != 0) {
        lua_pop(L, 1);
        return false;
    }
    thread = made.thread;
    ref = made.ref;
    ScriptEngine::MarkEngineThread(thread, true);
    return true;
}

void ReleaseThread(lua_State*& thread, int& ref)
{
    if (!thread)
        return;
    ScriptEngine::MarkEngineThread(thread, false);
    lua_State* L = ScriptEngine::GetLuaState();
    if (L && ref != LUA_NOREF)
        luaL_unref(L, LUA_REGISTRYINDEX, ref);
    thread = nullptr;
    ref = LUA_NOREF;
}

int FramesFrom(double frames)
{
    if (!(frames == frames))
        return 0;
    if (frames >= static_cast<double>(INT_MAX))
        return INT_MAX;
    if (frames <= static_cast<double>(INT_MIN))
        return INT_MIN;
    return static_cast<int>(frames);
}

float TimeFrom(double time)
{
    // A time that is not a number would never be reached.
    return time == time ? static_cast<float>(time) : 0.0f;
}

} // namespace

LuaScript::LuaScript()
    : m_coroutine(nullptr), m_coroutineRef(LUA_NOREF), m_hooks(nullptr), m_hooksRef(LUA_NOREF),
      m_globalsRef(LUA_NOREF), m_elapsed(0.0f), m_wakeTime(0.0f), m_framesLeft(0), m_state(NotStarted),
      m_pendingState(Running), m_pendingWakeTime(0.0f), m_pendingFrames(0), m_busy(0), m_failed(false)
{
    lua_State* L = ScriptEngine::GetLuaState();
    if (!L)
        return;
    if (ScriptEngine::Protect(L, &MakeGlobals, &m_globalsRef) != 0) {
        lua_pop(L, 1);
        m_globalsRef = LUA_NOREF;
        return;
    }
    // Without both threads the script is unusable: no hook thread then.
    if (!NewScriptThread(m_globalsRef, m_hooks, m_hooksRef))
        return;
    if (!PrepareCoroutine()) {
        ReleaseThread(m_hooks, m_hooksRef);
        return;
    }
    // Hooks find their script too; a wait from one cannot yield.
    ScriptEngine::BindCoroutine(m_hooks, this);
}

LuaScript::~LuaScript()
{
    ReleaseCoroutine();
    if (m_hooks)
        ScriptEngine::UnbindCoroutine(m_hooks, this);
    ReleaseThread(m_hooks, m_hooksRef);
    lua_State* L = ScriptEngine::GetLuaState();
    if (L && m_globalsRef != LUA_NOREF)
        luaL_unref(L, LUA_REGISTRYINDEX, m_globalsRef);
}

bool LuaScript::PrepareCoroutine()
{
    if (!NewScriptThread(m_globalsRef, m_coroutine, m_coroutineRef))
        return false;
    ScriptEngine::BindCoroutine(m_coroutine, this);
    return true;
}

void LuaScript::ReleaseCoroutine()
{
    if (!m_coroutine)
        return;
    ScriptEngine::UnbindCoroutine(m_coroutine, this);
    ReleaseThread(m_coroutine, m_coroutineRef);
}

void LuaScript::SetScript(const char* path)
{
    if (!path)
        return;
    m_name = path;
    LoadFile(path);
    Resume();
}

bool LuaScript::PrepareBody(const char* chunkName)
{
    if (m_busy > 0) {
        std::string text = std::string(chunkName) + ": a script cannot load a new body while it runs";
        ScriptEngine::ReportError(ScriptEngine::LoadError, text.c_str());
        return false;
    }
    // A body that already started keeps its coroutine until the script is
    // gone; the new body runs in a fresh one over the same globals.
    if (!m_coroutine || m_state != NotStarted || lua_gettop(m_coroutine) != 0) {
        ReleaseCoroutine();
        if (!PrepareCoroutine())
            return false;
        m_state = NotStarted;
    }
    m_failed = false;
    return true;
}

bool LuaScript::LoadFile(const char* path)
{
    if (!path || !m_coroutine)
        return false;
    std::string bytes;
    if (!ScriptFile::Read(path, bytes)) {
        std::string text = std::string(path) + ": cannot open the script file";
        ScriptEngine::ReportError(ScriptEngine::LoadError, text.c_str());
        m_failed = true;
        return false;
    }
    // Lua 5.1 cannot verify a compiled chunk: only text is read from disk,
    // and chunks live only in this process's cache.
    if (ScriptFile::IsBinaryChunk(bytes)) {
        std::string text = std::string(path) + ": compiled chunks are not read from files, only script text";
        ScriptEngine::ReportError(ScriptEngine::LoadError, text.c_str());
        m_failed = true;
        return false;
    }
    const std::string chunkName = std::string("@") + path;
    if (!PrepareBody(chunkName.c_str()))
        return false;
    if (luaL_loadbuffer(m_coroutine, bytes.data(), bytes.size(), chunkName.c_str()) != 0) {
        const char* message = lua_tostring(m_coroutine, -1);
        ScriptEngine::ReportError(ScriptEngine::LoadError, message ? message : chunkName.c_str());
        lua_settop(m_coroutine, 0);
        m_failed = true;
        return false;
    }
    // The kept image is what later owners of the file and copies start from.
    std::shared_ptr<std::vector<unsigned char>> chunk = std::make_shared<std::vector<unsigned char>>();
    if (!ScriptFile::Dump(m_coroutine, *chunk))
        chunk.reset();
    m_chunk = chunk;
    m_file = path;
    return true;
}

bool LuaScript::LoadChunk(const LuaScript* source)
{
    if (!source || !source->m_chunk || source->m_chunk->empty() || !m_coroutine)
        return false;
    // The chunk was made in this process from a file the script engine
    // trusts, so it is loaded as it stands.
    const Chunk chunk = source->m_chunk;
    if (!PrepareBody("loaded_chunk"))
        return false;
    ChunkReader reader = {chunk.get(), false};
    if (lua_load(m_coroutine, &ReadWholeChunk, &reader, "loaded_chunk") != 0) {
        lua_settop(m_coroutine, 0);
        m_failed = true;
        return false;
    }
    m_chunk = chunk;
    m_file = source->m_file;
    Resume();
    return true;
}

void LuaScript::Resume()
{
    if (!m_coroutine)
        return;
    lua_State* co = m_coroutine;
    const bool start = m_state == NotStarted && lua_status(co) == 0 && lua_gettop(co) == 1 && lua_isfunction(co, 1);
    const bool resume = lua_status(co) == LUA_YIELD;
    m_state = Running;
    if (!start && !resume)
        return;
    ScriptEngine::RunningScope scope;
    ScriptEngine::CallScope call(DisplayName());
    if (!call.Entered()) {
        m_failed = true;
        return;
    }
    m_pendingState = Running;
    ++m_busy;
    lua_State* previous = ScriptEngine::EnterThread(co);
    const int status = lua_resume(co, 0);
    ScriptEngine::LeaveThread(previous);
    --m_busy;
    if (status == LUA_YIELD) {
        const bool waitYield = lua_gettop(co) == 1 && lua_touserdata(co, 1) == &g_waitYield;
        lua_settop(co, 0);
        if (m_pendingState == Running || !waitYield) {
            // A bare coroutine.yield() of the body: it goes on next pass.
            m_pendingState = WaitingForFrames;
            m_pendingFrames = 1;
        }
        m_state = m_pendingState;
        if (m_state == WaitingForFrames)
            m_framesLeft = m_pendingFrames;
        else
            m_wakeTime = m_pendingWakeTime;
    } else if (status == 0) {
        lua_settop(co, 0);
    } else {
        if (status == LUA_ERRMEM)
            ScriptEngine::NoteMemoryFault(co, DisplayName());
        // A limit's fault is reported once, by the outermost call. A value
        // that is not a string is not converted: that would allocate.
        const char* message = lua_type(co, -1) == LUA_TSTRING ? lua_tostring(co, -1) : nullptr;
        if (!ScriptEngine::IsFaultPending())
            ScriptEngine::ReportError(ScriptEngine::RunError, message ? message : "error in a script");
        m_failed = true;
        // The dead coroutine stays until a new body is loaded; hooks have a
        // thread of their own, so what the body defined still serves.
    }
    m_pendingState = Running;
}

void LuaScript::Update(float dt)
{
    m_elapsed += dt;
    if (m_state == WaitingForTime) {
        if (m_wakeTime <= m_elapsed)
            Resume();
    } else if (m_state == WaitingForFrames) {
        --m_framesLeft;
        if (m_framesLeft <= 0)
            Resume();
    }
}

bool LuaScript::CallHook(const char* name, int argumentCount, int resultCount, ArgumentPusher push, void* data)
{
    lua_State* T = m_hooks;
    if (!T)
        return false;
    if (lua_status(T) != 0 || !name || resultCount < 0) {
        lua_pop(T, argumentCount);
        return false;
    }
    ScriptEngine::RunningScope scope;
    ScriptEngine::CallScope call(DisplayName());
    if (!call.Entered()) {
        lua_pop(T, argumentCount);
        return false;
    }
    const int base = lua_gettop(T) - argumentCount;
    HookCall hook = {name, resultCount, push, data, false};
    // A hook cannot wait: a wait asked for inside it fails to yield and
    // must not stay behind as a request.
    const int pending = m_pendingState;
    ++m_busy;
    const int result = ScriptEngine::CallOnThread(T, &CallHookProtected, &hook, argumentCount, resultCount + 8);
    --m_busy;
    m_pendingState = pending;
    if (result == LUA_ERRMEM)
        ScriptEngine::NoteMemoryFault(nullptr, DisplayName() + " (" + name + ")");
    const int got = lua_gettop(T) - base;
    if (result != 0 || hook.missing || got != resultCount) {
        lua_settop(T, base);
        return false;
    }
    return true;
}

std::string LuaScript::DisplayName() const
{
    const std::string& file = m_file.empty() ? m_name : m_file;
    return file.empty() ? std::string("a script started from a kept chunk") : file;
}

int LuaScript::YieldForWait(lua_State* L)
{
    lua_pushlightuserdata(L, &g_waitYield);
    return lua_yield(L, 1);
}

void LuaScript::RequestFrameWait(double frames)
{
    m_pendingState = WaitingForFrames;
    m_pendingFrames = FramesFrom(frames);
}

void LuaScript::RequestTimeWait(double time)
{
    m_pendingState = WaitingForTime;
    m_pendingWakeTime = TimeFrom(time);
}

void LuaScript::RequestSecondsWait(double seconds)
{
    m_pendingState = WaitingForTime;
    m_pendingWakeTime = TimeFrom(seconds) + m_elapsed;
}

} // namespace Lua
