#ifndef QUILL_CORE_POOLALLOCATOR_H
#define QUILL_CORE_POOLALLOCATOR_H

#include <cstddef>

namespace Core {

// Per-size pools: every request of 0..4095 bytes has a pool of its own that
// grows 256 elements at a time and never gives storage back while the
// process runs. Larger requests go straight to the heap. The caller holds the
// memory mutex (Core::MemoryLock). Blocks must be freed with the size they
// were allocated with.
//
// With QUILL_POOL_PASSTHROUGH every block goes to malloc/free instead, so a
// sanitizer sees each allocation on its own.
class PoolAllocator {
public:
    static const std::size_t kMaxPooledSize = 4095;
    static const std::size_t kElementsPerBlock = 256;
    // A free element holds the address of the next free one, so no element
    // is smaller than a pointer.
    static const std::size_t kMinElementSize = sizeof(void*);

    static void* Allocate(std::size_t size);
    static void Free(void* block, std::size_t size);

    // Number of blocks of 256 elements the pool of this size holds (0 when
    // the pool does not exist). Caller holds the memory mutex.
    static std::size_t GetBlockCount(std::size_t size);

    static constexpr bool IsPassthrough()
    {
#ifdef QUILL_POOL_PASSTHROUGH
        return true;
#else
        return false;
#endif
    }
};

} // namespace Core

using Core::PoolAllocator;

#endif
