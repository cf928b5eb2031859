// The main level's heaviest moments, one frame at a time with a fixed step:
// a full wave of every minion kind with both players firing, and the troll
// fight of level 15. "Frame" is the game's whole update (actors, collision,
// physics, the scene and the draw calls it issues); "Update" the same without
// a viewport, so nothing is drawn; "Render" draws the frame again and presents
// it, which waits for the rasteriser. "StartUp" and "Restart" build the
// game and its level, and the level again.
#include "app/App_ApplicationSettings.h"
#include "framework/Quillworks_Camera.h"
#include "framework/Quillworks_FindObject.h"
#include "framework/Quillworks_GameObject.h"
#include "framework/Quillworks_Layer.h"
#include "framework/Quillworks_Random.h"
#include "framework/Quillworks_Sound.h"
#include "bench/playthrough/KELMIR_PlayClock.h"
#include "bench/playthrough/KELMIR_PlayedGame.h"
#include "game/players/KELMIR_DozeroClass.h"
#include "game/KELMIR_Keys.h"
#include "game/level/KELMIR_Level0Class.h"
#include "game/content/KELMIR_MyGame.h"
#include "game/content/KELMIR_MyLevelFactory.h"
#include "input/Input_KeyTable.h"
#include "input/Input_KeyboardSource.h"
#include "input/Input_MouseSource.h"
#include "math/Math_BoundingBox.h"
#include "math/Math_Matrix4.h"
#include "engine/Engine_Group.h"
#include "pal/PAL_Video.h"
#include "physics/Physics_PhysicsEngine.h"
#include "renderer/Renderer_IRenderer.h"

#include <benchmark/benchmark.h>
#if __has_include(<valgrind/callgrind.h>)
#include <valgrind/callgrind.h>
#else
#define CALLGRIND_START_INSTRUMENTATION
#define CALLGRIND_STOP_INSTRUMENTATION
#endif

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

const float kStep = 1.0f / 60.0f;

// The main level reseeds its random numbers from the calendar clock when it
// is built; held at one second, every run plays the same wave, so two runs
// (and two builds) measure the same frames.
const long kClockSeconds = 1;

class Keyboard : public Input::KeyboardSource {
public:
    unsigned char keys[256] = {};
    void ReadKeys(unsigned char held[256]) override
    {
        for (int i = 0; i < 256; ++i)
            held[i] = keys[i];
    }
    bool IsCapsLockOn() override { return false; }
    bool IsNumLockOn() override { return true; }
    void Set(int engineKey, bool down)
    {
        const int vk = Input::KeyCodeToVirtualKey(engineKey);
        if (vk >= 0 && vk < 256)
            keys[vk] = down ? 1 : 0;
    }
};

class Mouse : public Input::MouseSource {
public:
    int x = 900, y = 600;
    bool buttons[3] = {};
    void ReadCursor(int& outX, int& outY) override { outX = x, outY = y; }
    void MoveCursor(int newX, int newY) override { x = newX, y = newY; }
    bool IsButtonHeld(int button) override { return button >= 0 && button < 3 && buttons[button]; }
    bool GetClientArea(Input::WindowHandle, int& left, int& top, int& width, int& height) override
    {
        left = 0, top = 0, width = 1024, height = 768;
        return true;
    }
    void ShowCursor(bool) override {}
    bool IsCursorVisible() override { return false; }
};

const char* const kMinionMasters[] = {"mgeometrash", "mquadripectoral", "mexyour", "mexyournot", "mand", "mandnot"};
const char* const kMinionNames[] = {"geometrash", "quadripectoral", "exyour", "exyournot", "and", "andnot"};

// The main level with both players in it, held at one level: no waves of
// its own, the clock never runs out.
class Scene {
public:
    // Scripted: nothing spawned; the caller brings each kind in.
    enum Kind { FullWave, TrollFight, Scripted };

