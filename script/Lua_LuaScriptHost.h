#pragma once

#include "framework/Quillworks_ScriptHost.h"

namespace Math {
class Point2D;
class Vector2D;
}

namespace Lua {

// The framework's script host over the script engine: game objects,
// levels, particle emitters and sounds attach their scripts through it.
// The engine starts with the first script an object asks for, so a game
// that attaches none never starts it.
class LuaScriptHost : public Quillworks::ScriptHost {
public:
    LuaScript* CreateScript() override;
    void DestroyScript(LuaScript* script) override;
    bool IsWaiting(LuaScript* script) override;
    void CallHook(LuaScript* script, const char* name) override;
    void CallHook(LuaScript* script, const char* name, double argument) override;
    void CallHook(LuaScript* script, const char* name, Core::Object* argument) override;
    void SetGlobalObject(LuaScript* script, const char* name, Core::Object* object) override;
    // The path is the owner's: its directory, "\Resources\Scripts\", and the
    // file name from the owner's record, which must be a plain name. The
    // first script of a path reads and compiles the file; later owners start
    // from its kept chunk. A file that is refused, missing or broken is
    // reported and the owner goes on without a script.
    void LoadFile(LuaScript* script, const Core::String& path) override;
    bool LoadChunk(LuaScript* script, LuaScript* source) override;
    void UpdateScripts(float dt) override;

    // The particle emitters' "GetPositionAndDirection" hook: (time) ->
    // Point2D, Vector2D. False, outputs unchanged, when the hook is missing,
    // fails or returns something else.
    static bool PositionHook(LuaScript* script, float time, Math::Point2D& position, Math::Vector2D& direction);

    // Installs one host for the program (and the emitters' hook); Remove
    // takes it out again and closes the script engine.
    static void Install();
    static void Remove();
};

} // namespace Lua
