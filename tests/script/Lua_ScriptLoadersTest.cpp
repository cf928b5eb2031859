/*
 * Runs the same bytes through seven loading paths: an object's script loaded by LuaScriptHost,
 * ScriptEngine::RunFile, and the Lua-level loadfile, dofile, loadstring, load and require. Each
 * Way pairs a name with a member function that puts the bytes where its path looks and returns
 * whether that path accepted them, so every test loops over ways and calls through the member
 * pointer. The tests check that a damaged regression chunk and a compiled chunk are refused while
 * the same chunk as text is accepted. They also check that the debug, native-library and path
 * routes are gone from the shared state, and that a FIFO or a link to a device is refused by every
 * loader.
 */
#include "RegressFiles.h"
#include "Script_TestEngine.h"

#include "script/Lua_LuaScript.h"
#include "script/Lua_LuaScriptHost.h"
#include "script/Lua_ScriptEngine.h"
#include "script/Lua_ScriptLibrary.h"

#include <lua.hpp>

#include <sys/stat.h>
#include <unistd.h>

namespace {

using ScriptTest::Engine;

// Every way a file or a string becomes code, each given the same bytes.
class ScriptLoaders : public Engine {
protected:
    // A reader gets the raw bytes and answers whether its path took them as code; it is called as
    // (this->*read)(bytes).
    typedef bool (ScriptLoaders::*Reader)(const std::string& bytes);
    struct Way {
        const char* name;
        Reader read;
    };

    // Acceptance is read from the script's failed flag, and the script is destroyed on both
    // outcomes so no way leaks one.
    bool ObjectScript(const std::string& bytes)
    {
        // mkdir's result is ignored, so folders already made by an earlier call in the same test
        // do not stop the write.
        mkdir((folder + "/Resources").c_str(), 0700);
        mkdir((folder + "/Resources/Scripts").c_str(), 0700);
        WriteFile("Resources/Scripts/chunk.luac", bytes);
        Lua::LuaScriptHost host;
        Lua::LuaScript* script = Lua::ScriptEngine::CreateScript();
        // The folders were made with slashes, but the host is given the same path written with
        // backslashes, as every LoadFile call in this file does.
        host.LoadFile(script, folder + "\\Resources\\Scripts\\chunk.luac");
        const bool accepted = !script->HasFailed();
        Lua::ScriptEngine::DestroyScript(script);
        return accepted;
    }
    bool RunFromFolder(const std::string& bytes)
    {
        WriteScript("chunk.luac", bytes);
        // RunFile gets only the bare name that WriteScript used.
        return Lua::ScriptEngine::RunFile("chunk.luac");
    }
    // The bytes go both into the global bytes of the shared state and into chunkmodule.lua, so a
    // test string can reach them as a string or as a file; only a result of exactly "true" counts
    // as accepted.
    bool Lua(const std::string& bytes, const std::string& test)
    {
        lua_pushlstring(Shared(), bytes.data(), bytes.size());
        lua_setfield(Shared(), LUA_GLOBALSINDEX, "bytes");
        WriteScript("chunkmodule.lua", bytes);
        return ScriptTest::Results(Shared(), test) == "true";
    }
    bool LoadFile(const std::string& bytes)
    {
        // loadfile returns nil on refusal, so comparing with nil gives the verdict without running
        // the chunk.
        return Lua(bytes, "return loadfile('" + scripts + "chunkmodule.lua') ~= nil");
    }
    bool DoFile(const std::string& bytes)
    {
        // The parentheses keep only pcall's first result, so a refused load and a chunk that
        // raises both read false.
        return Lua(bytes, "return (pcall(dofile, '" + scripts + "chunkmodule.lua'))");
    }
    bool LoadString(const std::string& bytes) { return Lua(bytes, "return loadstring(bytes) ~= nil"); }
    bool Load(const std::string& bytes)
    {
        // The reader function hands over the whole string on its first call and nil on the next,
        // so load sees the bytes in one piece; given is a fresh local each time the chunk runs.
        return Lua(bytes, "local given return load(function() if given then return nil end given = true "
                          "return bytes end) ~= nil");
    }
    bool Require(const std::string& bytes)
    {
        // Clearing package.loaded.chunkmodule makes require search again instead of returning the
        // module cached by an earlier call on the same state.
        return Lua(bytes, "package.loaded.chunkmodule = nil return (pcall(require, 'chunkmodule'))");
    }

