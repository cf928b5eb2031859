// One frame of N animated 16 x 16 sprites (1,000 and 10,000) through the
// scene graph, the render queue and the OpenGL renderer, against SDL2's own
// 2D renderer drawing the same N textured quads with SDL_RenderCopy. Needs a
// display (run under xvfb-run). Three scenes:
//   edge    still sprites spread over the window, some across its edge
//   inside  still sprites, every one fully inside the window
//   moving  sprites that move every frame, bouncing inside the window
// The google-benchmark runs give each side's CPU time per frame (and the
// engine's update and render shares). After them, paired rounds: each round
// draws a batch of frames with SDL and the same batch with the engine, one
// right after the other (the order alternates), and takes the ratio of the
// two; the table gives the medians over the rounds, so a loaded machine
// moves both sides of a ratio alike. --rounds=R (0: none), --frames=F (per
// side and round; by default about 200,000 sprites' worth), --scene=NAME and
// --sprites=N (one row only) set them.
#include <benchmark/benchmark.h>

#include <SDL.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "core/Core_Memory.h"
#include "engine/Engine_Camera.h"
#include "engine/Engine_SceneGraph.h"
#include "engine/Engine_Sprite.h"
#include "engine/Engine_TransformationGroup.h"
#include "engine/Engine_Viewport.h"
#include "math/Math_BoundingBox.h"
#include "pal/PAL_Video.h"
#include "pal/PAL_Window.h"
#include "renderer/Internal_OGLRenderer.h"
#include "renderer/Renderer_Surface.h"

namespace {

const int kWidth = 1024;
const int kHeight = 768;
const int kCell = 16;
const int kFrames = 4;
const int kSizes[] = {1000, 10000};

enum SceneKind { EDGE = 0, INSIDE = 1, MOVING = 2, SCENE_KINDS = 3 };
const char* const kSceneNames[SCENE_KINDS] = {"edge", "inside", "moving"};

// CPU ms per frame by scene and sprite count.
std::map<std::pair<int, int>, double> g_engineMs;
std::map<std::pair<int, int>, double> g_sdlMs;

double ThreadCpuMs()
{
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) * 1000.0 + static_cast<double>(t.tv_nsec) / 1.0e6;
}

// A 64 x 16 sheet of four coloured 16 x 16 cells, RGBA, top row first.
std::vector<unsigned char> SheetPixels()
{
    std::vector<unsigned char> pixels(kCell * kFrames * kCell * 4);
    for (int y = 0; y < kCell; ++y) {
        for (int x = 0; x < kCell * kFrames; ++x) {
            unsigned char* p = &pixels[static_cast<size_t>(y * kCell * kFrames + x) * 4];
            const int cell = x / kCell;
            p[0] = static_cast<unsigned char>(60 * cell);
            p[1] = static_cast<unsigned char>(255 - 60 * cell);
            p[2] = static_cast<unsigned char>(x * 4);
            p[3] = 255;
        }
    }
    return pixels;
}

// Where the sprites' centres stand, and how they move. Positions and steps
// are whole pixels, so both sides draw the same pixels.
struct Layout {
    std::vector<float> x, y, vx, vy;
    bool moving = false;

    Layout(SceneKind kind, int sprites)
    {
        const std::size_t n = static_cast<std::size_t>(sprites);
        x.resize(n);
        y.resize(n);
        vx.assign(n, 0.0f);
        vy.assign(n, 0.0f);
        moving = kind == MOVING;
        const int half = kCell / 2;
        for (int i = 0; i < sprites; ++i) {
            const std::size_t k = static_cast<std::size_t>(i);
            if (kind == EDGE) {
                x[k] = static_cast<float>((i * 37) % kWidth);
                y[k] = static_cast<float>((i * 91) % kHeight);
            } else {
                x[k] = static_cast<float>(half + (i * 37) % (kWidth - kCell));
                y[k] = static_cast<float>(half + (i * 91) % (kHeight - kCell));
            }
            if (moving) {
                vx[k] = static_cast<float>((1 + i % 3) * (i % 2 ? -1 : 1));
                vy[k] = static_cast<float>((1 + (i / 3) % 3) * ((i / 2) % 2 ? -1 : 1));
            }
        }
    }

