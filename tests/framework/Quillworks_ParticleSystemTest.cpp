// Particle systems inside a running test game (textures need its GL
// context), updated with fixed steps.
#include "Framework_TestGame.h"
#include "ProgramCopy.h"

#include "core/Core_MemoryFile.h"
#include "framework/Quillworks_Camera.h"
#include "framework/Quillworks_FindObject.h"
#include "framework/Quillworks_ParticleSystem.h"
#include "framework/Quillworks_PointEmitter.h"
#include "framework/Quillworks_Random.h"
#include "framework/Quillworks_Viewport.h"
#include "pal/PAL_Executable.h"

#include <cfloat>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

using namespace FrameworkTest;
using Quillworks::Layer;
using Quillworks::ParticleSystem;
using Quillworks::PointEmitter;

namespace {

Core::String Texture(const char* name = "test0.png")
{
    return Core::String(PAL::GetExecutableDirectory()) + "\\Resources\\ParticleSystems\\" + name;
}

// Installed as builder 0 in SetUp, so each level the game starts has a single layer, reached by
// the tests through LayerAt(0).
void OneLayer(TestLevel& level)
{
    level.AddLayer(new Layer(0.0f));
}

// Counts its behaviour hook, to see how many full updates ran.
class CountingSystem : public ParticleSystem {
public:
    using ParticleSystem::ParticleSystem;
    // Counts only the behaviour hook, so `hooks` tells how many full updates WarmUp ran, whatever
    // the particles did in them.
    void ScriptUpdate(float) override { ++hooks; }
    int hooks = 0;
};

class Particles : public GameFixture {
protected:
    // The order is needed: a skipped fixture returns before touching the factory, and the builder
    // must be installed before StartGame builds the level. Seeding last gives every test the same
    // random sequence from its first draw.
    void SetUp() override
    {
        GameFixture::SetUp();
        if (IsSkipped())
            return;
        factory->builders[0] = OneLayer;
        StartGame();
        FirstFrame();
        Quillworks::SeedRandom(5);
    }

    // Particles that sit still at the origin and live `life` seconds.
    Core::Pointer<ParticleSystem> Still(unsigned int count, float rate, float life)
    {
        // Rate and life use equal low and high values, so the count of particles is exact.
        // Still(40, 32, 1) levels off at 32 live, because each second emits 32 and the pool of 40
        // never runs short.
        Core::Pointer<ParticleSystem> s = new ParticleSystem(Texture(), count, 64, Math::Vector2D(0, 0));
        s->SetEmissionRate(rate, rate);
        s->SetParticleLifeTime(life, life);
        return s;
    }
};

} // namespace

TEST_F(Particles, NewSystemDrawsNothingAndStartsEmittingAtItsRate)
{
    Core::Pointer<ParticleSystem> s = new ParticleSystem(Texture(), 30, 64, Math::Vector2D(0, -10));
    EXPECT_EQ(s->GetParticles().size(), 30u) << "one pool entry per record";
    EXPECT_EQ(s->GetMaximumCount(), 30u);
    for (unsigned int i = 0; i < 30; ++i)
        EXPECT_EQ(s->GetRecords()[i].sizeX, 0.0f);
    float low, high;
    s->GetEmissionRate(low, high);
    EXPECT_EQ(low, 30.0f) << "the default rate is the count per second";
    // A default rate of 30 per second and steps of 1/60 s add 0.5 per update. The accumulator
    // reaches 1.0 only in the second update, which emits the first particle, and reaches 2.0 in
    // the fourth.
    s->Update(1.0f / 60.0f);
    EXPECT_FLOAT_EQ(s->GetAccumulator(), 0.5f);
    EXPECT_EQ(s->GetLiveCount(), 0u);
    s->Update(1.0f / 60.0f);
    EXPECT_EQ(s->GetLiveCount(), 1u) << "the first particle in the second update";
    s->Update(1.0f / 60.0f);
    EXPECT_EQ(s->GetLiveCount(), 1u);
    s->Update(1.0f / 60.0f);
    EXPECT_EQ(s->GetLiveCount(), 2u) << "then one every second update";
}