    // A seed other than 0 replaces the clock's seed the level was made with.
    explicit Scene(Kind kind, unsigned int seed = 0) : m_kind(kind)
    {
        Input::SetKeyboardSource(&m_keyboard);
        Input::SetMouseSource(&m_mouse);
        char pattern[] = "/tmp/kelmir_bench_XXXXXX";
        m_dir = mkdtemp(pattern) ? pattern : "/tmp";
        m_game = NewPlayedGame(0, m_dir);
        m_game->tutorial = false;
        m_game->player1Character = 0; // the flame: a shot every frame
        m_game->RunFrame();
        if (seed)
            Quillworks::SeedRandom(seed);
        Frames(2);
        // Player 2 joins with Enter and confirms the offered character.
        for (int i = 0; i < 2; ++i) {
            m_keyboard.Set(Keys::Enter, true);
            Frames(1);
            m_keyboard.Set(Keys::Enter, false);
            Frames(1);
        }
        Frames(3);
        Level0Class* level = Level();
        if (level) {
            level->progress.level = kind == TrollFight ? 15 : 9;
            for (int& quota : level->progress.quota)
                quota = 0;
            level->progress.endTime = 1 << 30;
            level->progress.bossSpawned = true;
        }
        if (kind == TrollFight && level) {
            level->SpawnTroll(0, 400);
            // Level 15's own minions come with the troll.
            m_perKind[3] = 15;
            m_perKind[5] = 10;
        } else if (kind == FullWave) {
            for (int& n : m_perKind)
                n = 12;
        }
        TopUp();
        // Both fire: player 1 holds K and turns, player 2 holds the button.
        m_keyboard.Set(Keys::K, true);
        m_keyboard.Set(Keys::J, true);
        m_mouse.buttons[0] = true;
        Frames(30);
    }

    ~Scene()
    {
        m_game->Shutdown();
        m_game.Reset();
        Input::SetKeyboardSource(nullptr);
        Input::SetMouseSource(nullptr);
        std::remove((m_dir + "/Saves/savefile.sav").c_str());
        rmdir((m_dir + "/Saves").c_str());
        rmdir(m_dir.c_str());
    }

    bool Ready() const
    {
        return Level() && Quillworks::FindObject<DozeroClass>("dozero1") &&
               Quillworks::FindObject<DozeroClass>("dozero2") &&
               (m_kind != TrollFight || Count("troll") == 1);
    }

    void Frames(int count)
    {
        for (int i = 0; i < count; ++i)
            m_game->Update(kStep);
    }

    // Keeps the moment going: every kind back to its number on a ring
    // around the players, both players at full health, the troll alive.
    void TopUp()
    {
        Level0Class* level = Level();
        if (!level)
            return;
        for (int k = 0; k < 6; ++k)
            for (int n = Count(kMinionNames[k]); n < m_perKind[k]; ++n) {
                const float a = 0.37f * float(k * 12 + n);
                const int x = int(450.0f * std::cos(a)), y = int(330.0f * std::sin(a));
                if (k == 0) level->SpawnGeometrash(x, y);
                if (k == 1) level->SpawnQuadripectoral(x, y);
                if (k == 2) level->SpawnExYour(x, y);
                if (k == 3) level->SpawnExYourNot(x, y);
                if (k == 4) level->SpawnAnd(x, y);
                if (k == 5) level->SpawnAndNot(x, y);
            }
        for (const char* name : {"dozero1", "dozero2"})
            if (DozeroClass* player = Quillworks::FindObject<DozeroClass>(name))
                player->health = player->maxHealth;
        if (m_kind == TrollFight && Count("troll") == 0)
            level->SpawnTroll(0, 400);
    }

    // From now on TopUp keeps `count` minions of the kind (0 to 5).
    void Keep(int kind, int count) { m_perKind[kind] = count; }
    Keyboard& HeldKeys() { return m_keyboard; }
    Mouse& HeldMouse() { return m_mouse; }

    int Objects() const
    {
        int n = 0;
        if (Level0Class* level = Level())
            for (unsigned int i = 0; i < level->GetLayersCount(); ++i)
                n += level->GetLayer(i)->GetGameObjectsCount();
        return n;
    }

    Level0Class* Level() const { return dynamic_cast<Level0Class*>(m_game->GetCurrentLevel()); }
    MyGame* Game() const { return m_game.Get(); }

    static int Count(const char* name)
    {
        std::vector<Quillworks::GameObject*> found;
        Quillworks::GetGameObjectsByName(name, found);
        return int(found.size());
    }

private:
    Kind m_kind;
    Keyboard m_keyboard;
    Mouse m_mouse;
    Core::Pointer<MyGame> m_game;
    std::string m_dir;
    int m_perKind[6] = {};
};