    // One frame's move; a sprite bounces off the window's edges, its quad
    // always whole inside.
    void Step()
    {
        const float half = kCell / 2.0f;
        for (std::size_t k = 0; k < x.size(); ++k) {
            x[k] += vx[k];
            y[k] += vy[k];
            Bounce(x[k], vx[k], half, kWidth - half);
            Bounce(y[k], vy[k], half, kHeight - half);
        }
    }

    static void Bounce(float& p, float& v, float low, float high)
    {
        if (p < low) {
            p = 2.0f * low - p;
            v = -v;
        } else if (p > high) {
            p = 2.0f * high - p;
            v = -v;
        }
    }
};

bool HaveDisplay()
{
    return std::getenv("DISPLAY") != nullptr && PAL::InitVideo();
}

// SDL's 2D renderer on a hidden window of its own.
class SdlSide {
public:
    SdlSide(SceneKind kind, int sprites) : m_layout(kind, sprites)
    {
        m_window = SDL_CreateWindow("sdl", 0, 0, kWidth, kHeight, SDL_WINDOW_HIDDEN);
        m_renderer = m_window ? SDL_CreateRenderer(m_window, -1, SDL_RENDERER_ACCELERATED) : nullptr;
        if (!m_renderer)
            return;
        std::vector<unsigned char> pixels = SheetPixels();
        SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormatFrom(pixels.data(), kCell * kFrames, kCell, 32,
                                                                  kCell * kFrames * 4, SDL_PIXELFORMAT_RGBA32);
        m_texture = SDL_CreateTextureFromSurface(m_renderer, surface);
        SDL_FreeSurface(surface);
        SDL_SetTextureBlendMode(m_texture, SDL_BLENDMODE_BLEND);
    }
    ~SdlSide()
    {
        if (m_texture)
            SDL_DestroyTexture(m_texture);
        if (m_renderer)
            SDL_DestroyRenderer(m_renderer);
        if (m_window)
            SDL_DestroyWindow(m_window);
    }
    SdlSide(const SdlSide&) = delete;
    SdlSide& operator=(const SdlSide&) = delete;

    bool IsOpen() const { return m_texture != nullptr; }
    std::string Name() const
    {
        SDL_RendererInfo info{};
        SDL_GetRendererInfo(m_renderer, &info);
        return info.name ? info.name : "?";
    }

    // CPU ms of `frames` frames.
    double Run(int frames)
    {
        const double start = ThreadCpuMs();
        for (int f = 0; f < frames; ++f)
            Frame();
        return ThreadCpuMs() - start;
    }

private:
    void Frame()
    {
        if (m_layout.moving)
            m_layout.Step();
        SDL_SetRenderDrawColor(m_renderer, 0, 0, 0, 255);
        SDL_RenderClear(m_renderer);
        const int sprites = static_cast<int>(m_layout.x.size());
        for (int i = 0; i < sprites; ++i) {
            const std::size_t k = static_cast<std::size_t>(i);
            const int cell = (m_frame / 6 + i) % kFrames;
            const SDL_Rect source{cell * kCell, 0, kCell, kCell};
            const SDL_Rect target{static_cast<int>(m_layout.x[k]) - kCell / 2,
                                  static_cast<int>(m_layout.y[k]) - kCell / 2, kCell, kCell};
            SDL_RenderCopy(m_renderer, m_texture, &source, &target);
        }
        SDL_RenderPresent(m_renderer);
        ++m_frame;
    }

    Layout m_layout;
    SDL_Window* m_window = nullptr;
    SDL_Renderer* m_renderer = nullptr;
    SDL_Texture* m_texture = nullptr;
    int m_frame = 0;
};

