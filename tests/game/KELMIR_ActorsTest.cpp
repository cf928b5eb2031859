// The actors in the real main level, driven frame by frame with injected
// keys and a fixed step: players, weapons, minions, bosses and pick-ups.
#include "KELMIR_ActorsFixture.h"

#include "framework/Quillworks_FindObject.h"
#include "framework/Quillworks_Layer.h"
#include "framework/Quillworks_Level.h"
#include "game/KELMIR_ActorSupport.h"
#include "game/bosses/KELMIR_Boss2Class.h"
#include "game/bosses/KELMIR_BossClass.h"
#include "game/bombs/KELMIR_CSBombClass.h"
#include "game/players/KELMIR_DozeroClass.h"
#include "game/enemies/KELMIR_ExYourClass.h"
#include "game/enemies/KELMIR_GeometrashClass.h"
#include "game/level/KELMIR_HealthPackClass.h"
#include "game/bombs/KELMIR_MathBombPartiClass.h"
#include "game/level/KELMIR_BombPackClass.h"
#include "game/KELMIR_Keys.h"
#include "game/level/KELMIR_Level0Class.h"
#include "game/content/KELMIR_MyGame.h"
#include "game/players/KELMIR_PaintRocketClass.h"
#include "game/enemies/KELMIR_QuadripectoralClass.h"
#include "game/bosses/KELMIR_TrollClass.h"

#include <cmath>

namespace GameFlowTest {
namespace {

using Quillworks::FindObject;

// Each character walks right for 60 frames, one second at the fixed step, with the level restarted
// for every case.
TEST_F(Actors, EachCharacterWalksItsSpeedForOneSecond)
{
    // The distances fit speeds of 1.0, 0.8 and 1.2 by the rule noted below: 1.0 × 10 × 15 is 150.
    struct Case {
        int character;
        float distance; // speed x 10 x the physics scale 15, for one second
    } cases[] = {{0, 150.0f}, {1, 120.0f}, {2, 180.0f}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.character);
        StartMain(c.character);
        DozeroClass* player = Player();
        ASSERT_NE(player, nullptr);
        PlacePlayer(0.0f, 0.0f);
        const float x0 = player->GetPositionX();
        Hold(Keys::D, true);
        Frame(60);
        Hold(Keys::D, false);
        Frame();
        EXPECT_NEAR(player->GetPositionX() - x0, c.distance, c.distance * 0.05f);
        // Holding only D must not drift the player up or down by more than a unit.
        EXPECT_NEAR(player->GetPositionY(), 0.0f, 1.0f);
        EndGame();
    }
}

TEST_F(Actors, AimTurnsFiveDegreesAFrameAndWraps)
{
    StartMain(2);
    DozeroClass* player = Player();
    ASSERT_NE(player, nullptr);
    EXPECT_EQ(player->aimAngle, 0.0f);
    Hold(Keys::J, true);
    // Holding J for 72 frames turns 72 × 5 = 360 degrees; the 73rd frame wraps to 5 rather than
    // reading 365.
    Frame(72);
    EXPECT_FLOAT_EQ(player->aimAngle, 360.0f);
    Frame();
    EXPECT_FLOAT_EQ(player->aimAngle, 5.0f);
    Hold(Keys::J, false);
    Hold(Keys::L, true);
    // L turns the other way: two frames from 5 give −5, which wraps to 355.
    Frame(2);
    EXPECT_FLOAT_EQ(player->aimAngle, 355.0f);
}

TEST_F(Actors, SecondPressBurstsThePelletOnAMinion)
{
    StartMain(2);
    PlacePlayer(-200.0f, 0.0f);
    GeometrashClass* minion = Spawn<GeometrashClass>("mgeometrash", -100.0f, 0.0f);
    ASSERT_NE(minion, nullptr);
    // Zeroed by hand so the minion stays where the pellet will reach it.
    minion->baseSpeed = minion->speed = 0.0f;
    Tap(Keys::K);
    PaintRocketClass* pellet = FindObject<PaintRocketClass>("paintrocket");
    ASSERT_NE(pellet, nullptr);
    // Fly until the pellet is over the minion, then press again.
    for (int i = 0; i < 40 && pellet->GetPositionX() < minion->GetPositionX(); ++i)
        Frame();
    // The second press bursts the pellet over the minion; the minion's 100 health drops by 52.5 to
    // 47.5.
    Tap(Keys::K);
    Frame(2);
    EXPECT_EQ(pellet->GetCurrentFrameIndex(), 1) << "the pellet lies as a splat";
    EXPECT_FLOAT_EQ(minion->health, 100.0f - 52.5f);
    EXPECT_EQ(minion->speed, 0.0f) << "stopped by the burst";
    EXPECT_FALSE(Player()->pelletInFlight);
}

TEST_F(Actors, MinionStatsGrowWithTheDifficulty)
{
    // The rows fit health = 100 + 30·(d − 1) and damage = 4·d, while speed and attack interval
    // move in steps.
    struct Case {
        int difficulty;
        float health, damage, speed;
        int interval;
    } cases[] = {{1, 100, 4, 0.5f, 35}, {4, 190, 16, 0.5f, 30}, {6, 250, 24, 0.6f, 30}, {16, 550, 64, 0.8f, 20}};
    StartMain(2);
    PlacePlayer(300.0f, 300.0f);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.difficulty);
        // Difficulty is set before each spawn, since the stats checked are those the clone has
        // right after it arrives.
        game->difficulty = c.difficulty;
        GeometrashClass* minion = Spawn<GeometrashClass>("mgeometrash", -300.0f, -300.0f);
        ASSERT_NE(minion, nullptr);
        EXPECT_FLOAT_EQ(minion->maxHealth, c.health);
        EXPECT_FLOAT_EQ(minion->damage, c.damage);
        EXPECT_NEAR(minion->baseSpeed, c.speed, 1e-5f);
        EXPECT_EQ(minion->attackInterval, c.interval);
        minion->Destroy();
        Frame();
    }
}

