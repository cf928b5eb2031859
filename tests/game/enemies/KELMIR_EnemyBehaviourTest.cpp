// How enemies pick and fight their players in the real main level, frame by
// frame: the target choice and its tie rule, the exyournot's fade, the
// and-not's and the troll's dodges, the first boss's melee rhythm and what
// enemy shots do at higher difficulties.
#include "tests/game/KELMIR_ActorsFixture.h"

#include "core/Core_Pointer.h"
#include "game/enemies/KELMIR_AndNotClass.h"
#include "game/bosses/KELMIR_BossClass.h"
#include "game/shots/KELMIR_EnemyProjectile.h"
#include "game/enemies/KELMIR_ExYourNotClass.h"
#include "game/enemies/KELMIR_GeometrashClass.h"
#include "game/KELMIR_Keys.h"
#include "game/players/KELMIR_PaintRocketClass.h"
#include "game/bosses/KELMIR_TrollClass.h"
#include "game/players/KELMIR_VectorArrowClass.h"
#include "math/Math_Vector2D.h"

#include <cmath>

namespace GameFlowTest {
namespace {

using Quillworks::FindObjectById;

enum { CS = 0, Math = 1, Art = 2 };

TEST_F(Actors, EnemiesTargetTheNearerPlayerAndTheWeakerOneOnATie)
{
    // The minion stands at the origin; distances are cut to whole units
    // before they are compared.
    enum Target { One, Two, Nobody };
    struct Case {
        const char* what;
        float x1, y1, health1;
        float x2, y2, health2;
        bool oneGone, twoGone;
        Target target;
    } cases[] = {
        {"player 1 nearer", 100.0f, 0.0f, 100.0f, 0.0f, 150.0f, 100.0f, false, false, One},
        {"player 2 nearer", 150.0f, 0.0f, 100.0f, 0.0f, -100.0f, 100.0f, false, false, Two},
        {"tie, equal health", 150.2f, 0.0f, 100.0f, 0.0f, 150.9f, 100.0f, false, false, Two},
        {"tie, player 1 weaker", 150.2f, 0.0f, 50.0f, 0.0f, 150.9f, 100.0f, false, false, One},
        {"tie, player 2 weaker", 150.2f, 0.0f, 100.0f, 0.0f, 150.9f, 50.0f, false, false, Two},
        {"149.9 against 150 is no tie", 149.9f, 0.0f, 100.0f, 0.0f, 150.0f, 50.0f, false, false, One},
        {"only player 1 left", 300.0f, 0.0f, 100.0f, 0.0f, 100.0f, 100.0f, false, true, One},
        {"nobody left", 300.0f, 0.0f, 100.0f, 0.0f, 100.0f, 100.0f, true, true, Nobody},
    };
    StartMain(Art);
    DozeroClass* one = Player();
    DozeroClass* two = JoinPlayer2(Math, 0.0f, 300.0f);
    ASSERT_NE(two, nullptr);
    GeometrashClass* minion = SpawnTarget<GeometrashClass>("mgeometrash", 0.0f, 0.0f, 1000.0f);
    ASSERT_NE(minion, nullptr);
    const int oneId = one->GetID(), twoId = two->GetID();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        if (DozeroClass* p = Player("dozero1")) {
            p->SetOldPosition(c.x1, c.y1);
            p->health = c.oneGone ? 0.0f : c.health1;
        }
        if (DozeroClass* p = Player("dozero2")) {
            p->SetOldPosition(c.x2, c.y2);
            p->health = c.twoGone ? 0.0f : c.health2;
        }
        Frame(3);
        switch (c.target) {
        case One:
            EXPECT_EQ(minion->targetId, oneId);
            EXPECT_NEAR(minion->targetX, c.x1, 1e-3f);
            EXPECT_NEAR(minion->targetY, c.y1, 1e-3f);
            break;
        case Two:
            EXPECT_EQ(minion->targetId, twoId);
            EXPECT_NEAR(minion->targetX, c.x2, 1e-3f);
            EXPECT_NEAR(minion->targetY, c.y2, 1e-3f);
            break;
        case Nobody:
            EXPECT_EQ(minion->targetId, -1);
            EXPECT_EQ(minion->targetX, 0.0f);
            EXPECT_EQ(minion->targetY, 0.0f);
            // Facing the centre it stands on: the angle of a zero vector.
            EXPECT_FLOAT_EQ(minion->GetRotationAngle(), 90.0f);
            EXPECT_FALSE(minion->GetFlipVertical());
            break;
        }
    }
}

TEST_F(Actors, ExYourNotFadesOutAndInEvery161FramesAndShowsFullyWhenItDies)
{
    StartMain(Art);
    PlacePlayer(-400.0f, -300.0f);
    ExYourNotClass* minion = SpawnTarget<ExYourNotClass>("mexyournot", 300.0f, 200.0f, 1000.0f);
    ASSERT_NE(minion, nullptr);
    // Its first active frame started the cycle, its second showed 60/60.
    ASSERT_EQ(minion->fadeTimer, 159);
    ASSERT_FLOAT_EQ(minion->GetOpacity(), 1.0f);
    Quillworks::Sprite* fill = FindObjectById<Quillworks::Sprite>(minion->healthBarId);
    Quillworks::Sprite* frame = FindObjectById<Quillworks::Sprite>(minion->barId);
    ASSERT_NE(fill, nullptr);
    ASSERT_NE(frame, nullptr);
    struct Sample {
        int frame; // frames after the second active one
        float opacity;
    } samples[] = {
        {1, 59.0f / 60.0f}, {59, 1.0f / 60.0f}, {60, 0.0f},          {100, 0.0f},       {101, 1.0f / 60.0f},
        {159, 59.0f / 60.0f}, {160, 59.0f / 60.0f}, {161, 1.0f}, {162, 59.0f / 60.0f}, {221, 0.0f},
    };
    int at = 0;
    for (const Sample& s : samples) {
        SCOPED_TRACE(s.frame);
        Frame(s.frame - at);
        at = s.frame;
        EXPECT_NEAR(minion->GetOpacity(), s.opacity, 1e-6f);
        EXPECT_NEAR(fill->GetOpacity(), s.opacity, 1e-6f) << "the health bar fades with it";
        EXPECT_NEAR(frame->GetOpacity(), s.opacity, 1e-6f);
    }
    // Killed while invisible: fully shown at once for its death, bar too.
    minion->health = 0.0f;
    Frame();
    EXPECT_TRUE(::Actors::Is(minion->GetName(), "dead"));
    EXPECT_FLOAT_EQ(minion->GetOpacity(), 1.0f);
    EXPECT_FLOAT_EQ(fill->GetOpacity(), 1.0f);
    EXPECT_FLOAT_EQ(frame->GetOpacity(), 1.0f);
}

TEST_F(Actors, AnAndNotDodgesAShotAimedCloseByItsTargetPlayer)
{
    // Player 1 (Art) at (-200, 0) aims along +x and presses fire once; the
    // minion stands `distance` away at `degrees` off the aim. For 100 units
    // s = 100 sin a cos a: 10 degrees gives 17, inside the 20 window;
    // 15 gives 25, outside it.
    struct Case {
        const char* master;
        float degrees, distance;
        bool otherPlayerNearer; // player 2, who does not fire, is its target
        int side;               // 0 no dodge; 1 toward the aim's right
    } cases[] = {
        {"mandnot", 0.0f, 100.0f, false, 1},   {"mandnot", -10.0f, 100.0f, false, 1},
        {"mandnot", 10.0f, 100.0f, false, 2},  {"mandnot", 15.0f, 100.0f, false, 0},
        {"mandnot", 70.0f, 100.0f, false, 0},  {"mandnot", 0.0f, 460.0f, false, 0},
        {"mandnot", 0.0f, 100.0f, true, 0},    {"mand", 0.0f, 100.0f, false, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.master << " at " << c.degrees << " degrees, " << c.distance);
        StartMain(Art);
        PlacePlayer(-200.0f, 0.0f);
        Harden(Player());
        const float radians = c.degrees * 3.14159265f / 180.0f;
        const float x = -200.0f + c.distance * std::cos(radians);
        const float y = c.distance * std::sin(radians);
        if (c.otherPlayerNearer) {
            DozeroClass* two = JoinPlayer2(Math, x, y - 60.0f);
            ASSERT_NE(two, nullptr);
            Harden(two);
        }
        Enemy* minion = SpawnTarget<Enemy>(c.master, x, y, 100000.0f);
        ASSERT_NE(minion, nullptr);
        Frame();
        const Math::Point2D start = minion->GetPosition();
        Tap(Keys::K);
        Frame(28); // 30 frames from the press
        const Math::Point2D end = minion->GetPosition();
        Frame(5);
        EXPECT_NEAR(minion->GetPosition().Distance(end), 0.0f, 0.5f) << "still after its 30 frames";
        if (c.side == 0) {
            EXPECT_NEAR(end.Distance(start), 0.0f, 0.5f);
            continue;
        }
        // 30 frames at 30 (x the physics scale 15) at a right angle to the
        // line to the player: 225 units.
        Math::Vector2D u(-200.0f - start.x, 0.0f - start.y);
        u.Normalize();
        const Math::Vector2D side = c.side == 1 ? Math::Vector2D(-u.y, u.x) : Math::Vector2D(u.y, -u.x);
        EXPECT_NEAR(end.x - start.x, 225.0f * side.x, 8.0f);
        EXPECT_NEAR(end.y - start.y, 225.0f * side.y, 8.0f);
        // Away from the aim line (y = 0), or toward its right when on it.
        EXPECT_TRUE(c.degrees > 0.0f ? end.y > start.y : end.y < start.y);
        // The dodge ended four frames ago; the next may come 90 after it.
        EXPECT_EQ(static_cast<AndNotClass*>(minion)->evadeCooldown, 90 - 4);
    }
}

TEST_F(Actors, TheTrollDodgesEachShotKindInsideItsRangeConeAndWindow)
{
    // The troll at (tx, ty) and one shot placed at (tx + dx, ty + dy)
    // heading `heading` degrees. The troll's box is the arena less 100:
    // x in [-402, 403], y in [-273, 274].
    enum Kind { Flame, Arrow, Pellet };
    struct Case {
        const char* what;
        Kind kind;
        float tx, ty, dx, dy, heading;
        bool spent;    // an arrow already stopped, a pellet already burst
        int timerBefore;
        int timer;     // after the frame; 0 when it does not dodge
        float vx, vy;  // the dodge velocity
    } cases[] = {
        {"flame head-on", Flame, 0, 0, -150, 0, 0, false, 0, 24, 35, -35},
        {"flame passing below", Flame, 0, 0, -150, 0, -10, false, 0, 24, 35, 35},
        {"flame passing above", Flame, 0, 0, -150, 0, 10, false, 0, 24, 35, -35},
        {"flame 48 units wide", Flame, 0, 0, -150, 0, 20, false, 0, 0, 0, 0},
        {"flame out of range", Flame, 0, 0, -210, 0, 0, false, 0, 0, 0, 0},
        {"flame going away", Flame, 0, 0, -150, 0, 180, false, 0, 0, 0, 0},
        {"arrow head-on", Arrow, 0, 0, -200, 0, 0, false, 0, 18, 35, -35},
        {"stopped arrow", Arrow, 0, 0, -200, 0, 0, true, 0, 0, 0, 0},
        {"pellet 112 units wide", Pellet, 0, 0, -350, 0, 20, false, 0, 24, 35, -35},
        {"pellet 152 units wide", Pellet, 0, 0, -350, 0, 30, false, 0, 0, 0, 0},
        {"burst pellet", Pellet, 0, 0, -350, 0, 0, true, 0, 0, 0, 0},
        {"dodging 12 more frames", Flame, 0, 0, -150, 0, 0, false, 12, 11, 0, 0},
        {"dodging 11 more frames", Flame, 0, 0, -150, 0, 0, false, 11, 24, 35, -35},
        {"past the box's right edge", Flame, 420, 0, -150, 0, 0, false, 0, 24, -35, -35},
        {"in the box's top-right corner", Flame, 420, 290, -150, 0, 0, false, 0, 48, -10, -35},
    };
    const char* masters[] = {"mbinaryflame", "mvectorarrow", "mpaintrocket"};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        StartMain(Art);
        PlacePlayer(-400.0f, -250.0f);
        Harden(Player());
        TrollClass* troll = SpawnTarget<TrollClass>("mtroll", c.tx, c.ty, 100000.0f);
        ASSERT_NE(troll, nullptr);
        // The shot starts far off, then is put in place for one frame.
        Core::Pointer<Projectile> shot(::Actors::CloneMaster<Projectile>(masters[c.kind]));
        ASSERT_TRUE(shot);
        static_cast<DozeroProjectile*>(shot.Get())->SetOwnerId(Player()->GetID());
        shot->SetOldPosition(-3000.0f, -3000.0f);
        ::Actors::AddToPlayLayer(shot.Get());
        Frame();
        if (c.spent && c.kind == Arrow)
            static_cast<VectorArrowClass*>(shot.Get())->stopped = true;
        if (c.spent && c.kind == Pellet)
            static_cast<PaintRocketClass*>(shot.Get())->hitDone = true;
        shot->SetOldPosition(c.tx + c.dx, c.ty + c.dy);
        shot->SetAngle(c.heading);
        troll->SetOldPosition(c.tx, c.ty);
        troll->evadeTimer = c.timerBefore;
        Frame();
        EXPECT_EQ(troll->evadeTimer, c.timer);
        if (c.timer == 0 || c.timerBefore >= 12)
            continue;
        // One frame at the dodge velocity (x the physics scale 15).
        EXPECT_NEAR(troll->GetPositionX() - c.tx, c.vx * 0.25f, 0.05f);
        EXPECT_NEAR(troll->GetPositionY() - c.ty, c.vy * 0.25f, 0.05f);
        EXPECT_TRUE(game->IsNoContactObject(troll->GetID())) << "no contacts while dodging";
    }
}

