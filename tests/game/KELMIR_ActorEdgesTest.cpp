// Edges of the actors' timing in the real main level, frame by frame: how
// long a flame's hit spray lives, what a pause does to the effects, the CS
// glow's speed threshold, an and-not's rest under repeated fire, its shot
// during a dodge and its after-images, and the bosses' melee while a
// special attack runs.
#include "KELMIR_ActorsFixture.h"

#include "core/Core_Pointer.h"
#include "framework/Quillworks_ParticleSystem.h"
#include "game/enemies/KELMIR_AndNotClass.h"
#include "game/enemies/KELMIR_AndNotEvadeParti1Class.h"
#include "game/enemies/KELMIR_AndNotEvadeParti2Class.h"
#include "game/players/KELMIR_BinaryFlameClass.h"
#include "game/enemies/KELMIR_BinaryFlamePartiDotClass.h"
#include "game/players/KELMIR_BinaryFlamePartiHitClass.h"
#include "game/bosses/KELMIR_Boss2Class.h"
#include "game/bosses/KELMIR_BossClass.h"
#include "game/bombs/KELMIR_CSBombPartiClass.h"
#include "game/enemies/KELMIR_GeometrashClass.h"
#include "game/KELMIR_Keys.h"
#include "game/bombs/KELMIR_MathBombPartiClass.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <set>
#include <string>
#include <vector>

namespace GameFlowTest {
namespace {

using Quillworks::FindObject;
using Quillworks::GameObject;
using Quillworks::ParticleSystem;

enum { CS = 0, Math = 1, Art = 2 };

class Edges : public Actors {
protected:
    static bool Dark(ParticleSystem* system)
    {
        float low = -1.0f, high = -1.0f;
        system->GetEmissionRate(low, high);
        return low == 0.0f && high == 0.0f;
    }

