// The players' keys, shots and bombs frame by frame in the real main level:
// when each shot flies, bursts, sticks, fades and goes, what it takes from
// its owner's level, and what the movement, fire and bomb keys do.
#include "tests/game/KELMIR_ActorsFixture.h"

#include "framework/Quillworks_Text.h"
#include "game/bombs/KELMIR_ArtBombClass.h"
#include "game/players/KELMIR_BinaryFlameClass.h"
#include "game/bosses/KELMIR_BossClass.h"
#include "game/bombs/KELMIR_CSBombClass.h"
#include "game/enemies/KELMIR_GeometrashClass.h"
#include "game/level/KELMIR_HealthPackClass.h"
#include "game/bombs/KELMIR_HomingPaintRocketClass.h"
#include "game/KELMIR_Keys.h"
#include "game/sound/KELMIR_MasterSoundClass.h"
#include "game/bombs/KELMIR_MathBombClass.h"
#include "game/players/KELMIR_PaintRocketClass.h"
#include "game/players/KELMIR_VectorArrowClass.h"

#include <cmath>
#include <functional>
#include <set>
#include <string>

namespace GameFlowTest {
namespace {

using Quillworks::FindObject;

// Character indices: StartMain, Ready, game->player1Character, game->SetExperience and JoinPlayer2
// all take one, and the loops over characters go through CS, Math and Art in this order.
enum { CS = 0, Math = 1, Art = 2 };

// Each test builds its scene through Ready, which starts the main level over again, so the cases
// in a loop each begin from a newly started level and not from what the last case left behind.
class Shots : public Actors {
protected:
    // Player 1 far left, aiming along +x at `level`, nothing else on the field.
    DozeroClass* Ready(int character, int level)
    {
        // The level starts before the player is placed or read, because Player() is only asked for
        // after StartMain has run.
        StartMain(character);
        PlacePlayer(-450.0f, 0.0f);
        DozeroClass* player = Player();
        // The level is written onto the player directly instead of being earned in play, so a shot
        // fired right after this takes its strength from `level`.
        player->level = level;
        // Angle 0 aims along +x, the side on which these tests spawn their targets and toward
        // which they expect shots to fly.
        player->aimAngle = 0.0f;
        return player;
    }