// The engine's window, renderer and scene: one world unit per pixel, origin
// at the window's bottom-left corner, each sprite under its own
// transformation group.
class EngineSide {
public:
    EngineSide(SceneKind kind, int sprites) : m_layout(kind, sprites), m_window(kWidth, kHeight)
    {
        Renderer::DisplayParameters parameters(kWidth, kHeight);
        parameters.window = &m_window;
        parameters.fullScreen = false;
        parameters.verticalSync = false;
        m_renderer = Renderer::OGLRenderer::Create(parameters);
        m_context = SDL_GL_GetCurrentContext();

        // The sheet goes through a file, as game sheets do.
        char folder[] = "/tmp/engine_bench_XXXXXX";
        const std::string path = std::string(mkdtemp(folder)) + "/sheet.bmp";
        std::vector<unsigned char> pixels = SheetPixels();
        SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormatFrom(pixels.data(), kCell * kFrames, kCell, 32,
                                                                  kCell * kFrames * 4, SDL_PIXELFORMAT_RGBA32);
        SDL_SaveBMP(surface, path.c_str());
        SDL_FreeSurface(surface);
        Core::Pointer<Renderer::ITexture> sheet = Renderer::CreateTexture(path.c_str(), false);
        std::remove(path.c_str());
        std::remove(folder);

        std::vector<Engine::SpriteFrame> frames;
        for (unsigned c = 0; c < kFrames; ++c)
            frames.push_back(Engine::SpriteFrame{c, 0, 0.1f});
        Core::Pointer<Engine::SpriteAnimation> animation(new Engine::SpriteAnimation(sheet, kCell, kCell, frames));

        m_scene = Core::Pointer<Engine::SceneGraph>(new Engine::SceneGraph(m_renderer.Get()));
        m_scene->SetViewCount(1);
        m_scene->SetCurrentView(0);
        Core::Pointer<Engine::TransformationGroup> mount(new Engine::TransformationGroup());
        const float distance = kHeight / 2.0f / 0.41421356f;
        mount->SetLocalMatrix(Math::Matrix4::Translation(kWidth / 2.0f, kHeight / 2.0f, distance));
        m_camera = Core::Pointer<Engine::Camera>(new Engine::Camera(45.0f, 1.0f, 10000.0f));
        mount->AddChild(m_camera);
        m_scene->AddChild(mount);
        m_viewport = Core::Pointer<Engine::Viewport>(new Engine::Viewport(0, 0, kWidth, kHeight, 0));

        for (int i = 0; i < sprites; ++i) {
            const std::size_t k = static_cast<std::size_t>(i);
            Core::Pointer<Engine::TransformationGroup> node(new Engine::TransformationGroup());
            node->SetLocalMatrix(Math::Matrix4::Translation(m_layout.x[k], m_layout.y[k], 0.0f));
            Core::Pointer<Engine::Sprite> sprite(new Engine::Sprite({animation}));
            sprite->SetCurrentFrameIndex(i % kFrames, true);
            sprite->Play(true);
            node->AddChild(sprite);
            m_scene->AddChild(node);
            m_mounts.push_back(node);
        }
    }
    ~EngineSide()
    {
        MakeCurrent();
        m_mounts.clear();
        m_scene.Reset();
    }
    EngineSide(const EngineSide&) = delete;
    EngineSide& operator=(const EngineSide&) = delete;

    // SDL's renderer takes its own context whenever it draws.
    void MakeCurrent() { SDL_GL_MakeCurrent(m_window.GetHandle(), m_context); }

    // CPU ms of `frames` frames; update and render shares added to the totals.
    double Run(int frames, double* update = nullptr, double* render = nullptr)
    {
        const std::uint64_t allocations = Core::GetThreadAllocationCount();
        const double start = ThreadCpuMs();
        for (int f = 0; f < frames; ++f) {
            const double begin = ThreadCpuMs();
            if (m_layout.moving) {
                m_layout.Step();
                for (std::size_t k = 0; k < m_mounts.size(); ++k)
                    m_mounts[k]->SetLocalMatrix(Math::Matrix4::Translation(m_layout.x[k], m_layout.y[k], 0.0f));
            }
            m_scene->UpdateScene(1.0f / 60.0f);
            const double updated = ThreadCpuMs();
            m_scene->RenderView(m_camera, m_viewport);
            const double rendered = ThreadCpuMs();
            m_renderer->Present();
            if (update)
                *update += updated - begin;
            if (render)
                *render += rendered - updated;
        }
        const double ms = ThreadCpuMs() - start;
        m_allocations = Core::GetThreadAllocationCount() - allocations;
        return ms;
    }

