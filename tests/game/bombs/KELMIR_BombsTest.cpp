// The three bombs in the real main level, frame by frame: the Art bomb's
// target list and rockets, the CS field's boost and fade, the Math shield's
// push, wear and block.
#include "tests/game/KELMIR_ActorsFixture.h"

#include "core/Core_Pointer.h"
#include "game/bombs/KELMIR_ArtBombClass.h"
#include "game/bosses/KELMIR_BossClass.h"
#include "game/bombs/KELMIR_CSBombClass.h"
#include "game/enemies/KELMIR_GeometrashClass.h"
#include "game/bombs/KELMIR_HomingPaintRocketClass.h"
#include "game/KELMIR_Keys.h"
#include "game/bombs/KELMIR_MathBombClass.h"
#include "game/sound/KELMIR_MasterSoundClass.h"
#include "game/players/KELMIR_PaintRocketClass.h"
#include "game/shots/KELMIR_SquareBulletClass.h"
#include "game/players/KELMIR_VectorArrowClass.h"

#include <map>

namespace GameFlowTest {
namespace {

using Quillworks::FindObject;

enum { CS = 0, Math = 1, Art = 2 };

class Bombs : public Actors {
protected:
    // Presses the bomb key for one frame: the player clones its bomb, which
    // the layer starts in the next frame, the bomb's first.
    template <class B>
    Core::Pointer<B> SetOff(const char* name)
    {
        Hold(Keys::N, true);
        Frame();
        Hold(Keys::N, false);
        return Core::Pointer<B>(FindObject<B>(name));
    }
};

TEST_F(Bombs, ArtBombListsEachEnemyInItsBoxThreeTimesAndFiresEverySecondFrame)
{
    struct Case {
        bool inBox;
        int lifeFrames;
    } cases[] = {{true, 83}, {false, 80}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.inBox);
        StartMain(Art);
        PlacePlayer(-200.0f, 0.0f);
        // 500 and 700 units to the right; outside the case the near one
        // stands 600 away, on the box's edge, which does not count.
        GeometrashClass* near = SpawnTarget<GeometrashClass>("mgeometrash", c.inBox ? 300.0f : 400.0f, 0.0f, 1000.0f);
        GeometrashClass* far = SpawnTarget<GeometrashClass>("mgeometrash", 500.0f, 0.0f, 1000.0f);
        ASSERT_NE(near, nullptr);
        ASSERT_NE(far, nullptr);
        Core::Pointer<ArtBombClass> bomb = SetOff<ArtBombClass>("artbomb");
        ASSERT_TRUE(bomb);
        std::map<int, int> firedAt; // rocket id -> bomb frame
        std::vector<float> headings;
        int ended = -1;
        for (int frame = 1; frame <= 200 && ended < 0; ++frame) {
            Frame();
            std::vector<Quillworks::GameObject*> rockets;
            Quillworks::GetGameObjectsByName("homingpaintrocket", rockets);
            for (Quillworks::GameObject* object : rockets) {
                if (firedAt.count(object->GetID()))
                    continue;
                firedAt[object->GetID()] = frame;
                auto* rocket = static_cast<HomingPaintRocketClass*>(object);
                headings.push_back(rocket->angle);
                EXPECT_EQ(rocket->targetId, near->GetID());
            }
            if (bomb->IsDestroyRequested())
                ended = frame;
        }
        EXPECT_EQ(ended, c.lifeFrames);
        if (c.inBox) {
            ASSERT_EQ(firedAt.size(), 3u);
            std::vector<int> frames;
            for (const auto& entry : firedAt)
                frames.push_back(entry.second);
            EXPECT_EQ(frames, (std::vector<int>{1, 3, 5}));
            EXPECT_EQ(headings, (std::vector<float>{0.0f, 30.0f, 60.0f}));
        } else {
            EXPECT_TRUE(firedAt.empty());
        }
        EXPECT_EQ(Player()->bombs, 4);
    }
}

TEST_F(Bombs, ArtBombRocketsBurstOnTheirTarget)
{
    struct Case {
        bool boss;
        float loss;
    } cases[] = {{false, 350.0f}, {true, 75.0f}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.boss);
        StartMain(Art);
        PlacePlayer(-200.0f, -200.0f);
        Enemy* target = c.boss ? static_cast<Enemy*>(SpawnTarget<BossClass>("mboss", 100.0f, 100.0f, 1000.0f))
                               : SpawnTarget<GeometrashClass>("mgeometrash", 100.0f, 100.0f, 1000.0f);
        ASSERT_NE(target, nullptr);
        SetOff<ArtBombClass>("artbomb");
        const int hit = FramesUntil([&] { return target->health < 1000.0f; }, 1200);
        ASSERT_GT(hit, 40) << "spins 10 frames, flies straight 30, then homes";
        EXPECT_FLOAT_EQ(target->health, 1000.0f - c.loss);
        if (c.boss) {
            EXPECT_EQ(target->slowTimer, 0) << "a boss is never stopped";
        } else {
            EXPECT_EQ(target->slowTimer, 60);
            EXPECT_EQ(target->speed, 0.0f);
        }
    }
}

