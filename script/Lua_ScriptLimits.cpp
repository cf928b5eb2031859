#include "script/Lua_ScriptLimits.h"

#include "script/Lua_ScriptErrors.h"

#include <lua.hpp>

#include <pthread.h>

#include <cstdio>
#include <cstdlib>

namespace Lua::ScriptEngine {

namespace {

// Instructions between two checks of a running thread.
const int kCheckInterval = 1000;

struct Limits {
    int depth = 0;
    long long budget = kDefaultInstructionBudget;
    long long used = 0;
    std::size_t ceiling = kDefaultMemoryCeiling;
    std::size_t inUse = 0;
    bool pending = false;
    // Whether the text already says where the fault happened.
    bool located = false;
    std::string fault;
};

Limits& TheLimits()
{
    static Limits* limits = new Limits();
    return *limits;
}

// Once a run has failed, no block of more than this grows: the C function
// that is still running ends with a memory error instead of going on.
const size_t kGrowthAfterFault = 4096;

void NoteBudgetFault();

void* Allocate(void* data, void* block, size_t oldSize, size_t newSize)
{
    Limits& limits = *static_cast<Limits*>(data);
    if (newSize == 0) {
        std::free(block);
        limits.inUse -= oldSize;
        return nullptr;
    }
    if (newSize > oldSize && limits.inUse - oldSize + newSize > limits.ceiling)
        return nullptr;
    if (newSize > oldSize && limits.depth > 0) {
        // Bytes allocated are work done, also inside one C function.
        limits.used += static_cast<long long>(newSize - oldSize) / kBytesPerInstruction;
        if (limits.used > limits.budget)
            NoteBudgetFault();
        if (limits.pending && newSize - oldSize > kGrowthAfterFault)
            return nullptr;
    }
    void* grown = std::realloc(block, newSize);
    if (grown)
        limits.inUse = limits.inUse - oldSize + newSize;
    return grown;
}

// Every engine entry runs protected (Protect, lua_pcall, lua_resume), so
// this is never reached; if it were, returning would let Lua exit.
int Panic(lua_State* L)
{
    std::fprintf(stderr, "Script Error: unprotected error in a script call (%s)\n",
                 lua_type(L, -1) == LUA_TSTRING ? lua_tostring(L, -1) : "?");
    std::abort();
}

// "file:line: " of the innermost script frame of L; empty when it has none.
std::string Where(lua_State* L)
{
    lua_Debug frame;
    for (int level = 0; L && lua_getstack(L, level, &frame); ++level) {
        if (lua_getinfo(L, "Sl", &frame) && frame.currentline > 0)
            return std::string(frame.short_src) + ":" + std::to_string(frame.currentline) + ": ";
    }
    return std::string();
}

void SetFault(const std::string& text, bool located)
{
    Limits& limits = TheLimits();
    if (limits.pending)
        return;
    limits.pending = true;
    limits.located = located;
    limits.fault = text;
}

std::string BudgetText(const std::string& where)
{
    return where + "the script ran past its budget of " + std::to_string(TheLimits().budget) + " instructions";
}

void NoteBudgetFault()
{
    // The allocator does not know the thread: the place is added when the
    // fault is raised.
    SetFault(BudgetText(std::string()), false);
}

void CheckEveryInstruction(lua_State* L, bool every)
{
    const int interval = every ? 1 : kCheckInterval;
    if (lua_gethookcount(L) != interval)
        lua_sethook(L, lua_gethook(L), LUA_MASKCOUNT, interval);
}

// Until the outermost call returns, a thread of a failed run fails at its
// next instruction, so a pcall in a loop cannot keep it going.
void CountHook(lua_State* L, lua_Debug*)
{
    Limits& limits = TheLimits();
    if (limits.depth == 0 || !limits.pending) {
        CheckEveryInstruction(L, false);
        if (limits.depth == 0)
            return;
        limits.used += kCheckInterval;
        if (limits.used > limits.budget)
            SetFault(BudgetText(Where(L)), true);
        else if (limits.inUse > limits.ceiling - limits.ceiling / 16)
            SetFault(Where(L) + "the scripts' memory is at its ceiling of " + std::to_string(limits.ceiling) +
                         " bytes",
                     true);
        if (!limits.pending)
            return;
    }
    CheckEveryInstruction(L, true);
    RaisePendingFault(L);
}

} // namespace

void SetInstructionBudget(long long instructions)
{
    TheLimits().budget = instructions > 0 ? instructions : 1;
}

long long GetInstructionBudget()
{
    return TheLimits().budget;
}

void SetMemoryCeiling(std::size_t bytes)
{
    TheLimits().ceiling = bytes;
}

std::size_t GetMemoryCeiling()
{
    return TheLimits().ceiling;
}

std::size_t GetMemoryInUse()
{
    return TheLimits().inUse;
}

lua_State* NewLimitedState()
{
    lua_State* L = lua_newstate(&Allocate, &TheLimits());
    if (!L)
        return nullptr;
    lua_atpanic(L, &Panic);
    // Threads made later inherit the hook.
    lua_sethook(L, &CountHook, LUA_MASKCOUNT, kCheckInterval);
    return L;
}

bool IsFaultPending()
{
    return TheLimits().pending;
}

int RaisePendingFault(lua_State* L)
{
    Limits& limits = TheLimits();
    if (!limits.located) {
        limits.fault = Where(L) + limits.fault;
        limits.located = true;
    }
    lua_pushstring(L, limits.fault.c_str());
    return lua_error(L);
}

int RaiseFault(lua_State* L, const char* what)
{
    SetFault(Where(L) + (what ? what : "script error"), true);
    CheckEveryInstruction(L, true);
    return RaisePendingFault(L);
}

void ChargeWork(lua_State* L, long long instructions)
{
    Limits& limits = TheLimits();
    if (limits.depth == 0)
        return;
    limits.used += instructions;
    if (limits.used > limits.budget || limits.pending) {
        if (!limits.pending)
            SetFault(BudgetText(Where(L)), true);
        CheckEveryInstruction(L, true);
        RaisePendingFault(L);
    }
}

namespace {

// The lowest address of the calling thread's stack, read once per thread.
char* StackLimit()
{
    thread_local char* limit = nullptr;
    thread_local bool known = false;
    if (!known) {
        known = true;
        pthread_attr_t attributes;
        if (pthread_getattr_np(pthread_self(), &attributes) == 0) {
            void* lowest = nullptr;
            size_t size = 0;
            if (pthread_attr_getstack(&attributes, &lowest, &size) == 0)
                limit = static_cast<char*>(lowest);
            pthread_attr_destroy(&attributes);
        }
    }
    return limit;
}

const char kStackText[] = "script calls nested too deep for the C stack";

} // namespace

std::size_t StackLeft()
{
    char here = 0;
    char* limit = StackLimit();
    char* position = &here;
    // Unknown bounds: no check rather than a wrong one.
    if (!limit || position <= limit)
        return limit ? 0 : static_cast<std::size_t>(-1);
    return static_cast<std::size_t>(position - limit);
}

void CheckStack(lua_State* L)
{
    if (StackLeft() < kStackReserve)
        RaiseFault(L, kStackText);
}

int Protect(lua_State* L, int (*f)(lua_State*), void* data)
{
    return lua_cpcall(L, f, data);
}

CallScope::CallScope(const std::string& what) : m_entered(false)
{
    Limits& limits = TheLimits();
    if (limits.depth >= kMaxCallDepth) {
        SetFault(what + ": script calls nested deeper than " + std::to_string(kMaxCallDepth), false);
        return;
    }
    if (StackLeft() < kStackReserve) {
        SetFault(what + ": " + kStackText, false);
        return;
    }
    if (limits.depth++ == 0)
        limits.used = 0;
    m_entered = true;
}

CallScope::~CallScope()
{
    Limits& limits = TheLimits();
    if (!m_entered || --limits.depth > 0 || !limits.pending)
        return;
    const std::string text = limits.fault;
    limits.pending = false;
    limits.fault.clear();
    ReportError(RunError, text.c_str());
}

void NoteMemoryFault(lua_State* L, const std::string& what)
{
    const std::string where = Where(L);
    SetFault((where.empty() ? what + ": " : where) + "the scripts' memory reached its ceiling of " +
                 std::to_string(TheLimits().ceiling) + " bytes",
             true);
}

int RaiseMemoryFault(lua_State* L)
{
    NoteMemoryFault(L, "a script");
    CheckEveryInstruction(L, true);
    return RaisePendingFault(L);
}

} // namespace Lua::ScriptEngine