    // A hardened CS player at (-200, 0) and an and-not 100 to its right, on
    // the aim line and in range, adopted by the level.
    AndNotClass* AndNotOnTheAimLine()
    {
        StartMain(CS);
        PlacePlayer(-200.0f, 0.0f);
        Harden(Player());
        AndNotClass* andNot = SpawnTarget<AndNotClass>("mandnot", -100.0f, 0.0f, 100000.0f);
        Frame();
        return andNot;
    }
};

TEST_F(Edges, AHitSprayGoesSixtyOneFramesAfterItsLastBurst)
{
    // Aims are made before the given frame (1 = the first frame after the
    // spray was adopted); `gone` is the frame that destroys it, 0 never.
    struct Case {
        const char* what;
        std::vector<int> aims;
        int gone;
    } cases[] = {
        {"aimed once", {1}, 61},
        {"aimed again 30 frames on", {1, 31}, 91},
        {"aimed again in the frame before its last", {1, 60}, 120},
        // The count runs out before the new burst is read.
        {"aimed again in its last frame", {1, 61}, 61},
        {"never aimed: no life count runs", {}, 0},
    };
    StartMain(CS);
    PlacePlayer(-400.0f, -300.0f);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        BinaryFlamePartiHitClass* spray = ::Actors::CloneMaster<BinaryFlamePartiHitClass>("mbinaryflamepartihit1");
        ASSERT_NE(spray, nullptr);
        spray->SetName(BinaryFlameClass::SprayName(1, 1, 900, 901));
        ::Actors::AddToPlayLayer(spray);
        Frame();
        Core::Pointer<BinaryFlamePartiHitClass> held(spray);
        int gone = 0;
        for (int frame = 1; frame <= 200 && gone == 0; ++frame) {
            const bool aimed = std::find(c.aims.begin(), c.aims.end(), frame) != c.aims.end();
            if (aimed)
                spray->Aim(Math::Point2D(10.0f, 20.0f), 45.0f, 900);
            Frame();
            if (spray->IsDestroyRequested())
                gone = frame;
            else
                EXPECT_EQ(Dark(spray), !aimed) << "emits in its burst frame only, frame " << frame;
        }
        EXPECT_EQ(gone, c.gone);
        if (!gone)
            spray->Destroy();
        Frame();
    }
}

TEST_F(Edges, APauseDarkensTheEffectsAndHoldsTheirCounts)
{
    GeometrashClass* minion = nullptr;
    auto sprays = [&] {
        std::vector<BinaryFlamePartiHitClass*> found;
        for (int pair = 1; pair <= 2; ++pair)
            for (int master = 1; master <= 2; ++master)
                if (auto* s = FindObject<BinaryFlamePartiHitClass>(
                        BinaryFlameClass::SprayName(pair, master, minion->GetID(), Player()->GetID())))
                    found.push_back(s);
        return found;
    };
    auto named = [](const char* name) {
        std::vector<ParticleSystem*> found;
        std::vector<GameObject*> list;
        Quillworks::GetGameObjectsByName(name, list);
        for (GameObject* object : list)
            found.push_back(static_cast<ParticleSystem*>(object));
        return found;
    };
    struct Case {
        const char* what;
        int character;
        std::function<void()> event;
        std::function<std::vector<ParticleSystem*>()> systems;
        // The system's own count: a spray's life, a spark's place on its
        // orbit; -1 for a system without one.
        std::function<float(ParticleSystem*)> count;
    } cases[] = {
        {"flame sprays and dots on a burning minion", CS,
         [&] {
             PlacePlayer(-200.0f, 0.0f);
             minion = SpawnTarget<GeometrashClass>("mgeometrash", -100.0f, 0.0f, 100000.0f);
             Hold(Keys::K, true);
             Frame(3);
             Hold(Keys::K, false);
             FramesUntil([&] { return sprays().size() == 4u; }, 30);
             Frame(5);
         },
         [&] {
             std::vector<ParticleSystem*> all = named("binaryflamepartidot");
             for (BinaryFlamePartiHitClass* s : sprays())
                 all.push_back(s);
             return all;
         },
         [](ParticleSystem* s) {
             auto* spray = dynamic_cast<BinaryFlamePartiHitClass*>(s);
             return spray ? static_cast<float>(spray->life) : -1.0f;
         }},
        {"Math shield sparks", Math,
         [&] {
             PlacePlayer(0.0f, 0.0f);
             Tap(Keys::N);
             Frame(5);
         },
         [&] { return named("mathbombparti"); },
         [](ParticleSystem* s) { return static_cast<MathBombPartiClass*>(s)->angle; }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        StartMain(c.character);
        c.event();
        std::vector<ParticleSystem*> systems = c.systems();
        ASSERT_GE(systems.size(), 4u);
        std::vector<Core::Pointer<ParticleSystem>> held(systems.begin(), systems.end());
        Tap(Keys::Escape);
        ASSERT_TRUE(game->paused);
        std::vector<Math::Point2D> where;
        std::vector<float> counts, turns;
        std::vector<unsigned int> live;
        for (ParticleSystem* s : systems) {
            where.push_back(s->GetPosition());
            counts.push_back(c.count(s));
            turns.push_back(s->GetRotationAngle());
            live.push_back(s->GetLiveCount());
        }
        // Longer than a spray's life and than a shield's orbit step could hide.
        for (int frame = 0; frame < 100; ++frame) {
            Frame();
            for (size_t i = 0; i < systems.size(); ++i) {
                ParticleSystem* s = systems[i];
                ASSERT_FALSE(s->IsDestroyRequested()) << "system " << i << " frame " << frame;
                EXPECT_TRUE(Dark(s)) << "system " << i;
                EXPECT_LE(s->GetLiveCount(), live[i]) << "no new particles, system " << i;
                live[i] = s->GetLiveCount();
            }
        }
        for (size_t i = 0; i < systems.size(); ++i) {
            EXPECT_EQ(systems[i]->GetPosition().Distance(where[i]), 0.0f) << "system " << i;
            EXPECT_EQ(systems[i]->GetRotationAngle(), turns[i]) << "system " << i;
            EXPECT_EQ(c.count(systems[i]), counts[i]) << "system " << i;
        }
        // Resumed, each goes on from where it stood.
        Tap(Keys::Escape);
        ASSERT_FALSE(game->paused);
        for (size_t i = 0; i < systems.size(); ++i)
            if (counts[i] >= 0.0f && !systems[i]->IsDestroyRequested()) {
                EXPECT_NE(c.count(systems[i]), counts[i]) << "system " << i;
            }
    }
}

TEST_F(Edges, TheCSGlowLightsOnlyAboveSpeedOnePointNine)
{
    StartMain(CS);
    PlacePlayer(0.0f, 0.0f);
    DozeroClass* player = Player();
    std::vector<CSBombPartiClass*> glows;
    std::vector<GameObject*> list;
    Quillworks::GetGameObjectsByName("csbombparti", list);
    for (GameObject* object : list)
        if (static_cast<CSBombPartiClass*>(object)->ownerId == player->GetID())
            glows.push_back(static_cast<CSBombPartiClass*>(object));
    ASSERT_EQ(glows.size(), 2u);
    struct Case {
        float speed;
        bool glows;
    } cases[] = {{2.0f, true}, {1.9f, false}, {1.9001f, true}, {1.0f, false}, {1.8999f, false}};
    float x = 0.0f;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.speed);
        std::vector<Math::Point2D> before;
        for (CSBombPartiClass* glow : glows)
            before.push_back(glow->GetPosition());
        x += 40.0f; // a new place for every case
        player->SetOldPosition(x, 0.0f);
        player->speed = c.speed;
        Frame(2);
        for (size_t i = 0; i < glows.size(); ++i) {
            float low = 0.0f, high = 0.0f;
            glows[i]->GetEmissionRate(low, high);
            EXPECT_EQ(low, c.glows ? 10.0f : 0.0f) << i;
            EXPECT_EQ(high, c.glows ? 20.0f : 0.0f) << i;
            if (c.glows) {
                EXPECT_NEAR(glows[i]->GetPositionX(), player->GetPositionX(), 0.01f) << i;
                EXPECT_FLOAT_EQ(glows[i]->GetRotationAngle(), player->aimAngle) << i;
            } else {
                EXPECT_EQ(glows[i]->GetPosition().Distance(before[i]), 0.0f) << "stays where it was, " << i;
            }
        }
    }
}