TEST_F(Particles, LiveCountFollowsRateTimesLife)
{
    // 32 per second for 1 s each, in steps of 1/64 s (exact in binary)
    Core::Pointer<ParticleSystem> s = Still(40, 32, 1.0f);
    struct Step {
        int update;
        unsigned int live;
    } steps[] = {{1, 0}, {2, 1}, {10, 5}, {64, 32}, {65, 32}, {66, 32}, {200, 32}, {201, 32}};
    int done = 0;
    for (const Step& step : steps) {
        while (done < step.update) {
            s->Update(1.0f / 64.0f);
            ++done;
        }
        EXPECT_EQ(s->GetLiveCount(), step.live) << "after update " << step.update;
    }
    // an age equal to the life time is still drawn; past it the particle dies
    Core::Pointer<ParticleSystem> one = Still(1, 1, 0.5f);
    one->Update(1.0f); // emits at age 1 > 0.5: dies at once
    EXPECT_EQ(one->GetLiveCount(), 0u);
    // A rate of 2 over 0.5 s fills the accumulator to exactly 1, so one particle is emitted with
    // age 0.5. That age equals its life, so it is drawn. The next 0.0625 s carries it past its
    // life.
    Core::Pointer<ParticleSystem> exact = Still(1, 2, 0.5f);
    exact->Update(0.5f);
    EXPECT_EQ(exact->GetLiveCount(), 1u) << "age 0.5 of 0.5";
    EXPECT_GT(exact->GetRecords()[0].sizeX, 0.0f);
    exact->Update(0.0625f);
    EXPECT_EQ(exact->GetLiveCount(), 0u);
}

TEST_F(Particles, OneShotEffectRemovesItselfAfterItsLastParticle)
{
    struct Case {
        bool destroy;
    } cases[] = {{true}, {false}};
    for (const Case& c : cases) {
        // The raw pointer is used after the layer adopts the system. `hold` keeps a reference, so
        // `s` stays valid after the game drops it, and its reference count can be checked.
        ParticleSystem* s = new ParticleSystem(Texture(), 10, 64, Math::Vector2D(0, 0));
        Core::Pointer<ParticleSystem> hold = s;
        s->SetName("burst");
        // 256 per second over 1/64 s gives a budget of 4 per update. A life of 0.25 s is 16
        // updates. With recycling off, each of the 10 records is emitted once and never reused.
        s->SetEmissionRate(256, 256);
        s->SetParticleLifeTime(0.25f, 0.25f);
        s->SetRecycleParticles(false);
        s->SetDestroyIfNotRecycling(c.destroy);
        LayerAt(0)->AddGameObject(s);
        int frames = 0;
        // The cap of 200 frames ends the loop in the row that never asks to be destroyed.
        while (!s->IsDestroyRequested() && frames < 200) {
            game->Update(1.0f / 64.0f);
            ++frames;
        }
        EXPECT_EQ(s->GetEmittedCount(), 10u);
        EXPECT_EQ(s->GetDeadCount(), 10u);
        EXPECT_EQ(s->GetLiveCount(), 0u);
        for (unsigned int i = 0; i < 10; ++i)
            EXPECT_EQ(s->GetRecords()[i].sizeX, 0.0f);
        if (c.destroy) {
            // adopted in frame 1, all ten emitted in frame 1 (budget 4 per
            // frame from the second frame on: frames 2, 3, 4), dead 17 frames
            // after their emission, destroyed in the first update after
            EXPECT_TRUE(s->IsDestroyRequested());
            EXPECT_LT(frames, 30);
            // The request is handled in the next game update. After it, the layer no longer holds
            // the system, and FindObject finds nothing by its name.
            game->Update(1.0f / 64.0f);
            EXPECT_EQ(Quillworks::FindObject<ParticleSystem>("burst"), nullptr) << "nothing left behind";
            EXPECT_EQ(hold->GetRefCount(), 1) << "only this test still holds it";
        } else {
            EXPECT_FALSE(s->IsDestroyRequested()) << "stays, drawing nothing";
            EXPECT_NE(Quillworks::FindObject<ParticleSystem>("burst"), nullptr);
            // An explicit Destroy and one more update take the remaining system out of the layer
            // before the fixture tears down.
            s->Destroy();
            game->Update(1.0f / 64.0f);
        }
    }
}