    // Blocks the last Run took through the engine's allocators.
    std::uint64_t GetAllocations() const { return m_allocations; }

private:
    Layout m_layout;
    PAL::Window m_window;
    Core::Pointer<Renderer::OGLRenderer> m_renderer;
    SDL_GLContext m_context = nullptr;
    Core::Pointer<Engine::SceneGraph> m_scene;
    Core::Pointer<Engine::Camera> m_camera;
    Core::Pointer<Engine::Viewport> m_viewport;
    std::vector<Core::Pointer<Engine::TransformationGroup>> m_mounts;
    std::uint64_t m_allocations = 0;
};

void BM_SdlRenderCopy(benchmark::State& state)
{
    const int sprites = static_cast<int>(state.range(0));
    const SceneKind kind = static_cast<SceneKind>(state.range(1));
    if (!HaveDisplay()) {
        state.SkipWithError("no display");
        return;
    }
    SdlSide sdl(kind, sprites);
    if (!sdl.IsOpen()) {
        state.SkipWithError("no SDL renderer");
        return;
    }
    state.SetLabel(std::string(kSceneNames[kind]) + ", SDL renderer " + sdl.Name());
    double cpu = 0.0;
    for (auto _ : state)
        cpu += sdl.Run(1);
    const double ms = cpu / static_cast<double>(state.iterations());
    g_sdlMs[{kind, sprites}] = ms;
    state.counters["cpu_ms_per_frame"] = ms;
}

void BM_EngineSprites(benchmark::State& state)
{
    const int sprites = static_cast<int>(state.range(0));
    const SceneKind kind = static_cast<SceneKind>(state.range(1));
    if (!HaveDisplay()) {
        state.SkipWithError("no display");
        return;
    }
    state.SetLabel(kSceneNames[kind]);
    EngineSide engine(kind, sprites);
    double cpu = 0.0, update = 0.0, render = 0.0;
    for (auto _ : state)
        cpu += engine.Run(1, &update, &render);
    const double n = static_cast<double>(state.iterations());
    g_engineMs[{kind, sprites}] = cpu / n;
    state.counters["cpu_ms_per_frame"] = cpu / n;
    state.counters["update_ms"] = update / n;
    state.counters["render_view_ms"] = render / n;
    // The last frame's, the scene long warm by then.
    engine.Run(1);
    state.counters["allocations_per_frame"] = static_cast<double>(engine.GetAllocations());
}

void SceneArgs(benchmark::internal::Benchmark* b)
{
    b->ArgNames({"sprites", "scene"});
    for (int kind = 0; kind < SCENE_KINDS; ++kind) {
        for (int sprites : kSizes)
            b->Args({sprites, kind});
    }
}

BENCHMARK(BM_SdlRenderCopy)->Apply(SceneArgs)->Unit(benchmark::kMillisecond)->MinTime(2.0);
BENCHMARK(BM_EngineSprites)->Apply(SceneArgs)->Unit(benchmark::kMillisecond)->MinTime(2.0);

double Median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    const std::size_t n = values.size();
    return n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2.0;
}

