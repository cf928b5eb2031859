#pragma once

namespace Core {
class Object;
}

namespace Lua::ScriptEngine {

// Held while script code runs; scripts destroyed meanwhile are freed when
// the outermost scope ends.
class RunningScope {
public:
    RunningScope();
    ~RunningScope();
    RunningScope(const RunningScope&) = delete;
    RunningScope& operator=(const RunningScope&) = delete;

    // True while any scope is held.
    static bool IsRunning();
    // Frees the script when the outermost scope ends (its coroutine may be
    // on the C stack right now).
    static void FreeLater(Core::Object* script);
    // True for a script waiting to be freed.
    static bool IsFreedLater(const Core::Object* script);
};

} // namespace Lua::ScriptEngine