TEST_F(Particles, SettingTheSameEmitterAgainChangesNothing)
{
    Core::Pointer<ParticleSystem> s = Still(2, 64, 1);
    Core::Pointer<PointEmitter> emitter = new PointEmitter(Math::Point2D(1, 1), 0, 10);
    s->SetEmitter(emitter);
    // The count is taken after the first set, so it includes the system's own reference. Setting
    // the same emitter again must not add another one.
    const int count = emitter->GetRefCount();
    s->SetEmitter(emitter);
    EXPECT_EQ(emitter->GetRefCount(), count);
    s->SetEmitter(nullptr);
    EXPECT_EQ(emitter->GetRefCount(), count - 1);
    // With a rate of 64 and a step of 1/64 s, the accumulator reaches 1, so exactly one particle
    // is emitted even with no emitter set.
    s->Update(1.0f / 64.0f); // no emitter: particles keep what they had
    EXPECT_EQ(s->GetLiveCount(), 1u);
}

TEST_F(Particles, BudgetIsCutToThePool)
{
    Core::Pointer<ParticleSystem> s = Still(5, 1000.25f, 10);
    // 1000.25 per second for 1 s asks for 1000.25 particles. The pool of 5 caps emission at 5, and
    // the whole part of the budget is dropped rather than carried to later updates.
    s->Update(1.0f);
    EXPECT_EQ(s->GetLiveCount(), 5u);
    EXPECT_FLOAT_EQ(s->GetAccumulator(), 0.25f) << "only the fraction is carried";
}

TEST_F(Particles, MovingSystemAddsItsDisplacementWithoutLocalCoordinates)
{
    for (bool local : {false, true}) {
        Core::Pointer<ParticleSystem> s = Still(2, 64, 10);
        s->SetEmitter(new PointEmitter(Math::Point2D(0, 0), 0, 0));
        s->SetUseLocalCoordinates(local);
        s->SetPosition(100, 0);
        s->Update(1.0f / 64.0f); // one particle, no displacement yet
        s->SetPosition(105, 0);
        // The system moved 5 units between the two updates. Without local coordinates, the second
        // particle's velocity takes that displacement and its origin takes the world position 105.
        // The first particle's velocity stays 0, so the displacement goes only into particles
        // emitted after the move.
        s->Update(1.0f / 64.0f); // the second one
        const Quillworks::Particle& first = s->GetParticles()[0];
        const Quillworks::Particle& second = s->GetParticles()[1];
        ASSERT_TRUE(second.alive);
        EXPECT_EQ(first.velocity.x, 0.0f);
        EXPECT_EQ(second.velocity.x, local ? 0.0f : 5.0f) << "local " << local;
        EXPECT_EQ(second.origin.x, local ? 0.0f : 105.0f) << "local " << local;
    }
}

TEST_F(Particles, RotationFollowsFlightOrSpinsPerUpdate)
{
    Core::Pointer<ParticleSystem> thrown = Still(1, 64, 10);
    // Emitted straight up at speed 100 under a gravity of -100. About two seconds later, gravity
    // has turned the motion downwards, and the record's angle follows the flight from 90 to -90.
    thrown->SetEmitter(new PointEmitter(Math::Point2D(0, 0), 90, 90));
    thrown->SetParticleSpeed(100, 100);
    thrown->SetGravity(Math::Vector2D(0, -100));
    thrown->Update(1.0f / 64.0f);
    EXPECT_NEAR(thrown->GetRecords()[0].angle, 90.0f, 1.0f) << "pointing up";
    for (int i = 0; i < 128; ++i)
        thrown->Update(1.0f / 64.0f);
    EXPECT_NEAR(thrown->GetRecords()[0].angle, -90.0f, 1.0f) << "falling, pointing down";

    // The pool holds one particle, and the rate of 1000 emits it in the first update. 60 updates
    // at 3 degrees each give 180 at either step size, so this spin does not scale with dt.
    for (float dt : {1.0f / 60.0f, 1.0f / 120.0f}) {
        Core::Pointer<ParticleSystem> spinning = Still(1, 1000, 10);
        spinning->SetParticleDirection(1);
        spinning->SetParticleRotationSpeed(3, 3);
        for (int i = 0; i < 60; ++i)
            spinning->Update(dt);
        EXPECT_FLOAT_EQ(spinning->GetRecords()[0].angle, 180.0f) << "3 degrees a step at dt " << dt;
    }
}

