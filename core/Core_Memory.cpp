/*
 * Replaces the global operators new and delete with versions built on malloc, posix_memalign and
 * free, and counts each allocation per thread. It also holds the single memory mutex that engine
 * code locks around pooled allocation. Every new form goes through HeapAllocateWith, which retries
 * through the standard new-handler and then either throws BadAllocation or, for nothrow forms,
 * returns null. Every delete form ends in free, which also releases blocks from posix_memalign.
 * pthread_atfork handlers, registered by a static object's constructor, hold the mutex across
 * fork.
 */
#include "core/Core_Memory.h"

#include <pthread.h>

#include <cstdlib>
#include <new>

namespace {

#ifdef QUILL_FUZZ_BUILD
// libFuzzer's out-of-memory and crash handlers run inside malloc or free,
// with the mutex held, and allocate again on the same thread.
pthread_mutex_t g_memoryMutex = PTHREAD_RECURSIVE_MUTEX_INITIALIZER_NP;
#else
pthread_mutex_t g_memoryMutex = PTHREAD_MUTEX_INITIALIZER;
#endif

// A fork while another thread holds the mutex would leave the child's copy
// locked forever (death tests fork); hold it across the fork instead.
void LockForFork() { pthread_mutex_lock(&g_memoryMutex); }
void UnlockAfterFork() { pthread_mutex_unlock(&g_memoryMutex); }

struct ForkHandlers {
    // The prepare handler locks in the parent before forking, and both the parent and the child
    // unlock afterwards.
    ForkHandlers() { pthread_atfork(&LockForFork, &UnlockAfterFork, &UnlockAfterFork); }
};
// Its constructor runs during static initialisation, so the fork handlers are registered before
// main.
ForkHandlers g_forkHandlers;

// The counters are per thread, so no lock is needed to update them and one thread's allocations
// never show up in another's figures.
thread_local std::uint64_t t_allocations = 0;
thread_local std::uint64_t t_allocatedBytes = 0;

// Heap allocation. `take` makes one attempt and returns null on failure;
// then the new-handler (if any) runs and the attempt is repeated.
template <class Take>
void* HeapAllocateWith(Take take, std::size_t size, bool nothrow)
{
    // Each call counts once, before the first attempt; retries after the new-handler are not
    // counted again.
    ++t_allocations;
    t_allocatedBytes += size;
    for (;;) {
        void* block = take();
        if (block)
            return block;
        std::new_handler handler = std::get_new_handler();
        // With no handler installed, nothing can free memory, so the call fails at once.
        if (!handler) {
            if (nothrow)
                return nullptr;
            throw Core::BadAllocation();
        }
        // A nothrow form turns an exception from the handler into a null return, since those
        // operators are noexcept.
        if (nothrow) {
            try {
                handler();
            } catch (...) {
                return nullptr;
            }
        } else {
            handler();
        }
    }
}

void* HeapAllocate(std::size_t size, bool nothrow)
{
    // A zero-byte request still takes one byte, so each new returns a distinct non-null block.
    if (size == 0)
        size = 1;
    return HeapAllocateWith([size] { return std::malloc(size); }, size, nothrow);
}

void* HeapAllocateAligned(std::size_t size, std::size_t alignment, bool nothrow)
{
    if (size == 0)
        size = 1;
    // posix_memalign needs a power of two that is a multiple of sizeof(void*), so a smaller
    // request such as 4 is raised to 8 on a 64-bit build.
    if (alignment < sizeof(void*))
        alignment = sizeof(void*);
    return HeapAllocateWith(
        [size, alignment]() -> void* {
            void* block = nullptr;
            return posix_memalign(&block, alignment, size) == 0 ? block : nullptr;
        },
        size, nothrow);
}

void HeapFree(void* block) noexcept
{
    std::free(block);
}

} // namespace

namespace Core {

std::uint64_t GetThreadAllocationCount() noexcept { return t_allocations; }
std::uint64_t GetThreadAllocatedBytes() noexcept { return t_allocatedBytes; }
// Lets allocations made outside these operators add to the same per-thread counters.
void CountAllocation(std::size_t bytes) noexcept
{
    ++t_allocations;
    t_allocatedBytes += bytes;
}

void LockMemory() noexcept { pthread_mutex_lock(&g_memoryMutex); }
void UnlockMemory() noexcept { pthread_mutex_unlock(&g_memoryMutex); }

} // namespace Core

void* operator new(std::size_t size) { return HeapAllocate(size, false); }
void* operator new[](std::size_t size) { return HeapAllocate(size, false); }
void* operator new(std::size_t size, const std::nothrow_t&) noexcept { return HeapAllocate(size, true); }
void* operator new[](std::size_t size, const std::nothrow_t&) noexcept { return HeapAllocate(size, true); }
void* operator new(std::size_t size, const char*, int) { return HeapAllocate(size, false); }
void* operator new[](std::size_t size, const char*, int) { return HeapAllocate(size, false); }

void* operator new(std::size_t size, std::align_val_t alignment)
{
    return HeapAllocateAligned(size, static_cast<std::size_t>(alignment), false);
}
void* operator new[](std::size_t size, std::align_val_t alignment)
{
    return HeapAllocateAligned(size, static_cast<std::size_t>(alignment), false);
}
void* operator new(std::size_t size, std::align_val_t alignment, const std::nothrow_t&) noexcept
{
    return HeapAllocateAligned(size, static_cast<std::size_t>(alignment), true);
}
void* operator new[](std::size_t size, std::align_val_t alignment, const std::nothrow_t&) noexcept
{
    return HeapAllocateAligned(size, static_cast<std::size_t>(alignment), true);
}

// Sized, aligned and tagged forms all end in free, whichever new produced the block.
void operator delete(void* block) noexcept { HeapFree(block); }
void operator delete[](void* block) noexcept { HeapFree(block); }
void operator delete(void* block, std::size_t) noexcept { HeapFree(block); }
void operator delete[](void* block, std::size_t) noexcept { HeapFree(block); }
void operator delete(void* block, const std::nothrow_t&) noexcept { HeapFree(block); }
void operator delete[](void* block, const std::nothrow_t&) noexcept { HeapFree(block); }
void operator delete(void* block, const char*, int) noexcept { HeapFree(block); }
void operator delete[](void* block, const char*, int) noexcept { HeapFree(block); }
void operator delete(void* block, std::align_val_t) noexcept { HeapFree(block); }
void operator delete[](void* block, std::align_val_t) noexcept { HeapFree(block); }
void operator delete(void* block, std::size_t, std::align_val_t) noexcept { HeapFree(block); }
void operator delete[](void* block, std::size_t, std::align_val_t) noexcept { HeapFree(block); }
void operator delete(void* block, std::align_val_t, const std::nothrow_t&) noexcept { HeapFree(block); }
void operator delete[](void* block, std::align_val_t, const std::nothrow_t&) noexcept { HeapFree(block); }
