// The players' weapons in the real main level: what each shot does to a
// minion at owner levels 1, 5 and 10, the burn, slow, stop and knock-back
// they leave, and what they do (and never do) to the players.
#include "tests/game/KELMIR_ActorsFixture.h"

#include "game/players/KELMIR_BinaryFlameClass.h"
#include "game/bosses/KELMIR_Boss2Class.h"
#include "game/bosses/KELMIR_BossClass.h"
#include "game/enemies/KELMIR_GeometrashClass.h"
#include "game/KELMIR_Keys.h"
#include "game/players/KELMIR_PaintRocketClass.h"
#include "game/players/KELMIR_VectorArrowClass.h"

#include <algorithm>
#include <cmath>
#include <iterator>
#include <map>
#include <string>

namespace GameFlowTest {
namespace {

using Quillworks::FindObject;

enum { CS = 0, Math = 1, Art = 2 };

class Weapons : public Actors {
protected:
    // Player 1 at (-200, 0) aiming along +x at level `level`, a still
    // target minion 100 units ahead.
    GeometrashClass* Range(int character, int level, float health = 100.0f)
    {
        StartMain(character);
        PlacePlayer(-200.0f, 0.0f);
        DozeroClass* player = Player();
        player->level = level;
        // One Math arrow flies along the axis (aim + 20 and aim - 20).
        player->aimAngle = character == Math ? 20.0f : 0.0f;
        return SpawnTarget<GeometrashClass>("mgeometrash", -100.0f, 0.0f, health);
    }

    // One shot of the character's weapon; the Art pellet is burst by a second
    // press once it is over `x`.
    void FireOnce(int character, float x = -100.0f)
    {
        Tap(Keys::K);
        if (character != Art)
            return;
        PaintRocketClass* pellet = FindObject<PaintRocketClass>("paintrocket");
        ASSERT_NE(pellet, nullptr);
        for (int i = 0; i < 60 && pellet->GetPositionX() < x; ++i)
            Frame();
        Tap(Keys::K);
    }

    // The health lost in the first frame in which the enemy loses any.
    float FirstHit(Enemy* enemy, int limit = 60)
    {
        float before = enemy->health;
        for (int i = 0; i < limit; ++i) {
            Frame();
            if (enemy->health != before)
                return before - enemy->health;
            before = enemy->health;
        }
        return 0.0f;
    }
};

TEST_F(Weapons, EachShotHurtsAMinionByTheOwnersLevel)
{
    struct Case {
        int character, level;
        float damage;
    } cases[] = {
        {CS, 1, 0.04f},    {CS, 5, 0.08f},    {CS, 10, 0.13f},   // per frame of touch
        {Math, 1, 30.0f},  {Math, 5, 60.0f},  {Math, 10, 95.0f}, // per arrow
        {Art, 1, 52.5f},   {Art, 5, 67.5f},   {Art, 10, 87.5f},  // per burst
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "character " << c.character << " level " << c.level);
        GeometrashClass* minion = Range(c.character, c.level);
        ASSERT_NE(minion, nullptr);
        if (c.character == Art) {
            Tap(Keys::K);
            PaintRocketClass* pellet = FindObject<PaintRocketClass>("paintrocket");
            ASSERT_NE(pellet, nullptr);
            for (int i = 0; i < 60 && pellet->GetPositionX() < minion->GetPositionX(); ++i)
                Frame();
            Hold(Keys::K, true);
        } else {
            Hold(Keys::K, true);
        }
        Frame();
        Hold(Keys::K, false);
        EXPECT_NEAR(FirstHit(minion), c.damage, c.damage * 1e-3f);
    }
}

TEST_F(Weapons, FireHeldForOneSecondFollowsEachCharactersRhythm)
{
    struct Case {
        int character;
        const char* shot;
        int level;
        int shots;  // seen in the 60 frames of the hold
        int spacing; // frames between two volleys
    } cases[] = {
        {CS, "binaryflame", 1, 60, 1},
        {Math, "vectorarrow", 4, 2 * 2, 30}, // two arrows a volley below level 5
        {Math, "vectorarrow", 5, 2 * 4, 30}, // four from level 5
        {Art, "paintrocket", 1, 1, 0},       // one pellet per press
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.shot << " level " << c.level);
        StartMain(c.character);
        PlacePlayer(-400.0f, 0.0f);
        Player()->level = c.level;
        std::map<int, int> firstSeen; // shot id -> frame
        Hold(Keys::K, true);
        for (int frame = 1; frame <= 60; ++frame) {
            Frame();
            std::set<int> ids;
            Collect(c.shot, ids);
            for (int id : ids)
                firstSeen.emplace(id, frame);
        }
        Hold(Keys::K, false);
        EXPECT_EQ(static_cast<int>(firstSeen.size()), c.shots);
        std::set<int> frames;
        for (const auto& entry : firstSeen)
            frames.insert(entry.second);
        if (c.spacing > 0 && frames.size() > 1) {
            EXPECT_EQ(*std::next(frames.begin()) - *frames.begin(), c.spacing);
        }
    }
}

