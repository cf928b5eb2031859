#include "Script_TestEngine.h"

#include "framework/Quillworks_Camera.h"
#include "script/Lua_LuaScript.h"
#include "script/Lua_ScriptEngine.h"
#include "script/Lua_LuaScriptHost.h"
#include "script/Lua_ScriptLimits.h"

#include <lua.hpp>

#include <pthread.h>

#include <functional>
#include <memory>

namespace {

using ScriptTest::Owner;

class ScriptLimits : public ScriptTest::Engine {
protected:
    void TearDown() override
    {
        Lua::ScriptEngine::SetInstructionBudget(Lua::ScriptEngine::kDefaultInstructionBudget);
        Lua::ScriptEngine::SetMemoryCeiling(Lua::ScriptEngine::kDefaultMemoryCeiling);
        Engine::TearDown();
    }
    // The single reported error must name the place and the limit.
    void ExpectOneError(const std::string& place, const std::string& limit)
    {
        ASSERT_EQ(errors.size(), 1u);
        EXPECT_NE(errors[0].find(place), std::string::npos) << errors[0];
        EXPECT_NE(errors[0].find(limit), std::string::npos) << errors[0];
        errors.clear();
    }
    // Calls the script's `Ping` hook with 0; the number it returns, or -1.
    double Ping(Lua::LuaScript* script)
    {
        lua_pushnumber(script->GetState(), 0);
        if (!script->CallHook("Ping", 1, 1))
            return -1;
        const double result = lua_tonumber(script->GetState(), -1);
        lua_pop(script->GetState(), 1);
        return result;
    }
    // A script whose body (or whose hook "Ping", when hook is set) runs into
    // a limit: the run fails, and one error names the place and the limit.
    struct FaultCase {
        const char* body;
        bool hook;
        const char* place;
    };
    void ExpectFault(const char* name, const FaultCase& c, const std::string& limit)
    {
        SCOPED_TRACE(c.body);
        Lua::LuaScript* script = Start(name, c.body);
        if (c.hook)
            EXPECT_EQ(Ping(script), -1);
        else
            EXPECT_TRUE(script->HasFailed());
        EXPECT_LE(Lua::ScriptEngine::GetMemoryInUse(), Lua::ScriptEngine::GetMemoryCeiling());
        ExpectOneError(c.place, limit);
        Lua::ScriptEngine::DestroyAllScripts();
        lua_gc(Shared(), LUA_GCCOLLECT, 0);
    }
    // A script that runs to its end: the engine goes on after a fault.
    void ExpectScriptsStillRun()
    {
        Lua::LuaScript* after = Start("after.lua", "Script.WaitFrame(1) count = 0 for i = 1, 1000 do count = count + 1 end");
        Step(1);
        EXPECT_EQ(Number(after, "count"), 1000);
        EXPECT_TRUE(errors.empty());
    }
};

// Objects in a ring, each script calling the next through ObjectFunction.
TEST_F(ScriptLimits, NestedCallsAcrossScriptsAreBounded)
{
    struct RingCase {
        int length;
        const char* stop;
        double result;
    };
    const RingCase cases[] = {
        {100, "n >= 150", 150},
        {100, "false", -1},
        {3, "false", -1},
        {3, "n >= 190", 190},
    };
    for (const RingCase& c : cases) {
        SCOPED_TRACE(c.length);
        std::vector<std::unique_ptr<Owner>> ring;
        for (int i = 0; i < c.length; ++i) {
            ring.emplace_back(new Owner());
            ring.back()->AddRef();
            ring.back()->script = Start("ring" + std::to_string(i) + ".lua",
                                        std::string("function Ping(n) if ") + c.stop +
                                            " then return n end\n"
                                            "  return nextObject:ObjectFunction('Ping', 1, n + 1)\n"
                                            "end");
        }
        for (int i = 0; i < c.length; ++i) {
            ring[(i + 1) % c.length]->PushToScript(ring[i]->script->GetState());
            lua_setfield(ring[i]->script->GetState(), LUA_GLOBALSINDEX, "nextObject");
        }
        EXPECT_EQ(Ping(ring[0]->script), c.result);
        if (c.result < 0)
            ExpectOneError(".lua:2:", "nested deeper than 200");
        EXPECT_TRUE(errors.empty());
        // The depth is back at zero.
        EXPECT_EQ(Ping(ring[1]->script), c.result);
        errors.clear();
        for (const std::unique_ptr<Owner>& owner : ring)
            Lua::ScriptEngine::DestroyScript(owner->script);
    }
}

// Counted in instructions, never in time.
TEST_F(ScriptLimits, ARunPastItsInstructionBudgetFailsAndTheGameGoesOn)
{
    Lua::ScriptEngine::SetInstructionBudget(200000);
    const FaultCase cases[] = {
        {"x = 1\nwhile true do end", false, "runaway.lua:2:"},
        {"while true do pcall(function() while true do end end) end", false, "runaway.lua:1:"},
        {"local function f() return f() end f()", false, "runaway.lua:1:"},
        {"function Ping(n) while true do end end", true, "runaway.lua:1:"},
        {"function Ping(n) while true do pcall(Ping) end end", true, "runaway.lua:1:"},
    };
    for (const FaultCase& c : cases) {
        ExpectFault("runaway.lua", c, "budget of 200000 instructions");
        ExpectScriptsStillRun();
    }
    // Each run has the whole budget: a long run well inside it passes, run
    // after run.
    Lua::LuaScript* steady = Start("steady.lua", "while true do for i = 1, 50000 do end Script.WaitFrame(1) end");
    Step(10);
    EXPECT_FALSE(steady->HasFailed());
    EXPECT_TRUE(errors.empty());
}

TEST_F(ScriptLimits, TheSharedStateKeepsUnderItsMemoryCeiling)
{
    const FaultCase cases[] = {
        {"local t = {}\nwhile true do t[#t + 1] = string.rep('x', 1000) .. #t end", false, "greedy.lua:2:"},
        {"local s = string.rep('x', 64 * 1024 * 1024)", false, "greedy.lua:1:"},
        {"function Ping(n) local t = {} while true do t[#t + 1] = {} end end", true, "greedy.lua"},
        {"function Ping(n) local s = string.rep('x', 64 * 1024 * 1024) end", true, "greedy.lua"},
    };
    for (const FaultCase& c : cases) {
        lua_gc(Shared(), LUA_GCCOLLECT, 0);
        Lua::ScriptEngine::SetMemoryCeiling(Lua::ScriptEngine::GetMemoryInUse() + (8u << 20));
        ExpectFault("greedy.lua", c, "memory");
        ExpectScriptsStillRun();
    }
}

// Hooks called while the body waits in Script.WaitFrame: they run, or they
// fail with a script error, but never on the suspended body itself.
TEST_F(ScriptLimits, HooksOfAWaitingBodyNeverTouchItsCoroutine)
{
    struct HookCase {
        const char* body;
        bool called;
        const char* error;
    };
    const HookCase cases[] = {
        // An ordinary constructor: past the hook's check interval.
        {"function Ping() local sum = 0 for i = 1, 2000 do sum = sum + i end total = sum return 0 end\n"
         "while true do Script.WaitFrame(1) end",
         true, nullptr},
        {"local body = coroutine.running()\n"
         "function Ping() coroutine.wrap(function() coroutine.resume(body) end)() return 0 end\n"
         "Script.WaitFrame(1)",
         false, "waiting.lua:2: a script's body and hooks are resumed only by the engine"},
        {"local body = coroutine.running()\n"
         "function Ping() coroutine.resume(body) return 0 end\n"
         "Script.WaitFrame(1)",
         false, "waiting.lua:2: a script's body and hooks are resumed only by the engine"},
        {"function Ping() local hooks = coroutine.running() coroutine.wrap(function()\n"
         "coroutine.resume(hooks) end)() return 0 end\n"
         "Script.WaitFrame(1)",
         false, "waiting.lua:2: a script's body and hooks are resumed only by the engine"},
    };
    for (const HookCase& c : cases) {
        SCOPED_TRACE(c.body);
        Lua::LuaScript* script = Start("waiting.lua", c.body);
        ASSERT_TRUE(script->IsWaiting());
        EXPECT_EQ(Ping(script), c.called ? 0 : -1);
        if (c.called) {
            EXPECT_EQ(Number(script, "total"), 2001000);
        }
        if (c.error) {
            ExpectOneError(c.error, "");
        }
        Step(3);
        EXPECT_TRUE(errors.empty());
        EXPECT_FALSE(script->HasFailed());
        Lua::ScriptEngine::DestroyScript(script);
    }
    ExpectScriptsStillRun();
}

// Lua's own bound of 200 C calls restarts in every script's thread; the
// stack left to the thread bounds them all.
TEST_F(ScriptLimits, CStackNestingIsBoundedAcrossScripts)
{
    const char* nest = "local function nest(k, n)\n"
                       "  if k == 0 then return nextObject:ObjectFunction('Ping', 1, n + 1) end\n"
                       "  local ok, r = pcall(nest, k - 1, n) return r\n"
                       "end\n"
                       "function Ping(n) return nest(150, n) end";
    std::vector<std::unique_ptr<Owner>> ring;
    for (int i = 0; i < 150; ++i) {
        ring.emplace_back(new Owner());
        ring.back()->AddRef();
        ring.back()->script = Start("nest" + std::to_string(i) + ".lua", nest);
    }
    for (std::size_t i = 0; i < ring.size(); ++i) {
        ring[(i + 1) % ring.size()]->PushToScript(ring[i]->script->GetState());
        lua_setfield(ring[i]->script->GetState(), LUA_GLOBALSINDEX, "nextObject");
    }
    EXPECT_EQ(Ping(ring[0]->script), -1);
    ExpectOneError(".lua:", "too deep for the C stack");
    for (const std::unique_ptr<Owner>& owner : ring)
        Lua::ScriptEngine::DestroyScript(owner->script);

    ExpectScriptsStillRun();
}

// Runs f on a thread of its own with a stack of the given size.
void OnStackOf(std::size_t bytes, std::function<void()> f)
{
    pthread_attr_t attributes;
    pthread_attr_init(&attributes);
    pthread_attr_setstacksize(&attributes, bytes);
    pthread_t thread;
    ASSERT_EQ(pthread_create(
                  &thread, &attributes,
                  [](void* call) -> void* {
                      (*static_cast<std::function<void()>*>(call))();
                      return nullptr;
                  },
                  &f),
              0);
    pthread_join(thread, nullptr);
    pthread_attr_destroy(&attributes);
}

// A call entered with little more than the reserve of C stack left: library
// functions that hold a string buffer and call back into Lua nest 190 deep
// within Lua's own bound of C calls, and each checks the stack left.
TEST_F(ScriptLimits, LibraryCallbacksCheckTheCStackLeft)
{
    // How nest() calls itself again from inside a library function.
    const char* const calls[] = {
        "string.gsub('x', 'x', function() nest(k - 1) end)",
        "string.gsub('x', 'x', setmetatable({}, {__index = function() nest(k - 1) end}))",
        "load(function() nest(k - 1) end)",
    };
    for (const char* call : calls) {
        SCOPED_TRACE(call);
        Lua::LuaScript* script = Start("nest.lua", std::string("function nest(k)\n"
                                                               "  if k > 0 then ") +
                                                       call +
                                                       " end\n"
                                                       "end\n"
                                                       "function Ping(n) nest(190) return n end");
        double result = 0;
        OnStackOf(Lua::ScriptEngine::kStackReserve + (256u << 10), [&] { result = Ping(script); });
        EXPECT_EQ(result, -1);
        ExpectOneError("nest.lua:2:", "too deep for the C stack");
        Lua::ScriptEngine::DestroyScript(script);
    }
    ExpectScriptsStillRun();
}

// Work inside library functions is charged: the bound is proven by counts.
TEST_F(ScriptLimits, PatternsAndStringBuildingAreChargedToTheBudget)
{
    Lua::ScriptEngine::SetInstructionBudget(1000000);
    const FaultCase cases[] = {
        // Once a C recursion per item.
        {"local s = string.rep('a', 400000)\nprint(pcall(string.find, s, string.rep('a?', 400000) .. 'b'))", false,
         "patterns.lua:2:"},
        // Exponential backtracking inside one call.
        {"local s = string.rep('a', 40)\nprint(string.find(s, string.rep('a*', 40) .. 'b'))", false,
         "patterns.lua:2:"},
        {"local s = string.rep('a', 40)\nprint(string.match(s, string.rep('a-', 40) .. 'b'))", false,
         "patterns.lua:2:"},
        {"local s = string.rep('a', 40)\nprint(string.gsub(s, string.rep('a?', 40) .. 'b', ''))", false,
         "patterns.lua:2:"},
        {"local s = string.rep('a', 40)\nfor w in string.gmatch(s, string.rep('[a]*', 40) .. 'b') do end", false,
         "patterns.lua:2:"},
        // A set that nothing closes is read whole, also where no match reaches it.
        {"local p = 'x[' .. string.rep('a', 1024 * 1024)\nfor i = 1, 100 do string.find('abc', p) end", false,
         "patterns.lua:2:"},
        // Repetitions of nothing, and a result larger than the budget allows.
        {"x = 1\nfor i = 1, 1000 do pcall(string.rep, '', 2147483647) end", false, "patterns.lua:2:"},
        {"x = 1\nlocal s = string.rep('x', 128 * 1024 * 1024)", false, "patterns.lua:2:"},
        {"function Ping(n)\nlocal s = string.rep('ab', 2 ^ 30) end", true, "patterns.lua:2:"},
        // One block past the budget, refused by the allocator itself.
        {"local s = string.rep('x', 8 * 1024 * 1024)\nlocal t = s .. s .. s .. s .. s .. s .. s .. s .. s .. s", false,
         "patterns.lua:2:"},
        {"s = string.rep('x', 8 * 1024 * 1024)\nfunction Ping(n)\nlocal t = s .. s .. s .. s .. s .. s .. s .. s .. s .. s end",
         true, "patterns.lua:3:"},
        // Elements walked or moved inside one table function.
        {"local t = {} for i = 1, 100000 do t[i] = i end\nfor i = 1, 1000 do table.insert(t, 1, i) end", false,
         "patterns.lua:2:"},
        {"local t = {} for i = 1, 100000 do t[i] = i end\nfor i = 1, 1000 do table.sort(t) end", false,
         "patterns.lua:2:"},
        // Filling a set tests every character its classes and ranges cover.
        {"local p = string.rep('[' .. string.rep('%a', 1000) .. ']', 100)\nprint(pcall(string.find, 'x', p))", false,
         "patterns.lua:2:"},
        {"local p = string.rep('[' .. string.rep('\\1-\\255', 1000) .. ']', 100)\nprint(pcall(string.match, 'x', p))",
         false, "patterns.lua:2:"},
        // Compiling reads every byte.
        {"local s = '--' .. string.rep(' ', 4 * 1024 * 1024)\nfor i = 1, 100 do loadstring(s) end", false,
         "patterns.lua:2:"},
    };
    for (const FaultCase& c : cases) {
        ExpectFault("patterns.lua", c, "budget of 1000000 instructions");
        ExpectScriptsStillRun();
    }
}

// Runs the instruction count alone does not bound: instructions that each
// walk a whole large string (made in the same run or an earlier one), and
// engine objects a script makes and keeps outside Lua. Each run ends with a
// script error naming its place, far inside its instruction budget.
TEST_F(ScriptLimits, RunsBeyondTheInstructionCountEndWithAScriptError)
{
    struct Case {
        FaultCase fault;
        const char* limit;
        // Bytes the scripts may take beyond what they hold; 0: the default
        // ceiling.
        std::size_t headroom;
    };
    const Case cases[] = {
        // Compares with a long common prefix.
        {{"local a = string.rep('x', 8 * 1024 * 1024) .. 'a'\n"
          "local b = string.rep('x', 8 * 1024 * 1024) .. 'b'\n"
          "while a < b do end",
          false, "long.lua:3:"},
         "time limit", 0},
        // Concatenations whose result is already interned allocate nothing.
        {{"local s = string.rep('x', 8 * 1024 * 1024)\n"
          "local t = s .. s\n"
          "while true do local u = s .. s end",
          false, "long.lua:3:"},
         "time limit", 0},
        // A number read from a string padded with spaces.
        {{"local s = '1' .. string.rep(' ', 16 * 1024 * 1024)\n"
          "while true do local n = s + 0 end",
          false, "long.lua:2:"},
         "time limit", 0},
        // In a coroutine the body starts.
        {{"local a = string.rep('x', 8 * 1024 * 1024) .. 'a'\n"
          "local b = string.rep('x', 8 * 1024 * 1024) .. 'b'\n"
          "coroutine.wrap(function() while a < b do end end)()",
          false, "long.lua:3:"},
         "time limit", 0},
        // A hook run on strings the body made in its own run.
        {{"a = string.rep('x', 8 * 1024 * 1024) .. 'a'\n"
          "b = string.rep('x', 8 * 1024 * 1024) .. 'b'\n"
          "function Ping(n) while a < b do end end",
          true, "long.lua:3:"},
         "time limit", 0},
        // Clones kept by an engine object, not by Lua.
        {{"local i = 0\n"
          "while true do i = i + 1 master:AddManagedObject(master:Clone(), 'c') end",
          false, "long.lua:2:"},
         "memory", 8u << 20},
    };
    Quillworks::Camera* master = new Quillworks::Camera();
    master->AddRef();
    master->PushToScript(Shared());
    lua_setfield(Shared(), LUA_GLOBALSINDEX, "master");
    for (const Case& c : cases) {
        lua_gc(Shared(), LUA_GCCOLLECT, 0);
        Lua::ScriptEngine::SetMemoryCeiling(c.headroom ? Lua::ScriptEngine::GetMemoryInUse() + c.headroom
                                                  : Lua::ScriptEngine::kDefaultMemoryCeiling);
        ExpectFault("long.lua", c.fault, c.limit);
        Lua::ScriptEngine::SetMemoryCeiling(Lua::ScriptEngine::kDefaultMemoryCeiling);
        ExpectScriptsStillRun();
    }
    lua_pushnil(Shared());
    lua_setfield(Shared(), LUA_GLOBALSINDEX, "master");
    master->Release();
}

// A full collection walks the Lua heap alone: what objects hold for
// scripts (64 MiB of names here) makes it cost no more.
TEST_F(ScriptLimits, AFullCollectionIsChargedByTheLuaHeap)
{
    Quillworks::Camera* holder = new Quillworks::Camera();
    Quillworks::Camera* kept = new Quillworks::Camera();
    holder->AddRef();
    kept->AddRef();
    holder->PushToScript(Shared());
    lua_setfield(Shared(), LUA_GLOBALSINDEX, "holder");
    kept->PushToScript(Shared());
    lua_setfield(Shared(), LUA_GLOBALSINDEX, "kept");
    Lua::LuaScript* script = Start("collect.lua", "local name = string.rep('n', 65536)\n"
                                                  "for i = 1, 1024 do holder:AddManagedObject(kept, name) end\n"
                                                  "for i = 1, 20 do collectgarbage() end\n"
                                                  "done = 1\n");
    EXPECT_TRUE(errors.empty()) << errors[0];
    EXPECT_EQ(Number(script, "done"), 1);
    errors.clear();
    for (const char* name : {"holder", "kept"}) {
        lua_pushnil(Shared());
        lua_setfield(Shared(), LUA_GLOBALSINDEX, name);
    }
    holder->Release();
    kept->Release();
}

// With a budget too large to matter, the clock alone ends a library call
// whose charged work outlasts the time limit, inside that call.
TEST_F(ScriptLimits, ALongLibraryCallEndsAtTheTimeLimit)
{
    Lua::ScriptEngine::SetInstructionBudget(1LL << 50);
    ExpectFault("sets.lua",
                {"p = string.rep('[' .. string.rep('%a', 2000) .. ']', 1000)\n"
                 "function Ping(n) return string.find('x', p) and 1 or 0 end",
                 true, "sets.lua:2:"},
                "time limit");
    ExpectScriptsStillRun();
}

// Limits found outside script code: a call refused before it runs (and
// not raised in the script that asked), a hook unwound by the memory error,
// an engine push for a hook: the error names the file and line of the
// script code that asked, also in scripts started from another's kept
// chunk, and their file when no script code ran.
TEST_F(ScriptLimits, LimitsFoundOutsideScriptCodeNameTheirPlace)
{
    struct PlaceCase {
        // Line 2 of the file; null: Ping is only called, with a table the
        // engine pushes.
        const char* ping;
        // Bytes the scripts may take beyond what they hold; 0: the default
        // ceiling.
        std::size_t headroom;
        double result;
        const char* place;
        const char* limit;
    };
    const PlaceCase cases[] = {
        // The 200th nested call is a file run, refused; the calls return.
        {"if n >= 199 then Script.Run('chain.lua') return n end return nextObject:ObjectFunction('Ping', 1, n + 1)",
         0, 199, "chain.lua:2:", "nested deeper than 200"},
        {"local t = big .. big", 16 * 1024, -1, "chain.lua:2:", "memory"},
        {nullptr, 1, -1, "chain.lua (Ping)", "memory"},
    };
    for (const PlaceCase& c : cases) {
        SCOPED_TRACE(c.ping ? c.ping : "pushed table");
        Lua::LuaScript* source = Start("chain.lua", std::string("big = string.rep('x', 32 * 1024)\n"
                                                                "function Ping(n) ") +
                                                        (c.ping ? c.ping : "") + " end");
        // A ring of three scripts started from its kept chunk.
        Owner ring[3];
        for (Owner& owner : ring) {
            owner.AddRef();
            owner.script = Lua::ScriptEngine::CreateScript();
            ASSERT_TRUE(owner.script->LoadChunk(source));
        }
        for (int i = 0; i < 3; ++i) {
            ring[(i + 1) % 3].PushToScript(ring[i].script->GetState());
            lua_setfield(ring[i].script->GetState(), LUA_GLOBALSINDEX, "nextObject");
        }
        lua_gc(Shared(), LUA_GCCOLLECT, 0);
        if (c.headroom)
            Lua::ScriptEngine::SetMemoryCeiling(Lua::ScriptEngine::GetMemoryInUse() + c.headroom);
        if (c.ping)
            EXPECT_EQ(Ping(ring[0].script), c.result);
        else
            EXPECT_FALSE(
                ring[0].script->CallHook("Ping", 0, 0, [](lua_State* L, void*) { lua_newtable(L); }, nullptr));
        ExpectOneError(c.place, c.limit);
        Lua::ScriptEngine::SetMemoryCeiling(Lua::ScriptEngine::kDefaultMemoryCeiling);
        Lua::ScriptEngine::DestroyAllScripts();
        lua_gc(Shared(), LUA_GCCOLLECT, 0);
    }
    ExpectScriptsStillRun();
}

// Lua 5.1's pattern semantics, matched by the engine's own matcher.
TEST_F(ScriptLimits, PatternsKeepLuaSemantics)
{
    struct PatternCase {
        const char* chunk;
        const char* results;
    };
    const PatternCase cases[] = {
        {"return string.find('hello world', 'o w')", "5 7"},
        {"return string.find('hello', 'l+')", "3 4"},
        {"return string.find('hello', 'x')", "nil"},
        {"return string.find('a.b', '.', 1, true)", "2 2"},
        {"return string.find('abc', '', 10)", "4 3"},
        {"return string.find('abc', 'c', -1)", "3 3"},
        {"return string.find('key = value', '(%w+)%s*=%s*(%w+)')", "1 11 key value"},
        {"return string.match('  trim  ', '^%s*(.-)%s*$')", "trim"},
        {"return string.match('2024-12-17', '(%d+)-(%d+)-(%d+)')", "2024 12 17"},
        {"return string.match('hello', '()ll()')", "3 5"},
        {"return string.match('THE (quick) fox', '%((%a+)%)')", "quick"},
        {"return string.match('x = [[a]] y', '%b[]')", "[[a]]"},
        {"return string.match('abcabc', '(abc)%1')", "abc"},
        {"return string.match('THE (quick) fox', '%f[%a]%a+', 5)", "quick"},
        {"return string.match('a]b', '[]]')", "]"},
        {"return string.match('a-b', '[a-]+')", "a-"},
        {"return string.match('x^y', '[%^]')", "^"},
        {"return string.match('Hello123', '[^%d]+')", "Hello"},
        {"return string.match('aaa', 'a-b')", "nil"},
        {"return string.match('aaab', 'a-b')", "aaab"},
        {"return string.match('ab', 'a?b?c?')", "ab"},
        {"return string.match('^a', '^^a')", "^a"},
        {"return string.match('a$b', 'a$b')", "a$b"},
        {"return string.match('a\\0b', 'a%zb') == 'a\\0b'", "true"},
        {"return string.gsub('hello world', 'o', '0')", "hell0 w0rld 2"},
        {"return string.gsub('hello world', '(%w+)', '<%1>')", "<hello> <world> 2"},
        {"return string.gsub('abc', '%w', '%0%0')", "aabbcc 3"},
        {"return string.gsub('abc', '', '-')", "-a-b-c- 4"},
        {"return string.gsub('abc', '%w*', '-')", "-- 2"},
        {"return string.gsub('hello', 'l', {l = 'L'})", "heLLo 2"},
        {"return string.gsub('hello', '(h)(e)', function(a, b) return b .. a end)", "ehllo 1"},
        {"return string.gsub('hello', 'l', function() return false end)", "hello 2"},
        {"return string.gsub('aaa', 'a', 'b', 2)", "bba 2"},
        {"return string.gsub('aaa', '^a', 'b')", "baa 1"},
        {"return string.gsub('a b', '%s', '%%')", "a%b 1"},
        {"local t = {} for k, v in string.gmatch('a=1, b=2', '(%w+)=(%w+)') do t[#t + 1] = k .. v end "
         "return table.concat(t, ',')",
         "a1,b2"},
        {"local n = 0 for w in string.gmatch('one two', '%a*') do n = n + 1 end return n", "4"},
        {"return select('#', string.find('abc', '(a)(b)(c)'))", "5"},
        {"return pcall(string.find, 'a', '%')", "false malformed pattern (ends with '%')"},
        {"return pcall(string.find, 'a', '[a')", "false malformed pattern (missing ']')"},
        {"return pcall(string.find, 'a', '(a')", "false unfinished capture"},
        {"return string.find('a)', 'a)')", "1 2"},
        {"return pcall(string.find, 'a', '(a))')", "false invalid pattern capture"},
        {"return pcall(string.find, 'a', '%1')", "false invalid capture index"},
        {"return pcall(string.find, 'a', '%f')", "false missing '[' after '%f' in pattern"},
        {"return pcall(string.gsub, 'a', '(a)', '%2')", "false invalid capture index"},
        {"return pcall(string.gsub, 'a', 'a', true)",
         "false bad argument #3 to '?' (string/function/table expected)"},
        {"return pcall(string.find, string.rep('a', 33), string.rep('(a)', 33))", "false too many captures"},
        {"return string.rep('ab', 3), string.rep('x', 0), string.rep('', 5)", "ababab  "},
    };
    for (const PatternCase& c : cases)
        EXPECT_EQ(ScriptTest::Results(Shared(), c.chunk), c.results) << c.chunk;
}

// No script code runs from a finalizer: scripts cannot make a userdata
// with one, nor change the metatable of the engine's classes or of the io
// library's file handles (whose methods still work).
TEST_F(ScriptLimits, FinalizersRunNoScriptCode)
{
    Owner owner;
    owner.AddRef();
    owner.PushToScript(Shared());
    lua_setfield(Shared(), LUA_GLOBALSINDEX, "obj");
    struct LockCase {
        const char* chunk;
        const char* results;
    };
    const LockCase cases[] = {
        {"return newproxy", "nil"},
        {"return getmetatable(obj)", "GameObject"},
        {"return (pcall(function() getmetatable(obj).__gc = print end))", "false"},
        {"return (pcall(setmetatable, obj, {}))", "false"},
        {"return debug.getmetatable, debug.setmetatable", "nil nil"},
        {"return getmetatable(io.stdout)", "FILE*"},
        {"return (pcall(function() getmetatable(io.stdout).__gc = print end))", "false"},
        {"return io.stdout.__index, io.stdout.__gc", "nil nil"},
        {"local f = io.open('/dev/null') local t = io.type(f) f:close() return t, io.type(f), tostring(f)",
         "file closed file file (closed)"},
    };
    for (const LockCase& c : cases)
        EXPECT_EQ(ScriptTest::Results(Shared(), c.chunk), c.results) << c.chunk;
    lua_pushnil(Shared());
    lua_setfield(Shared(), LUA_GLOBALSINDEX, "obj");
    lua_gc(Shared(), LUA_GCCOLLECT, 0);
}

// With the shared state held at its ceiling, every engine entry fails as a
// script error: the process goes on.
TEST_F(ScriptLimits, EngineEntriesAtTheMemoryCeilingFailAsScriptErrors)
{
    Lua::LuaScript* before = Start("before.lua", "function Ping(n) return n end\nScript.WaitFrame(1)");
    Owner owner;
    owner.AddRef();
    lua_gc(Shared(), LUA_GCCOLLECT, 0);
    Lua::ScriptEngine::SetMemoryCeiling(Lua::ScriptEngine::GetMemoryInUse() + (4u << 20));
    ScriptTest::Results(Shared(), "hold = {} local ok = true\n"
                                  "while ok do ok = pcall(function() while true do hold[#hold + 1] = {} end end) end");
    // A new script (its globals and threads), an object handed to a hook
    // and stored as a global, a table pushed for a hook: each may fail.
    for (int i = 0; i < 3; ++i)
        if (Lua::LuaScript* made = Lua::ScriptEngine::CreateScript())
            made->SetScript(WriteScript("after.lua", "x = {}").c_str());
    Lua::LuaScriptHost host;
    host.SetGlobalObject(before, "other", &owner);
    host.CallHook(before, "Ping", &owner);
    lua_State* hooks = before->GetState();
    const int top = lua_gettop(hooks);
    before->CallHook("Ping", 0, 1, [](lua_State* L, void*) { lua_newtable(L); }, nullptr);
    lua_settop(hooks, top);
    Step(2);
    errors.clear();
    // Compiling a chunk would need memory: the store is made from here.
    lua_pushnil(Shared());
    lua_setfield(Shared(), LUA_GLOBALSINDEX, "hold");
    lua_gc(Shared(), LUA_GCCOLLECT, 0);
    EXPECT_EQ(Ping(before), 0);
    Lua::ScriptEngine::DestroyAllScripts();
    ExpectScriptsStillRun();
}

} // namespace
