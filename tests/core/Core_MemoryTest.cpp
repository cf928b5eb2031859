/*
 * Tests the pooled allocator and the allocation routes built on it: element spacing per size,
 * last-freed-first reuse, block growth, class operators of Core::Base, global file-and-line forms,
 * container allocation, exhaustion, threads and fork. Single-threaded pool tests reach the
 * allocator through small wrappers that hold Core::MemoryLock around each call, while the threaded
 * tests call PoolAllocator directly so per-thread caching and hand-back are exercised. Tests that
 * rely on pool layout or pool addresses skip when IsPassthrough reports that every block goes to
 * malloc. The thread and fork tests check that blocks stay intact, return to the shared pools, and
 * that forked children can still allocate.
 */
#include "core/Core_Base.h"
#include "core/Core_Memory.h"
#include "core/Core_Object.h"
#include "core/Core_PoolAllocator.h"
#include "core/Core_String.h"

#include <gtest/gtest.h>

#include <malloc.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <cstring>
#include <deque>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <utility>
#include <vector>

namespace {

using Core::PoolAllocator;

// Braced, so the skip never pairs with an else of the caller's.
#define SKIP_WITHOUT_POOLS()                                                 \
    do {                                                                     \
        if (PoolAllocator::IsPassthrough()) {                                \
            GTEST_SKIP() << "pools hand every block to malloc in this build"; \
        }                                                                    \
    } while (0)

// Holds Core::MemoryLock across the call, unlike the threaded tests, which call
// PoolAllocator::Allocate directly.
void* PoolAllocate(std::size_t size)
{
    Core::MemoryLock lock;
    return PoolAllocator::Allocate(size);
}

// Every caller passes the same size it allocated with, since the size is what Free is given to
// pick the pool.
void PoolFree(void* block, std::size_t size)
{
    Core::MemoryLock lock;
    PoolAllocator::Free(block, size);
}

// Read under the lock; the tests detect pool growth by comparing this count before and after
// allocating, and a size with no pool reports 0.
std::size_t BlockCount(std::size_t size)
{
    Core::MemoryLock lock;
    return PoolAllocator::GetBlockCount(size);
}

// Allocates from the pool of `size` until it grows by one block, so the next
// allocations come from fresh storage in address order. Everything taken is
// appended to `taken`.
void* FirstOfNewBlock(std::size_t size, std::vector<void*>& taken)
{
    // The loop ends on the first allocation that changes the count, and that block is the one
    // returned, so the caller's next allocation is its neighbour in the new block.
    std::size_t before = BlockCount(size);
    for (;;) {
        void* block = PoolAllocate(size);
        taken.push_back(block);
        if (BlockCount(size) != before)
            return block;
    }
}

void FreeAll(std::vector<void*>& taken, std::size_t size)
{
    // All blocks are freed with the one size given, so `taken` must hold blocks of a single size.
    for (void* block : taken)
        PoolFree(block, size);
    taken.clear();
}

// Two allocations taken right after the pool grows are neighbours, so their distance is the
// element spacing: sizes 0 to 3 are spaced kMinElementSize apart, larger sizes exactly their own
// size, e.g. 13 gives 13 and 4095 gives 4095.
TEST(PoolAllocator, ElementSpacingPerRequestedSize)
{
    SKIP_WITHOUT_POOLS();
    struct Case {
        std::size_t size;
        std::ptrdiff_t spacing;
    };
    const std::ptrdiff_t minimum = static_cast<std::ptrdiff_t>(PoolAllocator::kMinElementSize);
    const Case cases[] = {
        {0, minimum}, {1, minimum}, {2, minimum}, {3, minimum}, {13, 13}, {100, 100}, {4095, 4095},
    };
    for (const Case& c : cases) {
        std::vector<void*> taken;
        unsigned char* first = static_cast<unsigned char*>(FirstOfNewBlock(c.size, taken));
        unsigned char* second = static_cast<unsigned char*>(PoolAllocate(c.size));
        taken.push_back(second);
        // Byte-pointer difference, so the spacing is measured in bytes.
        EXPECT_EQ(second - first, c.spacing) << "size " << c.size;
        FreeAll(taken, c.size);
    }
}

// 4095 is served from a pool, which then has at least one block; 4096 has no pool, reports 0
// blocks and comes from malloc.
TEST(PoolAllocator, LargestPooledSizeAndFirstHeapSize)
{
    SKIP_WITHOUT_POOLS();
    void* pooled = PoolAllocate(4095);
    EXPECT_GE(BlockCount(4095), 1u);
    void* heap = PoolAllocate(4096);
    ASSERT_NE(heap, nullptr);
    EXPECT_EQ(BlockCount(4096), 0u);
    // A heap block is a malloc block of its own.
    EXPECT_GE(malloc_usable_size(heap), 4096u);
    PoolFree(heap, 4096);
    PoolFree(pooled, 4095);
}

// With a freed first and b second, the pool hands out b before a.
TEST(PoolAllocator, FreedBlocksAreReusedLastFreedFirst)
{
    SKIP_WITHOUT_POOLS();
    const std::size_t size = 24;
    void* a = PoolAllocate(size);
    void* b = PoolAllocate(size);
    PoolFree(a, size);
    PoolFree(b, size);
    EXPECT_EQ(PoolAllocate(size), b);
    EXPECT_EQ(PoolAllocate(size), a);
    // The two reallocations returned b then a, so freeing both names again releases exactly what
    // was taken.
    PoolFree(a, size);
    PoolFree(b, size);
}

TEST(PoolAllocator, The257thLiveAllocationAddsABlockAndKeepsTheOthersValid)
{
    SKIP_WITHOUT_POOLS();
    // 3001 bytes gives few elements per block without changing the count per block checked below.
    const std::size_t size = 3001;
    std::vector<void*> taken;
    // Earlier allocations stay in `taken`; only the first element of the new block moves to
    // `fresh`.
    FirstOfNewBlock(size, taken);
    // Start from a pool whose free list is exactly one fresh block.
    std::vector<void*> fresh(taken.end() - 1, taken.end());
    taken.pop_back();
    const std::size_t blocks = BlockCount(size);
    // Starts at 1 because `fresh` already holds the block's first element, so `fresh` ends with
    // kElementsPerBlock elements and the count must not change.
    for (std::size_t i = 1; i < PoolAllocator::kElementsPerBlock; ++i)
        fresh.push_back(PoolAllocate(size));
    EXPECT_EQ(BlockCount(size), blocks);
    // Each element gets the low byte of its index, so a neighbour overwritten by growth would show
    // a different value.
    for (std::size_t i = 0; i < fresh.size(); ++i)
        std::memset(fresh[i], static_cast<int>(i & 0xFF), size);

    void* extra = PoolAllocate(size);
    EXPECT_EQ(BlockCount(size), blocks + 1);
    std::memset(extra, 0xEE, size);
    // Growing and filling `extra` with 0xEE must neither move nor overwrite any live element;
    // first and last bytes catch spill from either side.
    for (std::size_t i = 0; i < fresh.size(); ++i) {
        const unsigned char* bytes = static_cast<const unsigned char*>(fresh[i]);
        ASSERT_EQ(bytes[0], i & 0xFF);
        ASSERT_EQ(bytes[size - 1], i & 0xFF);
    }
    fresh.push_back(extra);
    FreeAll(fresh, size);
    FreeAll(taken, size);
}

// Derives from Core::Base, so new and delete of it go through the class operators and its size
// selects the pool.
struct Small : Core::Base {
    int values[5];
};

TEST(BaseOperators, ObjectsComeFromThePoolOfTheirSizeAndGoBack)
{
    SKIP_WITHOUT_POOLS();
    // Deleting returns the block to the pool of sizeof(Small), where last-freed-first reuse makes
    // it the next one handed out.
    Small* object = new Small();
    const std::uintptr_t address = reinterpret_cast<std::uintptr_t>(object);
    delete object;
    void* reused = PoolAllocate(sizeof(Small));
    EXPECT_EQ(reinterpret_cast<std::uintptr_t>(reused), address);
    PoolFree(reused, sizeof(Small));

    // A derived object is returned with its own (dynamic) size.
    Core::Object* plain = new Core::Object();
    const std::uintptr_t plainAddress = reinterpret_cast<std::uintptr_t>(plain);
    delete plain;
    // Core::Object is deleted through its own type here, and its block must be back in the pool of
    // sizeof(Core::Object).
    void* again = PoolAllocate(sizeof(Core::Object));
    EXPECT_EQ(reinterpret_cast<std::uintptr_t>(again), plainAddress);
    PoolFree(again, sizeof(Core::Object));
}

// The constructor always throws, so every new of this type must release its block inside the
// new-expression through the matching delete.
struct Throwing : Core::Base {
    Throwing() { throw 1; }
    double payload[7];
};

TEST(BaseOperators, AThrowingConstructorGivesItsBlockBack)
{
    // Both forms of new; in the pass-through build the leak check at exit
    // covers this.
    struct Case {
        const char* what;
        void (*make)();
    };
    const Case cases[] = {
        {"plain new", [] { new Throwing(); }},
        {"file-and-line new", [] { new (__FILE__, __LINE__) Throwing(); }},
    };
    for (const Case& c : cases) {
        // Allocating and freeing puts `before` on top of the free list, so if the throwing new
        // returns its block, `after` is the same address.
        void* before = PoolAllocate(sizeof(Throwing));
        PoolFree(before, sizeof(Throwing));
        EXPECT_THROW(c.make(), int) << c.what;
        void* after = PoolAllocate(sizeof(Throwing));
        // Malloc addresses need not repeat, so the address is compared only when pools are in use.
        if (!PoolAllocator::IsPassthrough()) {
            EXPECT_EQ(after, before) << c.what;
        }
        PoolFree(after, sizeof(Throwing));
    }
}

TEST(BaseOperators, FileAndLineFormAllocatesAsThePlainOne)
{
    // Runs in every build, so the file-and-line form is also checked in pass-through mode.
    Small* object = new (__FILE__, __LINE__) Small();
    object->values[4] = 7;
    EXPECT_EQ(object->values[4], 7);
    delete object;
}

// Over-aligned Core::Base subclass, checked against a plain over-aligned type and an array of it.
struct alignas(64) OverAligned : Core::Base {
    unsigned char bytes[100];
};

struct alignas(64) OverAlignedPlain {
    unsigned char bytes[100];
};

TEST(Allocation, OverAlignedTypesGetTheirAlignment)
{
    // Three routes: the class operator new, global new of a single object and global new[]; each
    // result must be a multiple of 64.
    std::unique_ptr<OverAligned> pooled(new OverAligned());
    std::unique_ptr<OverAlignedPlain> plain(new OverAlignedPlain());
    std::unique_ptr<OverAlignedPlain[]> array(new OverAlignedPlain[3]);
    EXPECT_EQ(reinterpret_cast<std::uintptr_t>(pooled.get()) % 64, 0u);
    EXPECT_EQ(reinterpret_cast<std::uintptr_t>(plain.get()) % 64, 0u);
    EXPECT_EQ(reinterpret_cast<std::uintptr_t>(array.get()) % 64, 0u);
}

TEST(Allocation, DeletingNullThroughEveryOperatorLeavesTheMutexFree)
{
    // Each delete form on null must return without leaving the memory mutex held.
    Small* nullSmall = nullptr;
    delete nullSmall;
    int* nullInt = nullptr;
    delete nullInt;
    delete[] nullInt;
    ::operator delete(nullptr, __FILE__, __LINE__);
    ::operator delete[](nullptr, __FILE__, __LINE__);
    // Sized class delete with null, the same form the class route uses for a real object.
    Core::Base::operator delete(nullptr, sizeof(Small));
    // A mutex left locked would hang here.
    std::unique_ptr<int> after(new int(3));
    std::unique_ptr<Small> afterPooled(new Small());
    EXPECT_EQ(*after, 3);
}

TEST(Allocation, GlobalFileAndLineFormsUseTheHeap)
{
    // The global file-and-line forms are freed with their matching file-and-line deletes.
    int* one = new (__FILE__, __LINE__) int(5);
    int* many = new (__FILE__, __LINE__) int[4]{1, 2, 3, 4};
    EXPECT_EQ(*one, 5);
    EXPECT_EQ(many[3], 4);
    ::operator delete(one, __FILE__, __LINE__);
    ::operator delete[](many, __FILE__, __LINE__);
}

TEST(Allocation, ExhaustionThrowsBadAllocation)
{
    // The sanitizer build aborts on absurd sizes instead of returning null.
    SKIP_WITHOUT_POOLS();
    // Half of SIZE_MAX, far beyond any allocation; each route must throw std::bad_alloc whose
    // what() is "bad allocation".
    const std::size_t absurd = static_cast<std::size_t>(-1) / 2;
    struct Case {
        const char* what;
        void (*allocate)(std::size_t);
    };
    const Case cases[] = {
        {"global new", [](std::size_t size) { ::operator delete(::operator new(size)); }},
        {"global new[]", [](std::size_t size) { ::operator delete[](::operator new[](size)); }},
        {"class new", [](std::size_t size) { Core::Base::operator delete(Core::Base::operator new(size), size); }},
        {"container", [](std::size_t size) { Core::ContainerAllocator<char>().allocate(size); }},
    };
    for (const Case& c : cases) {
        try {
            c.allocate(absurd);
            // Reached only if the allocation returned instead of throwing.
            ADD_FAILURE() << c.what << " did not throw";
        } catch (const std::bad_alloc& error) {
            EXPECT_STREQ(error.what(), "bad allocation") << c.what;
        }
    }
    // The nothrow form reports the same exhaustion as null instead of throwing.
    EXPECT_EQ(::operator new(absurd, std::nothrow), nullptr);
    std::unique_ptr<int> after(new int(1)); // mutex released after the throw
}

// Blocks a thread kept for reuse go back to the pools when it ends, so other
// threads take them instead of growing the pool.
TEST(PoolAllocator, AnEndedThreadGivesItsBlocksBack)
{
    SKIP_WITHOUT_POOLS();
    const std::size_t size = 2777;
    // Two blocks' worth of elements, allocated and freed on the worker's own thread, where they
    // may stay cached.
    const std::size_t count = 2 * PoolAllocator::kElementsPerBlock;
    std::thread worker([&] {
        std::vector<void*> taken;
        for (std::size_t i = 0; i < count; ++i)
            taken.push_back(PoolAllocator::Allocate(size));
        for (void* block : taken)
            PoolAllocator::Free(block, size);
    });
    worker.join();
    // Counted after join; if the main thread can take the same number without growth, the worker's
    // blocks came back.
    const std::size_t blocks = BlockCount(size);
    std::vector<void*> taken;
    for (std::size_t i = 0; i < count; ++i)
        taken.push_back(PoolAllocate(size));
    EXPECT_EQ(BlockCount(size), blocks);
    FreeAll(taken, size);
}

// Producers allocate and fill blocks, one consumer checks and frees them: the
// blocks freed on the consumer's thread must flow back to the producers
// through the shared pools (the pool stays small, no block is handed out
// twice while it is live).
TEST(PoolAllocator, BlocksFreedOnAnotherThreadReturnToTheAllocatingThreads)
{
    SKIP_WITHOUT_POOLS();
    // Cycled by i % 3, so each producer makes 10000 allocations of each size.
    const std::size_t sizes[] = {9, 1301, 3001};
    const int kProducers = 3;
    const int kBlocksEach = 30000;
    // Caps the queue; producers wait while 512 items are queued, which bounds the live blocks.
    const std::size_t kInFlight = 512;
    struct Item {
        unsigned char* block;
        std::size_t size;
        unsigned char mark;
    };
    std::mutex mutex;
    std::condition_variable changed;
    std::deque<Item> queue;
    int producersLeft = kProducers;
    std::vector<std::size_t> before;
    for (std::size_t size : sizes)
        before.push_back(BlockCount(size));

    std::vector<std::thread> producers;
    for (int p = 0; p < kProducers; ++p) {
        producers.emplace_back([&, p] {
            for (int i = 0; i < kBlocksEach; ++i) {
                const std::size_t size = sizes[static_cast<std::size_t>(i) % 3];
                unsigned char* block = static_cast<unsigned char*>(PoolAllocator::Allocate(size));
                // Ranges p*64+1 to p*64+61, never 0 and distinct per producer, e.g. p = 2, i = 100
                // gives 128 + 39 + 1 = 168.
                const unsigned char mark = static_cast<unsigned char>(p * 64 + i % 61 + 1);
                // Filled before taking the mutex, so the lock covers only the queue.
                std::memset(block, mark, size);
                std::unique_lock<std::mutex> lock(mutex);
                changed.wait(lock, [&] { return queue.size() < kInFlight; });
                queue.push_back(Item{block, size, mark});
                // One condition variable serves both sides, so notify_all wakes the consumer and
                // any producer waiting for room.
                changed.notify_all();
            }
            std::lock_guard<std::mutex> lock(mutex);
            // Decremented only after a producer's last push, so zero means nothing more will
            // arrive.
            --producersLeft;
            changed.notify_all();
        });
    }
    int damaged = 0;
    int freed = 0;
    std::thread consumer([&] {
        for (;;) {
            Item item;
            {
                std::unique_lock<std::mutex> lock(mutex);
                // Wakes on a queued item or when all producers are done; an empty queue then means
                // every item was consumed.
                changed.wait(lock, [&] { return !queue.empty() || producersLeft == 0; });
                if (queue.empty())
                    return;
                item = queue.front();
                queue.pop_front();
                // Popping made room, so waiting producers are woken.
                changed.notify_all();
            }
            // Stops at the first wrong byte, so a block handed out twice while live counts once.
            for (std::size_t i = 0; i < item.size; ++i) {
                if (item.block[i] != item.mark) {
                    ++damaged;
                    break;
                }
            }
            // Freed on the consumer's thread, not the thread that allocated it.
            PoolAllocator::Free(item.block, item.size);
            ++freed;
        }
    });
    for (std::thread& producer : producers)
        producer.join();
    consumer.join();

    EXPECT_EQ(freed, kProducers * kBlocksEach);
    EXPECT_EQ(damaged, 0);
    // Live at once: the queue, one block per producer, and what the four
    // threads keep cached; 10,000 blocks of each size passed through.
    for (std::size_t i = 0; i < 3; ++i)
        EXPECT_LE(BlockCount(sizes[i]), before[i] + 8) << "size " << sizes[i];
}

// Many threads allocating and freeing through every route at once: pooled
// objects, pooled strings, plain heap blocks. Each block carries its owner's
// pattern, which must be intact when it is freed.
TEST(Allocation, ConcurrentAllocationFromSeveralThreads)
{
    const int kThreads = 4;
    const int kRounds = 2000;
    std::vector<std::thread> threads;
    std::vector<int> failures(kThreads, 0);
    for (int t = 0; t < kThreads; ++t) {
        // Each thread writes only its own slot of `failures`, so the counters need no lock.
        threads.emplace_back([t, &failures] {
            std::vector<Small*> objects;
            std::vector<Core::String> strings;
            std::vector<std::vector<int>> vectors;
            for (int round = 0; round < kRounds; ++round) {
                Small* object = new Small();
                for (int& v : object->values)
                    v = t * 100000 + round;
                objects.push_back(object);
                // Length 16 to 215 filled with the thread's letter, spread over several pooled
                // buffer sizes.
                strings.emplace_back(static_cast<std::size_t>(16 + (round % 200)), static_cast<char>('a' + t));
                vectors.emplace_back(static_cast<std::size_t>(1 + round % 50), t);
                // Every third round drops the oldest entry of each kind, so two in three survive
                // and frees interleave with allocations.
                if (round % 3 == 2) {
                    Small* old = objects.front();
                    objects.erase(objects.begin());
                    for (int v : old->values)
                        if (v / 100000 != t)
                            ++failures[t];
                    delete old;
                    for (char c : strings.front())
                        if (c != 'a' + t)
                            ++failures[t];
                    strings.erase(strings.begin());
                    for (int v : vectors.front())
                        if (v != t)
                            ++failures[t];
                    vectors.erase(vectors.begin());
                }
            }
            // Remaining objects are checked and deleted; strings and vectors are freed by their
            // destructors.
            for (Small* object : objects) {
                for (int v : object->values)
                    if (v / 100000 != t)
                        ++failures[t];
                delete object;
            }
        });
    }
    for (std::thread& thread : threads)
        thread.join();
    for (int t = 0; t < kThreads; ++t)
        EXPECT_EQ(failures[t], 0) << "thread " << t;
}

// A child forked while another thread holds the memory mutex must still be
// able to allocate.
TEST(Allocation, ForkWhileAnotherThreadHoldsTheMemoryMutex)
{
    std::atomic<bool> holding(false);
    std::thread holder([&holding] {
        // The lock is held for 50 ms, so the fork below happens while another thread owns the
        // memory mutex.
        Core::MemoryLock lock;
        holding = true;
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    });
    while (!holding.load())
        std::this_thread::yield();
    // The child copies only the forking thread, so the lock holder does not exist there.
    pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        alarm(5); // a deadlocked child dies instead of hanging the test
        // Both the heap route and the pooled class route must work in the child.
        int* volatile plain = new int(3);
        delete plain;
        Small* volatile pooled = new Small();
        delete pooled;
        // _exit keeps the child from running the test framework's exit path.
        _exit(0);
    }
    int status = 0;
    waitpid(child, &status, 0);
    // A child killed by its alarm is not WIFEXITED, so a deadlock fails here.
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    holder.join();
}

