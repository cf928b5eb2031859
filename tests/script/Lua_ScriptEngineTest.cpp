/*
 * Exercises the static Lua script engine: the Script table's functions, the script list with
 * lookup and destruction, behaviour across Shutdown and Init, shared globals from Script.Run,
 * compiling to bytecode and refusing to load it, script-name checks, and error routing. Tests
 * write files either under the scripts folder (scripts) or outside it (folder), run chunks in the
 * shared state, and read failures from the fixture's errors list.
 */
#include "Script_TestEngine.h"

#include "script/Lua_LuaScript.h"
#include "script/Lua_ScriptEngine.h"
#include "script/Lua_ScriptErrors.h"
#include "script/Lua_ScriptLibrary.h"
#include "script/Lua_ScriptsFolder.h"
#include "framework/Quillworks_PeerDataScope.h"

#include <lua.hpp>

#include <fstream>

namespace {

using ScriptTest::Engine;
using ScriptEngineTest = Engine;

TEST_F(ScriptEngineTest, ScriptTableHasItsSixFunctions)
{
    for (const char* name : {"WaitFrame", "WaitTime", "WaitSeconds", "Compile", "Run", "ObjectFunction"}) {
        lua_getfield(Shared(), LUA_GLOBALSINDEX, "Script");
        lua_getfield(Shared(), -1, name);
        // Every entry must be a C function, not a Lua function defined by a script.
        EXPECT_TRUE(lua_iscfunction(Shared(), -1)) << name;
        lua_pop(Shared(), 2);
    }
    // "ObjectFunction" of the table calls nothing and returns nothing.
    Do("called = false\n"
       "function Target() called = true end\n"
       "results = select('#', Script.ObjectFunction(io.stdout, 'Target'))");
    Do("assert(called == false and results == 0)");
}

TEST_F(ScriptEngineTest, ListFindAndDestroy)
{
    // The fixture starts with no scripts.
    EXPECT_EQ(Lua::ScriptEngine::GetScriptCount(), 0u);
    const std::string path = WriteScript("same.lua", "x = 1");
    Lua::LuaScript* first = Lua::ScriptEngine::CreateScript();
    Lua::LuaScript* second = Lua::ScriptEngine::CreateScript();
    second->SetScript(path.c_str());
    // Paths are set in reverse creation order, so the lookup below shows that creation order wins,
    // not the order of SetScript.
    first->SetScript(path.c_str());
    EXPECT_EQ(Lua::ScriptEngine::GetScriptCount(), 2u);
    // The earliest-created script of the name, byte for byte.
    EXPECT_EQ(Lua::ScriptEngine::FindScript(path), first);
    // A trailing space is enough to miss; names are compared exactly.
    EXPECT_EQ(Lua::ScriptEngine::FindScript(path + " "), nullptr);

    int notAScript = 0;
    // Pointers the engine never created, and null, are ignored, so the count stays 2.
    Lua::ScriptEngine::DestroyScript(reinterpret_cast<Lua::LuaScript*>(&notAScript));
    Lua::ScriptEngine::DestroyScript(nullptr);
    EXPECT_EQ(Lua::ScriptEngine::GetScriptCount(), 2u);
    Lua::ScriptEngine::DestroyScript(first);
    EXPECT_EQ(Lua::ScriptEngine::FindScript(path), second);
    Lua::ScriptEngine::DestroyAllScripts();
    EXPECT_EQ(Lua::ScriptEngine::GetScriptCount(), 0u);
    EXPECT_EQ(Lua::ScriptEngine::FindScript(path), nullptr);
}

TEST_F(ScriptEngineTest, NothingBeforeInitOrAfterShutdown)
{
    // After Shutdown, every entry point refuses work: no script, no run, no compile.
    ASSERT_TRUE(Lua::ScriptEngine::Shutdown());
    EXPECT_EQ(Lua::ScriptEngine::CreateScript(), nullptr);
    Lua::ScriptEngine::UpdateScripts(1.0f);
    EXPECT_FALSE(Lua::ScriptEngine::RunFile("x.lua"));
    EXPECT_FALSE(Lua::ScriptEngine::CompileFile("a", "b"));
    Lua::ScriptEngine::Init();
    // Scripts left at shutdown are deleted with the state.
    Start("left.lua", "Script.WaitFrame(5)");
    ASSERT_TRUE(Lua::ScriptEngine::Shutdown());
    EXPECT_EQ(Lua::ScriptEngine::GetScriptCount(), 0u);
    Lua::ScriptEngine::Init();
    // Init builds a new state, so CreatePoint has to be defined again in it.
    Do("function CreatePoint() return {} end");
}

TEST_F(ScriptEngineTest, RunDefinesSharedGlobalsForEveryScript)
{
    // early resumes after one frame and only then calls Helper, which exists only once runner has
    // run helpers.lua; 2 * 10 gives 20.
    Lua::LuaScript* early = Start("early.lua", "Script.WaitFrame(1) seen = Helper(2)");
    WriteScript("helpers.lua", "function Helper(x) return x * 10 end");
    Lua::LuaScript* runner = Start("runner.lua", "Script.Run('helpers.lua') Script.Run('missing.lua') Script.Run()");
    Step(1);
    EXPECT_EQ(Number(early, "seen"), 20);
    // A missing file and a Run with no argument leave the stack balanced and report no error.
    EXPECT_EQ(lua_gettop(Shared()), 0);
    EXPECT_TRUE(errors.empty());
    (void)runner;
}

TEST_F(ScriptEngineTest, CompileWritesAChunkThatNoLoaderReads)
{
    const std::string source = WriteFile("source.lua", "compiled = 'yes'\n");
    const std::string target = scripts + "compiled.luac";
    Do("Script.Compile('" + source + "', '" + target + "')");
    const std::string chunk = ReadFile(target);
    ASSERT_FALSE(chunk.empty());
    // Checks the first byte against the binary-chunk signature.
    EXPECT_EQ(chunk[0], '\033');
    // Not even from the scripts folder: Lua 5.1 cannot verify it.
    Do("Script.Run('compiled.luac')");
    Lua::LuaScript* script = Start("owner.luac", chunk);
    EXPECT_TRUE(script->HasFailed());
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_NE(errors[0].find("compiled chunks"), std::string::npos);
    Do("assert(compiled == nil)");
}

TEST_F(ScriptEngineTest, CompileEdgeCases)
{
    const std::string good = WriteFile("good.lua", "x = 1");
    const std::string bad = WriteFile("bad.lua", "x = = 1");
    struct CompileCase {
        std::string call;
        std::string target;
        bool written;
    };
    // Only the last call has a source that parses, an existing target directory and both
    // arguments, so only it writes a file.
    const CompileCase cases[] = {
        {"Script.Compile('" + good + "')", folder + "/one.luac", false},
        {"Script.Compile('" + folder + "/none.lua', '" + folder + "/none.luac')", folder + "/none.luac", false},
        {"Script.Compile('" + bad + "', '" + folder + "/bad.luac')", folder + "/bad.luac", false},
        {"Script.Compile('" + good + "', '" + folder + "/nodir/x.luac')", folder + "/nodir/x.luac", false},
        {"Script.Compile('" + good + "', '" + folder + "/good.luac')", folder + "/good.luac", true},
    };
    for (const CompileCase& c : cases) {
        Do(c.call);
        EXPECT_EQ(!ReadFile(c.target).empty(), c.written) << c.call;
    }
    // Wrong argument types raise an error instead of returning quietly.
    Do("ok = pcall(Script.Compile, 1, {})");
    Do("assert(ok == false)");
    // A failed compile leaves nothing behind for the next load.
    Lua::LuaScript* after = Start("after.lua", "fromAfter = 1");
    EXPECT_EQ(Number(after, "fromAfter"), 1);
    // Compiling good.lua never ran it, so x is unset in this script, and Number yields a value
    // below zero for it.
    EXPECT_LT(Number(after, "x"), 0);
}

TEST_F(ScriptEngineTest, CompiledChunksFromOutsideTheScriptsFolderAreRefused)
{
    const std::string source = WriteFile("evil.lua", "pwned = true");
    const std::string chunkPath = folder + "/evil.luac";
    ASSERT_TRUE(Lua::ScriptEngine::CompileFile(source.c_str(), chunkPath.c_str()));
    const std::string chunk = ReadFile(chunkPath);
    // Damaged bytecode as a hostile file would carry it.
    std::string damaged = chunk;
    // Flips bits in every seventh byte from index 12 on, leaving the leading bytes untouched.
    for (std::size_t i = 12; i < damaged.size(); i += 7)
        damaged[i] = static_cast<char>(damaged[i] ^ 0x5A);
    WriteFile("damaged.luac", damaged);

    // As an object's script outside the folder, through Run with a path,
    // and as the source of a compile.
    Lua::LuaScript* script = Lua::ScriptEngine::CreateScript();
    script->SetScript((folder + "/damaged.luac").c_str());
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_NE(errors[0].find("compiled chunks"), std::string::npos);
    // A relative path that climbs out of the scripts folder is refused as well.
    EXPECT_FALSE(Lua::ScriptEngine::RunFile("../damaged.luac"));
    EXPECT_FALSE(Lua::ScriptEngine::CompileFile((folder + "/damaged.luac").c_str(), (folder + "/again.luac").c_str()));
    // The refused compile must not leave a partial target file.
    EXPECT_TRUE(ReadFile(folder + "/again.luac").empty());

    // Through the loaders a script can reach.
    lua_pushlstring(Shared(), damaged.data(), damaged.size());
    lua_setfield(Shared(), LUA_GLOBALSINDEX, "bytes");
    // loadstring, a reader passed to load, loadfile and dofile each refuse the binary chunk, while
    // text chunks still load through loadstring and load.
    Do("local f, message = loadstring(bytes) assert(f == nil and message:find('compiled'))\n"
       "local given = false\n"
       "f = load(function() if given then return nil end given = true return bytes end)\n"
       "assert(f == nil)\n"
       "assert(loadfile('" + folder + "/damaged.luac') == nil)\n"
       "assert(not pcall(dofile, '" + folder + "/damaged.luac'))\n"
       "assert(loadstring('return 5')() == 5)\n"
       "given = false\n"
       "assert(load(function() if given then return nil end given = true return 'return 6' end)() == 6)\n");
    lua_getfield(Shared(), LUA_GLOBALSINDEX, "pwned");
    // None of the refused chunks ran.
    EXPECT_TRUE(lua_isnil(Shared(), -1));
    lua_pop(Shared(), 1);
}

TEST_F(ScriptEngineTest, ScriptNamesArePlainNamesInsideTheFolder)
{
    struct NameCase {
        std::string name;
        bool plain;
    };
    // Only the exact names '.' and '..' are rejected, so '..lua' passes; either slash is refused;
    // spaces and colons are allowed.
    const NameCase cases[] = {
        {"ai.lua", true}, {"", false}, {".", false}, {"..", false}, {"../ai.lua", false},
        {"sub\\ai.lua", false}, {"sub/ai.lua", false}, {"..lua", true}, {"Level 1: intro.lua", true},
    };
    for (const NameCase& c : cases) {
        EXPECT_EQ(Lua::ScriptEngine::IsPlainScriptName(c.name), c.plain) << c.name;
        EXPECT_EQ(Lua::ScriptEngine::IsTrustedPath(scripts + c.name), c.plain) << c.name;
    }
    // The same plain name outside the scripts folder does not pass.
    EXPECT_FALSE(Lua::ScriptEngine::IsTrustedPath(folder + "/ai.lua"));
}

// Callback for PeerDataScope; log must point to a std::vector<std::string>.
void AppendTo(void* log, const char* text)
{
    static_cast<std::vector<std::string>*>(log)->push_back(text);
}

TEST_F(ScriptEngineTest, FaultsFromAPeersDataGoToTheSessionLogNotTheBox)
{
    std::vector<std::string> log;
    {
        Quillworks::PeerDataScope peerData(&AppendTo, &log);
        Lua::LuaScript* missing = Lua::ScriptEngine::CreateScript();
        missing->SetScript((scripts + "absent.lua").c_str());
        // Both a load failure for a missing file and a runtime error are raised while the scope is
        // active.
        Start("fails.lua", "error('from the peer')");
    }
    // The reporter (by default the box for load errors) heard nothing.
    EXPECT_TRUE(errors.empty());
    ASSERT_EQ(log.size(), 2u);
    EXPECT_NE(log[0].find("absent.lua"), std::string::npos);
    // The runtime error carries the chunk name and line number.
    EXPECT_NE(log[1].find("fails.lua:1:"), std::string::npos);
    // Once the scope ends, reports go back to the fixture's reporter and the log stays at two
    // entries.
    Lua::ScriptEngine::ReportError(Lua::ScriptEngine::LoadError, "the game's own");
    EXPECT_EQ(errors.size(), 1u);
    EXPECT_EQ(log.size(), 2u);
}

} // namespace
