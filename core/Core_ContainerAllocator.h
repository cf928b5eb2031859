#ifndef QUILL_CORE_CONTAINERALLOCATOR_H
#define QUILL_CORE_CONTAINERALLOCATOR_H

#include "core/Core_Memory.h"
#include "core/Core_PoolAllocator.h"

#include <cstddef>

namespace Core {

// Standard-container allocator over the pools: n elements of T take one pool
// block of n * sizeof(T) bytes. It takes the memory mutex, because pooled
// strings are also built and dropped on worker threads.
template <class T>
class ContainerAllocator {
public:
    typedef T value_type;

    ContainerAllocator() noexcept {}
    template <class U>
    ContainerAllocator(const ContainerAllocator<U>&) noexcept {}

    T* allocate(std::size_t n)
    {
        if (n > static_cast<std::size_t>(-1) / sizeof(T))
            throw BadAllocation();
        void* block;
        {
            MemoryLock lock;
            block = PoolAllocator::Allocate(n * sizeof(T));
        }
        if (!block)
            throw BadAllocation();
        return static_cast<T*>(block);
    }

    void deallocate(T* block, std::size_t n) noexcept
    {
        MemoryLock lock;
        PoolAllocator::Free(block, n * sizeof(T));
    }

    template <class U>
    bool operator==(const ContainerAllocator<U>&) const noexcept { return true; }
    template <class U>
    bool operator!=(const ContainerAllocator<U>&) const noexcept { return false; }
};

} // namespace Core

#endif