TEST_F(Weapons, FlameBurnGrowsByTouchUpToItsCapAndBurnsOut)
{
    struct Case {
        int level;
        float perTouch, cap;
        int frames;
    } cases[] = {{1, 0.005f, 2.0f, 120}, {5, 0.006f, 2.5f, 126}, {10, 0.009f, 3.0f, 138}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.level);
        GeometrashClass* minion = Range(CS, c.level, 10000.0f);
        ASSERT_NE(minion, nullptr);
        Tap(Keys::K);
        ASSERT_GT(FirstHit(minion), 0.0f);
        EXPECT_NEAR(minion->burnDamage, c.perTouch, 1e-6f) << "one touch";
        EXPECT_EQ(minion->burnTimer, c.frames);
        // A held stream touches often enough to reach the cap.
        Hold(Keys::K, true);
        FramesUntil([&] { return minion->burnDamage >= c.cap; }, 1200);
        Hold(Keys::K, false);
        Frame(30); // the last flames die out
        EXPECT_GE(minion->burnDamage, c.cap);
        EXPECT_LE(minion->burnDamage, c.cap + c.perTouch) << "a step past the cap at most";
        // Left alone, it burns for its frames and then stops.
        const float burning = minion->health;
        const int left = minion->burnTimer;
        Frame(left);
        EXPECT_NEAR(burning - minion->health, left * minion->burnDamage, 0.01f * left);
        Frame();
        EXPECT_EQ(minion->burnDamage, 0.0f);
        const float cold = minion->health;
        Frame(10);
        EXPECT_EQ(minion->health, cold);
    }
}

TEST_F(Weapons, FlameHurtsABossHalfAsMuch)
{
    StartMain(CS);
    PlacePlayer(-200.0f, 0.0f);
    BossClass* boss = SpawnTarget<BossClass>("mboss", -100.0f, 0.0f, 100.0f);
    ASSERT_NE(boss, nullptr);
    Tap(Keys::K);
    EXPECT_NEAR(FirstHit(boss), 0.02f, 1e-4f);
    EXPECT_NEAR(boss->burnDamage, 0.0025f, 1e-6f);
}

// A boss in a held stream: each flame touches it in every frame in which it
// lay over it in the pass before, so several touch it at once; every touch
// takes half the flame's damage and adds half its burn, up to the flame's
// whole cap, and the boss burns on for the flame's burn frames afterwards.
TEST_F(Weapons, AFlameStreamTouchesABossWithEveryFlameOverItInEveryFrame)
{
    struct Case {
        const char* master;
        int level;
    } cases[] = {{"mboss", 1}, {"mboss2", 1}, {"mboss2", 10}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.master << " level " << c.level);
        StartMain(CS);
        PlacePlayer(-150.0f, 0.0f);
        Player()->level = c.level;
        Enemy* boss = std::string(c.master) == "mboss"
                          ? static_cast<Enemy*>(SpawnTarget<BossClass>(c.master, 0.0f, 0.0f, 1000.0f))
                          : static_cast<Enemy*>(SpawnTarget<Boss2Class>(c.master, 0.0f, 0.0f, 1000.0f));
        ASSERT_NE(boss, nullptr);
        Core::Pointer<BinaryFlameClass> like(::Actors::CloneMaster<BinaryFlameClass>("mbinaryflame"));
        ASSERT_TRUE(like);
        like->SetLevel(c.level);

        // The flames that will touch the boss in the coming frame: those that
        // lay over it in the last collision pass.
        auto touching = [&](std::map<int, int>& frames) {
            std::vector<Quillworks::GameObject*> flames;
            Quillworks::GetGameObjectsByName("binaryflame", flames);
            int n = 0;
            for (Quillworks::GameObject* flame : flames)
                if (!flame->IsDestroyRequested() &&
                    flame->GetCollisionResults().IsCollidedWithSprite(boss->GetName(), false)) {
                    ++n;
                    ++frames[flame->GetID()];
                }
            return n;
        };
        std::map<int, int> framesOver; // flame id -> frames in which it touched the boss
        int most = 0;
        Hold(Keys::K, true);
        for (int frame = 1; frame <= 150; ++frame) {
            const int n = touching(framesOver);
            most = std::max(most, n);
            // The boss runs before the flames it was there before: this
            // frame's burn is the one it had, then the touches land.
            const float health = boss->health;
            const float burn = boss->burnTimer > 0 ? boss->burnDamage : 0.0f;
            Frame();
            ASSERT_NEAR(health - boss->health, burn + float(n) * 0.5f * like->damage, 2e-3f) << "frame " << frame;
        }
        Hold(Keys::K, false);
        EXPECT_GE(most, 5) << "many flames over the boss at once";
        int through = 0;
        for (const auto& entry : framesOver)
            if (entry.second >= 5)
                ++through;
        EXPECT_GT(through, 100) << "a flame touches in each frame of its overlap, not once";
        // Half a touch's burn each time, yet the flame's whole cap.
        EXPECT_GE(boss->burnDamage, like->burnCap);
        EXPECT_LE(boss->burnDamage, like->burnCap + 0.5f * like->burnPerHit);

        // The stream's last flames go out; then the boss burns at that rate for
        // the flame's burn frames and stops.
        std::map<int, int> ignored;
        while (touching(ignored) > 0)
            Frame();
        const float rate = boss->burnDamage;
        ASSERT_EQ(boss->burnTimer, like->burnFrames);
        for (int frame = 1; frame <= like->burnFrames; ++frame) {
            const float health = boss->health;
            Frame();
            ASSERT_NEAR(health - boss->health, rate, 1e-3f) << "burning frame " << frame;
        }
        const float cold = boss->health;
        Frame(5);
        EXPECT_EQ(boss->health, cold);
        EXPECT_EQ(boss->burnDamage, 0.0f);
    }
}

