#ifndef QUILL_CORE_MEMORY_H
#define QUILL_CORE_MEMORY_H

#include <cstddef>
#include <cstdint>
#include <new>

namespace Core {

// Thrown by every engine allocation operator when the heap is exhausted.
class BadAllocation : public std::bad_alloc {
public:
    const char* what() const noexcept override { return "bad allocation"; }
};

// The one memory mutex. It is statically initialised, so it guards
// allocations also before start-up and after shutdown (threads of test
// harnesses and libraries may exist then). It is not recursive: nothing that
// runs while it is held may allocate through the engine operators.
void LockMemory() noexcept;
void UnlockMemory() noexcept;

// Blocks the calling thread has taken so far through the engine's operators
// new, its pools and its container allocator, pooled or not: a frame loop
// can check that it allocates nothing once warm.
std::uint64_t GetThreadAllocationCount() noexcept;
// Bytes of those blocks, freed or not: what one operation allocated.
std::uint64_t GetThreadAllocatedBytes() noexcept;
// Counts one block of `bytes` taken by the calling thread.
void CountAllocation(std::size_t bytes) noexcept;

class MemoryLock {
public:
    MemoryLock() noexcept { LockMemory(); }
    ~MemoryLock() { UnlockMemory(); }
    MemoryLock(const MemoryLock&) = delete;
    MemoryLock& operator=(const MemoryLock&) = delete;
};

} // namespace Core

// Global allocation forms that carry the allocating source file and line.
void* operator new(std::size_t size, const char* file, int line);
void* operator new[](std::size_t size, const char* file, int line);
void operator delete(void* block, const char* file, int line) noexcept;
void operator delete[](void* block, const char* file, int line) noexcept;

#endif