// The target list is fixed when the bomb starts. A target that is gone, or
// dead, by the time its rockets home on it harms nobody: a rocket bursts as
// soon as it finds its target gone after its launch (over the corpse at the
// latest), and a minion that has come to stand there is not hurt.
TEST_F(Bombs, ArtBombRocketsWhoseTargetIsGoneBurstHarmingNobody)
{
    struct Case {
        const char* what;
        bool removed;
    } cases[] = {{"removed", true}, {"killed", false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        StartMain(Art);
        PlacePlayer(-200.0f, -200.0f);
        GeometrashClass* target = SpawnTarget<GeometrashClass>("mgeometrash", 100.0f, 100.0f, 1000.0f);
        ASSERT_NE(target, nullptr);
        SetOff<ArtBombClass>("artbomb");
        Frame(); // the bomb starts: its list is made, its first rocket fired
        if (c.removed)
            target->Destroy();
        else
            target->TakeDamage(1000.0f);
        GeometrashClass* bystander = SpawnTarget<GeometrashClass>("mgeometrash", 100.0f, 100.0f, 1000.0f);
        ASSERT_NE(bystander, nullptr);
        // Bomb frames so far: its first, then the bystander's two.
        int bombFrame = 3;
        std::map<int, Core::Pointer<HomingPaintRocketClass>> rockets; // by id: in the order fired
        std::map<int, int> burst;                                      // rocket id -> bomb frame
        for (int frame = 1; frame <= 300; ++frame) {
            Frame();
            ++bombFrame;
            std::vector<Quillworks::GameObject*> list;
            Quillworks::GetGameObjectsByName("homingpaintrocket", list);
            for (Quillworks::GameObject* object : list)
                rockets.emplace(object->GetID(), static_cast<HomingPaintRocketClass*>(object));
            for (const auto& entry : rockets)
                if (!burst.count(entry.first) && entry.second->GetCurrentFrameIndex() == 1)
                    burst[entry.first] = bombFrame;
        }
        ASSERT_EQ(rockets.size(), 3u);
        ASSERT_EQ(burst.size(), 3u) << "every rocket bursts";
        int n = 0;
        for (const auto& entry : burst) {
            // Fired in bomb frame 2n + 1, the rocket first homes in frame 2n + 42.
            SCOPED_TRACE(n);
            EXPECT_GE(entry.second, 2 * n + 42) << "never within its 40 frames of launch";
            if (c.removed) {
                EXPECT_LE(entry.second, 2 * n + 43) << "at once when it starts homing";
            }
            ++n;
        }
        EXPECT_FLOAT_EQ(bystander->health, 1000.0f);
        EXPECT_EQ(bystander->slowTimer, 0);
    }
}

// A rocket bursts at its eleventh frame of contact with its target, counted
// whether or not the contacts come in a row; the blow lands in the frame
// after, on the contacts of the frame before. A flying rocket passes through
// every other minion.
TEST_F(Bombs, AHomingRocketBurstsAfterElevenFramesOnItsTarget)
{
    struct Case {
        int awayAfter; // frames on the target before it is taken away; 0: never
    } cases[] = {{0}, {6}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.awayAfter);
        StartMain(Art);
        PlacePlayer(-400.0f, -300.0f);
        GeometrashClass* target = SpawnTarget<GeometrashClass>("mgeometrash", 0.0f, 0.0f, 1000.0f);
        GeometrashClass* other = SpawnTarget<GeometrashClass>("mgeometrash", 300.0f, 0.0f, 1000.0f);
        ASSERT_NE(target, nullptr);
        ASSERT_NE(other, nullptr);
        target->health = 600.0f; // hurt before: the blow goes by its maximum
        Core::Pointer<HomingPaintRocketClass> rocket(
            ::Actors::CloneMaster<HomingPaintRocketClass>("mhomingpaintrocket"));
        ASSERT_TRUE(rocket);
        rocket->SetTargetId(target->GetID());
        rocket->SetOldPosition(300.0f, 0.0f);
        ::Actors::AddToPlayLayer(rocket.Get());
        Frame();
        rocket->launchCounter = 0; // homing from here on
        auto pin = [&](float x) {
            rocket->SetOldPosition(x, 0.0f);
            Frame();
        };
        for (int i = 0; i < 20; ++i)
            pin(300.0f);
        EXPECT_EQ(rocket->GetCurrentFrameIndex(), 0) << "the other minion does not count";
        EXPECT_FLOAT_EQ(other->health, 1000.0f);
        int onTarget = 0;
        while (target->health == 600.0f && onTarget < 30) {
            if (onTarget == c.awayAfter && c.awayAfter > 0)
                for (int i = 0; i < 20; ++i)
                    pin(-300.0f);
            pin(0.0f);
            ++onTarget;
        }
        EXPECT_EQ(onTarget, 13);
        EXPECT_EQ(rocket->GetCurrentFrameIndex(), 1);
        EXPECT_FLOAT_EQ(target->health, 600.0f - 350.0f) << "35 % of its maximum";
        EXPECT_EQ(target->slowTimer, 60);
        EXPECT_FLOAT_EQ(other->health, 1000.0f);
    }
}