TEST_F(Weapons, ArrowSlowsAndKnocksTheMinionBack)
{
    struct Case {
        int level;
        float factor;
        int frames;
    } cases[] = {{1, 0.8f, 60}, {5, 0.75f, 66}, {10, 0.7f, 78}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.level);
        GeometrashClass* minion = Range(Math, c.level);
        ASSERT_NE(minion, nullptr);
        minion->baseSpeed = minion->speed = 0.5f;
        minion->attackRange = 0; // walks, never stops to strike
        Tap(Keys::K);
        ASSERT_GT(FirstHit(minion), 0.0f);
        EXPECT_NEAR(minion->speed, 0.5f * c.factor, 1e-5f);
        EXPECT_TRUE(minion->knockedBack);
        EXPECT_GT(minion->knockBackVelocity.x, 19.0f) << "pushed away from the arrow, along +x";
        // Twenty frames at 20 (x the physics scale 15) push it 100 units back.
        const float x0 = minion->GetPositionX();
        Frame(21);
        EXPECT_NEAR(minion->GetPositionX() - x0, 100.0f, 10.0f);
        EXPECT_FALSE(minion->knockedBack);
        const int restored = FramesUntil([&] { return minion->speed == minion->baseSpeed; }, 200);
        EXPECT_EQ(restored + 21, c.frames + 1) << "slowed for its frames, restored by the next status update";
    }
}

TEST_F(Weapons, PelletStopsTheMinionsUnderItsBurst)
{
    struct Case {
        int level;
        int stop;
        float scale;
    } cases[] = {{1, 60, 2.0f / 3.0f}, {5, 66, 1.0f}, {10, 78, 4.0f / 3.0f}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.level);
        GeometrashClass* minion = Range(Art, c.level);
        ASSERT_NE(minion, nullptr);
        FireOnce(Art, minion->GetPositionX());
        PaintRocketClass* pellet = FindObject<PaintRocketClass>("paintrocket");
        ASSERT_NE(pellet, nullptr);
        ASSERT_TRUE(pellet->hitDone);
        EXPECT_NEAR(pellet->GetScaleX(), c.scale, 1e-5f);
        ASSERT_EQ(minion->slowTimer, c.stop);
        // From here on the minion would walk at its base speed.
        minion->baseSpeed = 0.5f;
        minion->attackRange = 0;
        const int still = FramesUntil([&] { return minion->speed != 0.0f; }, 200);
        // The splat it stands in takes over as soon as the stop has run out.
        EXPECT_EQ(still, c.stop);
        EXPECT_FLOAT_EQ(minion->speed, 0.25f);
    }
}

