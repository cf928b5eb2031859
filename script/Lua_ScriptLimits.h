#pragma once

#include <cstddef>
#include <string>

struct lua_State;

// What one script may take from the game: nested engine-to-script calls
// (a body resumed, a hook, a file run, also through other objects'
// ObjectFunction), the C stack, instructions and CPU time per run and
// memory of the shared state. Work done inside library functions (pattern matching,
// building strings, memory allocated) is charged to the same instruction
// budget. Past any limit the script gets a script error naming the file and
// line, reported once when the outermost call returns; the game goes on.
namespace Lua::ScriptEngine {

const int kMaxCallDepth = 200;
const long long kDefaultInstructionBudget = 10000000;
const std::size_t kDefaultMemoryCeiling = std::size_t(256) << 20;
// Bytes of C stack kept free below any entry into script code, and below
// every library function that calls back into Lua with a large frame (a
// string buffer: gsub, load), which checks it too. Between two checks a
// thread nests at most 200 C calls (Lua's own bound), each under 1 KiB of
// stack, in sanitizer builds too: they fit in it.
const std::size_t kStackReserve = std::size_t(1) << 20;
// Bytes allocated or copied per instruction of the budget.
const long long kBytesPerInstruction = 64;
// CPU seconds of the main thread one outermost script call may take: one
// instruction may be long (a compare, concatenation or number conversion
// of a large string), so instructions alone do not bound a run.
const double kRunTimeLimit = 1.0;

// Instructions one outermost script call (with all it calls) may run.
void SetInstructionBudget(long long instructions);
long long GetInstructionBudget();
// Bytes the shared state may hold; allocations past it are refused.
void SetMemoryCeiling(std::size_t bytes);
std::size_t GetMemoryCeiling();
std::size_t GetMemoryInUse();

// A Lua state whose allocator keeps to the ceiling and whose threads
// count their instructions.
lua_State* NewLimitedState();

// The fault that ends the current outermost call, if any: its text, with
// the file and line where it happened.
bool IsFaultPending();
// Raises the pending fault as a script error in L.
int RaisePendingFault(lua_State* L);
// Makes `what` the pending fault (with L's file and line) and raises it:
// a pcall cannot catch it for good, the run ends.
int RaiseFault(lua_State* L, const char* what);

// Charges work done by a C function in L to the current run; past the
// budget, or past the time limit (read once a check interval's worth has
// been charged), the fault is raised in L. Outside a run nothing is counted.
void ChargeWork(lua_State* L, long long instructions);
// Raises a fault in L when less than kStackReserve bytes of C stack are
// left to the calling thread.
void CheckStack(lua_State* L);
// Bytes of C stack left below the caller on the calling thread.
std::size_t StackLeft();

// Marks T as the thread that runs script code from here on and gives it
// the check interval that the scripts' large blocks call for. Returns the
// thread that ran before, for LeaveThread when T returns or yields.
lua_State* EnterThread(lua_State* T);
void LeaveThread(lua_State* previous);

// Runs f(L) through lua_cpcall with `data` as its light userdata: an engine
// entry into Lua whose errors (memory included) come back as a status
// instead of ending the process. Returns lua_cpcall's status.
int Protect(lua_State* L, int (*f)(lua_State*), void* data);

// One engine-to-script call. The outermost one starts a fresh instruction
// budget and, when it ends, reports a pending fault and lets every thread
// run normally again. Past kMaxCallDepth the call is refused (Entered()
// false) and a fault is pending.
class CallScope {
public:
    // `what` names the call for a refusal (the script's file).
    explicit CallScope(const std::string& what);
    ~CallScope();
    bool Entered() const { return m_entered; }
    CallScope(const CallScope&) = delete;
    CallScope& operator=(const CallScope&) = delete;

private:
    bool m_entered;
};

// Makes the fault of a call that failed for want of memory pending (once),
// naming where: the file and line of the innermost script frame of L (or of
// the threads entered to reach it, or of the last allocation refused in the
// run), or `what` when there is none. A limit that made the allocation fail
// stays the fault, and is given that place if it has none yet.
void NoteMemoryFault(lua_State* L, const std::string& what);
// Raises the memory fault in L, for work refused before it allocates.
int RaiseMemoryFault(lua_State* L);

} // namespace Lua::ScriptEngine