TEST_F(Particles, DeadParticleKeepsItsLastRecordWithScaleZero)
{
    Core::Pointer<ParticleSystem> s = Still(1, 64, 0.5f);
    s->SetEmitter(new PointEmitter(Math::Point2D(0, 0), 0, 0));
    s->SetParticleSpeed(64, 64);
    s->SetParticleStartingColor(Math::Color(1, 0, 0, 1), Math::Color(1, 0, 0, 1));
    s->SetParticleEndingColor(Math::Color(0, 0, 1, 1), Math::Color(0, 0, 1, 1));
    s->SetEmissionRate(64, 64);
    // At 64 units a second along angle 0, the 32 updates of 1/64 s here bring the record to x 32.
    // A life of 0.5 s is reached at that point.
    s->Update(1.0f / 64.0f);
    for (int i = 0; i < 31; ++i)
        s->Update(1.0f / 64.0f);
    const Engine::ParticleQuad before = s->GetRecords()[0];
    EXPECT_FLOAT_EQ(before.x, 32.0f);
    // A rate of 0 keeps the next update from emitting a new particle into the only record. The
    // record then shows the dying particle: its size goes to zero, while its position and colour
    // stay as they were.
    s->SetEmissionRate(0, 0);
    s->Update(1.0f / 64.0f);
    const Engine::ParticleQuad& after = s->GetRecords()[0];
    EXPECT_EQ(s->GetLiveCount(), 0u);
    EXPECT_EQ(after.sizeX, 0.0f);
    EXPECT_EQ(after.sizeY, 0.0f);
    EXPECT_EQ(after.x, before.x);
    EXPECT_EQ(after.b, before.b);
}

TEST_F(Particles, LivesThatAreNotPositiveEndAtOnce)
{
    for (float life : {0.0f, -1.0f}) {
        // With a life of 0 or -1, every particle emitted ends in the same update. The check on
        // each record's size, colour and position shows that no division by such a life left NaN
        // behind.
        Core::Pointer<ParticleSystem> s = Still(4, 1000, life);
        s->Update(0.0f); // dt 0 would make age / life 0 / 0
        s->Update(0.01f);
        EXPECT_EQ(s->GetLiveCount(), 0u) << life;
        for (unsigned int i = 0; i < 4; ++i) {
            const Engine::ParticleQuad& r = s->GetRecords()[i];
            EXPECT_FALSE(std::isnan(r.sizeX) || std::isnan(r.r) || std::isnan(r.x)) << life;
        }
    }
}

TEST_F(Particles, WarmUpRunsHundredthSecondUpdates)
{
    struct Case {
        float seconds;
        int updates;
    } cases[] = {{0.5f, 50}, {0.0f, 0}, {-1.0f, 0}, {0.004f, 0}, {0.03f, 3}};
    for (const Case& c : cases) {
        Core::Pointer<CountingSystem> s = new CountingSystem(Texture(), 4, 64, Math::Vector2D(0, 0));
        s->WarmUp(c.seconds);
        EXPECT_EQ(s->hooks, c.updates) << c.seconds;
    }
}

TEST_F(Particles, ResetKillsEveryParticle)
{
    Core::Pointer<ParticleSystem> s = Still(8, 64, 10);
    // 64 per second in steps of 1/32 s emits 2 per update, so the pool of 8 is full well before
    // the eighth update.
    for (int i = 0; i < 8; ++i)
        s->Update(1.0f / 32.0f);
    EXPECT_GT(s->GetLiveCount(), 0u);
    s->Reset();
    EXPECT_EQ(s->GetLiveCount(), 0u);
    EXPECT_EQ(s->GetAccumulator(), 0.0f);
    for (unsigned int i = 0; i < 8; ++i)
        EXPECT_EQ(s->GetRecords()[i].sizeX, 0.0f);
}