TEST_F(Actors, TheFirstBossStrikesAStillPlayerEveryCoolDownPlusOneFrames)
{
    struct Case {
        const char* what;
        int difficulty;
        float bossX, bossY, playerX, playerY;
        int spacing;  // 0: never strikes
        float damage; // against the Art character's defence of 1
    } cases[] = {
        {"difficulty 1", 1, 0, 0, 88, 0, 36, 10},
        {"difficulty 4", 4, 0, 0, 88, 0, 31, 40},
        {"difficulty 16, the cool-down's floor", 16, 0, 0, 88, 0, 21, 160},
        {"exactly at its range", 1, 0, 0, 95, 0, 0, 0},
        {"outside the arena", 1, 0, 420, 0, 332, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        StartMain(Art);
        PlacePlayer(c.playerX, c.playerY);
        DozeroClass* player = Player();
        // Enough for every strike, small enough that each one shows.
        player->maxHealth = player->health = 100000.0f;
        game->difficulty = c.difficulty;
        BossClass* boss = Spawn<BossClass>("mboss", c.bossX, c.bossY);
        ASSERT_NE(boss, nullptr);
        boss->baseSpeed = boss->speed = 0.0f;
        boss->SetOldPosition(c.bossX, c.bossY);
        boss->SetVelocity(Math::Vector2D(0.0f, 0.0f)); // a strike leaves the chase velocity set
        player->SetOldPosition(c.playerX, c.playerY);
        std::vector<int> hits;
        std::vector<float> losses;
        float before = player->health;
        for (int frame = 1; frame <= 150; ++frame) {
            Frame();
            if (player->health < before) {
                hits.push_back(frame);
                losses.push_back(before - player->health);
            }
            before = player->health;
        }
        ASSERT_NEAR(boss->GetPosition().Distance(player->GetPosition()),
                    Math::Point2D(c.bossX, c.bossY).Distance(Math::Point2D(c.playerX, c.playerY)), 0.5f)
            << "neither moved";
        if (c.spacing == 0) {
            EXPECT_TRUE(hits.empty());
            continue;
        }
        ASSERT_GE(hits.size(), 4u);
        for (size_t i = 1; i < hits.size(); ++i)
            EXPECT_EQ(hits[i] - hits[i - 1], c.spacing) << i;
        for (float loss : losses)
            EXPECT_FLOAT_EQ(loss, c.damage);
    }
}

TEST_F(Actors, EnemyShotsHurtByTheDifficulty)
{
    struct Case {
        const char* master;
        int difficulty;
        float damage;
    } cases[] = {
        {"mbosslaser", 3, 1.9f},    {"mbosslaser", 7, 5.5f},    {"mtrolllaser", 3, 1.9f}, {"mtrolllaser", 7, 5.5f},
        {"msquarebullet", 3, 4.8f}, {"msquarebullet", 7, 12.0f}, {"mcurrent", 3, 4.2f},    {"mcurrent", 7, 9.0f},
    };
    StartMain(Art);
    PlacePlayer(0.0f, 0.0f);
    DozeroClass* player = Player();
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.master << " at difficulty " << c.difficulty);
        game->difficulty = c.difficulty;
        player->health = 100.0f;
        Core::Pointer<EnemyProjectile> shot(::Actors::CloneMaster<EnemyProjectile>(c.master));
        ASSERT_TRUE(shot);
        shot->SetOldPosition(-80.0f, 0.0f);
        shot->SetAngle(0.0f);
        ::Actors::AddToPlayLayer(shot.Get());
        const int hit = FramesUntil([&] { return player->health < 100.0f; }, 60);
        ASSERT_GT(hit, 0);
        EXPECT_NEAR(100.0f - player->health, c.damage, 1e-4f);
        FramesUntil([&] { return shot->IsDestroyRequested(); }, 120);
        Frame(35); // a held player moves again
    }
}

} // namespace
} // namespace GameFlowTest
