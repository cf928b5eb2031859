#include "core/Core_Base.h"

#include "core/Core_Memory.h"
#include "core/Core_PoolAllocator.h"

namespace Core {

namespace {

void* PoolNew(std::size_t size)
{
    void* block;
    {
        MemoryLock lock;
        block = PoolAllocator::Allocate(size);
    }
    if (!block)
        throw BadAllocation();
    return block;
}

} // namespace

void* Base::operator new(std::size_t size) { return PoolNew(size); }

void* Base::operator new(std::size_t size, const char*, int) { return PoolNew(size); }

void Base::operator delete(void* block, std::size_t size) noexcept
{
    MemoryLock lock;
    if (block)
        PoolAllocator::Free(block, size);
}

void Base::operator delete(void*, const char*, int) noexcept
{
    MemoryLock lock;
}

void* Base::operator new(std::size_t size, std::align_val_t alignment)
{
    return ::operator new(size, alignment);
}

void Base::operator delete(void* block, std::size_t, std::align_val_t alignment) noexcept
{
    ::operator delete(block, alignment);
}

} // namespace Core
