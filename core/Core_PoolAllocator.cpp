#include "core/Core_PoolAllocator.h"

#include "core/Core_Memory.h"

#include <cstdlib>
#include <cstring>

namespace Core {

namespace {

struct PoolBlock {
    unsigned char* storage;
    PoolBlock* next;
};

struct Pool {
    PoolBlock* blocks;
    unsigned char* freeList;
    std::size_t elementSize;
    std::size_t elementsPerBlock;
    std::size_t blockCount;
};

Pool** g_table = nullptr;

#ifndef QUILL_POOL_PASSTHROUGH
const std::size_t kTableSize = PoolAllocator::kMaxPooledSize + 1;
bool g_tornDown = false;

// Links are copied byte-wise: elements of odd sizes are not pointer aligned.
unsigned char* NextOf(unsigned char* element)
{
    unsigned char* next;
    std::memcpy(&next, element, sizeof(next));
    return next;
}

void SetNext(unsigned char* element, unsigned char* next)
{
    std::memcpy(element, &next, sizeof(next));
}

void TearDown()
{
    if (!g_table)
        return;
    for (std::size_t i = 0; i < kTableSize; ++i) {
        Pool* pool = g_table[i];
        if (!pool)
            continue;
        PoolBlock* block = pool->blocks;
        while (block) {
            PoolBlock* next = block->next;
            std::free(block->storage);
            std::free(block);
            block = next;
        }
        std::free(pool);
    }
    std::free(g_table);
    g_table = nullptr;
}

void TearDownAtExit()
{
    // Runs after the destructors of ordinary static objects; anything freed
    // later is ignored (see Free).
    MemoryLock lock;
    g_tornDown = true;
    TearDown();
}

// Registered before any ordinary static object is constructed, so the pools
// outlive every static holder of pooled objects.
struct ExitHandlerRegistration {
    ExitHandlerRegistration() { std::atexit(&TearDownAtExit); }
};
ExitHandlerRegistration g_exitHandler __attribute__((init_priority(101)));

bool GrowPool(Pool* pool)
{
    PoolBlock* block = static_cast<PoolBlock*>(std::malloc(sizeof(PoolBlock)));
    if (!block)
        return false;
    block->storage = static_cast<unsigned char*>(std::malloc(pool->elementSize * pool->elementsPerBlock));
    if (!block->storage) {
        std::free(block);
        return false;
    }
    block->next = pool->blocks;
    pool->blocks = block;
    ++pool->blockCount;
    unsigned char* element = block->storage;
    for (std::size_t i = 0; i + 1 < pool->elementsPerBlock; ++i) {
        SetNext(element, element + pool->elementSize);
        element += pool->elementSize;
    }
    SetNext(element, pool->freeList);
    pool->freeList = block->storage;
    return true;
}

Pool* GetPool(std::size_t size)
{
    if (!g_table) {
        g_table = static_cast<Pool**>(std::calloc(kTableSize, sizeof(Pool*)));
        if (!g_table)
            return nullptr;
    }
    Pool* pool = g_table[size];
    if (!pool) {
        pool = static_cast<Pool*>(std::malloc(sizeof(Pool)));
        if (!pool)
            return nullptr;
        pool->blocks = nullptr;
        pool->freeList = nullptr;
        pool->elementSize = size < PoolAllocator::kMinElementSize ? PoolAllocator::kMinElementSize : size;
        pool->elementsPerBlock = PoolAllocator::kElementsPerBlock;
        pool->blockCount = 0;
        g_table[size] = pool;
    }
    return pool;
}
#endif

} // namespace

void* PoolAllocator::Allocate(std::size_t size)
{
#ifdef QUILL_POOL_PASSTHROUGH
    return std::malloc(size ? size : 1);
#else
    if (size > kMaxPooledSize || g_tornDown)
        return std::malloc(size ? size : 1);
    Pool* pool = GetPool(size);
    if (!pool)
        return nullptr;
    if (!pool->freeList && !GrowPool(pool))
        return nullptr;
    unsigned char* element = pool->freeList;
    pool->freeList = NextOf(element);
    return element;
#endif
}

void PoolAllocator::Free(void* block, std::size_t size)
{
#ifdef QUILL_POOL_PASSTHROUGH
    (void)size;
    std::free(block);
#else
    if (!block)
        return;
    if (size > kMaxPooledSize) {
        std::free(block);
        return;
    }
    // After the pools are gone at exit, late frees are left alone.
    if (g_tornDown || !g_table || !g_table[size])
        return;
    Pool* pool = g_table[size];
    unsigned char* element = static_cast<unsigned char*>(block);
    SetNext(element, pool->freeList);
    pool->freeList = element;
#endif
}

std::size_t PoolAllocator::GetBlockCount(std::size_t size)
{
    if (!g_table || size > kMaxPooledSize || !g_table[size])
        return 0;
    return g_table[size]->blockCount;
}

} // namespace Core
