// Faults the actors once had, each shown mended on real objects in the
// real main level: angles from rounding-bent vectors, speech slots that
// leaked, a CS field that handed a joining player no values of his own,
// flame sprays that lived no time, the troll's endless teleport search and
// spray names that two pairs could share.
#include "KELMIR_ActorsFixture.h"

#include "core/Core_Pointer.h"
#include "framework/Quillworks_Text.h"
#include "game/players/KELMIR_BinaryFlameClass.h"
#include "game/players/KELMIR_BinaryFlamePartiHitClass.h"
#include "game/bosses/KELMIR_BossClass.h"
#include "game/bombs/KELMIR_CSBombClass.h"
#include "game/enemies/KELMIR_ExYourClass.h"
#include "game/enemies/KELMIR_GeometrashClass.h"
#include "game/bombs/KELMIR_HomingPaintRocketClass.h"
#include "game/KELMIR_Keys.h"
#include "game/bosses/KELMIR_TrollClass.h"
#include "math/Math_Vector2D.h"

#include <cmath>

namespace GameFlowTest {
namespace {

using Quillworks::FindObject;

// Reuses the Actors fixture unchanged so that these regression cases run under a suite name of
// their own.
class Faults : public Actors {};

TEST(ActorAngles, ANearlyUnitVectorPastOneGivesAnAngleNotNaN)
{
    // Each x lies one float step past ±1 with y zero, so the vector is a rounding hair longer than
    // one; the last row gives y as negative zero and still expects 0 degrees, not 360.
    struct Case {
        float x, y, angle;
    } cases[] = {{1.0000001f, 0.0f, 0.0f}, {-1.0000001f, 0.0f, 180.0f}, {1.0000001f, -0.0f, 0.0f}};
    for (const Case& c : cases) {
        const float angle = Math::VectorToAngle(Math::Vector2D(c.x, c.y));
        EXPECT_FALSE(std::isnan(angle)) << c.x;
        EXPECT_NEAR(angle, c.angle, 1e-3f) << c.x;
    }
}

TEST_F(Faults, AHomingRocketPointingStraightAtItsTargetKeepsAFiniteHeading)
{
    StartMain(2);
    PlacePlayer(-400.0f, -300.0f);
    GeometrashClass* minion = SpawnTarget<GeometrashClass>("mgeometrash", 0.0f, 0.0f, 1000.0f);
    ASSERT_NE(minion, nullptr);
    // Every whole heading: the line to the target and the heading are the
    // same up to rounding, where their dot product can pass 1.
    for (int degrees = 0; degrees < 360; ++degrees) {
        Core::Pointer<HomingPaintRocketClass> rocket(::Actors::CloneMaster<HomingPaintRocketClass>("mhomingpaintrocket"));
        ASSERT_TRUE(rocket);
        // Placing the rocket at −200·back puts the target at the origin 200 units straight ahead
        // along the heading set on the next lines.
        const Math::Vector2D back = Math::AngleToVector(static_cast<float>(degrees));
        rocket->SetPosition(-200.0f * back.x, -200.0f * back.y);
        rocket->angle = static_cast<float>(degrees);
        rocket->launchCounter = 0;
        rocket->SetTargetId(minion->GetID());
        // One steering step must leave the heading within 0.1 degree of where it was and must not
        // set off the rocket.
        rocket->Steer();
        EXPECT_FALSE(std::isnan(rocket->angle)) << degrees;
        EXPECT_NEAR(rocket->angle, static_cast<float>(degrees), 0.1f) << degrees;
        EXPECT_FALSE(rocket->detonate);
    }
}

TEST_F(Faults, SpeechSlotsComeBackWhenLinesEndAndWithANewLevel)
{
    StartMain(2);
    PlacePlayer(300.0f, 300.0f);
    // An ex-your far from the player only chases, and says no taunts.
    ExYourClass* minion = SpawnTarget<ExYourClass>("mexyour", -300.0f, -300.0f, 1000.0f);
    ASSERT_NE(minion, nullptr);
    // RollSpeech only sometimes takes the line, so it is retried up to 2000 times until the timer
    // runs; the assert after it checks that exactly one slot was taken.
    for (int tries = 0; tries < 2000 && minion->speechTimer == 0; ++tries)
        minion->RollSpeech("hello", 60);
    ASSERT_EQ(game->speechCount, 1);
    // 62 frames outlast the 60-frame line rolled above, so the timer is back at zero and its slot
    // must be free.
    Frame(62);
    EXPECT_EQ(minion->speechTimer, 0);
    EXPECT_EQ(game->speechCount, 0) << "the slot returns when the line is hidden";

    // A boss owns no bubble: its hurt lines take no slot.
    BossClass* boss = SpawnTarget<BossClass>("mboss", 300.0f, -300.0f, 100000.0f);
    ASSERT_NE(boss, nullptr);
    // 2000 hits of 1 barely dent the 100000-health boss, giving its hurt lines many chances while
    // it stays alive.
    for (int i = 0; i < 2000; ++i)
        boss->TakeDamage(1.0f);
    EXPECT_EQ(game->speechCount, 0);

    // Lines showing when the level goes are not held by the next one.
    for (int tries = 0; tries < 2000 && minion->speechTimer == 0; ++tries)
        minion->RollSpeech("hello", 600);
    ASSERT_EQ(game->speechCount, 1);
    // The restart comes while the 600-frame line rolled above still shows; the new level must
    // start with no slot taken.
    StartMain(2);
    EXPECT_EQ(game->speechCount, 0);
}

TEST_F(Faults, APlayerJoiningDuringACSFieldGetsHisOwnCharactersValues)
{
    StartMain(0);
    PlacePlayer(0.0f, 0.0f);
    // Holding N for one frame makes player 1, playing character 0, lay the CS bomb; the field is
    // then found by its name.
    Hold(Keys::N, true);
    Frame();
    Hold(Keys::N, false);
    Core::Pointer<CSBombClass> field(FindObject<CSBombClass>("csbomb"));
    ASSERT_TRUE(field);
    Frame(2);
    // Player 2 (Math) joins off the field, then walks onto it and off again.
    DozeroClass* two = JoinPlayer2(1, 450.0f, 300.0f);
    ASSERT_NE(two, nullptr);
    Frame(2);
    // Off the field player 2 keeps the values of character 1: speed 0.8, defence 1.1.
    EXPECT_FLOAT_EQ(two->speed, 0.8f);
    EXPECT_FLOAT_EQ(two->defence, 1.1f);
    // Moving to (100, 100) puts player 2 on the field, which raises it to speed 2.0 and defence
    // 2.5.
    two->SetOldPosition(100.0f, 100.0f);
    Frame(2);
    EXPECT_FLOAT_EQ(two->speed, 2.0f);
    EXPECT_FLOAT_EQ(two->defence, 2.5f);
    two->SetOldPosition(450.0f, 300.0f);
    Frame(2);
    EXPECT_FLOAT_EQ(two->speed, 0.8f);
    EXPECT_FLOAT_EQ(two->defence, 1.1f);
    // 600 frames outlast the field; afterwards each player holds his own base speed, 0.8 for Math
    // and 1.0 for player 1's character.
    Frame(600);
    EXPECT_TRUE(field->IsDestroyRequested());
    EXPECT_FLOAT_EQ(two->speed, 0.8f);
    EXPECT_FLOAT_EQ(Player()->speed, 1.0f);
}

TEST_F(Faults, AFlameSprayLivesSixtyFramesAfterItsLastBurst)
{
    StartMain(0);
    PlacePlayer(-200.0f, 0.0f);
    DozeroClass* player = Player();
    GeometrashClass* minion = SpawnTarget<GeometrashClass>("mgeometrash", -100.0f, 0.0f, 1000.0f);
    ASSERT_NE(minion, nullptr);
    // Counts the sprays of this minion and player across both pairs and both masters, so four is
    // the most it can return.
    auto sprays = [&] {
        int found = 0;
        for (int pair = 1; pair <= 2; ++pair)
            for (int master = 1; master <= 2; ++master)
                if (FindObject<BinaryFlamePartiHitClass>(
                        BinaryFlameClass::SprayName(pair, master, minion->GetID(), player->GetID())))
                    ++found;
        return found;
    };
    Tap(Keys::K);
    const int hit = FramesUntil([&] { return minion->health < 1000.0f; }, 40);
    ASSERT_GT(hit, 0);
    Frame();
    EXPECT_EQ(sprays(), 4) << "the first touch makes the four sprays of the pair";
    // The two checks bracket the lifetime: all four sprays remain 41 frames after the first touch
    // and none 71 frames after it.
    Frame(40);
    EXPECT_EQ(sprays(), 4) << "still spraying, not gone at once";
    Frame(30);
    EXPECT_EQ(sprays(), 0) << "gone some sixty frames after the last burst";
}

TEST_F(Faults, TheTrollsTeleportSearchEndsWhenNoPointFits)
{
    StartMain(2);
    PlacePlayer(-300.0f, -300.0f);
    TrollClass* troll = SpawnTarget<TrollClass>("mtroll", 0.0f, 0.0f, 100000.0f);
    ASSERT_NE(troll, nullptr);
    // A far-off target leaves no landing point that fits, so the troll must stay; a target at the
    // origin gives one.
    struct Case {
        float targetX, targetY;
        bool moves;
    } cases[] = {{5000.0f, 5000.0f, false}, {0.0f, 0.0f, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.targetX);
        // Each case starts at (10, 20), so a troll that did not move is seen at exactly that
        // point.
        troll->SetOldPosition(10.0f, 20.0f);
        troll->targetX = c.targetX;
        troll->targetY = c.targetY;
        troll->TeleportEnter(0.0f);
        troll->TeleportExit(0.0f);
        EXPECT_EQ(troll->volleyCounter, troll->volleyLength);
        const Math::Point2D at = troll->GetPosition();
        if (c.moves) {
            // 424.26 is 300·√2, the length of a (300, 300) offset; the landing point must lie that
            // far from the target and inside the troll's box.
            EXPECT_NEAR(at.Distance(Math::Point2D(c.targetX, c.targetY)), 424.26f, 0.5f);
            EXPECT_GE(at.x, troll->boxLeft);
            EXPECT_LE(at.x, troll->boxRight);
            EXPECT_GE(at.y, troll->boxBottom);
            EXPECT_LE(at.y, troll->boxTop);
        } else {
            EXPECT_FLOAT_EQ(at.x, 10.0f) << "stays put";
            EXPECT_FLOAT_EQ(at.y, 20.0f);
        }
        // After the exit the troll must not remain on the no-contact list, whether or not it
        // moved.
        EXPECT_FALSE(game->IsNoContactObject(troll->GetID()));
    }
}

TEST(ActorNames, SprayNamesOfDifferentPairsNeverMeet)
{
    // Each row pairs two id pairs whose digits run together alike: 57 then 3 and 5 then 73 both
    // read 573, 1|23 and 12|3 read 123, 11|1 and 1|11 read 111.
    struct Case {
        int targetA, ownerA, targetB, ownerB;
    } cases[] = {{57, 3, 5, 73}, {1, 23, 12, 3}, {11, 1, 1, 11}};
    for (const Case& c : cases)
        for (int pair = 1; pair <= 2; ++pair)
            for (int master = 1; master <= 2; ++master)
                EXPECT_NE(BinaryFlameClass::SprayName(pair, master, c.targetA, c.ownerA),
                          BinaryFlameClass::SprayName(pair, master, c.targetB, c.ownerB))
                    << c.targetA << "/" << c.ownerA;
}

} // namespace
} // namespace GameFlowTest