TEST_F(Bombs, CSFieldBoostsWhoeverStandsOnItForSixHundredFrames)
{
    StartMain(CS);
    PlacePlayer(0.0f, 0.0f);
    DozeroClass* player = Player();
    Core::Pointer<CSBombClass> field = SetOff<CSBombClass>("csbomb");
    ASSERT_TRUE(field);
    int life = 0; // the field's active frames so far
    auto run = [&](int frames) {
        Frame(frames);
        life += frames;
    };
    auto place = [&](float x) {
        player->SetOldPosition(x, 0.0f);
        run(2); // the field reads the contacts of the frame before
    };
    run(3);
    EXPECT_FLOAT_EQ(field->GetOpacity(), 1.0f) << "full strength, whatever the parked master shows";
    EXPECT_FLOAT_EQ(player->speed, 2.0f);
    EXPECT_FLOAT_EQ(player->defence, 2.5f);
    player->TakeDamage(13.0f);
    EXPECT_FLOAT_EQ(player->health, 100.0f - 13.0f / 2.5f);
    // One step off and the character's values are back; on again, raised.
    place(450.0f);
    EXPECT_FLOAT_EQ(player->speed, 1.0f);
    EXPECT_FLOAT_EQ(player->defence, 1.3f);
    place(0.0f);
    EXPECT_FLOAT_EQ(player->speed, 2.0f);
    // Unfaded until the last 60 frames, gone in the 601st.
    run(540 - life);
    EXPECT_FLOAT_EQ(field->GetOpacity(), 1.0f);
    run(1);
    EXPECT_FLOAT_EQ(field->GetOpacity(), 59.0f / 60.0f);
    run(59);
    EXPECT_FLOAT_EQ(field->GetOpacity(), 0.0f);
    EXPECT_FALSE(field->IsDestroyRequested());
    run(1);
    EXPECT_TRUE(field->IsDestroyRequested());
    // Its last frame still holds the player standing on it: a hit taken after
    // the field's update is divided by 2.5.
    EXPECT_FLOAT_EQ(player->speed, 2.0f);
    EXPECT_FLOAT_EQ(player->defence, 2.5f);
    // The layer's removal at the start of the next frame gives them back.
    Frame();
    EXPECT_FLOAT_EQ(player->speed, 1.0f);
    EXPECT_FLOAT_EQ(player->defence, 1.3f);
    Frame();
    EXPECT_FLOAT_EQ(player->speed, 1.0f);
    EXPECT_FLOAT_EQ(player->defence, 1.3f);
}

