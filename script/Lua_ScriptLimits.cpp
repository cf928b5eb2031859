#include "script/Lua_ScriptLimits.h"

#include "script/Lua_ScriptErrors.h"

#include <lua.hpp>

#include <pthread.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <vector>

namespace Lua::ScriptEngine {

namespace {

// Instructions between two checks of a running thread.
const int kCheckInterval = 1000;
// Blocks from this size on may hold a string that one instruction walks
// whole (a compare, a concatenation whose result is already interned, a
// conversion to a number). The bytes such blocks hold shorten the check
// interval so that one interval of those instructions stays near 0.2 s
// (walking a string costs about 1 ns per byte).
const size_t kLargeBlock = 64 * 1024;
const double kLargeBytesPerInterval = 2e8;

struct Limits {
    // Room for the threads of a deep nesting: entering one seldom allocates.
    Limits() { entered.reserve(kMaxCallDepth * 2); }
    int depth = 0;
    long long budget = kDefaultInstructionBudget;
    long long used = 0;
    std::size_t ceiling = kDefaultMemoryCeiling;
    std::size_t inUse = 0;
    std::size_t largeBytes = 0;
    // The thread running script code in the current run, if known, and the
    // threads entered to get there, innermost last.
    lua_State* running = nullptr;
    std::vector<lua_State*> entered;
    // Where the last allocation refused for the ceiling was asked for: a
    // memory error that unwinds a hook leaves no frame to name.
    std::string refusedAt;
    // Clocks at the run's first check (0: not yet), and when the thread's
    // CPU time must be read next.
    double runStart = 0.0;
    double cpuStart = 0.0;
    double nextCpuCheck = 0.0;
    // Work charged by C functions since the clock was last looked at.
    long long chargedSinceClock = 0;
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
void ShortenInterval(lua_State* L);
bool RanPastTimeLimit(Limits& limits);
std::string Where(lua_State* L);
void SetFault(const std::string& text, bool located);
std::string TimeText(const std::string& where);

void* Allocate(void* data, void* block, size_t oldSize, size_t newSize)
{
    Limits& limits = *static_cast<Limits*>(data);
    if (newSize == 0) {
        std::free(block);
        limits.inUse -= oldSize;
        if (block && oldSize >= kLargeBlock)
            limits.largeBytes -= oldSize;
        return nullptr;
    }
    if (newSize > oldSize && limits.inUse - oldSize + newSize > limits.ceiling) {
        if (limits.depth > 0)
            limits.refusedAt = Where(limits.running);
        return nullptr;
    }
    if (newSize > oldSize && limits.depth > 0) {
        // Bytes allocated are work done, also inside one C function.
        limits.used += static_cast<long long>(newSize - oldSize) / kBytesPerInstruction;
        if (limits.used > limits.budget)
            NoteBudgetFault();
        // A large block may cost more time (fresh pages) than its bytes'
        // share of the budget: the clock is checked here too.
        if (newSize >= kLargeBlock && !limits.pending && RanPastTimeLimit(limits)) {
            const std::string where = Where(limits.running);
            SetFault(TimeText(where), !where.empty());
        }
        if (limits.pending && newSize - oldSize > kGrowthAfterFault)
            return nullptr;
    }
    void* grown = std::realloc(block, newSize);
    if (!grown)
        return nullptr;
    limits.inUse = limits.inUse - oldSize + newSize;
    if (block && oldSize >= kLargeBlock)
        limits.largeBytes -= oldSize;
    if (newSize >= kLargeBlock) {
        limits.largeBytes += newSize;
        // The running thread must not finish a countdown set for less data.
        if (limits.depth > 0 && limits.running)
            ShortenInterval(limits.running);
    }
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

std::string WhereIn(lua_State* L)
{
    lua_Debug frame;
    for (int level = 0; L && lua_getstack(L, level, &frame); ++level) {
        if (lua_getinfo(L, "Sl", &frame) && frame.currentline > 0)
            return std::string(frame.short_src) + ":" + std::to_string(frame.currentline) + ": ";
    }
    return std::string();
}

// "file:line: " of the innermost script frame of L or, when it has none (an
// engine call that has not reached script code yet, or was unwound), of the
// threads entered to reach it; empty when none has one.
std::string Where(lua_State* L)
{
    std::string where = WhereIn(L);
    const std::vector<lua_State*>& entered = TheLimits().entered;
    for (auto thread = entered.rbegin(); where.empty() && thread != entered.rend(); ++thread)
        if (*thread != L)
            where = WhereIn(*thread);
    return where;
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

// Noted while allocating: the place is the running thread's, if the run
// says which one runs; else it is added when the fault is raised, or by
// the caller that sees the allocation fail.
void NoteBudgetFault()
{
    const std::string where = Where(TheLimits().running);
    SetFault(BudgetText(where), !where.empty());
}

int CheckInterval()
{
    const Limits& limits = TheLimits();
    if (static_cast<double>(limits.largeBytes) * kCheckInterval <= kLargeBytesPerInterval)
        return kCheckInterval;
    return std::max(1, static_cast<int>(kLargeBytesPerInterval / static_cast<double>(limits.largeBytes)));
}

void CheckEveryInstruction(lua_State* L, bool every)
{
    const int interval = every ? 1 : CheckInterval();
    if (lua_gethookcount(L) != interval)
        lua_sethook(L, lua_gethook(L), LUA_MASKCOUNT, interval);
}

double Seconds(clockid_t clock)
{
    timespec now{};
    clock_gettime(clock, &now);
    return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) * 1e-9;
}

// Reading the thread's CPU clock is a system call, dearer than a thousand
// instructions; the monotonic clock is cheap. A thread's CPU time never
// runs ahead of the wall clock, so the CPU clock is read only when the
// wall clock says the limit may have passed.
bool RanPastTimeLimit(Limits& limits)
{
    const double now = Seconds(CLOCK_MONOTONIC);
    if (limits.runStart == 0.0) {
        limits.runStart = now;
        limits.cpuStart = Seconds(CLOCK_THREAD_CPUTIME_ID);
        limits.nextCpuCheck = now + kRunTimeLimit;
        return false;
    }
    if (now < limits.nextCpuCheck)
        return false;
    const double left = kRunTimeLimit - (Seconds(CLOCK_THREAD_CPUTIME_ID) - limits.cpuStart);
    if (left <= 0.0)
        return true;
    limits.nextCpuCheck = now + left;
    return false;
}

std::string TimeText(const std::string& where)
{
    char limit[32];
    std::snprintf(limit, sizeof limit, "%g", kRunTimeLimit);
    return where + "the script ran past its time limit of " + limit + " s of CPU time";
}

// Until the outermost call returns, a thread of a failed run fails at its
// next instruction, so a pcall in a loop cannot keep it going.
void CountHook(lua_State* L, lua_Debug*)
{
    Limits& limits = TheLimits();
    if (limits.depth == 0 || !limits.pending) {
        const int ran = lua_gethookcount(L);
        CheckEveryInstruction(L, false);
        if (limits.depth == 0)
            return;
        limits.used += ran;
        if (limits.used > limits.budget)
            SetFault(BudgetText(Where(L)), true);
        else if (limits.inUse > limits.ceiling - limits.ceiling / 16)
            SetFault(Where(L) + "the scripts' memory is at its ceiling of " + std::to_string(limits.ceiling) +
                         " bytes",
                     true);
        else if (RanPastTimeLimit(limits))
            SetFault(TimeText(Where(L)), true);
        if (!limits.pending)
            return;
    }
    CheckEveryInstruction(L, true);
    RaisePendingFault(L);
}

void ShortenInterval(lua_State* L)
{
    const int interval = CheckInterval();
    if (lua_gethookcount(L) > interval)
        lua_sethook(L, &CountHook, LUA_MASKCOUNT, interval);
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
    limits.chargedSinceClock += instructions;
    if (!limits.pending && limits.used > limits.budget) {
        SetFault(BudgetText(Where(L)), true);
    } else if (!limits.pending && limits.chargedSinceClock >= kCheckInterval) {
        // One C call may run long with no instruction counted: once it has
        // charged a check interval's worth, it looks at the clock as the
        // count hook does.
        limits.chargedSinceClock = 0;
        if (RanPastTimeLimit(limits))
            SetFault(TimeText(Where(L)), true);
    }
    if (limits.pending) {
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

lua_State* EnterThread(lua_State* T)
{
    Limits& limits = TheLimits();
    lua_State* previous = limits.running;
    limits.running = T;
    limits.entered.push_back(T);
    if (!limits.pending)
        ShortenInterval(T);
    return previous;
}

void LeaveThread(lua_State* previous)
{
    Limits& limits = TheLimits();
    limits.running = previous;
    if (!limits.entered.empty())
        limits.entered.pop_back();
    if (previous && !limits.pending)
        ShortenInterval(previous);
}

int Protect(lua_State* L, int (*f)(lua_State*), void* data)
{
    return lua_cpcall(L, f, data);
}

namespace {

// A call refused before it runs: its place is that of the script code
// that asked for it, or the called script's name when none runs.
void Refuse(const std::string& what, const std::string& text)
{
    const std::string where = Where(nullptr);
    SetFault((where.empty() ? what + ": " : where) + text, !where.empty());
}

} // namespace

CallScope::CallScope(const std::string& what) : m_entered(false)
{
    Limits& limits = TheLimits();
    if (limits.depth >= kMaxCallDepth) {
        Refuse(what, "script calls nested deeper than " + std::to_string(kMaxCallDepth));
        return;
    }
    if (StackLeft() < kStackReserve) {
        Refuse(what, kStackText);
        return;
    }
    if (limits.depth++ == 0) {
        limits.used = 0;
        limits.runStart = 0.0;
        limits.refusedAt.clear();
    }
    m_entered = true;
}

CallScope::~CallScope()
{
    Limits& limits = TheLimits();
    if (!m_entered || --limits.depth > 0)
        return;
    limits.running = nullptr;
    limits.entered.clear();
    if (!limits.pending)
        return;
    const std::string text = limits.fault;
    limits.pending = false;
    limits.fault.clear();
    ReportError(RunError, text.c_str());
}

void NoteMemoryFault(lua_State* L, const std::string& what)
{
    Limits& limits = TheLimits();
    std::string where = Where(L);
    if (where.empty())
        where = limits.refusedAt;
    const std::string place = where.empty() ? what + ": " : where;
    // A limit the allocator found made the allocation fail: that limit is
    // the fault, and here is its place.
    if (limits.pending && !limits.located) {
        limits.fault = place + limits.fault;
        limits.located = true;
        return;
    }
    SetFault(place + "the scripts' memory reached its ceiling of " + std::to_string(limits.ceiling) + " bytes", true);
}

int RaiseMemoryFault(lua_State* L)
{
    NoteMemoryFault(L, "a script");
    CheckEveryInstruction(L, true);
    return RaisePendingFault(L);
}

} // namespace Lua::ScriptEngine