void Counters(benchmark::State& state, Scene& scene)
{
    int minions = 0;
    for (const char* name : kMinionNames)
        minions += Scene::Count(name);
    state.counters["minions"] = minions;
    state.counters["objects"] = scene.Objects();
    state.counters["flames"] = Scene::Count("binaryflame");
    state.counters["arrows"] = Scene::Count("vectorarrow");
}

// Runs the moment frame after frame, topping it up once a second outside
// the timing; without a viewport nothing is drawn.
void Run(benchmark::State& state, bool draw)
{
    Scene scene(static_cast<Scene::Kind>(state.range(0)));
    if (!scene.Ready()) {
        state.SkipWithError("the scene did not come together");
        return;
    }
    if (!draw)
        while (scene.Level()->GetViewportsCount() > 0)
            scene.Level()->RemoveViewport(scene.Level()->GetViewport(0));
    int frame = 0;
    for (auto _ : state) {
        if (++frame % 60 == 0) {
            state.PauseTiming();
            scene.TopUp();
            state.ResumeTiming();
        }
        scene.Game()->Update(kStep);
    }
    Counters(state, scene);
}

void Frame(benchmark::State& state) { Run(state, true); }

// The same frame with the level's viewport taken away: the game's update
// without any drawing.
void Update(benchmark::State& state) { Run(state, false); }

void Render(benchmark::State& state)
{
    Scene scene(static_cast<Scene::Kind>(state.range(0)));
    if (!scene.Ready()) {
        state.SkipWithError("the scene did not come together");
        return;
    }
    int frame = 0;
    for (auto _ : state) {
        state.PauseTiming();
        if (++frame % 60 == 0)
            scene.TopUp();
        scene.Game()->Update(kStep);
        scene.Game()->GetRenderer()->Present();
        state.ResumeTiming();
        scene.Level()->Render(kStep);
        scene.Game()->GetRenderer()->Present();
    }
    Counters(state, scene);
}

void Names(benchmark::internal::Benchmark* b)
{
    b->ArgName("troll")->Arg(Scene::FullWave)->Arg(Scene::TrollFight)->Unit(benchmark::kMicrosecond);
}
BENCHMARK(Frame)->Apply(Names)->MinTime(3.0);
BENCHMARK(Update)->Apply(Names)->MinTime(3.0);
BENCHMARK(Render)->Apply(Names)->MinTime(3.0);


// What a game test pays before its first frame of play: the game (window,
// renderer, sound) and its main level built by the first frame; and a
// restart of that level, which the actor tests make for every case.
// The injected keyboard and mouse and a save folder, for a game made here.
class BenchSetting {
public:
    BenchSetting()
    {
        Input::SetKeyboardSource(&m_keyboard);
        Input::SetMouseSource(&m_mouse);
        char pattern[] = "/tmp/kelmir_bench_XXXXXX";
        dir = mkdtemp(pattern) ? pattern : "/tmp";
    }
    ~BenchSetting()
    {
        Input::SetKeyboardSource(nullptr);
        Input::SetMouseSource(nullptr);
        std::remove((dir + "/Saves/savefile.sav").c_str());
        rmdir((dir + "/Saves").c_str());
        rmdir(dir.c_str());
    }
    std::string dir;

private:
    Keyboard m_keyboard;
    Mouse m_mouse;
};

void StartUp(benchmark::State& state)
{
    BenchSetting setting;
    for (auto _ : state) {
        Core::Pointer<MyGame> game = NewPlayedGame(0, setting.dir);
        game->RunFrame();
        state.PauseTiming();
        game->Shutdown();
        game.Reset();
        state.ResumeTiming();
    }
}
BENCHMARK(StartUp)->Unit(benchmark::kMillisecond)->MinTime(3.0);

void Restart(benchmark::State& state)
{
    Scene scene(Scene::FullWave);
    if (!scene.Ready()) {
        state.SkipWithError("the scene did not come together");
        return;
    }
    for (auto _ : state) {
        scene.Game()->RestartLevel();
        scene.Game()->Update(kStep);
    }
}
BENCHMARK(Restart)->Unit(benchmark::kMillisecond)->MinTime(3.0);