    // Fire held for exactly one frame: the frame of the shot.
    void ShotFrame() { PressForOneFrame(Keys::K); }
    void BombFrame() { PressForOneFrame(Keys::N); }
    // Holds the key, runs one frame and lets go before the next frame, so the next press of the
    // same key comes as a new press and not as a key that stayed down.
    void PressForOneFrame(int key)
    {
        Hold(key, true);
        Frame();
        Hold(key, false);
    }
};

TEST_F(Shots, APelletFliesFiftyFramesThenLiesAsASplatOfItsOwnersSize)
{
    // The scales fit (sizeLevel + 1) / 3 for the sizes set in
    // EachWeaponGrowsWithItsOwnersLevelUpToItsLimits: size 1 gives 2/3 at level 1, size 5 gives 2
    // at level 20, and levels 20 and 30 share both animation and scale.
    struct Case {
        int level;
        const char* animation;
        float scale;
    } cases[] = {{1, "PR_LEVEL1", 2.0f / 3.0f}, {5, "PR_LEVEL2", 1.0f}, {10, "PR_LEVEL3", 4.0f / 3.0f},
                 {20, "PR_LEVEL5", 2.0f}, {30, "PR_LEVEL5", 2.0f}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.level);
        Ready(Art, c.level);
        ShotFrame();
        // Held through a Core::Pointer so the pellet can still be read after the level asks for it
        // to be destroyed.
        Core::Pointer<PaintRocketClass> pellet(FindObject<PaintRocketClass>("paintrocket"));
        ASSERT_TRUE(pellet);
        EXPECT_EQ(std::string(pellet->GetCurrentAnimationName().c_str()), c.animation);
        // Started in the frame after the shot; flies in its first 50 frames.
        EXPECT_EQ(FramesUntil([&] { return pellet->GetCurrentFrameIndex() == 1; }, 100), 51);
        EXPECT_NEAR(pellet->GetScaleX(), c.scale, 1e-5f);
        EXPECT_NEAR(pellet->GetScaleY(), c.scale, 1e-5f);
        // The burst clears the owner's pelletInFlight on its own, without another press of fire.
        EXPECT_FALSE(Player()->pelletInFlight);
        // Full for 180 frames, then 60 of fading, gone in the frame after.
        EXPECT_EQ(FramesUntil([&] { return pellet->GetOpacity() < 1.0f; }, 300), 180);
        // Counted from the first frame of fading: 180 full and 60 fading makes 240 frames as a
        // splat after the burst.
        EXPECT_EQ(FramesUntil([&] { return pellet->IsDestroyRequested(); }, 300), 60);
    }
}

// A pellet outlives its owner: with nobody to press fire again it flies
// out its fifty frames and bursts as usual.
TEST_F(Shots, APelletWhoseOwnerIsGoneFliesOutItsFiftyFrames)
{
    Ready(Art, 1);
    ASSERT_NE(JoinPlayer2(Math, 300.0f, 300.0f), nullptr); // keeps the game going
    ShotFrame();
    Core::Pointer<PaintRocketClass> pellet(FindObject<PaintRocketClass>("paintrocket"));
    ASSERT_TRUE(pellet);
    // The owner goes right after the shot, so no second press can burst the pellet; only its own
    // count of fifty can.
    Player()->Destroy();
    EXPECT_EQ(FramesUntil([&] { return pellet->GetCurrentFrameIndex() == 1; }, 100), 51);
    Frame();
    // One frame after the fiftieth the pellet has hit and lies as a splat, still alive rather than
    // removed along with its owner.
    EXPECT_TRUE(pellet->hitDone);
    EXPECT_FALSE(pellet->IsDestroyRequested());
}

TEST_F(Shots, ArtFiresOnePelletAPressAndAPressInFlightBurstsIt)
{
    DozeroClass* player = Ready(Art, 1);
    ShotFrame();
    Core::Pointer<PaintRocketClass> first(FindObject<PaintRocketClass>("paintrocket"));
    ASSERT_TRUE(first);
    // Counting the shot's own frame as frame 0, this leaves the game at frame 9, so the next press
    // lands on frame 10.
    Frame(9);
    // Ten frames after the shot: no new pellet, the flying one stops...
    ShotFrame();
    // CountNamed counts the live objects with that name; one means the press in flight made no new
    // pellet.
    EXPECT_EQ(CountNamed("paintrocket"), 1);
    EXPECT_EQ(first->GetCurrentFrameIndex(), 0);
    // ...and bursts in the next frame.
    Frame();
    EXPECT_EQ(first->GetCurrentFrameIndex(), 1);
    EXPECT_FALSE(player->pelletInFlight);
    // The pellet has burst, yet the cool-down of 30 frames from the shot
    // runs: presses in every second frame up to the 28th fire nothing.
    for (int since = 12; since <= 28; since += 2) {
        ShotFrame();
        EXPECT_EQ(CountNamed("paintrocket"), 1) << "frame " << since << " after the shot";
        Frame();
    }
    // Frame 30 after the shot is the first on which the cool-down lets fire through, so a second
    // pellet appears here.
    ShotFrame(); // the 30th frame after the shot
    EXPECT_EQ(CountNamed("paintrocket"), 2);
}

TEST_F(Shots, AnArrowLivesFortyFramesOrSticksTwentyInTheBossItHurt)
{
    Ready(Math, 1);
    ShotFrame();
    Core::Pointer<VectorArrowClass> arrow(FindObject<VectorArrowClass>("vectorarrow"));
    ASSERT_TRUE(arrow);
    // An arrow that hits nothing is asked to go on its fortieth frame.
    EXPECT_EQ(FramesUntil([&] { return arrow->IsDestroyRequested(); }, 100), 40);

    // Calling Ready again starts the level over, so the boss scene begins without the first arrow.
    DozeroClass* player = Ready(Math, 1);
    player->aimAngle = 20.0f; // one arrow flies along the axis
    BossClass* boss = SpawnTarget<BossClass>("mboss", -250.0f, 0.0f, 5000.0f);
    ASSERT_NE(boss, nullptr);
    ShotFrame();
    Core::Pointer<VectorArrowClass> stuck;
    std::vector<Quillworks::GameObject*> arrows;
    Quillworks::GetGameObjectsByName("vectorarrow", arrows);
    // At level 1 the arrows leave at aim plus and minus 20 degrees; with aim 20 the one near angle
    // 0 is the arrow on the boss's axis.
    for (Quillworks::GameObject* object : arrows)
        if (std::fabs(static_cast<VectorArrowClass*>(object)->angle) < 1.0f)
            stuck = static_cast<VectorArrowClass*>(object);
    ASSERT_TRUE(stuck);
    ASSERT_GT(FramesUntil([&] { return stuck->stopped; }, 40), 0);
    // 30 is the level 1 arrow damage listed in EachWeaponGrowsWithItsOwnersLevelUpToItsLimits,
    // taken once on the hit.
    EXPECT_FLOAT_EQ(boss->health, 5000.0f - 30.0f);
    const Math::Point2D at = stuck->GetPosition();
    // The frame of the hit counts among the twenty.
    EXPECT_EQ(FramesUntil([&] { return stuck->IsDestroyRequested(); }, 40), 19);
    EXPECT_FLOAT_EQ(boss->health, 5000.0f - 30.0f) << "harmless once stuck";
    // A stuck arrow stays where it stopped until it goes.
    EXPECT_NEAR(stuck->GetPositionX(), at.x, 1e-3f);
}

TEST_F(Shots, AFlameLivesLongerAndLooksHotterWithItsOwnersLevel)
{
    struct Case {
        int level, life;
        const char* animation;
    } cases[] = {{1, 15, "BI_LEVEL1"}, {4, 17, "BI_LEVEL1"}, {5, 17, "BI_LEVEL2"},
                 {10, 19, "BI_LEVEL2"}, {16, 23, "BI_LEVEL2"}, {30, 23, "BI_LEVEL2"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.level);
        Ready(CS, c.level);
        ShotFrame();
        Core::Pointer<BinaryFlameClass> flame(FindObject<BinaryFlameClass>("binaryflame"));
        ASSERT_TRUE(flame);
        EXPECT_EQ(std::string(flame->GetCurrentAnimationName().c_str()), c.animation);
        EXPECT_EQ(FramesUntil([&] { return flame->IsDestroyRequested(); }, 60), c.life);
    }
}

TEST_F(Shots, AHomingRocketSpinsTenFramesFliesStraightThirtyThenTurnsToItsTarget)
{
    Ready(Art, 1);
    // Straight above the bomb: the first rocket starts at heading 0.
    GeometrashClass* target = SpawnTarget<GeometrashClass>("mgeometrash", -450.0f, 300.0f, 1000.0f);
    ASSERT_NE(target, nullptr);
    BombFrame();
    Frame(); // the bomb's first frame fires the first rocket
    Core::Pointer<HomingPaintRocketClass> rocket(FindObject<HomingPaintRocketClass>("homingpaintrocket"));
    ASSERT_TRUE(rocket);
    EXPECT_FLOAT_EQ(rocket->angle, 0.0f);
    // The spin adds 60 degrees a frame, wrapped at 360: frame 6 gives 0 again and frame 10 gives
    // 600 % 360 = 240.
    for (int i = 1; i <= 10; ++i) {
        Frame();
        EXPECT_FLOAT_EQ(rocket->angle, static_cast<float>((60 * i) % 360)) << "spin frame " << i;
    }
    // After ten spin frames this is 240; it must not change for the next thirty frames.
    const float straight = rocket->angle;
    for (int i = 1; i <= 30; ++i) {
        Frame();
        EXPECT_FLOAT_EQ(rocket->angle, straight) << "straight frame " << i;
    }
    // Homing: each frame a twentieth of the difference toward the target.
    const Math::Point2D p = rocket->GetPosition();
    const Math::Point2D t = target->GetPosition();
    // 57.29578 turns radians into degrees, the unit the rocket's angle is read in.
    const float toTarget = std::atan2(t.y - p.y, t.x - p.x) * 57.29578f;
    float diff = toTarget - straight;
    // Wraps the gap into -180..180 so the expected turn is the short way round; a gap of 270
    // becomes -90.
    while (diff > 180.0f)
        diff -= 360.0f;
    while (diff < -180.0f)
        diff += 360.0f;
    Frame();
    const float turned = rocket->angle - straight;
    EXPECT_GT(turned * diff, 0.0f) << "turns toward the target";
    // A twentieth is 0.05; with a 90-degree gap the rocket turns 4.5 degrees in this frame, within
    // 0.1.
    EXPECT_NEAR(std::fabs(turned), std::fabs(diff) * 0.05f, 0.1f);
}

TEST_F(Shots, AMathShieldStandsThreeHundredFramesAndGoesWithItsSound)
{
    Ready(Math, 1);
    BombFrame();
    Core::Pointer<MathBombClass> shield(FindObject<MathBombClass>("mathbomb"));
    ASSERT_TRUE(shield);
    // The sound is looked up before the shield goes and read again afterwards; its requester id
    // must then be the shield's own id.
    MasterSoundClass* sound = FindObject<MasterSoundClass>("mmathbombdeactivatesound");
    ASSERT_NE(sound, nullptr);
    EXPECT_EQ(FramesUntil([&] { return shield->IsDestroyRequested(); }, 400), 300);
    EXPECT_EQ(sound->GetRequesterId(), shield->GetID());
}

TEST_F(Shots, TheBombKeySaysNothingWithoutABomb)
{
    for (int character : {CS, Math, Art}) {
        SCOPED_TRACE(character);
        DozeroClass* player = Ready(character, 1);
        // With no bombs left the key must change nothing: no speech, no count below zero and no
        // cool-down started.
        player->bombs = 0;
        Frame(2);
        // speechTimer is reset after two frames so that any line the bomb press spoke would show
        // up as a non-zero timer.
        player->speechTimer = 0;
        BombFrame();
        EXPECT_EQ(player->speechTimer, 0);
        EXPECT_EQ(player->bombs, 0);
        EXPECT_EQ(player->bombCooldown, 0);
    }
}

TEST_F(Shots, MovementKeysFollowTheirPrecedenceAndTheAimKeysJWins)
{
    struct Case {
        const char* keys;
        int dx, dy; // direction of the walk
    } cases[] = {
        {"WS", 0, 1}, {"AD", 1, 0}, {"WAD", 1, 1}, {"WASD", 1, 1}, {"SAD", 1, -1}, {"WA", -1, 1}, {"SA", -1, -1},
    };
    // The codes stand in the same order as the letters of "WASD", so codes[i] is held exactly when
    // the case's keys contain letter i.
    const int codes[] = {Keys::W, Keys::A, Keys::S, Keys::D};
    DozeroClass* player = Ready(CS, 1);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.keys);
        PlacePlayer(0.0f, 0.0f);
        for (int i = 0; i < 4; ++i)
            Hold(codes[i], std::string(c.keys).find("WASD"[i]) != std::string::npos);
        // Ten frames of walking, then one more with every key up, so the position read below is
        // where the walk ended.
        Frame(10);
        for (int code : codes)
            Hold(code, false);
        Frame();
        const float x = player->GetPositionX(), y = player->GetPositionY();
        // (x > 1) - (x < -1) gives -1, 0 or 1 with a band of one unit around the start: "WS" walks
        // +y, so W beats S, and "AD" walks +x, so D beats A.
        EXPECT_EQ((x > 1.0f) - (x < -1.0f), c.dx);
        EXPECT_EQ((y > 1.0f) - (y < -1.0f), c.dy);
        if (c.dx != 0 && c.dy != 0) {
            // Equal distances on both axes mean each axis moved at its full speed, not at its
            // share of one diagonal speed.
            EXPECT_NEAR(std::fabs(x), std::fabs(y), 0.5f) << "diagonals are not normalised";
        }
    }
    // With J and L held together for one frame the aim goes from 10 to 15: J's step of +5 is the
    // one that counts.
    player->aimAngle = 10.0f;
    Hold(Keys::J, true);
    Hold(Keys::L, true);
    Frame();
    Hold(Keys::J, false);
    Hold(Keys::L, false);
    EXPECT_FLOAT_EQ(player->aimAngle, 15.0f);
}

