// Cost of the script layer per frame and per call: resuming a thousand
// waiting scripts, a thousand Update hooks, and a method call through the
// binder beside a textbook checked C function (luaL_checkudata on a plain
// userdata) and a plain Lua function call; and how long a run that spends
// its whole instruction budget holds the main thread, for each kind of
// work charged to the budget.
#include "core/Core_Object.h"
#include "math/Math_ScriptValues.h"
#include "script/Lua_Binder.h"
#include "script/Lua_LuaScript.h"
#include "script/Lua_ScriptEngine.h"
#include "script/Lua_ScriptErrors.h"
#include "script/Lua_SharedState.h"

#include <benchmark/benchmark.h>
#include <lua.hpp>

#include <cstdio>
#include <fstream>
#include <string>
#include <time.h>
#include <vector>
#include <unistd.h>

namespace {

class Thing : public Core::Object {
public:
    void PushToScript(lua_State* state) override { Core::Object::PushUserdata(state, this, "BenchThing"); }
    int value = 3;
};

int GetValue(lua_State* L)
{
    lua_pushinteger(L, Math::CheckScriptObject<Thing>(L, 1)->value);
    return 1;
}

const luaL_Reg kMethods[] = {{"GetValue", GetValue}, {nullptr, nullptr}};

// The peer: the usual hand-written binding of a C++ object.
struct PeerThing {
    int value = 3;
};

int PeerGetValue(lua_State* L)
{
    PeerThing* self = *static_cast<PeerThing**>(luaL_checkudata(L, 1, "PeerThing"));
    lua_pushinteger(L, self->value);
    return 1;
}

void PushPeer(lua_State* L, PeerThing* thing)
{
    *static_cast<PeerThing**>(lua_newuserdata(L, sizeof(PeerThing*))) = thing;
    if (luaL_newmetatable(L, "PeerThing")) {
        lua_newtable(L);
        lua_pushcfunction(L, &PeerGetValue);
        lua_setfield(L, -2, "GetValue");
        lua_setfield(L, -2, "__index");
    }
    lua_setmetatable(L, -2);
}

std::string WriteScript(const char* text)
{
    const std::string path = "/tmp/script_bench_" + std::to_string(getpid()) + ".lua";
    std::ofstream(path) << text;
    return path;
}

// Every script waits one frame at a time; one iteration is one frame.
void ResumeWaitingScripts(benchmark::State& state)
{
    Lua::ScriptEngine::Init();
    const std::string path = WriteScript("while true do Script.WaitFrame(1) end");
    const int count = static_cast<int>(state.range(0));
    for (int i = 0; i < count; ++i) {
        Lua::LuaScript* script = Lua::ScriptEngine::CreateScript();
        if (i == 0)
            script->SetScript(path.c_str());
        else
            script->LoadChunk(Lua::ScriptEngine::FindScript(path));
    }
    for (auto _ : state)
        Lua::ScriptEngine::UpdateScripts(1.0f / 60.0f);
    state.SetItemsProcessed(state.iterations() * count);
    state.counters["ns_per_resume"] =
        benchmark::Counter(static_cast<double>(count), benchmark::Counter::kIsIterationInvariantRate |
                                                           benchmark::Counter::kInvert);
    Lua::ScriptEngine::Shutdown();
    std::remove(path.c_str());
}
BENCHMARK(ResumeWaitingScripts)->Arg(1000);

// A loop of calls inside one chunk: obj:GetValue() through the binder, and
// a Lua function for comparison.
const int kCalls = 10000;
const char kBinderLoop[] = "local n = ... local t = thing for i = 1, n do t:GetValue() end";
const char kPeerLoop[] = "local n = ... local t = peer for i = 1, n do t:GetValue() end";

// The started engine with the globals "thing" (through the binder), "peer"
// (the checked C function) and "Plain"; the objects must outlive it.
lua_State* StartCallScene(Thing& thing, PeerThing& peer)
{
    Lua::ScriptEngine::Init();
    lua_State* L = Lua::ScriptEngine::GetLuaState();
    Lua::RegisterScriptClass(L, "BenchThing", kMethods);
    thing.AddRef();
    thing.PushToScript(L);
    lua_setglobal(L, "thing");
    PushPeer(L, &peer);
    lua_setglobal(L, "peer");
    luaL_dostring(L, "function Plain(self) return 3 end");
    return L;
}

int LoadLoop(lua_State* L, const char* loop)
{
    luaL_loadstring(L, loop);
    return luaL_ref(L, LUA_REGISTRYINDEX);
}

void CallLoop(benchmark::State& state, const char* loop)
{
    Thing thing;
    PeerThing peer;
    lua_State* L = StartCallScene(thing, peer);
    const int calls = kCalls;
    const int chunk = LoadLoop(L, loop);
    for (auto _ : state) {
        lua_rawgeti(L, LUA_REGISTRYINDEX, chunk);
        lua_pushinteger(L, calls);
        if (lua_pcall(L, 1, 0, 0) != 0) {
            state.SkipWithError(lua_tostring(L, -1));
            break;
        }
    }
    state.SetItemsProcessed(state.iterations() * calls);
    state.counters["ns_per_call"] = benchmark::Counter(
        static_cast<double>(calls), benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
    Lua::ScriptEngine::Shutdown();
}

void MethodCallThroughBinder(benchmark::State& state)
{
    CallLoop(state, kBinderLoop);
}
BENCHMARK(MethodCallThroughBinder);

void PeerCheckedCFunction(benchmark::State& state)
{
    CallLoop(state, kPeerLoop);
}
BENCHMARK(PeerCheckedCFunction);

double ThreadSeconds()
{
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) * 1e-9;
}

// The binder against the peer in the same round, each on this thread's CPU
// clock, so a busy machine slows both alike: binder_over_peer is the ratio
// of their times, ns_binder and ns_peer the cost of one call.
void BinderOverPeer(benchmark::State& state)
{
    Thing thing;
    PeerThing peer;
    lua_State* L = StartCallScene(thing, peer);
    const int calls = kCalls;
    const int loops[2] = {LoadLoop(L, kBinderLoop), LoadLoop(L, kPeerLoop)};
    double seconds[2] = {0.0, 0.0};
    int round = 0;
    for (auto _ : state) {
        // Each goes first in every other round.
        for (int step = 0; step < 2; ++step) {
            const int k = (step + round) % 2;
            const double start = ThreadSeconds();
            lua_rawgeti(L, LUA_REGISTRYINDEX, loops[k]);
            lua_pushinteger(L, calls);
            lua_pcall(L, 1, 0, 0);
            seconds[k] += ThreadSeconds() - start;
        }
        ++round;
    }
    const double perCall = 1e9 / (static_cast<double>(state.iterations()) * calls);
    state.counters["ns_binder"] = seconds[0] * perCall;
    state.counters["ns_peer"] = seconds[1] * perCall;
    state.counters["binder_over_peer"] = seconds[1] > 0.0 ? seconds[0] / seconds[1] : 0.0;
    Lua::ScriptEngine::Shutdown();
}
BENCHMARK(BinderOverPeer);

// A hook called on a thousand scripts whose bodies wait: one iteration is
// one frame of Update hooks.
void UpdateHooks(benchmark::State& state)
{
    Lua::ScriptEngine::Init();
    const std::string path = WriteScript("function Update(dt) t = (t or 0) + dt end while true do Script.WaitFrame(1) end");
    std::vector<Lua::LuaScript*> scripts;
    for (int i = 0; i < 1000; ++i) {
        scripts.push_back(Lua::ScriptEngine::CreateScript());
        scripts.back()->SetScript(path.c_str());
    }
    for (auto _ : state)
        for (Lua::LuaScript* script : scripts) {
            lua_pushnumber(script->GetState(), 1.0 / 60.0);
            script->CallHook("Update", 1, 0);
        }
    state.counters["ns_per_hook"] = benchmark::Counter(
        1000.0, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
    Lua::ScriptEngine::Shutdown();
    std::remove(path.c_str());
}
BENCHMARK(UpdateHooks);

std::string g_lastError;

void KeepLastError(Lua::ScriptEngine::ErrorKind, const char* text)
{
    g_lastError = text;
}

// Runs that end at the default instruction budget or time limit, each a
// different way of spending it: the CPU seconds one such run holds the main
// thread.
void RunToTheBudget(benchmark::State& state)
{
    static const char* const kRuns[] = {
        "while true do end",
        "local s = string.rep('a', 40) string.find(s, string.rep('a*', 40) .. 'b')",
        "local s = string.rep('a', 400000) string.find(s, string.rep('a?', 400000) .. 'b')",
        "for i = 1, 1000 do pcall(string.rep, '', 2147483647) end",
        "local t = {} while true do t[#t + 1] = string.rep('x', 1024 * 1024) if #t > 100 then t = {} end end",
        "local s = string.rep('x', 1024 * 1024) while true do local r = string.gsub(s, 'x', 'y') end",
        "local s = '--' .. string.rep(' ', 1024 * 1024) while true do loadstring(s) end",
        "local t = {} for i = 1, 100000 do t[i] = {} end while true do collectgarbage() end",
        // Runs of long instructions, ended by the run's time limit.
        "local a, b = string.rep('x', 32 * 1024 * 1024) .. 'a', string.rep('x', 32 * 1024 * 1024) .. 'b' "
        "while a < b do end",
        "local s = string.rep('x', 32 * 1024 * 1024) local t = s .. s while true do local u = s .. s end",
        "local s = '1' .. string.rep(' ', 32 * 1024 * 1024) while true do local n = s + 0 end",
    };
    const char* run = kRuns[state.range(0)];
    Lua::ScriptEngine::Init();
    Lua::ScriptEngine::SetErrorReporter(&KeepLastError);
    const std::string path = WriteScript(run);
    double seconds = 0.0;
    for (auto _ : state) {
        Lua::LuaScript* script = Lua::ScriptEngine::CreateScript();
        const double start = ThreadSeconds();
        script->SetScript(path.c_str());
        seconds += ThreadSeconds() - start;
        if (!script->HasFailed())
            state.SkipWithError("the run ended without reaching the budget or the time limit");
        Lua::ScriptEngine::DestroyScript(script);
        lua_gc(Lua::ScriptEngine::GetLuaState(), LUA_GCCOLLECT, 0);
    }
    state.counters["cpu_seconds_per_run"] = seconds / static_cast<double>(state.iterations());
    // Which limit ended it: the error without its place.
    const std::size_t what = g_lastError.find("the script");
    state.SetLabel(std::string(run) + " => " + (what == std::string::npos ? g_lastError : g_lastError.substr(what)));
    Lua::ScriptEngine::SetErrorReporter(nullptr);
    Lua::ScriptEngine::Shutdown();
    std::remove(path.c_str());
}
BENCHMARK(RunToTheBudget)->DenseRange(0, 10)->Iterations(3)->Unit(benchmark::kMillisecond);

void PlainLuaCall(benchmark::State& state)
{
    CallLoop(state, "local n = ... local f, t = Plain, thing for i = 1, n do f(t) end");
}
BENCHMARK(PlainLuaCall);

} // namespace

BENCHMARK_MAIN();