// FNV-1a over the values of a frame's state, field by field, so that no
// padding or pointer of a struct can creep in.
class Digest {
public:
    void Add(const void* data, std::size_t size)
    {
        const unsigned char* p = static_cast<const unsigned char*>(data);
        for (std::size_t i = 0; i < size; ++i)
            m_value = (m_value ^ p[i]) * 1099511628211ull;
    }
    void Add(float value) { Add(&value, sizeof value); }
    void Add(int value) { Add(&value, sizeof value); }
    void Add(std::uint64_t value) { Add(&value, sizeof value); }
    void Add(bool value)
    {
        const unsigned char byte = value ? 1 : 0;
        Add(&byte, 1);
    }
    void Add(const Math::Vector2D& v) { Add(v.x), Add(v.y); }
    void Add(const Math::Vector3D& v) { Add(v.x), Add(v.y), Add(v.z); }
    void Add(const Math::Matrix4& m)
    {
        for (float f : m.m)
            Add(f);
    }
    void Add(const Math::BoundingBox& box)
    {
        Add(box.center);
        for (const Math::Vector3D& corner : box.corners)
            Add(corner);
        for (const Math::Plane& plane : box.planes) {
            Add(plane.point), Add(plane.normal);
            Add(plane.a), Add(plane.b), Add(plane.c), Add(plane.d);
        }
    }
    std::uint64_t Value() const { return m_value; }

private:
    std::uint64_t m_value = 1469598103934665603ull;
};

void AddNode(Digest& d, const Engine::Node* node)
{
    if (!node)
        return;
    d.Add(node->GetStoredWorldMatrix());
    d.Add(node->GetBoundingVolume().GetWorldBox());
    d.Add(node->IsVisible());
    if (node->IsGroupNode())
        for (const auto& child : static_cast<const Engine::Group*>(node)->GetChildren())
            AddNode(d, child.Get());
}

// Every body's pose and velocity, every contact, every object's transform
// and scene nodes, and the pixels drawn: one digest per frame, so two
// builds can be compared frame by frame (--trace=FRAMES).
int Trace(int frames)
{
    Scene scene(Scene::FullWave, 1);
    if (!scene.Ready())
        return 1;
    Digest all;
    std::vector<std::uint8_t> pixels;
    for (int frame = 1; frame <= frames; ++frame) {
        if (frame % 60 == 0)
            scene.TopUp();
        scene.Game()->Update(kStep);
        Digest d, bodies, nodes, image;
        const Physics2D::PhysicsEngine* world = scene.Game()->GetPhysicsEngine();
        for (const auto& b : world->GetRigidBodyList()) {
            if (!b.Get())
                continue;
            bodies.Add(b->GetPosition());
            bodies.Add(b->GetOrientationRadians());
            bodies.Add(b->GetVelocity());
            bodies.Add(b->GetAngularVelocityRadians());
        }
        for (const auto& c : world->GetContacts()) {
            bodies.Add(c->GetBody1() ? c->GetBody1()->GetPosition() : Math::Point2D());
            bodies.Add(c->GetBody2() ? c->GetBody2()->GetPosition() : Math::Point2D());
            bodies.Add(c->GetDepth());
        }
        Level0Class* level = scene.Level();
        for (unsigned int i = 0; i < level->GetLayersCount(); ++i) {
            std::vector<Quillworks::GameObject*> objects;
            level->GetLayer(i)->GetGameObjects(objects);
            for (const Quillworks::GameObject* o : objects) {
                nodes.Add(o->GetID());
                // A sound follows its requester only while its voice plays,
                // and the voice plays out on the audio device's clock, not
                // the fixed step: where a sound stands differs from run to
                // run, and nothing but the sound itself reads it.
                if (dynamic_cast<const Quillworks::Sound*>(o))
                    continue;
                nodes.Add(o->GetPosition());
                nodes.Add(o->GetRotationAngle());
                AddNode(nodes, o->GetNode().Get());
            }
        }
        scene.Game()->GetRenderer()->ReadPixels(pixels);
        image.Add(pixels.data(), pixels.size());
        for (const Digest* part : {&bodies, &nodes, &image})
            d.Add(part->Value());
        all.Add(d.Value());
        std::printf("%d %016llx %016llx %016llx %d\n", frame, static_cast<unsigned long long>(bodies.Value()),
                    static_cast<unsigned long long>(nodes.Value()), static_cast<unsigned long long>(image.Value()),
                    scene.Objects());
    }
    std::printf("all %016llx\n", static_cast<unsigned long long>(all.Value()));
    return 0;
}