TEST_F(Shots, AShotAndThePlayerFlipOnlyWhenAimingLeft)
{
    struct Case {
        float angle;
        bool flipped;
    } cases[] = {{90.0f, false}, {90.5f, true}, {180.0f, true}, {270.0f, true}, {270.5f, false}, {271.0f, false},
                 {-20.0f, false}, {0.0f, false}};
    DozeroClass* player = Ready(Math, 1);
    VectorArrowClass* master = FindObject<VectorArrowClass>("mvectorarrow");
    ASSERT_NE(master, nullptr);
    // A clone of the master is visible while the master itself stays hidden; setting an angle on
    // it sets both its rotation and its flip.
    Core::Pointer<VectorArrowClass> arrow(static_cast<VectorArrowClass*>(master->Clone()));
    EXPECT_TRUE(arrow->GetVisible());
    EXPECT_FALSE(master->GetVisible());
    for (const Case& c : cases) {
        SCOPED_TRACE(c.angle);
        arrow->SetAngle(c.angle);
        EXPECT_EQ(arrow->GetFlipVertical(), c.flipped);
        EXPECT_EQ(arrow->GetRotationAngle(), c.angle);
        player->aimAngle = c.angle;
        game->paused = true; // a frozen player still faces its aim
        Frame();
        game->paused = false;
        EXPECT_EQ(player->GetFlipVertical(), c.flipped);
    }
}