TEST_F(Actors, BossHealthGrowsWithTheDifficulty)
{
    // Troll health in the rows fits 2800 + 700·d: 4200, 5600 and 7000 for 2, 4 and 6.
    struct Case {
        int difficulty;
        float boss, troll;
    } cases[] = {{2, 6400, 4200}, {4, 13400, 5600}, {6, 22500, 7000}};
    StartMain(2);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.difficulty);
        game->difficulty = c.difficulty;
        BossClass* boss = Spawn<BossClass>("mboss", 0.0f, 700.0f);
        TrollClass* troll = Spawn<TrollClass>("mtroll", 0.0f, 700.0f);
        ASSERT_NE(boss, nullptr);
        ASSERT_NE(troll, nullptr);
        EXPECT_FLOAT_EQ(boss->maxHealth, c.boss);
        EXPECT_FLOAT_EQ(troll->maxHealth, c.troll);
        // Renamed before they go, so a lookup by their former names no longer returns them.
        boss->SetName("gone");
        troll->SetName("gone");
        boss->Destroy();
        troll->Destroy();
        Frame();
    }
}

TEST_F(Actors, GeometrashStrikesAStillPlayerEveryIntervalPlusOneFrames)
{
    StartMain(2);
    DozeroClass* player = Player();
    PlacePlayer(0.0f, 0.0f);
    GeometrashClass* minion = Spawn<GeometrashClass>("mgeometrash", 40.0f, 0.0f);
    ASSERT_NE(minion, nullptr);
    minion->baseSpeed = 0.0f;
    // The first strike lands on this frame, with the minion already in reach 40 units away.
    Frame();
    const float after = player->health;
    EXPECT_LT(after, 100.0f) << "struck at once";
    // At difficulty 1 the interval is 35: 35 frames pass with no new strike, and the 36th frame
    // brings the next one.
    Frame(35);
    EXPECT_FLOAT_EQ(player->health, after) << "not before the interval has run";
    Frame();
    EXPECT_LT(player->health, after);
}

TEST_F(Actors, PacksAreTakenOnlyBelowTheMaximum)
{
    StartMain(2);
    DozeroClass* player = Player();
    PlacePlayer(0.0f, 0.0f);
    HealthPackClass* health = Spawn<HealthPackClass>("mhealthpack", 0.0f, 0.0f);
    BombPackClass* bombs = Spawn<BombPackClass>("mbombpack", 0.0f, 0.0f);
    ASSERT_NE(health, nullptr);
    ASSERT_NE(bombs, nullptr);
    // Held here: a taken pack leaves its layer, which lets it go.
    const Core::Pointer<HealthPackClass> healthHeld(health);
    const Core::Pointer<BombPackClass> bombsHeld(bombs);
    // Three frames on the packs with full health and full bombs: neither may be taken.
    Frame(3);
    EXPECT_FALSE(health->IsDestroyRequested()) << "full health leaves the pack";
    EXPECT_FALSE(bombs->IsDestroyRequested()) << "full bombs leave the pack";
    player->TakeDamage(30.0f);
    // After 30 damage and with bombs set to 4, both packs are taken within two frames; the bomb
    // pack adds one, 4 to 5.
    player->bombs = 4;
    Frame(2);
    EXPECT_TRUE(health->IsDestroyRequested());
    EXPECT_TRUE(bombs->IsDestroyRequested());
    EXPECT_FLOAT_EQ(player->health, 90.0f);
    EXPECT_EQ(player->bombs, 5);
}

