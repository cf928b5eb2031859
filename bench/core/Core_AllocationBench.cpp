/*
 * Times 64 allocations of one size followed by their release in reverse order, across three paths:
 * Core::Base's sized class operators, the global operator new and delete, and malloc with free.
 * Each path runs at sizes 8, 64, 512, 4095 and 4096 bytes, with one and with four threads, and
 * reports allocations per second.
 */
#include "core/Core_Base.h"
#include "core/Core_Memory.h"

#include <benchmark/benchmark.h>

#include <cstdlib>

namespace {

// Each iteration holds 64 blocks live at once, so the allocator sees a full batch rather than one
// allocate-free pair.
const int kBatch = 64;

// The class operators of every engine object: a pool of the exact size,
// served from the calling thread's cache.
void PooledAllocation(benchmark::State& state)
{
    const std::size_t size = static_cast<std::size_t>(state.range(0));
    void* blocks[kBatch];
    for (auto _ : state) {
        for (int i = 0; i < kBatch; ++i)
            blocks[i] = Core::Base::operator new(size);
        // Without this, the compiler could drop allocations whose results are never read.
        benchmark::DoNotOptimize(blocks);
        // Blocks are released last-in first-out.
        for (int i = kBatch - 1; i >= 0; --i)
            Core::Base::operator delete(blocks[i], size);
    }
    // Items count single allocations: 1,000 iterations report 64,000 items.
    state.SetItemsProcessed(state.iterations() * kBatch);
}

// The replaced global operators (containers, classes outside the engine).
void GlobalNewDelete(benchmark::State& state)
{
    const std::size_t size = static_cast<std::size_t>(state.range(0));
    void* blocks[kBatch];
    for (auto _ : state) {
        for (int i = 0; i < kBatch; ++i)
            blocks[i] = ::operator new(size);
        benchmark::DoNotOptimize(blocks);
        for (int i = kBatch - 1; i >= 0; --i)
            ::operator delete(blocks[i]);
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

// UseRealTime measures the four-thread runs by wall clock instead of summed thread CPU time.
BENCHMARK(PooledAllocation)->Arg(8)->Arg(64)->Arg(512)->Arg(4095)->Arg(4096)->Threads(1)->Threads(4)->UseRealTime();
BENCHMARK(GlobalNewDelete)->Arg(8)->Arg(64)->Arg(512)->Arg(4095)->Arg(4096)->Threads(1)->Threads(4)->UseRealTime();
BENCHMARK(PlainMalloc)->Arg(8)->Arg(64)->Arg(512)->Arg(4095)->Arg(4096)->Threads(1)->Threads(4)->UseRealTime();

} // namespace

BENCHMARK_MAIN();