TEST_F(Shots, ANewPlayerTakesItsCharactersLookAtItsSecondFrame)
{
    Ready(Art, 1);
    // RestartLevel switches levels at the next frame, so the player read after that frame is the
    // new level's player.
    game->player1Character = Art;
    game->RestartLevel();
    Frame(); // the switch: the new level's first frame
    DozeroClass* player = Player();
    ASSERT_NE(player, nullptr);
    // On the new level's first frame the player still shows the CS look; the Art look only comes
    // on its second frame.
    EXPECT_EQ(std::string(player->GetCurrentAnimationName().c_str()), "CS_DOZERO");
    Frame();
    EXPECT_EQ(std::string(player->GetCurrentAnimationName().c_str()), "ART_DOZERO");
}

TEST_F(Shots, AnArrowThatReachesTwoMinionsHurtsBothThenGoes)
{
    DozeroClass* player = Ready(Math, 1);
    player->aimAngle = 20.0f;
    // Two minions two units apart, both in the path of the axis arrow, so one arrow reaches both.
    GeometrashClass* a = SpawnTarget<GeometrashClass>("mgeometrash", -250.0f, 0.0f, 1000.0f);
    GeometrashClass* b = SpawnTarget<GeometrashClass>("mgeometrash", -250.0f, 2.0f, 1000.0f);
    ASSERT_NE(a, nullptr);
    ASSERT_NE(b, nullptr);
    ShotFrame();
    // Both must have lost 30 by the first frame in which the first one is hit, so neither hit
    // waits for the other.
    ASSERT_GT(FramesUntil([&] { return a->health < 1000.0f; }, 40), 0);
    EXPECT_FLOAT_EQ(a->health, 970.0f);
    EXPECT_FLOAT_EQ(b->health, 970.0f);
    // Forty more frames cover the arrow's whole life; the health must stay at 970, so each minion
    // was hurt only once.
    Frame(40);
    EXPECT_FLOAT_EQ(a->health, 970.0f);
    EXPECT_FLOAT_EQ(b->health, 970.0f);
}

