#pragma once

#include "core/Core_Object.h"

#include "TempFolder.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

struct lua_State;
namespace Lua {
class LuaScript;
}

namespace ScriptTest {

// An object that owns a script, as game objects do; it goes to scripts as
// a "GameObject".
class Owner : public Core::Object {
public:
    explicit Owner(int value_ = 0) : value(value_) {}
    Lua::LuaScript* GetScript() override { return script; }
    void PushToScript(lua_State* state) override { Core::Object::PushUserdata(state, this, "GameObject"); }
    Lua::LuaScript* script = nullptr;
    int value;
};

// Runs a chunk in L and gives its results space-separated ("error: ..."
// when it fails); the stack is left as it was.
std::string Results(lua_State* L, const std::string& chunk);

// A started script engine whose scripts folder is a fresh temporary
// directory; errors are collected instead of shown. The shared globals
// hold the value-table constructors, a "passes" counter that Step()
// advances, and Mark(), which appends the current pass to the global
// table "marks" of the calling script.
class Engine : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    lua_State* Shared();
    // Writes a file into the scripts folder and returns its full path.
    std::string WriteScript(const std::string& name, const std::string& text);
    // Writes a file anywhere under the temporary directory.
    std::string WriteFile(const std::string& relative, const std::string& bytes);
    std::string ReadFile(const std::string& path);
    // A script started from the file (as the first owner of a path does).
    Lua::LuaScript* Start(const std::string& name, const std::string& text);
    // n update passes of every script with time step dt.
    void Step(int n, float dt = 1.0f / 60.0f);
    // Runs Lua text in the shared state; fails the test on an error.
    void Do(const std::string& text);
    // The script's global `name`: a number, or -1 when it is not one.
    double Number(Lua::LuaScript* script, const char* name);
    // The passes at which the script called Mark().
    std::vector<int> Marks(Lua::LuaScript* script);

public:
    static std::vector<std::string> errors;

protected:
    const TempFolder m_folder{"script_test"};
    const std::string folder = m_folder.Path();
    std::string scripts;
    int passes = 0;
};

} // namespace ScriptTest
