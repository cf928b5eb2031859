#include "core/Core_PoolAllocator.h"

#include "core/Core_Assert.h"
#include "core/Core_Memory.h"

#include <pthread.h>

#include <atomic>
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
// Read without the pool mutex by every allocation and release.
std::atomic<bool> g_tornDown(false);

// The shared pools are guarded by their own mutex, taken only to move
// batches of elements between a pool and a thread's cache; allocations and
// releases are served from the calling thread's cache without any lock.
pthread_mutex_t g_poolMutex = PTHREAD_MUTEX_INITIALIZER;

class PoolLock {
public:
    PoolLock() { pthread_mutex_lock(&g_poolMutex); }
    ~PoolLock() { pthread_mutex_unlock(&g_poolMutex); }
    PoolLock(const PoolLock&) = delete;
    PoolLock& operator=(const PoolLock&) = delete;
};

// A thread's free elements of one size, linked like a pool's free list.
struct CachedList {
    unsigned char* head;
    std::size_t count;
};

struct ThreadCache {
    CachedList lists[kTableSize];
};

// Elements moved per refill or flush, and the most a thread keeps of one size.
// The limit leaves room above a batch's worth of swings: with twice a batch
// a thread that takes and returns 64 elements in turn refilled and flushed
// through the shared mutex every round, and four such threads ran slower
// than malloc.
const std::size_t kBatch = 32;
const std::size_t kCacheLimit = 4 * kBatch;

thread_local ThreadCache* t_cache = nullptr;
pthread_key_t g_cacheKey;
pthread_once_t g_cacheKeyOnce = PTHREAD_ONCE_INIT;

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

// Whether the element starts an element of one of the pool's blocks: a
// pointer from elsewhere, or one freed with another size, does not.
bool OwnsElement(const Pool* pool, const unsigned char* element)
{
    const std::size_t blockBytes = pool->elementSize * pool->elementsPerBlock;
    for (const PoolBlock* block = pool->blocks; block; block = block->next) {
        if (element >= block->storage && element < block->storage + blockBytes)
            return std::size_t(element - block->storage) % pool->elementSize == 0;
    }
    return false;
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
    PoolLock lock;
    g_tornDown = true;
    TearDown();
}

// A child forked while another thread moves a batch would inherit the pool
// mutex locked forever: the fork waits for the mutex instead. Callers that
// still hold the memory mutex take it before this one; registered first, the
// handler takes this one after the memory mutex's handler took that.
void LockPoolsForFork() { pthread_mutex_lock(&g_poolMutex); }
void UnlockPoolsAfterFork() { pthread_mutex_unlock(&g_poolMutex); }