TEST_F(Shots, AnArtBombOnThirtyEnemiesFiresEightyRockets)
{
    Ready(Art, 1);
    // Thirty minions on a grid of ten by three, 20 apart in x from -300 and 40 apart in y from
    // 200, all with enough health to outlast the bomb.
    for (int i = 0; i < 30; ++i)
        ASSERT_NE(SpawnTarget<GeometrashClass>("mgeometrash", -300.0f + 20.0f * (i % 10), 200.0f + 40.0f * (i / 10),
                                               100000.0f),
                  nullptr);
    BombFrame();
    Core::Pointer<ArtBombClass> bomb(FindObject<ArtBombClass>("artbomb"));
    ASSERT_TRUE(bomb);
    // Collect adds the ids of the live objects with that name; over the bomb's life the set holds
    // each rocket once, however long it lived.
    std::set<int> rockets;
    int frame = 0;
    while (frame < 200 && !bomb->IsDestroyRequested()) {
        Frame();
        ++frame;
        Collect("homingpaintrocket", rockets);
    }
    // The loop stops on the frame in which the bomb asks to go; 159 frames after the press, with
    // 80 rockets fired on thirty targets.
    EXPECT_EQ(frame, 159);
    EXPECT_EQ(static_cast<int>(rockets.size()), 80);
}

TEST_F(Shots, ASecondPlayerStartsFreshWhateverTheFirstHas)
{
    DozeroClass* one = Ready(Art, 1);
    // Player 1 is given two bombs and experience, and its stored experience is then set back to 0,
    // so nothing of player 1's reaches player 2 through the game's totals.
    one->bombs = 2;
    one->AddExperience(30);
    game->experience[0] = 0;
    // Stores 300 experience for the Math character of player index 1, which player 2 is expected
    // to start with.
    game->SetExperience(1, Math, 300);
    DozeroClass* two = JoinPlayer2(Math, 100.0f, 0.0f);
    ASSERT_NE(two, nullptr);
    EXPECT_EQ(two->bombs, 5);
    EXPECT_EQ(two->maxBombs, 5);
    EXPECT_EQ(two->experience, 300) << "its own character's stored experience";
    EXPECT_FLOAT_EQ(two->health, two->maxHealth);
    Quillworks::Sprite* expBar = FindObject<Quillworks::Sprite>("exp_bar1");
    Quillworks::Sprite* bombBar = FindObject<Quillworks::Sprite>("bomb_bar1");
    ASSERT_NE(expBar, nullptr);
    ASSERT_NE(bombBar, nullptr);
    EXPECT_FLOAT_EQ(expBar->GetScaleX(), 0.0f) << "emptied by the newcomer's start";
    // Two bombs out of five draws the bar at 2/5.
    EXPECT_FLOAT_EQ(bombBar->GetScaleX(), 2.0f / 5.0f) << "redrawn by player 1 every frame";
}

