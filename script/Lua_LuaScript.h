#pragma once

#include "core/Core_Object.h"

#include <memory>
#include <string>
#include <vector>

struct lua_State;

namespace Lua {

// One running script attached to one owner (a game object, a level, a
// particle emitter): a coroutine of the script engine's shared Lua state
// with a globals table of its own that falls back to the shared globals.
// The body may wait for update passes or for script time (the table
// "Script"); ScriptEngine::UpdateScripts resumes it. Owners call named
// functions of the script (hooks) between waits. Hooks run on a second
// thread of the script over the same globals, never on the body's
// coroutine, which may be suspended in a wait.
//
// Only the script engine makes and deletes scripts (ScriptEngine::
// CreateScript, ScriptEngine::DestroyScript).
class LuaScript : public Core::Object {
public:
    enum State { NotStarted = 0, Running = 1, WaitingForTime = 3, WaitingForFrames = 4 };

    // The compiled body, shared by every script started from it.
    typedef std::shared_ptr<const std::vector<unsigned char>> Chunk;

    // Needs the initialised engine; use ScriptEngine::CreateScript.
    LuaScript();
    ~LuaScript() override;

    // The script's hook thread: owners push arguments and look hooks up on
    // it. Its globals are the script's.
    lua_State* GetState() const { return m_hooks; }
    // The coroutine that runs the body.
    lua_State* GetBodyState() const { return m_coroutine; }
    // True for the script's hook thread and body coroutine.
    bool OwnsState(const lua_State* state) const { return state && (state == m_hooks || state == m_coroutine); }

    // Remembers path as the name, loads the file and starts the body.
    void SetScript(const char* path);
    // Compiles the file into the coroutine as its body and keeps the chunk.
    // A file that cannot be read or compiled is reported (file and line)
    // and leaves no body; false then. A compiled chunk is refused: only
    // script text is read from disk.
    bool LoadFile(const char* path);
    // Starts the body from another script's kept chunk (no file read, no
    // compilation); false when the source has no chunk.
    bool LoadChunk(const LuaScript* source);
    // Runs the body until its next wait or its end. An error that ends the
    // body is reported with the file and line.
    void Resume();
    // One update pass: script time advances by dt; a wait that is over
    // resumes the body.
    void Update(float dt);
    // True unless the body is running or over (also before it starts).
    bool IsWaiting() const { return m_state != Running; }

    // Calls the hook `name` with the argumentCount values the caller pushed
    // on GetState(), in protected mode; `push`, when given, pushes further
    // arguments inside the protected call (values that allocate). A hook of
    // the script's own globals wins over one of the shared globals. On
    // success the resultCount results are left on the stack for the caller
    // to read and pop; a missing hook or an error leaves nothing behind (the
    // arguments are removed) and gives false. Hooks may be called while the
    // body waits (they cannot wait themselves) and after it has ended, also
    // in an error: what the body defined before stays callable.
    typedef void (*ArgumentPusher)(lua_State* L, void* data);
    bool CallHook(const char* name, int argumentCount, int resultCount, ArgumentPusher push = nullptr,
                  void* data = nullptr);

    // Wait requests of the table "Script", made from the body: they take
    // effect only when the body then really yields through YieldForWait
    // (a hook cannot; nor can a body under pcall, where the request is
    // dropped and a later plain coroutine.yield() waits one pass).
    void RequestFrameWait(double frames);
    void RequestTimeWait(double time);
    void RequestSecondsWait(double seconds);
    // The yield that ends a wait function of the table "Script".
    static int YieldForWait(lua_State* L);

    int GetStatus() const { return m_state; }
    float GetElapsed() const { return m_elapsed; }
    float GetWakeTime() const { return m_wakeTime; }
    int GetFramesLeft() const { return m_framesLeft; }
    // The path the script was loaded from; empty for one started from a chunk.
    const std::string& GetName() const { return m_name; }
    const Chunk& GetChunk() const { return m_chunk; }
    // True once the body ended in an error (or could not be loaded).
    bool HasFailed() const { return m_failed; }

private:
    LuaScript(const LuaScript&) = delete;
    LuaScript& operator=(const LuaScript&) = delete;

    // A fresh coroutine over the same private globals, for a script that
    // loads a new body after its first one started.
    bool PrepareCoroutine();
    void ReleaseCoroutine();
    // Refuses while the script runs; gives a fresh coroutine when the
    // current one has been used.
    bool PrepareBody(const char* chunkName);
    // The file for error reports.
    std::string DisplayName() const;

    lua_State* m_coroutine;
    int m_coroutineRef;
    lua_State* m_hooks;
    int m_hooksRef;
    int m_globalsRef;
    float m_elapsed;
    float m_wakeTime;
    int m_framesLeft;
    int m_state;
    // The wait asked for by the body, committed when it yields.
    int m_pendingState;
    float m_pendingWakeTime;
    int m_pendingFrames;
    int m_busy;
    bool m_failed;
    Chunk m_chunk;
    std::string m_name;
    // The file the body was compiled from, also when it started from
    // another script's chunk: reports name it.
    std::string m_file;
};

} // namespace Lua
