#include "core/Core_Memory.h"
#include "core/Core_PoolAllocator.h"

#include <benchmark/benchmark.h>

#include <cstdlib>

namespace {

const int kBatch = 64;

// What the class operators new/delete do: the memory mutex around a pool
// allocation or release.
void PooledAllocation(benchmark::State& state)
{
    const std::size_t size = static_cast<std::size_t>(state.range(0));
    void* blocks[kBatch];
    for (auto _ : state) {
        for (int i = 0; i < kBatch; ++i) {
            Core::MemoryLock lock;
            blocks[i] = Core::PoolAllocator::Allocate(size);
        }
        benchmark::DoNotOptimize(blocks);
        for (int i = kBatch - 1; i >= 0; --i) {
            Core::MemoryLock lock;
            Core::PoolAllocator::Free(blocks[i], size);
        }
    }
    state.SetItemsProcessed(state.iterations() * kBatch);
}

void PlainMalloc(benchmark::State& state)
{
    const std::size_t size = static_cast<std::size_t>(state.range(0));
    void* blocks[kBatch];
    for (auto _ : state) {
        for (int i = 0; i < kBatch; ++i)
            blocks[i] = std::malloc(size);
        benchmark::DoNotOptimize(blocks);
        for (int i = kBatch - 1; i >= 0; --i)
            std::free(blocks[i]);
    }
    state.SetItemsProcessed(state.iterations() * kBatch);
}

BENCHMARK(PooledAllocation)->Arg(8)->Arg(64)->Arg(512)->Arg(4095)->Arg(4096)->Threads(1)->Threads(4)->UseRealTime();
BENCHMARK(PlainMalloc)->Arg(8)->Arg(64)->Arg(512)->Arg(4095)->Arg(4096)->Threads(1)->Threads(4)->UseRealTime();

} // namespace

BENCHMARK_MAIN();