// The field's box reaches 350 units each way from where it was set off; a
// player whose own box overlaps it stands on it.
TEST_F(Bombs, CSFieldHoldsAPlayerWhoseBoxOverlapsItsOwn)
{
    struct Case {
        float x, y;
        bool on;
    } cases[] = {
        {360.0f, 0.0f, true},   // left edge at 340
        {380.0f, 0.0f, false},  // left edge at 360
        {-365.0f, 0.0f, true},  // right edge at -341
        {-380.0f, 0.0f, false}, // right edge at -356
        {0.0f, 360.0f, true},   // bottom edge at 339
        {0.0f, 374.0f, false},  // bottom edge at 353, the arena's top
        {360.0f, -360.0f, true},
    };
    StartMain(CS);
    PlacePlayer(0.0f, 0.0f);
    DozeroClass* player = Player();
    Core::Pointer<CSBombClass> field = SetOff<CSBombClass>("csbomb");
    ASSERT_TRUE(field);
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.x << ", " << c.y);
        player->SetOldPosition(c.x, c.y);
        Frame(2);
        EXPECT_FLOAT_EQ(player->speed, c.on ? 2.0f : 1.0f);
        EXPECT_FLOAT_EQ(player->defence, c.on ? 2.5f : 1.3f);
    }
}

TEST_F(Bombs, MathShieldWearsDownAndPushesMinionsInsideItsBoxOnly)
{
    StartMain(Math);
    PlacePlayer(0.0f, 0.0f);
    GeometrashClass* inside = SpawnTarget<GeometrashClass>("mgeometrash", 60.0f, 0.0f, 100.0f);
    GeometrashClass* edge = SpawnTarget<GeometrashClass>("mgeometrash", 0.0f, 120.0f, 100.0f);
    BossClass* boss = SpawnTarget<BossClass>("mboss", -60.0f, -60.0f, 1000.0f);
    ASSERT_NE(inside, nullptr);
    ASSERT_NE(edge, nullptr);
    ASSERT_NE(boss, nullptr);
    Core::Pointer<MathBombClass> shield = SetOff<MathBombClass>("mathbomb");
    ASSERT_TRUE(shield);
    Frame();
    EXPECT_FLOAT_EQ(inside->health, 99.0f) << "1 % of its maximum in its first frame";
    EXPECT_TRUE(inside->knockedBack);
    EXPECT_GT(inside->knockBackVelocity.x, 19.0f) << "pushed away from the centre";
    EXPECT_FLOAT_EQ(edge->health, 100.0f) << "120 units out is outside the strict box";
    EXPECT_FLOAT_EQ(boss->health, 1000.0f) << "bosses are left alone";
    Frame(30);
    EXPECT_GT(inside->GetPositionX(), 120.0f) << "pushed out of the box";
    const float out = inside->health;
    Frame(5);
    EXPECT_FLOAT_EQ(inside->health, out) << "no wear outside the box";
    // Alive for 300 frames, destroyed in the 300th.
    Frame(300 - 1 - 30 - 5 - 1);
    EXPECT_FALSE(shield->IsDestroyRequested());
    Frame();
    EXPECT_TRUE(shield->IsDestroyRequested());
}