// What each weapon takes from its owner's level, up to the levels where the
// growth stops.
TEST_F(Shots, EachWeaponGrowsWithItsOwnersLevelUpToItsLimits)
{
    // The level is loaded only so the master objects exist; each value here comes from a clone
    // given a level, and nothing is fired.
    Ready(CS, 1);
    struct PelletCase {
        int level;
        float damage;
        int stun, size;
    } pellets[] = {{1, 52.5f, 60, 1}, {2, 57.5f, 60, 1}, {3, 60.0f, 66, 1}, {4, 65.0f, 66, 1},
                   {5, 67.5f, 66, 2}, {10, 87.5f, 78, 3}, {20, 125.0f, 96, 5}, {30, 162.5f, 120, 5},
                   {60, 275.0f, 120, 5}};
    PaintRocketClass* pelletMaster = FindObject<PaintRocketClass>("mpaintrocket");
    ASSERT_NE(pelletMaster, nullptr);
    for (const PelletCase& c : pellets) {
        SCOPED_TRACE(c.level);
        Core::Pointer<PaintRocketClass> pellet(static_cast<PaintRocketClass*>(pelletMaster->Clone()));
        pellet->SetLevel(c.level);
        EXPECT_FLOAT_EQ(pellet->damage, c.damage);
        EXPECT_EQ(pellet->stunFrames, c.stun);
        EXPECT_EQ(pellet->sizeLevel, c.size);
    }

    struct ArrowCase {
        int level;
        float damage;
        int slowFrames;
        float slowFactor;
    } arrows[] = {{1, 30, 60, 0.8f},   {2, 35, 60, 0.8f},    {3, 40, 66, 0.8f},   {4, 45, 66, 0.75f},
                  {5, 60, 66, 0.75f},  {10, 95, 78, 0.7f},   {20, 165, 96, 0.55f}, {30, 235, 120, 0.45f},
                  {32, 245, 120, 0.4f}, {40, 305, 120, 0.4f}};
    VectorArrowClass* arrowMaster = FindObject<VectorArrowClass>("mvectorarrow");
    ASSERT_NE(arrowMaster, nullptr);
    for (const ArrowCase& c : arrows) {
        SCOPED_TRACE(c.level);
        Core::Pointer<VectorArrowClass> arrow(static_cast<VectorArrowClass*>(arrowMaster->Clone()));
        arrow->SetLevel(c.level);
        EXPECT_FLOAT_EQ(arrow->damage, c.damage);
        EXPECT_EQ(arrow->slowFrames, c.slowFrames);
        EXPECT_NEAR(arrow->slowFactor, c.slowFactor, 1e-5f);
        if (c.level >= 32) {
            EXPECT_LT(arrow->slowFactor, 0.4f) << "eight drops end just under 0.4, and no ninth follows";
        }
    }

    struct FlameCase {
        int level;
        float damage, perHit;
        int burnFrames;
        float cap;
    } flames[] = {{1, 0.04f, 0.005f, 120, 2.0f},  {4, 0.07f, 0.005f, 126, 2.0f},  {5, 0.08f, 0.006f, 126, 2.5f},
                  {10, 0.13f, 0.009f, 138, 3.0f}, {16, 0.19f, 0.0125f, 150, 3.5f}, {30, 0.33f, 0.021f, 180, 5.0f},
                  {60, 0.63f, 0.039f, 240, 8.0f}, {80, 0.83f, 0.051f, 240, 8.0f}};
    BinaryFlameClass* flameMaster = FindObject<BinaryFlameClass>("mbinaryflame");
    ASSERT_NE(flameMaster, nullptr);
    for (const FlameCase& c : flames) {
        SCOPED_TRACE(c.level);
        Core::Pointer<BinaryFlameClass> flame(static_cast<BinaryFlameClass*>(flameMaster->Clone()));
        flame->SetLevel(c.level);
        EXPECT_NEAR(flame->damage, c.damage, 1e-4f);
        EXPECT_NEAR(flame->burnPerHit, c.perHit, 1e-5f);
        EXPECT_EQ(flame->burnFrames, c.burnFrames);
        EXPECT_FLOAT_EQ(flame->burnCap, c.cap);
    }
}

TEST_F(Shots, EachCharacterShowsItsNamePortraitAndLines)
{
    struct Case {
        int character;
        const char *info, *portrait;
        float r, g, b;
        const char *fireLine, *bombLine;
    } cases[] = {
        {CS, "Lvl 1 Ul-Dra", "CS_DOZERO", 1.0f, 0.0f, 0.0f, "I want to be\n your friend.",
         "I want to\n be your\n BEST FRIEND."},
        {Math, "Lvl 1 Zub-Arkwel", "MATH_DOZERO", 0.0f, 0.0f, 1.0f, "Pew pew!", "Eureka!\n PROTECT ME!"},
        {Art, "Lvl 1 Tor-Vin", "ART_DOZERO", 0.0f, 0.6f, 0.0f, "Go splat!", "This is\n BLOOOOODY\n AWESOME!"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.character);
        DozeroClass* player = Ready(c.character, 1);
        // The HUD's info text and portrait for player 1 are read once the character has been
        // chosen by Ready.
        Quillworks::Text* info = FindObject<Quillworks::Text>("p1_info_txt");
        Quillworks::Sprite* portrait = FindObject<Quillworks::Sprite>("hudsmiley1");
        ASSERT_NE(info, nullptr);
        ASSERT_NE(portrait, nullptr);
        EXPECT_EQ(std::string(info->GetText().c_str()), c.info);
        EXPECT_FLOAT_EQ(info->GetModulationColorRed(), c.r);
        EXPECT_FLOAT_EQ(info->GetModulationColorGreen(), c.g);
        EXPECT_FLOAT_EQ(info->GetModulationColorBlue(), c.b);
        EXPECT_EQ(std::string(portrait->GetCurrentAnimationName().c_str()), c.portrait);
        // The portrait rests on frame 3 and shows frame 4 on the frame of a shot, going back to 3
        // one frame later.
        EXPECT_EQ(portrait->GetCurrentFrameIndex(), 3) << "at rest";
        ShotFrame();
        EXPECT_EQ(portrait->GetCurrentFrameIndex(), 4) << "while firing";
        EXPECT_EQ(std::string(player->speechText.c_str()), c.fireLine);
        EXPECT_EQ(player->speechTimer, 60 - 1) << "the bubble's own frame counts one";
        Frame();
        EXPECT_EQ(portrait->GetCurrentFrameIndex(), 3);
        BombFrame();
        EXPECT_EQ(std::string(player->speechText.c_str()), c.bombLine);
        EXPECT_EQ(player->speechTimer, 180 - 1);
        // Four bombs after one bomb means five at the start, as player 2 shows in
        // ASecondPlayerStartsFreshWhateverTheFirstHas.
        EXPECT_EQ(player->bombs, 4);
    }
}

