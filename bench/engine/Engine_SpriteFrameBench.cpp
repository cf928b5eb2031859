// One frame of N animated sprites (1,000 and 10,000) through the scene
// graph, the render queue and the OpenGL renderer, against SDL2's own 2D
// renderer drawing the same N textured quads with SDL_RenderCopy. Needs a
// display (run under xvfb-run). Prints both CPU times per frame and their
// ratio for each N.
#include <benchmark/benchmark.h>

#include <SDL.h>

#include <cstdio>
#include <cstdlib>
#include <map>
#include <ctime>
#include <string>
#include <vector>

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

// CPU ms per frame by sprite count.
std::map<int, double> g_engineMs;
std::map<int, double> g_sdlMs;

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

// Where sprite i stands, spread over the window.
void Place(int i, float& x, float& y)
{
    x = static_cast<float>((i * 37) % kWidth);
    y = static_cast<float>((i * 91) % kHeight);
}

bool HaveDisplay()
{
    return std::getenv("DISPLAY") != nullptr && PAL::InitVideo();
}

void BM_SdlRenderCopy(benchmark::State& state)
{
    const int sprites = static_cast<int>(state.range(0));
    if (!HaveDisplay()) {
        state.SkipWithError("no display");
        return;
    }
    SDL_Window* window = SDL_CreateWindow("sdl", 0, 0, kWidth, kHeight, SDL_WINDOW_HIDDEN);
    SDL_Renderer* renderer = window ? SDL_CreateRenderer(window, -1, SDL_RENDERER_ACCELERATED) : nullptr;
    if (!renderer) {
        state.SkipWithError("no SDL renderer");
        if (window)
            SDL_DestroyWindow(window);
        return;
    }
    std::vector<unsigned char> pixels = SheetPixels();
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormatFrom(pixels.data(), kCell * kFrames, kCell, 32,
                                                              kCell * kFrames * 4, SDL_PIXELFORMAT_RGBA32);
    SDL_Texture* texture = SDL_CreateTextureFromSurface(renderer, surface);
    SDL_FreeSurface(surface);
    SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
    SDL_RendererInfo info{};
    SDL_GetRendererInfo(renderer, &info);
    state.SetLabel(std::string("SDL renderer ") + info.name);

    int frame = 0;
    double cpu = 0.0;
    for (auto _ : state) {
        const double start = ThreadCpuMs();
        SDL_SetRenderDrawColor(renderer, 0, 0, 0, 255);
        SDL_RenderClear(renderer);
        for (int i = 0; i < sprites; ++i) {
            float x, y;
            Place(i, x, y);
            const int cell = (frame / 6 + i) % kFrames;
            const SDL_Rect source{cell * kCell, 0, kCell, kCell};
            const SDL_Rect target{static_cast<int>(x) - kCell / 2, static_cast<int>(y) - kCell / 2, kCell, kCell};
            SDL_RenderCopy(renderer, texture, &source, &target);
        }
        SDL_RenderPresent(renderer);
        cpu += ThreadCpuMs() - start;
        ++frame;
    }
    g_sdlMs[sprites] = cpu / static_cast<double>(state.iterations());
    state.counters["cpu_ms_per_frame"] = g_sdlMs[sprites];
    SDL_DestroyTexture(texture);
    SDL_DestroyRenderer(renderer);
    SDL_DestroyWindow(window);
}