TEST_F(Bombs, MathShieldDestroysEnemyShotsThatTouchIt)
{
    StartMain(Math);
    PlacePlayer(0.0f, 0.0f);
    Core::Pointer<MathBombClass> shield = SetOff<MathBombClass>("mathbomb");
    ASSERT_TRUE(shield);
    Core::Pointer<SquareBulletClass> bullet(::Actors::CloneMaster<SquareBulletClass>("msquarebullet"));
    ASSERT_TRUE(bullet);
    bullet->SetOldPosition(300.0f, 0.0f);
    bullet->SetAngle(180.0f);
    ::Actors::AddToPlayLayer(bullet.Get());
    const int blocked = FramesUntil([&] { return bullet->IsDestroyRequested(); }, 70);
    ASSERT_GT(blocked, 0);
    EXPECT_GT(bullet->GetPositionX(), 60.0f) << "stopped at the shield, not at the player";
    Frame(2);
    EXPECT_FLOAT_EQ(Player()->health, 100.0f);
}

// The shield wears a minion by its maximum health, not by what is left of it.
TEST_F(Bombs, MathShieldWearsAHurtMinionByItsMaximumHealth)
{
    StartMain(Math);
    PlacePlayer(0.0f, 0.0f);
    GeometrashClass* minion = SpawnTarget<GeometrashClass>("mgeometrash", 10.0f, 0.0f, 100.0f);
    ASSERT_NE(minion, nullptr);
    minion->health = 40.0f;
    ASSERT_TRUE(SetOff<MathBombClass>("mathbomb"));
    Frame(3);
    EXPECT_FLOAT_EQ(minion->health, 37.0f);
}

// Every enemy shot kind that touches the shield goes, all of them in the same
// frame, each with the block sound; the players' own shots pass.
TEST_F(Bombs, MathShieldDestroysEveryEnemyShotKindAndLetsThePlayersShotsPass)
{
    struct Case {
        const char* master;
        bool blocked;
    } cases[] = {{"msquarebullet", true}, {"mbosslaser", true},    {"mcurrent", true},
                 {"mtrolllaser", true},   {"mvectorarrow", false}, {"mpaintrocket", false}};
    StartMain(Math);
    PlacePlayer(0.0f, 0.0f);
    Core::Pointer<MathBombClass> shield = SetOff<MathBombClass>("mathbomb");
    ASSERT_TRUE(shield);
    PlacePlayer(-400.0f, 0.0f); // out of the shots' way
    std::vector<Core::Pointer<Quillworks::Sprite>> shots;
    for (const Case& c : cases) {
        Core::Pointer<Quillworks::Sprite> shot(::Actors::CloneMaster<Quillworks::Sprite>(c.master));
        ASSERT_TRUE(shot) << c.master;
        if (auto* arrow = dynamic_cast<VectorArrowClass*>(shot.Get()))
            arrow->SetLevel(1);
        if (auto* pellet = dynamic_cast<PaintRocketClass*>(shot.Get()))
            pellet->SetLevel(1);
        shot->SetOldPosition(0.0f, 10.0f);
        ::Actors::AddToPlayLayer(shot.Get());
        shots.push_back(shot);
    }
    MasterSoundClass* block = FindObject<MasterSoundClass>("mmathbombblocksound");
    ASSERT_NE(block, nullptr);
    Frame(2); // the contact is seen, then acted on
    for (std::size_t i = 0; i < shots.size(); ++i)
        EXPECT_EQ(shots[i]->IsDestroyRequested(), cases[i].blocked) << cases[i].master;
    EXPECT_EQ(block->GetRequesterId(), shield->GetID());
    EXPECT_FALSE(shield->IsDestroyRequested());
}

} // namespace
} // namespace GameFlowTest