// The update alone for a number of frames after the moment has come
// together, with nothing else in the run, for profilers (--frames=N, or
// --frames=N,troll for the troll fight). Prints the CPU time per frame.
int Frames(const char* arg)
{
    const int frames = std::atoi(arg);
    Scene scene(std::strstr(arg, "troll") ? Scene::TrollFight : Scene::FullWave);
    if (!scene.Ready() || frames <= 0)
        return 1;
    while (scene.Level()->GetViewportsCount() > 0)
        scene.Level()->RemoveViewport(scene.Level()->GetViewport(0));
    double total = 0;
    // Under callgrind (--instr-atstart=no) only these frames are counted,
    // not the drawn frames that build the moment.
    CALLGRIND_START_INSTRUMENTATION;
    for (int frame = 1; frame <= frames; ++frame) {
        if (frame % 60 == 0)
            scene.TopUp();
        timespec a, b;
        clock_gettime(CLOCK_THREAD_CPUTIME_ID, &a);
        scene.Game()->Update(kStep);
        clock_gettime(CLOCK_THREAD_CPUTIME_ID, &b);
        total += double(b.tv_sec - a.tv_sec) * 1e6 + double(b.tv_nsec - a.tv_nsec) * 1e-3;
    }
    CALLGRIND_STOP_INSTRUMENTATION;
    std::printf("%d frames, %.0f us per frame\n", frames, total / frames);
    return 0;
}

double Seconds(const timespec& a, const timespec& b)
{
    return double(b.tv_sec - a.tv_sec) + double(b.tv_nsec - a.tv_nsec) * 1e-9;
}

double Now(timespec& t)
{
    clock_gettime(CLOCK_MONOTONIC, &t);
    return double(t.tv_sec) + double(t.tv_nsec) * 1e-9;
}

// The main level built from the menu, as a player's choice builds it: the
// frame that goes there, timed on the wall clock.
double MainLevelBuild()
{
    BenchSetting setting;
    Core::Pointer<MyGame> game = NewPlayedGame(MyLevelFactory::Menu, setting.dir);
    game->tutorial = false;
    game->RunFrame();
    game->Update(kStep);
    timespec a, b, cpuA, cpuB, pA, pB;
    Now(a);
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &pA);
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &cpuA);
    game->GoToLevel(MyLevelFactory::Level0);
    game->Update(kStep);
    game->GetRenderer()->Present();
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &cpuB);
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &pB);
    Now(b);
    std::printf("main level built from the menu: main thread's CPU time %.3f s, the process's (picture workers "
                "too) %.3f s\n",
                Seconds(cpuA, cpuB), Seconds(pA, pB));
    game->Shutdown();
    game.Reset();
    return Seconds(a, b);
}