// Paired rounds for every scene and size; prints one line each.
void RunRounds(int rounds, int frameOption, const std::string& onlyScene, int onlySprites)
{
    if (rounds <= 0 || !HaveDisplay())
        return;
    std::printf("\nPaired rounds: %d per row, each side drawing the frames of a round right after the other\n"
                "(order alternating), CPU ms per frame of the drawing thread; medians over the rounds.\n",
                rounds);
    std::printf("%-7s %8s %7s %10s %10s %12s %10s %10s %14s\n", "scene", "sprites", "frames", "engine ms", "SDL ms",
                "median ratio", "min ratio", "max ratio", "engine allocs");
    // When a process's first pair of sides draws 10,000 sprites, SDL's frames
    // take eight times their usual time for as long as the pair lives (Mesa
    // 22.3 llvmpipe); a small pair drawn first keeps them at their usual time.
    {
        EngineSide engine(EDGE, 1000);
        SdlSide sdl(EDGE, 1000);
        engine.MakeCurrent();
        engine.Run(10);
        sdl.Run(10);
    }
    for (int kind = 0; kind < SCENE_KINDS; ++kind) {
        if (!onlyScene.empty() && onlyScene != kSceneNames[kind])
            continue;
        for (int sprites : kSizes) {
            if (onlySprites > 0 && onlySprites != sprites)
                continue;
            const int frames = frameOption > 0 ? frameOption : std::max(10, 200000 / sprites);
            EngineSide engine(static_cast<SceneKind>(kind), sprites);
            SdlSide sdl(static_cast<SceneKind>(kind), sprites);
            if (!sdl.IsOpen()) {
                std::printf("no SDL renderer\n");
                return;
            }
            // Warm both: caches, pools, the driver's buffers.
            engine.MakeCurrent();
            engine.Run(frames);
            sdl.Run(frames);
            std::vector<double> engineMs, sdlMs, ratios;
            std::uint64_t allocations = 0;
            for (int r = 0; r < rounds; ++r) {
                double e = 0.0, s = 0.0;
                if (r % 2 == 0) {
                    s = sdl.Run(frames);
                    engine.MakeCurrent();
                    e = engine.Run(frames);
                } else {
                    engine.MakeCurrent();
                    e = engine.Run(frames);
                    s = sdl.Run(frames);
                }
                allocations += engine.GetAllocations();
                engineMs.push_back(e / frames);
                sdlMs.push_back(s / frames);
                ratios.push_back(e / s);
            }
            std::printf("%-7s %8d %7d %10.3f %10.3f %12.3f %10.3f %10.3f %14llu\n", kSceneNames[kind], sprites,
                        frames, Median(engineMs), Median(sdlMs), Median(ratios),
                        *std::min_element(ratios.begin(), ratios.end()),
                        *std::max_element(ratios.begin(), ratios.end()),
                        static_cast<unsigned long long>(allocations));
            std::fflush(stdout);
        }
    }
    std::printf("(goal: median ratio <= 1; engine allocs: blocks the engine took in all the rounds' frames, "
                "after warming, goal 0)\n");
}

// Takes --name=value out of the arguments; fallback when it is not there.
std::string TakeOption(int& argc, char** argv, const char* name, const char* fallback)
{
    const std::size_t length = std::strlen(name);
    std::string value = fallback;
    int out = 1;
    for (int i = 1; i < argc; ++i) {
        if (std::strncmp(argv[i], name, length) == 0 && argv[i][length] == '=')
            value = argv[i] + length + 1;
        else
            argv[out++] = argv[i];
    }
    argc = out;
    return value;
}

} // namespace

int main(int argc, char** argv)
{
    const int rounds = std::atoi(TakeOption(argc, argv, "--rounds", "9").c_str());
    const int frames = std::atoi(TakeOption(argc, argv, "--frames", "0").c_str());
    const std::string scene = TakeOption(argc, argv, "--scene", "");
    const int sprites = std::atoi(TakeOption(argc, argv, "--sprites", "0").c_str());
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    Math::CreateScratchBoxes();
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    for (const auto& engine : g_engineMs) {
        const auto sdl = g_sdlMs.find(engine.first);
        if (engine.second > 0.0 && sdl != g_sdlMs.end() && sdl->second > 0.0) {
            std::printf("%s, %d sprites, CPU ms per frame: engine %.3f, SDL_RenderCopy %.3f, ratio %.3f (goal <= 1)\n",
                        kSceneNames[engine.first.first], engine.first.second, engine.second, sdl->second,
                        engine.second / sdl->second);
        }
    }
    RunRounds(rounds, frames, scene, sprites);
    Math::DestroyScratchBoxes();
    return 0;
}