TEST_F(Edges, FurtherShotsNeitherCutNorRestartAnAndNotsDodgeOrRest)
{
    // The CS player's fire reads as pressed in every frame the key is down.
    // The first press starts a dodge in frame S; the and-not is put back on
    // the aim line once it rests, so only its counts keep it from dodging.
    // A dodge is 30 frames and its rest 90, so with fire held throughout
    // the next dodge starts in frame S + 121.
    struct Case {
        const char* what;
        bool held;   // fire down in every frame
        int press;   // else: one more press this many frames after S
        int next;    // frames from S to the next dodge; 0 none in 250
    } cases[] = {
        {"fire held throughout", true, 0, 121},
        {"a second shot while it dodges", false, 10, 0},
        {"a second shot while it rests", false, 70, 0},
        {"a second shot once it has rested", false, 130, 130},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        AndNotClass* andNot = AndNotOnTheAimLine();
        ASSERT_NE(andNot, nullptr);
        int start = -1, next = 0;
        int lastTimer = 0, lastRest = 0;
        for (int frame = 0; frame < 400 && next == 0; ++frame) {
            const bool down = frame == 0 || c.held || (start >= 0 && frame - start == c.press);
            Hold(Keys::K, down);
            Frame();
            const int timer = andNot->evadeTimer, rest = andNot->evadeCooldown;
            if (timer == 30 && lastTimer != 30) {
                if (start < 0)
                    start = frame;
                else
                    next = frame - start;
            } else if (timer > 0) {
                EXPECT_EQ(timer, lastTimer - 1) << "the dodge runs down, frame " << frame;
            }
            if (rest > 0 && rest != 90) {
                EXPECT_EQ(rest, lastRest - 1) << "the rest runs down, frame " << frame;
            }
            if (rest == 90)
                andNot->SetOldPosition(-100.0f, 0.0f); // back on the line
            if (start >= 0 && frame - start > 250)
                break;
            lastTimer = timer;
            lastRest = rest;
        }
        Hold(Keys::K, false);
        ASSERT_GE(start, 0) << "the first press makes it dodge";
        if (c.next == 0)
            EXPECT_EQ(next, 0);
        else
            EXPECT_NEAR(next, c.next, c.held ? 0 : 1) << "the next dodge";
    }
}

TEST_F(Edges, AnAndNotFiresWhileItDodgesAndKeepsItsDodge)
{
    // The and-not stands in range on the aim line with its cool-down about
    // to run out; one press makes it dodge, and its next current leaves in
    // the middle of the dodge without changing its course: 30 frames at 30
    // (x the physics scale 15) at a right angle to the line, 225 units.
    AndNotClass* andNot = AndNotOnTheAimLine();
    ASSERT_NE(andNot, nullptr);
    andNot->SetOldPosition(-100.0f, 0.0f);
    andNot->attackCooldown = 6;
    std::set<int> seen;
    Collect("current", seen);
    Hold(Keys::K, true);
    Frame();
    Hold(Keys::K, false);
    ASSERT_EQ(andNot->evadeTimer, 30) << "the press starts the dodge";
    const Math::Point2D start = andNot->GetPosition();
    std::vector<int> shots;
    for (int frame = 1; frame <= 30; ++frame) {
        Frame();
        const size_t before = seen.size();
        Collect("current", seen);
        shots.insert(shots.end(), seen.size() - before, frame);
    }
    ASSERT_EQ(shots.size(), 1u);
    EXPECT_EQ(shots[0], 6) << "the cool-down runs out as it would standing";
    EXPECT_EQ(andNot->evadeTimer, 0);
    EXPECT_NEAR(andNot->GetPositionX(), start.x, 1.0f);
    EXPECT_NEAR(std::fabs(andNot->GetPositionY() - start.y), 225.0f, 8.0f);
}