// Frame gaps in play (--gaps[=RUNS]): two players firing at the main level
// while, one after another, each minion kind, both players' bombs, the
// pause and two bosses appear for the first time. Each frame is the update
// and the present, at the fixed step, timed on the wall clock; a picture
// read in play shows as a long gap at its first appearance. Prints the main
// level's build time from the menu, then the worst gap, the 99th percentile
// and the gaps over 50 ms of each run, and the five worst frames.
int Gaps(const char* arg)
{
    const int runs = std::max(1, std::atoi(arg));
    for (int run = 0; run < runs; ++run) {
        std::printf("main level built from the menu in %.3f s\n", MainLevelBuild());
        Scene scene(Scene::Scripted, 1);
        if (!scene.Ready())
            return 1;
        struct Gap {
            double seconds;
            int frame;
            int since; // frames after the last event
            const char* what;
        };
        std::vector<Gap> gaps;
        // The first presents flush what the scene's setup drew unshown.
        for (int i = 0; i < 30; ++i) {
            scene.Game()->Update(kStep);
            scene.Game()->GetRenderer()->Present();
        }
        const char* what = "the start";
        int since = 0;
        const int frames = 40 * 60;
        timespec t, cpu;
        double last = Now(t);
        std::vector<double> cpuSeconds;
        for (int frame = 1; frame <= frames; ++frame) {
            const int second = frame / 60, within = frame % 60;
            const char* const before = what;
            // A kind every two seconds from the second second on.
            if (within == 0 && second >= 2 && second <= 12 && second % 2 == 0) {
                scene.Keep(second / 2 - 1, 4);
                scene.TopUp();
                what = kMinionNames[second / 2 - 1];
            }
            if (second == 14 && within == 0)
                scene.HeldKeys().Set(Keys::N, true), what = "player 1's bomb";
            if (second == 14 && within == 1)
                scene.HeldKeys().Set(Keys::N, false);
            if (second == 16 && within == 0)
                scene.HeldMouse().buttons[Buttons::Right] = true, what = "player 2's bomb";
            if (second == 16 && within == 1)
                scene.HeldMouse().buttons[Buttons::Right] = false;
            if ((second == 19 || second == 22) && within <= 1) {
                scene.HeldKeys().Set(Keys::Escape, within == 0);
                what = second == 19 ? "pause" : "resume";
            }
            if (second == 25 && within == 0 && scene.Level())
                scene.Level()->SpawnBoss(0, 300), what = "boss";
            if (second == 31 && within == 0 && scene.Level())
                scene.Level()->SpawnTroll(0, 400), what = "troll";
            if (within == 30)
                scene.TopUp();
            since = what == before ? since + 1 : 0;
            clock_gettime(CLOCK_THREAD_CPUTIME_ID, &cpu);
            const timespec cpuBefore = cpu;
            scene.Game()->Update(kStep);
            scene.Game()->GetRenderer()->Present();
            const double now = Now(t);
            clock_gettime(CLOCK_THREAD_CPUTIME_ID, &cpu);
            cpuSeconds.push_back(Seconds(cpuBefore, cpu));
            gaps.push_back({now - last, frame, since, what});
            last = now;
        }
        std::vector<double> sorted;
        int over = 0;
        for (const Gap& g : gaps) {
            sorted.push_back(g.seconds);
            over += g.seconds > 0.050 ? 1 : 0;
        }
        std::sort(sorted.begin(), sorted.end());
        std::printf("run %d: %d frames, worst gap %.1f ms, p99 %.1f ms, median %.1f ms, %d gaps over 50 ms\n",
                    run + 1, frames, sorted.back() * 1e3, sorted[sorted.size() * 99 / 100] * 1e3,
                    sorted[sorted.size() / 2] * 1e3, over);
        // The main thread's own time a frame: what other programs on a
        // busy machine take from the wall clock is not in it.
        std::sort(cpuSeconds.begin(), cpuSeconds.end());
        std::printf("  main thread's CPU time a frame: worst %.1f ms, p99 %.1f ms, median %.1f ms\n",
                    cpuSeconds.back() * 1e3, cpuSeconds[cpuSeconds.size() * 99 / 100] * 1e3,
                    cpuSeconds[cpuSeconds.size() / 2] * 1e3);
        std::sort(gaps.begin(), gaps.end(), [](const Gap& a, const Gap& b) { return a.seconds > b.seconds; });
        for (int i = 0; i < 5; ++i)
            std::printf("  frame %d: %.1f ms, %d frames after %s\n", gaps[i].frame, gaps[i].seconds * 1e3,
                        gaps[i].since, gaps[i].what);
    }
    return 0;
}

} // namespace

int main(int argc, char** argv)
{
    PlayClock::Hold(kClockSeconds);
    if (std::getenv("DISPLAY") == nullptr || !PAL::InitVideo()) {
        std::fprintf(stderr, "game_bench needs a display (run it under xvfb-run)\n");
        return 1;
    }
    if (argc > 1 && std::strncmp(argv[1], "--trace=", 8) == 0)
        return Trace(std::atoi(argv[1] + 8));
    if (argc > 1 && std::strncmp(argv[1], "--frames=", 9) == 0)
        return Frames(argv[1] + 9);
    if (argc > 1 && std::strncmp(argv[1], "--gaps", 6) == 0)
        return Gaps(argv[1][6] == '=' ? argv[1] + 7 : "1");
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