TEST_F(Particles, BaseSettingsCloneAndViewport)
{
    Core::Pointer<ParticleSystem> s = Still(6, 64, 10);
    // These are the defaults a new system starts with. The setter below stores any value, even one
    // outside these, and the clone carries it over.
    EXPECT_EQ(s->GetSrcBlendFactor(), 6u);
    EXPECT_EQ(s->GetDstBlendFactor(), 7u);
    s->SetSrcBlendFactor(12);
    EXPECT_EQ(s->GetSrcBlendFactor(), 12u) << "stored unchecked";
    s->SetDstBlendFactor(1);
    EXPECT_TRUE(s->GetUseLocalCoordinates());
    s->SetHUDObject(true);
    EXPECT_TRUE(s->IsHUDObject());
    for (int i = 0; i < 4; ++i)
        s->Update(1.0f / 64.0f);

    // The clone gets its own node, record buffer and emitter, but starts with the same record
    // sizes and live count. Writing to one of its records leaves the original's record unchanged.
    Core::Pointer<ParticleSystem> copy = static_cast<ParticleSystem*>(s->Clone());
    ASSERT_NE(copy->GetEngineNode(), s->GetEngineNode());
    EXPECT_NE(copy->GetRecords(), s->GetRecords());
    EXPECT_NE(copy->GetEmitter(), s->GetEmitter()) << "an emitter of its own";
    EXPECT_EQ(copy->GetRecords()[0].sizeX, s->GetRecords()[0].sizeX);
    EXPECT_EQ(copy->GetSrcBlendFactor(), 12u);
    EXPECT_TRUE(copy->IsHUDObject());
    copy->GetRecords()[0].x = 999;
    EXPECT_NE(s->GetRecords()[0].x, 999.0f);
    EXPECT_EQ(copy->GetLiveCount(), s->GetLiveCount());

    const unsigned int viewports = CurrentLevel()->GetViewportsCount();
    // An index equal to the count of viewports is one past the last. That index, -1, a null
    // viewport and a viewport without a camera all answer false.
    EXPECT_FALSE(s->IsInViewport(static_cast<int>(viewports)));
    EXPECT_FALSE(s->IsInViewport(-1));
    EXPECT_FALSE(s->IsInViewport(static_cast<Quillworks::Viewport*>(nullptr)));
    Core::Pointer<Quillworks::Viewport> noCamera = new Quillworks::Viewport(0, 0, 64, 48);
    EXPECT_FALSE(s->IsInViewport(noCamera.Get()));

    // a camera 500 units in front of the plane: the culling box decides,
    // not the particles
    Quillworks::Camera* camera = new Quillworks::Camera(45.0f);
    LayerAt(0)->AddGameObject(camera);
    camera->SetZOrder(500);
    camera->SetPosition(0, 0);
    Core::Pointer<Quillworks::Viewport> view = new Quillworks::Viewport(0, 0, 64, 48);
    view->SetCamera(camera);
    // A rate of 0 means `seen` has no live particles. Visibility therefore comes from its bounding
    // size of 64 around its position. Each Frame lets the game update the system before the check.
    Core::Pointer<ParticleSystem> seen = Still(2, 0, 1);
    LayerAt(0)->AddGameObject(seen.Get());
    struct Case {
        float x;
        bool in;
    } cases[] = {{0, true}, {100, true}, {5000, false}, {-5000, false}};
    for (const Case& c : cases) {
        seen->SetPosition(c.x, 0);
        Frame();
        EXPECT_EQ(seen->IsInViewport(view.Get()), c.in) << c.x;
    }
}