// A boss takes the burst's full damage but is never stopped, nor slowed by
// the splat it stands in afterwards.
TEST_F(Weapons, PelletBurstHurtsABossButNeverStopsIt)
{
    struct Case {
        int level;
        float damage;
    } cases[] = {{1, 52.5f}, {10, 87.5f}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.level);
        StartMain(Art);
        PlacePlayer(-200.0f, 0.0f);
        Player()->level = c.level;
        BossClass* boss = SpawnTarget<BossClass>("mboss", -100.0f, 0.0f, 5000.0f);
        ASSERT_NE(boss, nullptr);
        boss->baseSpeed = boss->speed = 0.2f;
        FireOnce(Art, boss->GetPositionX());
        Frame();
        PaintRocketClass* splat = FindObject<PaintRocketClass>("paintrocket");
        ASSERT_NE(splat, nullptr);
        ASSERT_TRUE(splat->hitDone);
        EXPECT_FLOAT_EQ(boss->health, 5000.0f - c.damage);
        EXPECT_EQ(boss->slowTimer, 0);
        EXPECT_FLOAT_EQ(boss->speed, 0.2f);
        Frame(10);
        EXPECT_FLOAT_EQ(boss->health, 5000.0f - c.damage) << "one blow only";
        EXPECT_FLOAT_EQ(boss->speed, 0.2f);
    }
}

TEST_F(Weapons, SplatHalvesTheSpeedOfMinionsWalkingOnIt)
{
    StartMain(Art);
    PlacePlayer(-300.0f, 0.0f);
    Tap(Keys::K);
    Tap(Keys::K); // bursts at once, close to the player
    PaintRocketClass* splat = FindObject<PaintRocketClass>("paintrocket");
    ASSERT_NE(splat, nullptr);
    Frame(2);
    ASSERT_TRUE(splat->hitDone);
    GeometrashClass* minion = SpawnTarget<GeometrashClass>("mgeometrash", splat->GetPositionX(), 0.0f, 1000.0f);
    ASSERT_NE(minion, nullptr);
    minion->baseSpeed = 0.5f;
    Frame(3);
    EXPECT_FLOAT_EQ(minion->speed, 0.25f);
    EXPECT_FLOAT_EQ(minion->health, 1000.0f) << "the splat does not hurt";
}

// Player 2 stands 100 units ahead of player 1 in the line of fire.
class FriendlyFire : public Weapons {
protected:
    DozeroClass* Line(int character, float partnerX = -100.0f)
    {
        StartMain(character);
        PlacePlayer(-200.0f, 0.0f);
        Player()->aimAngle = character == Math ? 20.0f : 0.0f;
        return JoinPlayer2(Art, partnerX, 0.0f);
    }
};

TEST_F(FriendlyFire, EveryWeaponOnlySlowsTheOtherPlayerAndNeverTheOwner)
{
    for (int character : {CS, Math, Art}) {
        SCOPED_TRACE(character);
        DozeroClass* two = Line(character);
        ASSERT_NE(two, nullptr);
        DozeroClass* one = Player();
        FireOnce(character, two->GetPositionX());
        const int slowed = FramesUntil([&] { return two->speedFactor != 1.0f; }, 60);
        ASSERT_GT(slowed, 0);
        EXPECT_FLOAT_EQ(two->speedFactor, 0.5f);
        EXPECT_GE(two->slowTimer, 58);
        EXPECT_FLOAT_EQ(two->health, 100.0f);
        EXPECT_FLOAT_EQ(one->speedFactor, 1.0f);
        EXPECT_FLOAT_EQ(one->health, 100.0f);
    }
}

TEST_F(FriendlyFire, ThePelletBurstOnItsOwnerLeavesTheOwnerAlone)
{
    StartMain(Art);
    PlacePlayer(0.0f, 0.0f);
    Tap(Keys::K);
    Tap(Keys::K);
    Frame(5);
    PaintRocketClass* splat = FindObject<PaintRocketClass>("paintrocket");
    ASSERT_NE(splat, nullptr);
    EXPECT_TRUE(splat->hitDone);
    EXPECT_FLOAT_EQ(Player()->speedFactor, 1.0f);
}

TEST_F(FriendlyFire, AnArrowIsUsedUpOnTheOtherPlayerUnlessThePlayersStandClose)
{
    struct Case {
        float partnerX;
        bool minionHit;
    } cases[] = {{-100.0f, false}, {-170.0f, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.partnerX);
        DozeroClass* two = Line(Math, c.partnerX);
        ASSERT_NE(two, nullptr);
        GeometrashClass* minion = SpawnTarget<GeometrashClass>("mgeometrash", 0.0f, 0.0f, 1000.0f);
        ASSERT_NE(minion, nullptr);
        Frame();
        EXPECT_EQ(two->partnerNear, c.minionHit);
        Tap(Keys::K);
        Frame(40);
        EXPECT_FLOAT_EQ(two->speedFactor, 0.5f);
        EXPECT_EQ(minion->health < 1000.0f, c.minionHit);
    }
}

} // namespace
} // namespace GameFlowTest
