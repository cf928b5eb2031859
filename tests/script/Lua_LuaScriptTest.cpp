/*
 * Tests script instances built on the fixture: a body runs in its own coroutine state, and its
 * frame, time and seconds waits hold it until a later pass of Step. A script's globals stay
 * private and read through to the shared state. A loaded chunk is kept so later owners start from
 * it without the file. Hooks are looked up in the script's globals first and then the shared ones,
 * with balanced stack use. Errors carry file and line. A script destroyed while it runs is freed
 * afterwards, and creating and destroying many scripts leaves memory flat.
 */
#include "Script_TestEngine.h"

#include "script/Lua_LuaScript.h"
#include "script/Lua_ScriptEngine.h"
#include "script/Lua_SharedState.h"

#include <lua.hpp>

namespace {

using ScriptTest::Engine;
using ScriptInstance = Engine;

// Each wait, the time step, and the passes at which the body went on.
struct WaitCase {
    const char* wait;
    float dt;
    // Empty means the body never went on within the six passes the test runs.
    std::vector<int> resumed;
};

TEST_F(ScriptInstance, WaitsResumeAtTheirPass)
{
    // Worked cases at dt 0.25: WaitTime(1.1) is met once elapsed time reaches 1.25, at pass 5.
    // WaitFrame(2.9) resumes like 2, and counts of zero or below resume at pass 1. In the mixed
    // cases at dt 0.5, WaitTime(1.5) after the mark at pass 2 is met at pass 3 because time counts
    // from the start, while WaitSeconds(1.5) counts from the call (1.0 + 1.5 = 2.5), so it is met
    // at pass 5.
    const WaitCase cases[] = {
        {"Script.WaitFrame(1)", 0.5f, {1}},
        {"Script.WaitFrame(0)", 0.5f, {1}},
        {"Script.WaitFrame(-1)", 0.5f, {1}},
        {"Script.WaitFrame(2.9)", 0.5f, {2}},
        {"Script.WaitFrame(3)", 0.5f, {3}},
        {"Script.WaitFrame(1e300)", 0.5f, {}},
        {"Script.WaitTime(-1)", 0.5f, {1}},
        {"Script.WaitTime(0)", 0.5f, {1}},
        {"Script.WaitTime(1.0)", 0.25f, {4}},
        {"Script.WaitTime(1.1)", 0.25f, {5}},
        {"Script.WaitSeconds(0)", 0.5f, {1}},
        {"Script.WaitSeconds(0.5)", 0.125f, {4}},
        {"Script.WaitTime(0/0)", 0.5f, {1}},
        // Time waits count script time from the first pass, also after a
        // frame wait.
        {"Script.WaitFrame(2) Mark() Script.WaitTime(1.5)", 0.5f, {2, 3}},
        {"Script.WaitFrame(2) Mark() Script.WaitSeconds(1.5)", 0.5f, {2, 5}},
        {"Script.WaitFrame(1) Mark() Script.WaitFrame(1)", 0.5f, {1, 2}},
        // A bare yield goes on at the next pass, also after a wait that
        // pcall caught (it cannot yield there, so it asks for nothing).
        {"coroutine.yield()", 0.5f, {1}},
        {"pcall(Script.WaitFrame, 4) coroutine.yield()", 0.5f, {1}},
        {"pcall(Script.WaitTime, 2) coroutine.yield()", 0.5f, {1}},
        {"pcall(Script.WaitFrame, 4) Script.WaitFrame(2)", 0.5f, {2}},
    };
    // The pass count is reset on both the fixture and the Lua side, and each script is destroyed
    // after its case, so marks from one case never carry into the next.
    for (const WaitCase& c : cases) {
        passes = 0;
        Do("passes = 0");
        Lua::LuaScript* script = Start("wait.lua", std::string(c.wait) + " Mark()");
        EXPECT_TRUE(script->IsWaiting()) << c.wait;
        Step(6, c.dt);
        EXPECT_EQ(Marks(script), c.resumed) << c.wait;
        Lua::ScriptEngine::DestroyScript(script);
    }
    EXPECT_TRUE(errors.empty());
}

TEST_F(ScriptInstance, StatesAndScriptTime)
{
    // Two frames at 0.25 reach 0.5 seconds, so the one-second wait wakes at 1.5, which four more
    // passes reach.
    Lua::LuaScript* script = Start("states.lua", "Script.WaitFrame(2) Script.WaitSeconds(1)");
    EXPECT_EQ(script->GetStatus(), Lua::LuaScript::WaitingForFrames);
    Step(2, 0.25f);
    EXPECT_EQ(script->GetStatus(), Lua::LuaScript::WaitingForTime);
    EXPECT_FLOAT_EQ(script->GetWakeTime(), 1.5f);
    Step(4, 0.25f);
    EXPECT_EQ(script->GetStatus(), Lua::LuaScript::Running);
    EXPECT_FALSE(script->IsWaiting());
    // Script time keeps growing after the body has ended.
    Step(2, 0.25f);
    EXPECT_FLOAT_EQ(script->GetElapsed(), 2.0f);

    // A script with no body yet reports NotStarted and still counts as waiting.
    Lua::LuaScript* fresh = Lua::ScriptEngine::CreateScript();
    EXPECT_EQ(fresh->GetStatus(), Lua::LuaScript::NotStarted);
    EXPECT_TRUE(fresh->IsWaiting());
}

TEST_F(ScriptInstance, GlobalsArePrivateAndFallBackToTheSharedOnes)
{
    Do("shared = 7");
    const std::string text = "count = (count or 0) + 1\n"
                             "seen = shared\n"
                             "Script.WaitFrame(1)\n"
                             "count = count + 1\n";
    Lua::LuaScript* first = Start("globals.lua", text);
    Lua::LuaScript* second = Lua::ScriptEngine::CreateScript();
    // The second script starts from the chunk of the script found by the first's path, so both run
    // the same text with separate counts.
    ASSERT_TRUE(second->LoadChunk(Lua::ScriptEngine::FindScript(first->GetName())));
    EXPECT_EQ(Number(first, "count"), 1);
    EXPECT_EQ(Number(second, "count"), 1);
    EXPECT_EQ(Number(first, "seen"), 7);
    EXPECT_EQ(Number(second, "seen"), 7);
    Step(1);
    EXPECT_EQ(Number(first, "count"), 2);
    EXPECT_EQ(Number(second, "count"), 2);
    // What a script assigns stays with it.
    lua_getfield(Shared(), LUA_GLOBALSINDEX, "count");
    EXPECT_TRUE(lua_isnil(Shared(), -1));
    lua_pop(Shared(), 1);
}

TEST_F(ScriptInstance, SecondOwnerOfAFileStartsFromTheKeptChunk)
{
    Lua::LuaScript* first = Start("kept.lua", "value = 42 Script.WaitFrame(3) value = 43");
    ASSERT_TRUE(first->GetChunk());
    EXPECT_FALSE(first->GetChunk()->empty());
    // The file is gone: a second owner must not need it.
    ASSERT_EQ(std::remove(first->GetName().c_str()), 0);
    Lua::LuaScript* found = Lua::ScriptEngine::FindScript(first->GetName());
    ASSERT_EQ(found, first);
    Lua::LuaScript* copy = Lua::ScriptEngine::CreateScript();
    ASSERT_TRUE(copy->LoadChunk(found));
    // The same chunk object is shared, not reloaded from the removed file, and the copy takes no
    // path.
    EXPECT_EQ(copy->GetChunk(), first->GetChunk());
    EXPECT_TRUE(copy->GetName().empty());
    EXPECT_EQ(Number(copy, "value"), 42);
    // Its own coroutine: its waits run apart from the source's.
    EXPECT_NE(copy->GetState(), first->GetState());
    // Late starts one pass after first, so two more passes bring first and copy to 43 after their
    // three frames while late, at two frames, still shows 42 until one more pass.
    Step(1);
    Lua::LuaScript* late = Lua::ScriptEngine::CreateScript();
    ASSERT_TRUE(late->LoadChunk(first));
    Step(2);
    EXPECT_EQ(Number(first, "value"), 43);
    EXPECT_EQ(Number(copy, "value"), 43);
    EXPECT_EQ(Number(late, "value"), 42);
    Step(1);
    EXPECT_EQ(Number(late, "value"), 43);
    EXPECT_TRUE(errors.empty());

    // Copies are found by no path, and once the file-loaded script is gone
    // the path is read again.
    EXPECT_EQ(Lua::ScriptEngine::FindScript(""), nullptr);
    const std::string path = first->GetName();
    Lua::ScriptEngine::DestroyScript(first);
    EXPECT_EQ(Lua::ScriptEngine::FindScript(path), nullptr);
}

TEST_F(ScriptInstance, HooksFromTheScriptsOwnGlobalsFirst)
{
    Do("function Update(dt) sharedCalled = dt end");
    Lua::LuaScript* own = Start("hooks.lua", "function Update(dt) last = dt end\n"
                                        "function Pair(a, b) return a + b, a * b end\n"
                                        "function Broken() error('broken') end\n");
    Lua::LuaScript* plain = Start("plain.lua", "x = 1");
    lua_State* L = own->GetState();
    const int top = lua_gettop(L);

    lua_pushnumber(L, 0.5);
    // A successful hook call consumes its arguments and leaves exactly the number of results asked
    // for, so the stack is back to top here.
    EXPECT_TRUE(own->CallHook("Update", 1, 0));
    EXPECT_EQ(Number(own, "last"), 0.5);
    EXPECT_EQ(lua_gettop(L), top);

    lua_pushnumber(L, 3);
    lua_pushnumber(L, 4);
    ASSERT_TRUE(own->CallHook("Pair", 2, 2));
    EXPECT_EQ(lua_tonumber(L, -2), 7);
    EXPECT_EQ(lua_tonumber(L, -1), 12);
    lua_pop(L, 2);

    // A missing hook or an error leaves nothing behind.
    lua_pushnumber(L, 1);
    EXPECT_FALSE(own->CallHook("Missing", 1, 2));
    EXPECT_FALSE(own->CallHook("Broken", 0, 1));
    EXPECT_EQ(lua_gettop(L), top);

    // A script without the hook falls back to the shared one.
    lua_pushnumber(plain->GetState(), 0.25);
    // plain.lua defines no Update, so the shared Update runs with the argument pushed on plain's
    // own state.
    EXPECT_TRUE(plain->CallHook("Update", 1, 0));
    lua_getfield(Shared(), LUA_GLOBALSINDEX, "sharedCalled");
    EXPECT_EQ(lua_tonumber(Shared(), -1), 0.25);
    lua_pop(Shared(), 1);
}

TEST_F(ScriptInstance, HooksWithStrictGlobalsDoNotEscape)
{
    // A script may make reading an unknown global an error; looking up a
    // missing hook then fails quietly instead of ending the program.
    Do("setmetatable(_G, { __index = function(_, name) error('unknown global ' .. name) end })");
    Lua::LuaScript* script = Start("strict.lua", "x = 1");
    EXPECT_FALSE(script->CallHook("Update", 0, 0));
    // The failed lookup leaves the script's stack empty.
    EXPECT_EQ(lua_gettop(script->GetState()), 0);
}

TEST_F(ScriptInstance, WaitInsideAHookIsRefusedAndLeavesTheScriptAsItWas)
{
    Lua::LuaScript* script = Start("hookwait.lua", "function OnStart() Script.WaitFrame(5) reached = true end\n"
                                              "Script.WaitFrame(2) Mark()\n");
    EXPECT_EQ(script->GetStatus(), Lua::LuaScript::WaitingForFrames);
    // Called while the body waits (as emitters do): the wait fails.
    EXPECT_FALSE(script->CallHook("OnStart", 0, 0));
    EXPECT_EQ(script->GetFramesLeft(), 2);
    Step(2);
    EXPECT_EQ(Marks(script), std::vector<int>{2});
    // Called once the body is over: still no wait.
    EXPECT_FALSE(script->CallHook("OnStart", 0, 0));
    EXPECT_EQ(script->GetStatus(), Lua::LuaScript::Running);
    Step(6);
    EXPECT_EQ(Marks(script), std::vector<int>{2});
    // reached was never set, so neither refused wait went on to the line after it.
    EXPECT_LT(Number(script, "reached"), 0);
}

TEST_F(ScriptInstance, WaitOutsideAScriptIsAScriptError)
{
    // Under "Run" the file runs in the shared state, which is no script.
    WriteScript("runwait.lua", "before = 1 Script.WaitFrame(1) after = 1");
    // The file runs up to the wait, which raises, so before is set and after is not.
    Do("Script.Run('runwait.lua')");
    Do("ok, message = pcall(Script.WaitSeconds, 1)");
    lua_State* L = Shared();
    lua_getfield(L, LUA_GLOBALSINDEX, "before");
    lua_getfield(L, LUA_GLOBALSINDEX, "after");
    lua_getfield(L, LUA_GLOBALSINDEX, "ok");
    lua_getfield(L, LUA_GLOBALSINDEX, "message");
    // Indexes -4 to -1 are before, after, ok and message, in the order they were pushed.
    EXPECT_EQ(lua_tonumber(L, -4), 1);
    EXPECT_TRUE(lua_isnil(L, -3));
    EXPECT_FALSE(lua_toboolean(L, -2));
    EXPECT_NE(std::string(lua_tostring(L, -1)).find("WaitSeconds"), std::string::npos);
    lua_pop(L, 4);

    // A coroutine that the body makes is not the script either.
    Lua::LuaScript* script = Start("inner.lua", "local co = coroutine.create(function() Script.WaitFrame(1) end)\n"
                                           "ok, message = coroutine.resume(co)\n");
    EXPECT_EQ(Number(script, "ok"), -1);
    EXPECT_EQ(script->GetStatus(), Lua::LuaScript::Running);
}

TEST_F(ScriptInstance, ErrorsNameTheFileAndLine)
{
    struct ErrorCase {
        const char* name;
        const char* text;
        const char* expected;
        int status;
    };
    const ErrorCase cases[] = {
        {"syntax.lua", "x = 1\n\nif then\n", "syntax.lua:3:", Lua::LuaScript::Running},
        {"runtime.lua", "x = 1\nlocal t = nil\nt.field = 2\n", "runtime.lua:3:", Lua::LuaScript::Running},
        {"afterwait.lua", "Script.WaitFrame(1)\n\nerror('late')\n", "afterwait.lua:3: late", Lua::LuaScript::Running},
        {"badwait.lua", "Script.WaitFrame('soon')\n", "badwait.lua:1:", Lua::LuaScript::Running},
    };
    // In each case exactly one error names the file and line; the script ends up Running, is
    // marked failed and has an empty stack.
    for (const ErrorCase& c : cases) {
        errors.clear();
        Lua::LuaScript* script = Start(c.name, c.text);
        Step(1);
        ASSERT_EQ(errors.size(), 1u) << c.name;
        EXPECT_NE(errors[0].find(c.expected), std::string::npos) << errors[0];
        EXPECT_EQ(script->GetStatus(), c.status);
        EXPECT_TRUE(script->HasFailed());
        EXPECT_EQ(lua_gettop(script->GetState()), 0);
    }
    // A missing file: reported, and the script goes on without a body.
    errors.clear();
    Lua::LuaScript* missing = Lua::ScriptEngine::CreateScript();
    // The missing file is reported once, and the script is left not waiting; the Step after it
    // only has to complete.
    missing->SetScript((scripts + "nothere.lua").c_str());
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_NE(errors[0].find("nothere.lua"), std::string::npos);
    EXPECT_FALSE(missing->IsWaiting());
    Step(1);
}

TEST_F(ScriptInstance, LoadingAgainStartsAFreshBodyOverTheSameGlobals)
{
    Lua::LuaScript* script = Start("first.lua", "kept = 'first' Script.WaitFrame(1) after = 1");
    const std::string second = WriteScript("second.lua", "body = 2 Script.WaitFrame(1)");
    // The second body starts in the same globals, so kept from the first body survives while the
    // first body's pending wait is dropped.
    script->SetScript(second.c_str());
    EXPECT_EQ(Number(script, "body"), 2);
    Step(3);
    // The first body never went on.
    EXPECT_LT(Number(script, "after"), 0);
    lua_getfield(script->GetState(), LUA_GLOBALSINDEX, "kept");
    EXPECT_STREQ(lua_tostring(script->GetState(), -1), "first");
    lua_pop(script->GetState(), 1);
}

// Finds the script whose state is making the call and destroys it; registered in the shared state,
// it is reached through the script's fallback to shared globals.
int DestroyCaller(lua_State* L)
{
    Lua::ScriptEngine::DestroyScript(Lua::ScriptEngine::FindScriptByState(L));
    return 0;
}

TEST_F(ScriptInstance, AScriptDestroyedWhileItRunsIsFreedAfterwards)
{
    lua_register(Shared(), "DestroyMe", &DestroyCaller);
    Lua::LuaScript* body = Start("selfdestroy.lua", "Script.WaitFrame(1) DestroyMe() x = 1 Script.WaitFrame(1) y = 1");
    Lua::LuaScript* hook = Start("hookdestroy.lua", "function Update() DestroyMe() z = 1 end");
    lua_State* bodyState = body->GetState();
    EXPECT_EQ(Lua::ScriptEngine::GetScriptCount(), 2u);
    // The body destroys itself during this pass, yet the pass completes and the count drops only
    // by one.
    Step(1);
    EXPECT_EQ(Lua::ScriptEngine::GetScriptCount(), 1u);
    EXPECT_EQ(Lua::ScriptEngine::FindScriptByState(bodyState), nullptr);
    // The hook's call still reports success although the script was destroyed inside it.
    EXPECT_TRUE(hook->CallHook("Update", 0, 0));
    EXPECT_EQ(Lua::ScriptEngine::GetScriptCount(), 0u);
    Step(2);
    // The body's wait after its own destruction raised an error.
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_NE(errors[0].find("WaitFrame"), std::string::npos);
}

TEST_F(ScriptInstance, ManyScriptsComeAndGoWithoutGrowth)
{
    const std::string path = WriteScript("cycle.lua", "x = {} Script.WaitFrame(1)");
    auto cycle = [&](int n) {
        for (int i = 0; i < n; ++i) {
            Lua::LuaScript* script = Lua::ScriptEngine::CreateScript();
            script->SetScript(path.c_str());
            Lua::ScriptEngine::DestroyScript(script);
        }
        // A full collection first, so the count in kilobytes reflects live memory only.
        lua_gc(Shared(), LUA_GCCOLLECT, 0);
        return lua_gc(Shared(), LUA_GCCOUNT, 0);
    };
    const int before = cycle(1000);
    const int after = cycle(10000);
    // Ten times as many cycles may add at most 64 KB over the first measure.
    EXPECT_LE(after, before + 64);
    EXPECT_EQ(lua_gettop(Shared()), 0);
    EXPECT_EQ(Lua::ScriptEngine::GetScriptCount(), 0u);
}

} // namespace
