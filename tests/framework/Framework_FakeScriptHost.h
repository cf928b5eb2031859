/*
 * Acts as the process's script host while it lives: the constructor registers this object and the
 * destructor clears the registration. Each created script is a distinct heap byte used only as a
 * handle, kept in `tokens` and listed in `live` until destroyed. Each hook call is appended to
 * `hooks` and then runs the reaction stored under its name, if any. Globals and loaded files are
 * recorded, and tests steer `waiting` and `chunks` directly.
 */
#pragma once
// A script host without a script language: scripts are tokens, hooks are
// logged and may run a C++ reaction.
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "framework/Quillworks_ScriptHost.h"

namespace FrameworkTest {

class FakeScriptHost : public Quillworks::ScriptHost {
public:
    FakeScriptHost() { Quillworks::SetScriptHost(this); }
    ~FakeScriptHost() override { Quillworks::SetScriptHost(nullptr); }

    Lua::LuaScript* CreateScript() override
    {
        // The one-byte allocation gives each script its own address; tokens stay in `tokens` after
        // DestroyScript, so no address is reused while the host lives.
        tokens.push_back(std::unique_ptr<char>(new char(0)));
        Lua::LuaScript* script = reinterpret_cast<Lua::LuaScript*>(tokens.back().get());
        live.push_back(script);
        return script;
    }
    // Unknown or already destroyed scripts are ignored, so `destroyed` counts each created script
    // at most once.
    void DestroyScript(Lua::LuaScript* script) override
    {
        for (std::size_t i = 0; i < live.size(); ++i)
            if (live[i] == script) {
                live.erase(live.begin() + static_cast<long>(i));
                ++destroyed;
                return;
            }
    }
    bool IsWaiting(Lua::LuaScript*) override { return waiting; }
    void CallHook(Lua::LuaScript*, const char* name) override { Called(name); }
    void CallHook(Lua::LuaScript*, const char* name, double) override { Called(name); }
    void CallHook(Lua::LuaScript*, const char* name, Core::Object*) override { Called(name); }
    void SetGlobalObject(Lua::LuaScript* script, const char* name, Core::Object* object) override
    {
        globals.push_back(name);
        stored[script][name] = object;
    }
    void LoadFile(Lua::LuaScript*, const Core::String& path) override { files.push_back(path.c_str()); }
    // Succeeds only when a source script is given and the test has set `chunks`.
    bool LoadChunk(Lua::LuaScript*, Lua::LuaScript* source) override { return source != nullptr && chunks; }

    // Logs before reacting, so a reaction that calls another hook is logged after this one.
    void Called(const char* name)
    {
        hooks.push_back(name);
        auto it = reactions.find(name);
        if (it != reactions.end())
            it->second();
    }
    int Count(const std::string& name) const
    {
        int n = 0;
        for (const std::string& h : hooks)
            n += h == name ? 1 : 0;
        return n;
    }

    std::vector<std::unique_ptr<char>> tokens;
    std::vector<Lua::LuaScript*> live;
    std::vector<std::string> hooks;
    std::vector<std::string> globals;
    // The objects each script was given, by global name.
    std::map<Lua::LuaScript*, std::map<std::string, Core::Object*>> stored;
    std::vector<std::string> files;
    std::map<std::string, std::function<void()>> reactions;
    int destroyed = 0;
    bool waiting = false;
    bool chunks = false;
};

} // namespace FrameworkTest