// Registered before any ordinary static object is constructed, so the pools
// outlive every static holder of pooled objects.
struct ExitHandlerRegistration {
    ExitHandlerRegistration()
    {
        std::atexit(&TearDownAtExit);
        pthread_atfork(&LockPoolsForFork, &UnlockPoolsAfterFork, &UnlockPoolsAfterFork);
    }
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
    QUILL_ASSERT(pool->elementSize >= PoolAllocator::kMinElementSize);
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

// Moves up to kBatch elements from the pool to the list, growing the pool
// only when it has none; they keep their pool order.
bool Refill(std::size_t size, CachedList& list)
{
    PoolLock lock;
    Pool* pool = GetPool(size);
    if (!pool)
        return false;
    if (!pool->freeList && !GrowPool(pool))
        return false;
    unsigned char* first = pool->freeList;
    unsigned char* last = first;
    std::size_t taken = 1;
    for (unsigned char* next = NextOf(last); next && taken < kBatch; next = NextOf(last)) {
        last = next;
        ++taken;
    }
    pool->freeList = NextOf(last);
    SetNext(last, list.head);
    list.head = first;
    list.count += taken;
    return true;
}

// Gives the `count` most recently cached elements back to their pool.
void Flush(std::size_t size, CachedList& list, std::size_t count)
{
    if (!count || !list.head)
        return;
    QUILL_ASSERT_MSG(count <= list.count, "a cache's count covers its list");
    unsigned char* first = list.head;
    unsigned char* last = first;
    std::size_t moved = 1;
    while (moved < count && NextOf(last)) {
        last = NextOf(last);
        ++moved;
    }
    QUILL_ASSERT_MSG(moved == count, "a cache's list holds as many elements as it counts");
    list.head = NextOf(last);
    list.count -= moved;
    PoolLock lock;
    if (g_tornDown || !g_table || !g_table[size])
        return;
    Pool* pool = g_table[size];
#if QUILL_ASSERTIONS
    for (unsigned char* e = first; e != list.head; e = NextOf(e))
        QUILL_ASSERT_MSG(OwnsElement(pool, e), "an element goes back to a block of its own size's pool");
#endif
    SetNext(last, pool->freeList);
    pool->freeList = first;
}

// Without a cache (its table could not be made) the pool is used directly.
unsigned char* TakeOne(std::size_t size)
{
    PoolLock lock;
    Pool* pool = GetPool(size);
    if (!pool || (!pool->freeList && !GrowPool(pool)))
        return nullptr;
    unsigned char* element = pool->freeList;
    pool->freeList = NextOf(element);
    return element;
}

void GiveOne(unsigned char* element, std::size_t size)
{
    PoolLock lock;
    if (g_tornDown || !g_table || !g_table[size])
        return;
    QUILL_ASSERT_MSG(OwnsElement(g_table[size], element), "an element goes back to a block of its own size's pool");
    SetNext(element, g_table[size]->freeList);
    g_table[size]->freeList = element;
}

// A thread that ends hands its cached elements back.
void ReleaseThreadCache(void* data)
{
    ThreadCache* cache = static_cast<ThreadCache*>(data);
    if (t_cache == cache)
        t_cache = nullptr;
    for (std::size_t size = 0; size < kTableSize; ++size)
        Flush(size, cache->lists[size], cache->lists[size].count);
    std::free(cache);
}

void CreateCacheKey()
{
    pthread_key_create(&g_cacheKey, &ReleaseThreadCache);
}

ThreadCache* CreateThreadCache()
{
    pthread_once(&g_cacheKeyOnce, &CreateCacheKey);
    ThreadCache* cache = static_cast<ThreadCache*>(std::calloc(1, sizeof(ThreadCache)));
    if (!cache)
        return nullptr;
    if (pthread_setspecific(g_cacheKey, cache) != 0) {
        std::free(cache);
        return nullptr;
    }
    t_cache = cache;
    return cache;
}
#endif

} // namespace

void* PoolAllocator::Allocate(std::size_t size)
{
    CountAllocation(size);
#ifdef QUILL_POOL_PASSTHROUGH
    return std::malloc(size ? size : 1);
#else
    if (size > kMaxPooledSize || g_tornDown)
        return std::malloc(size ? size : 1);
    ThreadCache* cache = t_cache ? t_cache : CreateThreadCache();
    if (!cache)
        return TakeOne(size);
    CachedList& list = cache->lists[size];
    if (!list.head && !Refill(size, list))
        return nullptr;
    unsigned char* element = list.head;
    list.head = NextOf(element);
    --list.count;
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
    if (g_tornDown)
        return;
    ThreadCache* cache = t_cache ? t_cache : CreateThreadCache();
    if (!cache) {
        GiveOne(static_cast<unsigned char*>(block), size);
        return;
    }
    CachedList& list = cache->lists[size];
    unsigned char* element = static_cast<unsigned char*>(block);
    SetNext(element, list.head);
    list.head = element;
    if (++list.count >= kCacheLimit)
        Flush(size, list, kBatch);
#endif
}

std::size_t PoolAllocator::GetBlockCount(std::size_t size)
{
#ifndef QUILL_POOL_PASSTHROUGH
    PoolLock lock;
#endif
    if (!g_table || size > kMaxPooledSize || !g_table[size])
        return 0;
    return g_table[size]->blockCount;
}

} // namespace Core
