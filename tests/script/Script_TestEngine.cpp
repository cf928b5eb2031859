/*
 * Provides the fixture for the Lua script engine tests. SetUp makes a Scripts directory inside the
 * temporary folder and sends engine errors into the static errors vector. It then starts the
 * engine and puts the constructors, the passes counter and Mark into the shared state. Step raises
 * the fixture's passes and copies it into the shared global before each update pass, so Mark calls
 * made during that pass record its number. The other helpers write files, start scripts from them
 * and read a script's globals back, and TearDown shuts the engine down before dropping the
 * reporter.
 */
#include "Script_TestEngine.h"

#include "script/Lua_LuaScript.h"
#include "script/Lua_ScriptEngine.h"
#include "script/Lua_ScriptErrors.h"
#include "script/Lua_ScriptsFolder.h"
#include "script/Lua_SharedState.h"

#include <lua.hpp>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <sys/stat.h>
#include <unistd.h>

namespace ScriptTest {

std::vector<std::string> Engine::errors;

namespace {

void Collect(Lua::ScriptEngine::ErrorKind, const char* text)
{
    Engine::errors.push_back(text);
}

// Reads the global "passes" of the calling state L and appends it to the global table "marks",
// creating that table on the first call; returns no Lua results.
int Mark(lua_State* L)
{
    lua_getfield(L, LUA_GLOBALSINDEX, "marks");
    if (!lua_istable(L, -1)) {
        lua_pop(L, 1);
        lua_newtable(L);
        // Duplicates the new table because lua_setfield pops one copy, and the other must stay at
        // -1 for the append below.
        lua_pushvalue(L, -1);
        lua_setfield(L, LUA_GLOBALSINDEX, "marks");
    }
    lua_getfield(L, LUA_GLOBALSINDEX, "passes");
    // With passes pushed, the table sits at -2; writing at length+1 appends, so marks {3, 5} with
    // passes 7 becomes {3, 5, 7}.
    lua_rawseti(L, -2, static_cast<int>(lua_objlen(L, -2)) + 1);
    lua_pop(L, 1);
    return 0;
}

} // namespace

std::string Results(lua_State* L, const std::string& chunk)
{
    // The chunk's results land above base, so only indices base+1..top are formatted, and the
    // stack goes back to base on the error path too.
    const int base = lua_gettop(L);
    if (luaL_dostring(L, chunk.c_str()) != 0) {
        std::string error = std::string("error: ") + lua_tostring(L, -1);
        lua_settop(L, base);
        return error;
    }
    std::string out;
    for (int i = base + 1; i <= lua_gettop(L); ++i) {
        if (!out.empty())
            out += " ";
        // Booleans and nil are spelled out because lua_tostring gives NULL for them; tables and
        // functions fall back to their type name, so "return 1, nil, {}" yields "1 nil table".
        if (lua_isboolean(L, i))
            out += lua_toboolean(L, i) ? "true" : "false";
        else if (lua_isnil(L, i))
            out += "nil";
        else
            out += lua_tostring(L, i) ? lua_tostring(L, i) : luaL_typename(L, i);
    }
    lua_settop(L, base);
    return out;
}

void Engine::SetUp()
{
    scripts = folder + "/Scripts/";
    // The directory must not exist yet; on failure the ASSERT leaves SetUp before the engine is
    // touched.
    ASSERT_EQ(mkdir(scripts.c_str(), 0700), 0);
    errors.clear();
    // The reporter and the scripts folder are set before Init.
    Lua::ScriptEngine::SetErrorReporter(&Collect);
    Lua::ScriptEngine::SetScriptsFolder(scripts);
    Lua::ScriptEngine::Init();
    ASSERT_NE(Shared(), nullptr);
    Do("function CreatePoint() return { className = 'Point2D' } end\n"
       "function CreateVector() return { className = 'Vector2D' } end\n"
       "function CreateColor() return { className = 'Color' } end\n"
       "passes = 0\n");
    // Registered after Init, since Shared() must return a live state.
    lua_register(Shared(), "Mark", &Mark);
}

void Engine::TearDown()
{
    EXPECT_TRUE(Lua::ScriptEngine::Shutdown());
    Lua::ScriptEngine::SetErrorReporter(nullptr);
}

lua_State* Engine::Shared()
{
    return Lua::ScriptEngine::GetLuaState();
}

std::string Engine::WriteFile(const std::string& relative, const std::string& bytes)
{
    const std::string path = folder + "/" + relative;
    std::ofstream out(path, std::ios::binary);
    out << bytes;
    return path;
}

std::string Engine::WriteScript(const std::string& name, const std::string& text)
{
    return WriteFile("Scripts/" + name, text);
}

std::string Engine::ReadFile(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

Lua::LuaScript* Engine::Start(const std::string& name, const std::string& text)
{
    const std::string path = WriteScript(name, text);
    Lua::LuaScript* script = Lua::ScriptEngine::CreateScript();
    script->SetScript(path.c_str());
    return script;
}

void Engine::Step(int n, float dt)
{
    for (int i = 0; i < n; ++i) {
        // Incremented before the update, so the first pass is numbered 1: Step(3) from 0 runs
        // passes 1, 2 and 3.
        ++passes;
        lua_pushinteger(Shared(), passes);
        lua_setfield(Shared(), LUA_GLOBALSINDEX, "passes");
        Lua::ScriptEngine::UpdateScripts(dt);
    }
}

void Engine::Do(const std::string& text)
{
    if (luaL_dostring(Shared(), text.c_str()) != 0) {
        // The error message is popped so the shared stack stays balanced for later calls.
        ADD_FAILURE() << lua_tostring(Shared(), -1);
        lua_pop(Shared(), 1);
    }
}

double Engine::Number(Lua::LuaScript* script, const char* name)
{
    lua_State* L = script->GetState();
    lua_getfield(L, LUA_GLOBALSINDEX, name);
    // Gives -1 for a non-number, so a global that really holds -1 looks the same as a missing one.
    const double value = lua_isnumber(L, -1) ? lua_tonumber(L, -1) : -1.0;
    lua_pop(L, 1);
    return value;
}

std::vector<int> Engine::Marks(Lua::LuaScript* script)
{
    std::vector<int> marks;
    lua_State* L = script->GetState();
    lua_getfield(L, LUA_GLOBALSINDEX, "marks");
    if (lua_istable(L, -1))
        for (int i = 1; i <= static_cast<int>(lua_objlen(L, -1)); ++i) {
            lua_rawgeti(L, -1, i);
            marks.push_back(static_cast<int>(lua_tointeger(L, -1)));
            lua_pop(L, 1);
        }
    lua_pop(L, 1);
    return marks;
}

} // namespace ScriptTest