TEST_F(Shots, AMissingMasterMeansNoShotOrBombYetTheBombIsSpent)
{
    struct Case {
        int character;
        const char* master;
        bool bomb;
        int coolDown; // after the frame of the press
    } cases[] = {
        {CS, "mbinaryflame", false, 0},  {Math, "mvectorarrow", false, 0}, {Art, "mpaintrocket", false, 0},
        {CS, "mcsbomb", true, 0},        {Math, "mmathbomb", true, 299},   {Art, "martbomb", true, 299},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.master);
        DozeroClass* player = Ready(c.character, 1);
        // Renaming the master hides it from lookups by its name, so the shot or bomb cannot be
        // made from it.
        Quillworks::GameObject* master = Find(c.master);
        ASSERT_NE(master, nullptr);
        master->SetName("hidden");
        // One frame passes with the master hidden before speechTimer is reset and the key goes
        // down, so only the press itself can start a line.
        Frame();
        player->speechTimer = 0;
        Hold(c.bomb ? Keys::N : Keys::K, true);
        Frame();
        Hold(c.bomb ? Keys::N : Keys::K, false);
        // The name is put back at once so the next case, which starts the level again, finds the
        // master under its own name.
        master->SetName(c.master);
        EXPECT_GT(player->speechTimer, 0) << "the line is spoken";
        if (c.bomb) {
            EXPECT_EQ(player->bombs, 4);
            // Math and Art still start their 300-frame bomb cool-down (299 left after the press
            // frame), while CS starts none.
            EXPECT_EQ(player->bombCooldown, c.coolDown);
        } else {
            EXPECT_EQ(player->fireCooldownCounter, 0);
            EXPECT_FALSE(player->pelletInFlight);
            EXPECT_EQ(player->GetCurrentFrameIndex(), 0) << "no firing pose";
        }
        // c.master + 1 skips the leading 'm', giving the live name: "mcsbomb" is counted as
        // "csbomb".
        EXPECT_EQ(CountNamed(c.master + 1), 0);
    }
}

TEST_F(Shots, AMathShieldAnywhereMakesTheChargingMinionsSolidAgain)
{
    // The and-not and the troll leave the table by their own rules; these
    // stay in it until a shield takes them out.
    struct Case {
        const char* master;
        bool released;
    } cases[] = {{"mexyour", true}, {"mexyournot", true}, {"mgeometrash", false}};
    Ready(Math, 1);
    std::vector<std::pair<const Case*, Enemy*>> enemies;
    float x = 100.0f;
    for (const Case& c : cases) {
        Enemy* enemy = SpawnTarget<Enemy>(c.master, x, 300.0f, 1000.0f);
        ASSERT_NE(enemy, nullptr) << c.master;
        enemies.push_back({&c, enemy});
        // Every minion is put in the no-contact table by hand; the shield must take the released
        // ones out and leave the geometrash in.
        game->AddNoContactObject(enemy->GetID());
        x += 80.0f;
    }
    // One frame before the shield, so any minion that leaves the table by its own rules would
    // already have left.
    Frame();
    for (auto& entry : enemies)
        EXPECT_TRUE(game->IsNoContactObject(entry.second->GetID())) << entry.first->master << " before the shield";
    BombFrame();
    Frame();
    for (auto& entry : enemies) {
        SCOPED_TRACE(entry.first->master);
        EXPECT_EQ(game->IsNoContactObject(entry.second->GetID()), !entry.first->released);
        EXPECT_FLOAT_EQ(entry.second->health, 1000.0f) << "far from the shield";
    }
}

TEST_F(Shots, TheFiringPoseLastsTheCoolDownAndTheHurtPoseOneFrame)
{
    DozeroClass* player = Ready(Math, 1);
    Frame(2);
    EXPECT_EQ(player->GetCurrentFrameIndex(), 0) << "resting";
    // The hurt pose comes on at once inside TakeDamage, before any frame runs.
    player->TakeDamage(1.0f);
    EXPECT_EQ(player->GetCurrentFrameIndex(), 2) << "hurt";
    Frame();
    EXPECT_EQ(player->GetCurrentFrameIndex(), 0) << "the resting state re-entered";
    ShotFrame();
    // Frames 1 to 29 after the shot keep the firing pose, as long as the 30-frame fire cool-down.
    for (int i = 1; i <= 29; ++i) {
        Frame();
        ASSERT_EQ(player->GetCurrentFrameIndex(), 1) << "frame " << i << " after the shot";
    }
    Frame();
    EXPECT_EQ(player->GetCurrentFrameIndex(), 0) << "the 30th frame: ready again";
}

