// One framework update (layer pass over the game objects, physics, the
// collision pass, contacts, transforms and the scene update) of N moving
// circles with rigid bodies in one layer of 2000 x 2000 (cells of 100).
// Timed in CPU time: the machines it runs on are shared.
// Needs a display (run under xvfb-run); nothing is drawn: the level has no
// viewport.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>

#include "collision/Collision_CollisionActor.h"
#include "collision/Collision_CollisionEngine.h"
#include "collision/Collision_CollisionFrame.h"
#include "collision/dynamic/Collision_DynamicObject.h"
#include "framework/Quillworks_Game.h"
#include "framework/Quillworks_GameObject.h"
#include "framework/Quillworks_Layer.h"
#include "framework/Quillworks_Level.h"
#include "pal/PAL_Video.h"

namespace {

// A small fixed generator so every run sees the same world.
struct Lcg {
    uint32_t state = 12345u;
    float Next(float lo, float hi)
    {
        state = state * 1664525u + 1013904223u;
        return lo + (hi - lo) * float(state >> 8) / float(1u << 24);
    }
};

// Keeps its body inside the layer by turning its velocity at the edges.
class Mover : public Quillworks::GameObject {
public:
    void ScriptUpdate(float dt) override
    {
        (void)dt;
        Math::Vector2D v;
        if (!GetVelocity(v))
            return;
        const Math::Point2D& p = GetPosition();
        bool turned = false;
        if ((p.x < 20.0f && v.x < 0.0f) || (p.x > 1980.0f && v.x > 0.0f))
            v.x = -v.x, turned = true;
        if ((p.y < 20.0f && v.y < 0.0f) || (p.y > 1980.0f && v.y > 0.0f))
            v.y = -v.y, turned = true;
        if (turned)
            SetVelocity(v);
    }
};

class MoversLevel : public Quillworks::Level {
public:
    explicit MoversLevel(int n) : m_count(n) {}
    void OnStart() override
    {
        Quillworks::Game* game = Quillworks::Game::GetInstance();
        Collision2D::CollisionActor* actor = new Collision2D::CollisionActor();
        Collision2D::CollisionAnimation* animation = new Collision2D::CollisionAnimation();
        Collision2D::CollisionFrame* frame = new Collision2D::CollisionFrame();
        frame->SetBoundingRectangle(Collision2D::QuillRect(10, -10, 10, -10), true);
        frame->AddCircle(Math::Point2D(0, 0), 10.0f, 1, true);
        animation->AddCollisionFrame(frame);
        actor->AddCollisionAnimation(animation);
        game->AddCollisionAssets(actor);

        Quillworks::Layer* layer = new Quillworks::Layer(0.0f);
        AddLayer(layer);
        game->GetCollisionEngine()->SetLayerGrid(layer->GetCollisionLayerId(), Math::Point2D(0, 0), 2000, 2000, 100);
        Lcg random;
        const Physics2D::MassProperties mass(1.0f, 100.0f, Math::Point2D(0, 0));
        for (int k = 0; k < m_count; ++k) {
            Mover* mover = new Mover();
            mover->SetPosition(random.Next(20, 1980), random.Next(20, 1980));
            Collision2D::DynamicObject* circle = new Collision2D::DynamicObject();
            circle->AddCollisionData(actor, 0, 0);
            circle->SetCollisionType(1);
            circle->SetCanCollid(0, true);
            mover->AddCollision(circle, layer->GetCollisionLayerId());
            mover->AddPhysicalProperties(mass, 0);
            mover->SetVelocity(Math::Vector2D(random.Next(-120, 120), random.Next(-120, 120)));
            layer->AddGameObject(mover);
        }
    }

private:
    int m_count;
};

class MoversFactory : public Quillworks::LevelFactory {
public:
    explicit MoversFactory(int n) : m_count(n) {}
    unsigned int GetLevelsCount() override { return 1; }
    Quillworks::Level* CreateLevel(unsigned int) override { return new MoversLevel(m_count); }

private:
    int m_count;
};

class BenchGame : public Quillworks::Game {
public:
    BenchGame(Quillworks::LevelFactory* factory, const Engine::ApplicationSettings& settings)
        : Quillworks::Game(factory, settings, 0)
    {
    }
};

void BM_FrameworkUpdate(benchmark::State& state)
{
    if (std::getenv("DISPLAY") == nullptr || !PAL::InitVideo()) {
        state.SkipWithError("no display (run under xvfb-run)");
        return;
    }
    const int n = static_cast<int>(state.range(0));
    Engine::ApplicationSettings settings(64, 48);
    settings.fullScreen = 0;
    settings.verticalSync = 0;
    Core::Pointer<BenchGame> game(new BenchGame(new MoversFactory(n), settings));
    game->RunFrame();
    // Past the first frames, which adopt every object.
    for (int i = 0; i < 3; ++i)
        game->Update(1.0f / 60.0f);
    for (auto _ : state)
        game->Update(1.0f / 60.0f);
    state.counters["objects"] = n;
    // Seconds per object per frame (shown in the unit of the counter).
    state.counters["per_object"] =
        benchmark::Counter(static_cast<double>(n), benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
    game->Shutdown();
}

} // namespace

BENCHMARK(BM_FrameworkUpdate)->Arg(100)->Arg(1000)->Arg(5000)->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