void BM_EngineSprites(benchmark::State& state)
{
    const int sprites = static_cast<int>(state.range(0));
    if (!HaveDisplay()) {
        state.SkipWithError("no display");
        return;
    }
    Math::CreateScratchBoxes();
    {
        PAL::Window window(kWidth, kHeight);
        Renderer::DisplayParameters parameters(kWidth, kHeight);
        parameters.window = &window;
        parameters.fullScreen = false;
        parameters.verticalSync = false;
        Core::Pointer<Renderer::OGLRenderer> renderer = Renderer::OGLRenderer::Create(parameters);

        // The sheet goes through a file, as game sheets do.
        char folder[] = "/tmp/engine_bench_XXXXXX";
        const std::string path = std::string(mkdtemp(folder)) + "/sheet.bmp";
        std::vector<unsigned char> pixels = SheetPixels();
        SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormatFrom(pixels.data(), kCell * kFrames, kCell, 32,
                                                                  kCell * kFrames * 4, SDL_PIXELFORMAT_RGBA32);
        SDL_SaveBMP(surface, path.c_str());
        SDL_FreeSurface(surface);
        Core::Pointer<Renderer::ITexture> sheet = Renderer::CreateTexture(path.c_str(), false);

        std::vector<Engine::SpriteFrame> frames;
        for (unsigned c = 0; c < kFrames; ++c)
            frames.push_back(Engine::SpriteFrame{c, 0, 0.1f});
        Core::Pointer<Engine::SpriteAnimation> animation(new Engine::SpriteAnimation(sheet, kCell, kCell, frames));

        Core::Pointer<Engine::SceneGraph> scene(new Engine::SceneGraph(renderer.Get()));
        scene->SetViewCount(1);
        scene->SetCurrentView(0);
        // One world unit per pixel, origin at the bottom-left corner.
        Core::Pointer<Engine::TransformationGroup> mount(new Engine::TransformationGroup());
        const float distance = kHeight / 2.0f / 0.41421356f;
        mount->SetLocalMatrix(Math::Matrix4::Translation(kWidth / 2.0f, kHeight / 2.0f, distance));
        Core::Pointer<Engine::Camera> camera(new Engine::Camera(45.0f, 1.0f, 10000.0f));
        mount->AddChild(camera);
        scene->AddChild(mount);
        Core::Pointer<Engine::Viewport> viewport(new Engine::Viewport(0, 0, kWidth, kHeight, 0));

        for (int i = 0; i < sprites; ++i) {
            Core::Pointer<Engine::TransformationGroup> node(new Engine::TransformationGroup());
            float x, y;
            Place(i, x, y);
            node->SetLocalMatrix(Math::Matrix4::Translation(x, y, 0.0f));
            Core::Pointer<Engine::Sprite> sprite(new Engine::Sprite({animation}));
            sprite->SetCurrentFrameIndex(i % kFrames, true);
            sprite->Play(true);
            node->AddChild(sprite);
            scene->AddChild(node);
        }

        double cpu = 0.0, update = 0.0, render = 0.0;
        for (auto _ : state) {
            const double start = ThreadCpuMs();
            scene->UpdateScene(1.0f / 60.0f);
            const double updated = ThreadCpuMs();
            scene->RenderView(camera, viewport);
            const double rendered = ThreadCpuMs();
            renderer->Present();
            const double end = ThreadCpuMs();
            cpu += end - start;
            update += updated - start;
            render += rendered - updated;
        }
        const double n = static_cast<double>(state.iterations());
        g_engineMs[sprites] = cpu / n;
        state.counters["cpu_ms_per_frame"] = g_engineMs[sprites];
        state.counters["update_ms"] = update / n;
        state.counters["render_view_ms"] = render / n;
        scene.Reset();
    }
    Math::DestroyScratchBoxes();
}

BENCHMARK(BM_SdlRenderCopy)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond)->MinTime(2.0);
BENCHMARK(BM_EngineSprites)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond)->MinTime(2.0);

} // namespace

int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    for (const auto& engine : g_engineMs) {
        const auto sdl = g_sdlMs.find(engine.first);
        if (engine.second > 0.0 && sdl != g_sdlMs.end() && sdl->second > 0.0) {
            std::printf("%d sprites, CPU ms per frame: engine %.3f, SDL_RenderCopy %.3f, ratio %.3f (goal <= 1)\n",
                        engine.first, engine.second, sdl->second, engine.second / sdl->second);
        }
    }
    return 0;
}