TEST_F(Actors, AMinionKilledMidChargeLeavesNoContactEntryBehind)
{
    StartMain(2);
    PlacePlayer(0.0f, 0.0f);
    ExYourClass* minion = Spawn<ExYourClass>("mexyour", 150.0f, 0.0f);
    ASSERT_NE(minion, nullptr);
    Frame(2);
    // From 150 units the ex-your starts a charge, during which it is on the game's no-contact
    // list.
    ASSERT_GT(minion->chargeTimer, 0) << "charges from 150 units";
    EXPECT_TRUE(game->IsNoContactObject(minion->GetID()));
    const int id = minion->GetID();
    // Zero health kills it mid-charge; after 125 frames it must be gone and its no-contact entry
    // with it.
    minion->health = 0.0f;
    Frame(125);
    EXPECT_EQ(Quillworks::FindObjectById<Quillworks::GameObject>(id), nullptr);
    EXPECT_FALSE(game->IsNoContactObject(id));
}

TEST_F(Actors, SpeechSlotsComeBackFromEnemiesKilledMidLine)
{
    StartMain(2);
    PlacePlayer(300.0f, 300.0f);
    std::vector<GeometrashClass*> speakers;
    for (int i = 0; i < 3; ++i) {
        GeometrashClass* minion = Spawn<GeometrashClass>("mgeometrash", -300.0f + 50.0f * i, -300.0f);
        ASSERT_NE(minion, nullptr);
        // Roll until the line is taken (about one try in 24).
        for (int tries = 0; tries < 2000 && minion->speechTimer == 0; ++tries)
            minion->RollSpeech("hello", 180);
        ASSERT_GT(minion->speechTimer, 0);
        speakers.push_back(minion);
    }
    // Three lines running means three slots taken; destroying the speakers mid-line must give all
    // three back within one frame.
    EXPECT_EQ(game->speechCount, 3);
    for (GeometrashClass* minion : speakers)
        minion->Destroy();
    Frame();
    EXPECT_EQ(game->speechCount, 0);
    // A fresh minion must still be able to take a slot once they are back.
    GeometrashClass* next = Spawn<GeometrashClass>("mgeometrash", 0.0f, -300.0f);
    ASSERT_NE(next, nullptr);
    for (int tries = 0; tries < 2000 && next->speechTimer == 0; ++tries)
        next->RollSpeech("hello", 180);
    EXPECT_GT(next->speechTimer, 0) << "the next enemy still speaks";
}

TEST_F(Actors, ACSBombOnALiveFieldLeavesNormalSpeedWhenBothEnd)
{
    StartMain(0);
    DozeroClass* player = Player();
    PlacePlayer(0.0f, 0.0f);
    Tap(Keys::N);
    Frame(2);
    // Character 0's CS bomb sets its speed to 2.0 while the field lives.
    EXPECT_FLOAT_EQ(player->speed, 2.0f);
    // Clearing the cooldown lets a second bomb be laid on the live field; speed must stay 2.0, not
    // stack.
    player->bombCooldown = 0;
    Tap(Keys::N);
    Frame(2);
    EXPECT_FLOAT_EQ(player->speed, 2.0f);
    // 640 frames outlast both fields; with neither left, speed and defence fall back to character
    // 0's 1.0 and 1.3.
    Frame(640);
    EXPECT_EQ(FindObject<CSBombClass>("csbomb"), nullptr);
    EXPECT_FLOAT_EQ(player->speed, 1.0f);
    EXPECT_FLOAT_EQ(player->defence, 1.3f);
}

TEST_F(Actors, AMathBombCirclesItsBombWithFourParticleClones)
{
    StartMain(1);
    PlacePlayer(0.0f, 0.0f);
    Tap(Keys::N);
    // Ten frames after character 1 lays its bomb, four particle clones must be out.
    Frame(10);
    std::vector<Quillworks::GameObject*> clones;
    Quillworks::GetGameObjectsByName("mathbombparti", clones);
    ASSERT_EQ(clones.size(), 4u);
    for (Quillworks::GameObject* object : clones) {
        auto* system = dynamic_cast<MathBombPartiClass*>(object);
        ASSERT_NE(system, nullptr);
        EXPECT_GT(system->GetLiveCount(), 0u) << "the clone emits";
        const float dx = system->GetPositionX() - Player()->GetPositionX();
        const float dy = system->GetPositionY() - Player()->GetPositionY();
        // Distance is measured from the player, who has not moved since laying the bomb; each
        // clone must be about 120 away.
        EXPECT_NEAR(std::sqrt(dx * dx + dy * dy), 120.0f, 5.0f) << "on its circle round the bomb";
    }
    // The master the clones come from must stay silent, emitting nothing itself.
    auto* master = FindObject<MathBombPartiClass>("mmathbombparti");
    ASSERT_NE(master, nullptr);
    EXPECT_EQ(master->GetLiveCount(), 0u);
}

} // namespace
} // namespace GameFlowTest