TEST_F(Particles, SaveThenLoadContinuesWhereItWas)
{
    Core::Pointer<ParticleSystem> s = new ParticleSystem(Texture(), 30, 48, Math::Vector2D(0, -5));
    s->SetParticleSpeed(10, 20);
    s->SetParticleLifeTime(0.5f, 2.0f);
    s->SetParticleStartingScale(Math::Vector2D(1, 1), Math::Vector2D(2, 3));
    s->SetEmitter(new PointEmitter(Math::Point2D(3, 4), 10, 80));
    s->SetDstBlendFactor(1);
    for (int i = 0; i < 20; ++i)
        s->Update(1.0f / 60.0f);

    // the sizes of the two bodies: 30 records of 40 bytes, 30 particles of 89
    Core::MemoryFile plain, base, whole;
    Quillworks::GameObject().Save(&plain);
    s->ParticleSystemBase::Save(&base);
    s->Save(&whole);
    const std::size_t gameObject = plain.GetBuffer().GetSize();
    // The base body stores only the file name "test0.png", with a 4-byte length before it, and not
    // the full path. It then stores 30 records of 40 bytes and fixed-size fields around them.
    EXPECT_EQ(base.GetBuffer().GetSize() - gameObject, (4 + 9) + 4 + 30 * 40 + 4 + 4 + 4 + 1 + 1u)
        << "only \"test0.png\" is stored";
    // The derived body is summed term by term: the pool count, 30 pool entries of 89 bytes,
    // further fixed-size fields, and the reference to the emitter written through the object
    // stream.
    const std::size_t emitterRef = 1 + (4 + 24) + 4 + (7 + 16);
    EXPECT_EQ(whole.GetBuffer().GetSize() - base.GetBuffer().GetSize(),
              4 + 30 * 89 + 8 + 8 + 64 + 32 + emitterRef + 12 + 36 + 3u);

    Core::MemoryFile file;
    file << s;
    Core::MemoryFile in(file.GetBuffer().GetData(), file.GetBuffer().GetSize());
    Core::Pointer<ParticleSystem> loaded;
    in >> loaded;
    ASSERT_FALSE(in.Failed());
    ASSERT_TRUE(loaded);
    EXPECT_EQ(loaded->GetEngineNode()->GetTexture()->GetName(), Texture());
    ASSERT_EQ(loaded->GetParticles().size(), 30u);
    EXPECT_EQ(loaded->GetLiveCount(), s->GetLiveCount());
    EXPECT_EQ(loaded->GetDstBlendFactor(), 1u);
    EXPECT_EQ(loaded->GetBoundingSize(), 48.0f);
    ASSERT_NE(loaded->GetEmitter(), nullptr);
    EXPECT_STREQ(loaded->GetEmitter()->GetClassName(), "Quillworks::PointEmitter");
    for (unsigned int i = 0; i < 30; ++i) {
        EXPECT_EQ(loaded->GetRecords()[i].x, s->GetRecords()[i].x) << i;
        EXPECT_EQ(loaded->GetRecords()[i].sizeY, s->GetRecords()[i].sizeY) << i;
        EXPECT_EQ(loaded->GetParticles()[i].age, s->GetParticles()[i].age) << i;
        EXPECT_EQ(loaded->GetParticles()[i].velocity.y, s->GetParticles()[i].velocity.y) << i;
    }
    EXPECT_EQ(loaded->GetAccumulator(), s->GetAccumulator());
    // both go on alike from the same random sequence
    Quillworks::SeedRandom(9);
    s->Update(1.0f / 60.0f);
    Quillworks::SeedRandom(9);
    loaded->Update(1.0f / 60.0f);
    for (unsigned int i = 0; i < 30; ++i)
        EXPECT_EQ(loaded->GetRecords()[i].y, s->GetRecords()[i].y) << i;
}

TEST_F(Particles, LoadedPoolMustMatchTheRecords)
{
    Core::Pointer<ParticleSystem> five = new ParticleSystem(Texture(), 5, 48, Math::Vector2D(0, 0));
    Core::Pointer<ParticleSystem> nine = new ParticleSystem(Texture(), 9, 48, Math::Vector2D(0, 0));
    // Thirty updates of 1/8 s fill the nine-entry pool, so its saved entries are not empty.
    for (int i = 0; i < 30; ++i)
        nine->Update(1.0f / 8.0f);
    // the base part of the five-record system, then the nine-entry pool
    Core::MemoryFile five_base, nine_base, nine_whole;
    five->ParticleSystemBase::Save(&five_base);
    nine->ParticleSystemBase::Save(&nine_base);
    nine->Save(&nine_whole);
    Core::MemoryFile file;
    file.Write(five_base.GetBuffer().GetData(), five_base.GetBuffer().GetSize());
    // Skipping nine_base's size in nine_whole keeps only the bytes that the derived class adds:
    // the nine-entry pool. Placed after five's base, these give a load whose record count and pool
    // size disagree.
    file.Write(nine_whole.GetBuffer().GetData() + nine_base.GetBuffer().GetSize(),
               nine_whole.GetBuffer().GetSize() - nine_base.GetBuffer().GetSize());
    file << 4242;
    Core::Pointer<ParticleSystem> loaded = new ParticleSystem();
    loaded->Load(&file);
    ASSERT_EQ(loaded->GetMaximumCount(), 5u);
    EXPECT_EQ(loaded->GetParticles().size(), 5u) << "the pool follows the records";
    EXPECT_EQ(loaded->GetLiveCount(), 0u);
    // With the pool cut to the five records, updates touch records 0 to 4 only.
    for (int i = 0; i < 20; ++i)
        loaded->Update(1.0f / 8.0f); // writes records 0..4 only
    EXPECT_GT(loaded->GetLiveCount(), 0u);
    int sentinel = 0;
    // The sentinel reads back only if the load consumed exactly the nine saved entries, neither
    // fewer nor more.
    file >> sentinel;
    EXPECT_EQ(sentinel, 4242) << "the rest of the file stays in step";
}

