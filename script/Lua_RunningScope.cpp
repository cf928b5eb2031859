/*
 * Counts nested scopes in one process-wide record and queues the scripts destroyed while any scope
 * is held; the end of the outermost scope deletes the queue.
 */
#include "script/Lua_RunningScope.h"

#include "core/Core_Object.h"

#include <algorithm>
#include <vector>

namespace Lua::ScriptEngine {

namespace {

struct Running {
    int depth = 0;
    std::vector<Core::Object*> destroyed;
};

Running& TheRunning()
{
    static Running* running = new Running();
    return *running;
}

void FreeDestroyed()
{
    Running& running = TheRunning();
    // Deleting a script may queue more; each pass swaps the queue out, so new entries collect in
    // the emptied list until a pass finds none.
    while (!running.destroyed.empty()) {
        std::vector<Core::Object*> batch;
        batch.swap(running.destroyed);
        for (Core::Object* script : batch)
            delete script;
    }
}

} // namespace

RunningScope::RunningScope()
{
    ++TheRunning().depth;
}

RunningScope::~RunningScope()
{
    if (--TheRunning().depth == 0)
        FreeDestroyed();
}

bool RunningScope::IsRunning()
{
    return TheRunning().depth > 0;
}

void RunningScope::FreeLater(Core::Object* script)
{
    TheRunning().destroyed.push_back(script);
}

bool RunningScope::IsFreedLater(const Core::Object* script)
{
    const std::vector<Core::Object*>& destroyed = TheRunning().destroyed;
    return std::find(destroyed.begin(), destroyed.end(), script) != destroyed.end();
}

} // namespace Lua::ScriptEngine