    const std::vector<Way> ways = {
        {"an object's script", &ScriptLoaders::ObjectScript},
        {"Script.Run", &ScriptLoaders::RunFromFolder},
        {"loadfile", &ScriptLoaders::LoadFile},
        {"dofile", &ScriptLoaders::DoFile},
        {"loadstring", &ScriptLoaders::LoadString},
        {"load", &ScriptLoaders::Load},
        {"require", &ScriptLoaders::Require},
    };
};

TEST_F(ScriptLoaders, DamagedChunksAreRefusedBeforeLuaReadsThem)
{
    for (const Way& way : ways) {
        SCOPED_TRACE(way.name);
        // The lambda turns the regression file's bytes into a string and returns this way's
        // verdict to RunCase.
        const RegressFiles::Case c = {
            "lua_script/bytecode-from-scripts-folder-undump-2p48-alloc.luac",
            [&](const std::vector<unsigned char>& bytes) {
                return (this->*way.read)(std::string(bytes.begin(), bytes.end()));
            },
            false};
        RegressFiles::RunCase(QUILL_REGRESS_DIR, c);
    }
}

TEST_F(ScriptLoaders, CompiledChunksAreNeverReadOnlyText)
{
    // One source is compiled to sound.luac and also kept as text, so every way sees a compiled and
    // a text form of the same chunk.
    const std::string source = WriteFile("source.lua", "return { value = 7 }");
    ASSERT_TRUE(Lua::ScriptEngine::CompileFile(source.c_str(), (folder + "/sound.luac").c_str()));
    const std::string chunk = ReadFile(folder + "/sound.luac");
    const std::string text = ReadFile(source);
    for (const Way& way : ways) {
        // The compiled form must be refused and the text form accepted by the same way.
        EXPECT_FALSE((this->*way.read)(chunk)) << way.name;
        EXPECT_TRUE((this->*way.read)(text)) << way.name;
    }
}

TEST_F(ScriptLoaders, NoWayAroundTheTextOnlyLoaders)
{
    // helper.lua is in the scripts folder and outside.lua is one level above it, so requiring
    // outside works only if a path or a name can leave the scripts folder.
    WriteScript("helper.lua", "return { value = 7 }");
    WriteFile("outside.lua", "return { value = 8 }");
    struct Route {
        const char* name;
        std::string test;
    };
    // Each route is a chunk that must yield exactly true: most check that a function is gone or
    // that require fails, while traceback and the two helper routes check that ordinary use still
    // works.
    const Route routes[] = {
        {"the loader's upvalues", "return debug.getupvalue == nil and debug.setupvalue == nil"},
        {"the registry", "return debug.getregistry == nil and debug.getfenv == nil"},
        {"hooks", "return debug.sethook == nil and debug.gethook == nil"},
        {"the debug module", "return package.loaded.debug.getinfo == nil and require('debug').getlocal == nil"},
        {"traceback stays", "return type(debug.traceback('x')) == 'string'"},
        {"native libraries", "return package.loadlib == nil"},
        {"native searchers", "package.cpath = './?.so' return #package.loaders == 2 and not pcall(require, 'nosuch')"},
        {"other folders", "package.path = '" + folder + "/?.lua' return not pcall(require, 'outside')"},
        {"paths as names", "return not pcall(require, '../outside')"},
        {"dumped functions", "return loadstring(string.dump(function() return 1 end)) == nil"},
        {"modules of the folder", "return require('helper').value == 7"},
        {"files as text", "return dofile('" + scripts + "helper.lua').value == 7"},
    };
    for (const Route& route : routes)
        EXPECT_EQ(ScriptTest::Results(Shared(), route.test), "true") << route.name;
}

// Only regular files are read: a FIFO (which would block the open) and a
// device (which never ends) are refused at once, by every loader.
TEST_F(ScriptLoaders, OnlyRegularFilesAreRead)
{
    mkdir((folder + "/Resources").c_str(), 0700);
    mkdir((folder + "/Resources/Scripts").c_str(), 0700);
    // Both the scripts folder and Resources/Scripts get a FIFO and a link to /dev/zero named as
    // .lua files, so every loader has both to find.
    for (const std::string& where : {scripts, folder + "/Resources/Scripts/"}) {
        ASSERT_EQ(mkfifo((where + "fifo.lua").c_str(), 0600), 0);
        ASSERT_EQ(symlink("/dev/zero", (where + "zero.lua").c_str()), 0);
    }
    for (const char* name : {"fifo", "zero"}) {
        SCOPED_TRACE(name);
        const std::string file = std::string(name) + ".lua";
        Lua::LuaScriptHost host;
        Lua::LuaScript* script = Lua::ScriptEngine::CreateScript();
        host.LoadFile(script, folder + "\\Resources\\Scripts\\" + file);
        EXPECT_TRUE(script->HasFailed());
        Lua::ScriptEngine::DestroyScript(script);
        EXPECT_FALSE(Lua::ScriptEngine::RunFile(file.c_str()));
        // The expected text is loadfile's nil followed by its message naming the path.
        EXPECT_EQ(ScriptTest::Results(Shared(), "return loadfile('" + scripts + file + "')"),
                  "nil cannot open " + scripts + file);
        EXPECT_EQ(ScriptTest::Results(Shared(), "return (pcall(dofile, '" + scripts + file + "'))"), "false");
        // require is given the bare module name, found through the scripts folder like helper was.
        EXPECT_EQ(ScriptTest::Results(Shared(), std::string("return (pcall(require, '") + name + "'))"), "false");
    }
}

} // namespace