TEST_F(Edges, AnAndNotsAfterImagesNeedTheFirstMaster)
{
    // A spawned and-not brings two after-image systems: the first follows
    // it, the second follows the first. Without the first master it has
    // none, even though the second master is there.
    struct Case {
        const char* hidden; // master renamed away; null for none
        int first, second;  // systems made
    } cases[] = {{nullptr, 1, 1}, {"mandnotevadeparti1", 0, 0}, {"mandnotevadeparti2", 1, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.hidden ? c.hidden : "both masters");
        StartMain(CS);
        PlacePlayer(-300.0f, 0.0f);
        GameObject* master = c.hidden ? Find(c.hidden) : nullptr;
        if (c.hidden) {
            ASSERT_NE(master, nullptr);
            master->SetName("hidden");
        }
        AndNotClass* andNot = Spawn<AndNotClass>("mandnot", 0.0f, 0.0f);
        if (master)
            master->SetName(c.hidden);
        ASSERT_NE(andNot, nullptr);
        std::vector<GameObject*> firsts, seconds;
        Quillworks::GetGameObjectsByName("andnotevadeparti1", firsts);
        Quillworks::GetGameObjectsByName("andnotevadeparti2", seconds);
        EXPECT_EQ(static_cast<int>(firsts.size()), c.first);
        EXPECT_EQ(static_cast<int>(seconds.size()), c.second);
        if (c.first == 1 && c.second == 1) {
            auto* one = dynamic_cast<AndNotEvadeParti1Class*>(firsts[0]);
            auto* two = dynamic_cast<AndNotEvadeParti2Class*>(seconds[0]);
            ASSERT_NE(one, nullptr);
            ASSERT_NE(two, nullptr);
            EXPECT_EQ(one->followedId, andNot->GetID());
            EXPECT_EQ(two->followedId, one->GetID());
        }
    }
}

TEST_F(Edges, ABossNeverStrikesWhileASpecialAttackRuns)
{
    // A still boss with the player in melee range all along: it strikes
    // while it chases, not from the first frame of its special attack (or
    // the second boss's two, back to back) to the last, and again after.
    struct Case {
        const char* what;
        const char* master;
        int frames;
    } cases[] = {{"first boss", "mboss", 1300}, {"second boss", "mboss2", 1550}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        StartMain(Art);
        PlacePlayer(70.0f, 0.0f);
        Harden(Player());
        LaserBoss* boss = SpawnTarget<LaserBoss>(c.master, 0.0f, 0.0f, 1.0e7f);
        ASSERT_NE(boss, nullptr);
        boss->SetVelocity(Math::Vector2D(0.0f, 0.0f));
        auto state = [&]() -> std::string {
            if (auto* one = dynamic_cast<BossClass*>(boss))
                return one->aiMachine->GetStates()[one->aiMachine->GetCurrentStateIndex()]->GetName().c_str();
            auto* two = static_cast<Boss2Class*>(boss);
            return two->aiMachine->GetStates()[two->aiMachine->GetCurrentStateIndex()]->GetName().c_str();
        };
        std::vector<int> strikes;
        int firstSpecial = -1, lastSpecial = -1;
        int cooldown = boss->attackCooldown;
        int outOfRange = 0;
        for (int frame = 1; frame <= c.frames; ++frame) {
            Player()->SetOldPosition(70.0f, 0.0f); // it stands its ground
            Frame();
            if (Player()->GetPosition().Distance(boss->GetPosition()) >= static_cast<float>(boss->attackRange))
                ++outOfRange;
            if (boss->attackCooldown > cooldown)
                strikes.push_back(frame);
            cooldown = boss->attackCooldown;
            if (state().rfind("SPECIAL", 0) == 0) {
                if (firstSpecial < 0)
                    firstSpecial = frame;
                lastSpecial = frame;
            }
        }
        ASSERT_GT(firstSpecial, 600) << "after its chase";
        ASSERT_LT(lastSpecial, c.frames - 60) << "the special attacks are over";
        EXPECT_EQ(outOfRange, 0) << "in range all along";
        int before = 0, during = 0, after = 0;
        for (int frame : strikes)
            ++(frame < firstSpecial ? before : frame <= lastSpecial ? during : after);
        EXPECT_GT(before, 10);
        EXPECT_EQ(during, 0);
        EXPECT_GT(after, 0);
    }
}

} // namespace
} // namespace GameFlowTest
