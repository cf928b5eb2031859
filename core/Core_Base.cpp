#include "core/Core_Base.h"

#include "core/Core_Memory.h"
#include "core/Core_PoolAllocator.h"

namespace Core {

namespace {

void* PoolNew(std::size_t size)
{
    void* block = PoolAllocator::Allocate(size);
    if (!block)
        throw BadAllocation();
    return block;
}

} // namespace

void* Base::operator new(std::size_t size) { return PoolNew(size); }

namespace {

// The last block this thread took through the file-and-line form, so that
// the placement delete run by a throwing constructor knows its size.
struct LastBlock {
    void* block;
    std::size_t size;
};
thread_local LastBlock t_lastFileLineBlock = {nullptr, 0};

} // namespace

void* Base::operator new(std::size_t size, const char*, int)
{
    void* block = PoolNew(size);
    t_lastFileLineBlock = LastBlock{block, size};
    return block;
}

void Base::operator delete(void* block, std::size_t size) noexcept
{
    if (block)
        PoolAllocator::Free(block, size);
}

void Base::operator delete(void* block, const char*, int) noexcept
{
    // The block of this very new-expression is still live, so no later
    // allocation can have recorded the same address with another size.
    if (block && block == t_lastFileLineBlock.block) {
        PoolAllocator::Free(block, t_lastFileLineBlock.size);
        t_lastFileLineBlock = LastBlock{nullptr, 0};
    }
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