TEST_F(Particles, SavedTextureNamesStayInTheParticleFolder)
{
    Core::Pointer<ParticleSystem> s = new ParticleSystem(Texture(), 2, 48, Math::Vector2D(0, 0));
    Core::MemoryFile whole;
    s->Save(&whole);
    const std::string bytes(reinterpret_cast<const char*>(whole.GetBuffer().GetData()), whole.GetBuffer().GetSize());
    const std::size_t at = bytes.find("test0.png");
    ASSERT_NE(at, std::string::npos);
    // `at - 4` drops the 4-byte length stored before the name. A new length and a name that climbs
    // out of the folder take their place, and the bytes after the 9 characters of "test0.png"
    // follow unchanged.
    std::string hostile = bytes.substr(0, at - 4);
    const std::string name = "..\\..\\..\\etc\\x.png";
    const unsigned int length = static_cast<unsigned int>(name.size());
    hostile.append(reinterpret_cast<const char*>(&length), 4);
    hostile += name;
    hostile += bytes.substr(at + 9);
    Core::MemoryFile in(hostile.data(), hostile.size());
    Core::Pointer<ParticleSystem> loaded = new ParticleSystem();
    loaded->Load(&in);
    EXPECT_TRUE(in.Failed()) << "a name that leaves the folder fails the load";
    EXPECT_FALSE(loaded->GetEngineNode()) << "and no texture is looked for";
}

// Whatever path a system's texture was loaded from, the file name it saves
// loads, and the system saves again to the same bytes. Names with spaces and
// ':' are files like any other inside the particle folder.
TEST_F(Particles, SavedTextureNamesLoadAndSaveAgainTheSame)
{
    // The pictures made here go where the engine reads them.
    ProgramCopy::RestartInCopy({"ParticleSystems"});
    namespace fs = std::filesystem;
    const fs::path folder = fs::path(PAL::GetExecutableDirectory()) / "Resources" / "ParticleSystems";
    const std::string made[] = {"night dot.png", "Level 1: dot.png"};
    for (const std::string& name : made)
        fs::copy_file(folder / "test0.png", folder / name, fs::copy_options::overwrite_existing);
    const std::string dir = PAL::GetExecutableDirectory();
    // The same folder is reached with backslashes, forward slashes and a mix of both. Each form
    // must save as a bare file name that loads again.
    const std::string cases[] = {
        dir + "\\Resources\\ParticleSystems\\test0.png",
        dir + "/Resources/ParticleSystems/test0.png",
        dir + "\\Resources/ParticleSystems\\night dot.png",
        dir + "/Resources/ParticleSystems/Level 1: dot.png",
    };
    for (const std::string& path : cases) {
        SCOPED_TRACE(path);
        Core::Pointer<ParticleSystem> s = new ParticleSystem(path.c_str(), 2, 48, Math::Vector2D(0, 0));
        Core::Pointer<ParticleSystem> loaded = new ParticleSystem();
        EXPECT_TRUE(SavesAgainTheSame(*s, *loaded));
    }
}