// Children forked while other threads move batches between their caches and
// the pools must find the pools' mutex free.
TEST(Allocation, ForkWhileOtherThreadsUseThePools)
{
    std::atomic<bool> stop(false);
    std::vector<std::thread> workers;
    for (int t = 0; t < 2; ++t) {
        workers.emplace_back([&stop, t] {
            std::vector<std::pair<void*, std::size_t>> blocks;
            for (int round = 0; round < 200000 && !stop.load(); ++round) {
                // Seven sizes from 24 to 264 in steps of 40, offset per thread; batches of 100 are
                // freed together.
                const std::size_t size = 24 + static_cast<std::size_t>((round + t) % 7) * 40;
                blocks.emplace_back(PoolAllocator::Allocate(size), size);
                if (blocks.size() == 100) {
                    for (const auto& block : blocks)
                        PoolAllocator::Free(block.first, block.second);
                    blocks.clear();
                }
            }
            for (const auto& block : blocks)
                PoolAllocator::Free(block.first, block.second);
        });
    }
    int failed = 0;
    // Twenty forks while the workers run; a failed fork counts as a failure.
    for (int k = 0; k < 20; ++k) {
        pid_t child = fork();
        if (child < 0) {
            ++failed;
            continue;
        }
        if (child == 0) {
            alarm(5); // a deadlocked child dies instead of hanging the test
            Small* volatile pooled = new Small();
            delete pooled;
            void* block = PoolAllocator::Allocate(3333);
            PoolAllocator::Free(block, 3333);
            _exit(0);
        }
        int status = 0;
        waitpid(child, &status, 0);
        if (!(WIFEXITED(status) && WEXITSTATUS(status) == 0))
            ++failed;
    }
    // Set after all children are reaped; workers stop and free what they still hold.
    stop = true;
    for (std::thread& worker : workers)
        worker.join();
    EXPECT_EQ(failed, 0);
}

TEST(ContainerAllocator, LongStringBufferTakesCapacityPlusOneFromThePools)
{
    SKIP_WITHOUT_POOLS();
    // 40 chars is long enough for a pooled buffer, whose size is capacity plus one for the
    // terminator.
    Core::String text(40, 'x');
    const std::size_t bytes = text.capacity() + 1;
    const std::uintptr_t buffer = reinterpret_cast<std::uintptr_t>(text.data());
    // Assigning an empty string and shrinking releases the buffer, which becomes the top of its
    // pool's free list.
    text = Core::String();
    text.shrink_to_fit();
    // The freed buffer is the first one its pool hands out again.
    void* reused = PoolAllocate(bytes);
    EXPECT_EQ(reinterpret_cast<std::uintptr_t>(reused), buffer);
    PoolFree(reused, bytes);
}

} // namespace
