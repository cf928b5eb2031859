// Particle update cost per live particle, and the arc-length tables of the
// menu's four path files.
#include "framework/Quillworks_CompositeBezierCurve.h"
#include "framework/Quillworks_ParticleSystem.h"
#include "framework/Quillworks_PointEmitter.h"
#include "framework/Quillworks_Random.h"
#include "pal/PAL_Executable.h"
#include "harness/Harness_GLWindow.h"

#include <benchmark/benchmark.h>

#include <cstdio>

namespace {

// The CurveLoad and CurveTables arguments from DenseRange(0, 3) index this list, and the names
// also become those runs' labels.
const char* const kPaths[] = {"MenuDozeroClass_outercircle", "MenuDozeroClass_eye1", "MenuDozeroClass_eye2",
                              "MenuDozeroClass_smile"};

Core::String PathFile(int index)
{
    // Joins the executable's directory with Resources\Paths using backslash separators.
    return Core::String(PAL::GetExecutableDirectory()) + "\\Resources\\Paths\\" + kPaths[index];
}

// Every particle alive (long lives, a fast rate filled the pool), flying
// under gravity: the steady cost of moving and drawing them.
void ParticleUpdate(benchmark::State& state)
{
    // The same count sets the system's pool size and the number of live particles the run expects.
    const unsigned int count = static_cast<unsigned int>(state.range(0));
    Quillworks::SeedRandom(1);
    Core::Pointer<Quillworks::ParticleSystem> system = new Quillworks::ParticleSystem(
        Core::String(PAL::GetExecutableDirectory()) + "\\Resources\\ParticleSystems\\test0.png", count, 256,
        Math::Vector2D(0, -98));
    system->SetEmitter(new Quillworks::PointEmitter(Math::Point2D(0, 0), 0, 360));
    system->SetParticleSpeed(10, 50);
    system->SetParticleLifeTime(1000, 1000);
    // The rate scales with the pool: 100,000 for a pool of 1,000.
    system->SetEmissionRate(count * 100.0f, count * 100.0f);
    system->SetParticleStartingColor(Math::Color(1, 0.5f, 0, 1), Math::Color(1, 1, 0, 1));
    system->SetParticleEndingColor(Math::Color(1, 0, 0, 0), Math::Color(0.5f, 0, 0, 0));
    // Runs at most ten 1/60 s steps and stops early once every slot is live.
    for (int i = 0; i < 10 && system->GetLiveCount() < count; ++i)
        system->Update(1.0f / 60.0f);
    // The per-particle figure assumes exactly `count` live particles, so a pool that is still
    // short is reported as an error.
    if (system->GetLiveCount() != count)
        state.SkipWithError("the pool did not fill");
    for (auto _ : state)
        system->Update(1.0f / 60.0f);
    state.counters["live"] = static_cast<double>(system->GetLiveCount());
    // The rate flag multiplies `count` by iterations and divides by time, and kInvert turns that
    // into time per particle per update: a 1 ms update of 10,000 particles shows as 100 ns.
    state.counters["per_particle"] = benchmark::Counter(static_cast<double>(count),
                                                        benchmark::Counter::kIsIterationInvariantRate |
                                                            benchmark::Counter::kInvert);
}
BENCHMARK(ParticleUpdate)->Arg(1000)->Arg(10000);

// A curve from its file: reading, the segments' tables and the arc-length
// table.
void CurveLoad(benchmark::State& state)
{
    const Core::String path = PathFile(static_cast<int>(state.range(0)));
    size_t samples = 0;
    for (auto _ : state) {
        // The curve is built inside the loop, so reading the file and building every table are
        // both timed.
        Quillworks::CompositeBezierCurve curve(path);
        // Only the last iteration's sample count survives the loop, to be reported as a counter.
        samples = curve.GetLengths().size();
        benchmark::DoNotOptimize(samples);
    }
    state.SetLabel(kPaths[state.range(0)]);
    state.counters["samples"] = static_cast<double>(samples);
}
BENCHMARK(CurveLoad)->DenseRange(0, 3)->Unit(benchmark::kMicrosecond);

// The arc-length table alone.
void CurveTables(benchmark::State& state)
{
    // The curve is loaded once, outside the timed loop, so each iteration only rebuilds its
    // arc-length tables.
    Quillworks::CompositeBezierCurve curve(PathFile(static_cast<int>(state.range(0))));
    for (auto _ : state)
        curve.BuildArcLengthTables();
    state.SetLabel(kPaths[state.range(0)]);
}
BENCHMARK(CurveTables)->DenseRange(0, 3)->Unit(benchmark::kMicrosecond);

} // namespace

int main(int argc, char** argv)
{
    PAL::Window* window = nullptr;
    Core::Pointer<Renderer::OGLRenderer>* renderer = nullptr;
    // Fills `window` and `renderer` through its reference parameters, and leaves `renderer` null
    // when no window opens.
    Harness::OpenGLWindow(64, 64, window, renderer);
    // No benchmark runs without the window, and the process then exits with status 1.
    if (!renderer) {
        std::fprintf(stderr, "framework_objects_bench needs a display (run it under xvfb-run)\n");
        return 1;
    }
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    // The window stays open until every benchmark has finished and the library has shut down.
    Harness::CloseGLWindow(window, renderer);
    return 0;
}