TEST_F(Particles, RatesThatAreNotFiniteAreRefused)
{
    Core::Pointer<ParticleSystem> s = Still(40, 32, 1.0f);
    const float bad[] = {INFINITY, -INFINITY, NAN};
    for (float rate : bad) {
        // Each bad value is tried as low and as high. Either call is refused as a whole, so the
        // pair stays 32 and 32.
        s->SetEmissionRate(rate, 32.0f);
        s->SetEmissionRate(32.0f, rate);
        float low = 0.0f, high = 0.0f;
        s->GetEmissionRate(low, high);
        EXPECT_EQ(low, 32.0f) << rate;
        EXPECT_EQ(high, 32.0f) << rate;
    }
    for (int i = 0; i < 10; ++i)
        s->Update(1.0f / 64.0f);
    // At 32 per second, each step of 1/64 s adds 0.5, so 10 updates emit 5.
    EXPECT_EQ(s->GetLiveCount(), 5u) << "emission goes on at the old rate";
    EXPECT_FALSE(std::isnan(s->GetAccumulator()));

    // A saved rate that is not finite fails the load.
    Core::MemoryFile whole;
    s->Save(&whole);
    std::vector<unsigned char> bytes(whole.GetBuffer().GetData(), whole.GetBuffer().GetData() + whole.GetBuffer().GetSize());
    const float thirtyTwo = 32.0f;
    const float nan = NAN;
    std::size_t patched = 0;
    // The stored low and high rates are found as the first two adjacent 32.0f values in the bytes,
    // and NaN replaces the first. Offset 0 doubles as "not found", so the search stops at the
    // first pair.
    for (std::size_t i = 0; i + 8 <= bytes.size() && !patched; ++i)
        if (std::memcmp(&bytes[i], &thirtyTwo, 4) == 0 && std::memcmp(&bytes[i + 4], &thirtyTwo, 4) == 0) {
            std::memcpy(&bytes[i], &nan, 4);
            patched = i;
        }
    ASSERT_NE(patched, 0u);
    Core::MemoryFile in(bytes.data(), bytes.size());
    Core::Pointer<ParticleSystem> loaded = new ParticleSystem();
    loaded->Load(&in);
    EXPECT_TRUE(in.Failed());
}

// Finite rates at the ends of a float: a range wider than a float holds is
// refused like a rate that is not finite; a rate whose share of one step
// overflows emits the whole pool (or nothing, when negative). Either way the
// accumulator stays a number, and a sane rate set afterwards emits again.
TEST_F(Particles, ExtremeFiniteRatesNeverSpoilTheAccumulator)
{
    // The range from -3e38 to 3e38 is 6e38 wide, which is more than a float holds, so it is
    // refused and both rates read 0. The range from -FLT_MAX to 0 is only FLT_MAX wide and is
    // taken.
    const float top = 3e38f;
    const struct {
        float low, high, dt;
        bool taken;
        int live; // after one update; -1: the rate drawn decides
    } cases[] = {
        {-top, top, 1.0f / 64.0f, false, 0},
        {top, -top, 1.0f / 64.0f, false, 0},
        {-FLT_MAX, FLT_MAX, 1.0f / 64.0f, false, 0},
        {top, top, 1.0f / 64.0f, true, 40},
        {top, top, 2.0f, true, 40},
        {FLT_MAX, FLT_MAX, 1.0f, true, 40},
        {0.0f, top, 2.0f, true, -1},
        {-top, -top, 2.0f, true, 0},
        {-FLT_MAX, 0.0f, 1.0f / 64.0f, true, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.low << " .. " << c.high << " for " << c.dt << " s");
        // A life of 100 s means no particle dies in the two updates, so the live count shows only
        // what emission did.
        Core::Pointer<ParticleSystem> s = Still(40, 0, 100.0f);
        s->SetEmissionRate(c.low, c.high);
        float low = 1.0f, high = 1.0f;
        s->GetEmissionRate(low, high);
        EXPECT_EQ(low, c.taken ? c.low : 0.0f);
        EXPECT_EQ(high, c.taken ? c.high : 0.0f);
        s->Update(c.dt);
        EXPECT_TRUE(std::isfinite(s->GetAccumulator())) << s->GetAccumulator();
        if (c.live >= 0) {
            EXPECT_EQ(s->GetLiveCount(), static_cast<unsigned int>(c.live));
        }
        s->Update(c.dt);
        EXPECT_TRUE(std::isfinite(s->GetAccumulator())) << s->GetAccumulator();

        // Reset empties the pool and the accumulator. A rate of 64 over eight updates of 1/64 s
        // then emits one per update, giving 8.
        s->Reset();
        s->SetEmissionRate(64.0f, 64.0f);
        for (int i = 0; i < 8; ++i)
            s->Update(1.0f / 64.0f);
        EXPECT_EQ(s->GetLiveCount(), 8u) << "a sane rate emits again";
    }
}
