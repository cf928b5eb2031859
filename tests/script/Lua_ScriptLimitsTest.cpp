#include "Script_TestEngine.h"

#include "script/Lua_LuaScript.h"
#include "script/Lua_ScriptEngine.h"
#include "script/Lua_ScriptLimits.h"

#include <lua.hpp>

#include <memory>

namespace {

using ScriptTest::Owner;

class ScriptLimits : public ScriptTest::Engine {
protected:
    void TearDown() override
    {
        ScriptEngine::SetInstructionBudget(ScriptEngine::kDefaultInstructionBudget);
        ScriptEngine::SetMemoryCeiling(ScriptEngine::kDefaultMemoryCeiling);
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
    double Ping(LuaScript* script)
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
        LuaScript* script = Start(name, c.body);
        if (c.hook)
            EXPECT_EQ(Ping(script), -1);
        else
            EXPECT_TRUE(script->HasFailed());
        EXPECT_LE(ScriptEngine::GetMemoryInUse(), ScriptEngine::GetMemoryCeiling());
        ExpectOneError(c.place, limit);
        ScriptEngine::DestroyAllScripts();
        lua_gc(Shared(), LUA_GCCOLLECT, 0);
    }
    // A script that runs to its end: the engine goes on after a fault.
    void ExpectScriptsStillRun()
    {
        LuaScript* after = Start("after.lua", "Script.WaitFrame(1) count = 0 for i = 1, 1000 do count = count + 1 end");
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
            ScriptEngine::DestroyScript(owner->script);
    }
}

// Counted in instructions, never in time.
TEST_F(ScriptLimits, ARunPastItsInstructionBudgetFailsAndTheGameGoesOn)
{
    ScriptEngine::SetInstructionBudget(200000);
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
    LuaScript* steady = Start("steady.lua", "while true do for i = 1, 50000 do end Script.WaitFrame(1) end");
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
        ScriptEngine::SetMemoryCeiling(ScriptEngine::GetMemoryInUse() + (8u << 20));
        ExpectFault("greedy.lua", c, "memory");
        ExpectScriptsStillRun();
    }
}

} // namespace