TEST_F(Shots, APauseFreezesThePlayersShotsBombsAndPacks)
{
    using Quillworks::GameObject;
    auto firstNamed = [](const char* name) { return FindObject<GameObject>(name); };
    struct Case {
        const char* what;
        int character;
        // setUp builds the object to watch and returns it; count reads the counter that must not
        // change while paused.
        std::function<GameObject*()> setUp;
        std::function<float(GameObject*)> count; // what must stand still
    } cases[] = {
        {"a flying pellet", Art, [&] { ShotFrame(); Frame(5); return firstNamed("paintrocket"); },
         [](GameObject* o) { return float(static_cast<PaintRocketClass*>(o)->frameCounter); }},
        {"a splat", Art,
         [&] {
             ShotFrame();
             Frame(60);
             return firstNamed("paintrocket");
         },
         [](GameObject* o) { return float(static_cast<PaintRocketClass*>(o)->frameCounter); }},
        {"an arrow", Math, [&] { ShotFrame(); Frame(5); return firstNamed("vectorarrow"); },
         [](GameObject* o) { return float(static_cast<VectorArrowClass*>(o)->frameCounter); }},
        {"a flame", CS, [&] { ShotFrame(); Frame(3); return firstNamed("binaryflame"); },
         [](GameObject* o) { return float(static_cast<BinaryFlameClass*>(o)->frameCounter); }},
        {"an Art bomb", Art,
         [&] {
             SpawnTarget<GeometrashClass>("mgeometrash", -300.0f, 200.0f, 100000.0f);
             BombFrame();
             Frame(3);
             return firstNamed("artbomb");
         },
         [](GameObject* o) { return float(static_cast<ArtBombClass*>(o)->slotsLeft); }},
        {"a homing rocket", Art,
         [&] {
             SpawnTarget<GeometrashClass>("mgeometrash", -300.0f, 200.0f, 100000.0f);
             BombFrame();
             Frame(3);
             return firstNamed("homingpaintrocket");
         },
         [](GameObject* o) { return o->GetRotationAngle(); }},
        {"a CS field", CS,
         [&] {
             BombFrame();
             Frame(3);
             return firstNamed("csbomb");
         },
         [](GameObject* o) { return static_cast<CSBombClass*>(o)->fadeCounter; }},
        {"a Math shield", Math,
         [&] {
             BombFrame();
             Frame(3);
             return firstNamed("mathbomb");
         },
         [](GameObject* o) { return float(static_cast<MathBombClass*>(o)->life); }},
        {"a health pack", Art,
         [&] { return Spawn<HealthPackClass>("mhealthpack", 300.0f, 300.0f); },
         [](GameObject* o) { return float(static_cast<HealthPackClass*>(o)->lifeCounter); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Ready(c.character, 1);
        Core::Pointer<GameObject> object(c.setUp());
        ASSERT_TRUE(object);
        // The snapshot is taken after one paused frame, so anything the object did in the frame
        // the pause began is left out.
        game->paused = true;
        Frame();
        const Math::Point2D at = object->GetPosition();
        const float count = c.count(object.Get());
        for (int frame = 0; frame < 100; ++frame) {
            Frame();
            ASSERT_FALSE(object->IsDestroyRequested()) << "frame " << frame;
        }
        // Exact equality: no movement at all over a hundred paused frames.
        EXPECT_EQ(object->GetPosition().Distance(at), 0.0f);
        EXPECT_EQ(c.count(object.Get()), count);
        game->paused = false;
        // Two unpaused frames must move the counter again, so the frozen object goes on from where
        // it stood.
        Frame(2);
        EXPECT_NE(c.count(object.Get()), count) << "resumed where it stood";
    }
}

TEST_F(Shots, APausedPlayerStandsStillAndNeverSeesAKeyPressedWithinThePause)
{
    DozeroClass* player = Ready(Art, 1);
    PlacePlayer(0.0f, 0.0f);
    // D stays held and K is tapped only while the game is paused.
    game->paused = true;
    Hold(Keys::D, true);
    Frame(10);
    Tap(Keys::K);
    Hold(Keys::D, false);
    Frame();
    // D was let go before the game resumed, so the player must not have moved.
    EXPECT_NEAR(player->GetPositionX(), 0.0f, 1e-3f);
    game->paused = false;
    Frame(3);
    // The K pressed during the pause must not fire once the game runs again.
    EXPECT_EQ(CountNamed("paintrocket"), 0);
}

} // namespace
} // namespace GameFlowTest
