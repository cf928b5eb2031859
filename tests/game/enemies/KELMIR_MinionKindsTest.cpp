// The geometrash, the tutorial dummy and the quadripectoral in the real main
// level: what a strike does to a player, the line each kind says while it
// chases, where the quadripectoral's bullets go, and its cool-down across a
// target that steps out of range.
#include "tests/game/KELMIR_ActorsFixture.h"

#include "framework/Quillworks_Text.h"
#include "game/enemies/KELMIR_DummytrashClass.h"
#include "game/enemies/KELMIR_GeometrashClass.h"
#include "game/bombs/KELMIR_DozeroProjectile.h"
#include "game/enemies/KELMIR_QuadripectoralClass.h"

#include <cmath>
#include <set>
#include <string>
#include <vector>

namespace GameFlowTest {
namespace {

using Quillworks::FindObjectById;

enum { CS = 0, Math = 1, Art = 2 };

const char* const kHurtLine = "\nYUHITME\n LIKTAT!";

// The new objects of that name now on the field, not yet in `seen`.
std::vector<Quillworks::GameObject*> Fresh(const char* name, std::set<int>& seen)
{
    std::vector<Quillworks::GameObject*> list, out;
    Quillworks::GetGameObjectsByName(name, list);
    for (Quillworks::GameObject* object : list)
        if (seen.insert(object->GetID()).second)
            out.push_back(object);
    return out;
}

// A melee minion beside a player who stands still: the geometrash hurts by
// its difficulty's damage over the player's defence every interval + 1
// frames; the dummy's strike takes nothing, yet the player still cries out
// and shows its hurt face.
TEST_F(Actors, AGeometrashStrikeHurtsByItsDamageAndADummyStrikeOnlyStartles)
{
    struct Case {
        const char* master;
        int difficulty;
        int character;
        float loss;  // per strike
        int spacing; // frames between strikes
    } cases[] = {
        {"mgeometrash", 1, Art, 4.0f, 36},
        {"mgeometrash", 6, Art, 24.0f, 31},
        {"mgeometrash", 6, CS, 24.0f / 1.3f, 31},
        {"mdummytrash", 1, Art, 0.0f, 36},
        {"mdummytrash", 6, Art, 0.0f, 31},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.master << " at difficulty " << c.difficulty << ", character "
                                        << c.character);
        StartMain(c.character);
        game->difficulty = c.difficulty;
        DozeroClass* player = Player();
        PlacePlayer(0.0f, 0.0f);
        player->maxHealth = player->health = 1000.0f;
        Enemy* minion = Spawn<Enemy>(c.master, 40.0f, 0.0f);
        ASSERT_NE(minion, nullptr);
        minion->baseSpeed = minion->speed = 0.0f;
        minion->SetOldPosition(40.0f, 0.0f);
        // The strikes are the frames in which the player's speech starts anew.
        std::vector<int> strikes;
        std::vector<float> losses;
        for (int frame = 1; frame <= 100; ++frame) {
            player->speechTimer = 0;
            const float before = player->health;
            Frame();
            if (player->speechTimer == 0)
                continue;
            strikes.push_back(frame);
            losses.push_back(before - player->health);
            EXPECT_EQ(std::string(player->speechText.c_str()), kHurtLine) << frame;
            EXPECT_EQ(player->GetCurrentFrameIndex(), 2) << "the hurt face, frame " << frame;
        }
        ASSERT_GE(strikes.size(), 2u);
        for (size_t i = 0; i < strikes.size(); ++i) {
            EXPECT_NEAR(losses[i], c.loss, 1e-3f) << "strike " << i;
            if (i > 0) {
                EXPECT_EQ(strikes[i] - strikes[i - 1], c.spacing) << "strike " << i;
            }
        }
        minion->Destroy();
        Frame();
    }
}

// While it chases, each kind now and then says its own taunt for 180 frames.
TEST_F(Actors, EachMinionKindSaysItsOwnTauntWhileItChases)
{
    struct Case {
        const char* master;
        const char* taunt;
    } cases[] = {
        {"mgeometrash", "Chase you~"},
        {"mdummytrash", "I'm dumb!"},
        {"mquadripectoral", "Come here.\nI am your\nfriend."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.master);
        StartMain(Art);
        PlacePlayer(-400.0f, 0.0f); // beyond every one's range
        game->speechCount = 0;
        Enemy* minion = SpawnTarget<Enemy>(c.master, 100.0f, 0.0f, 1000.0f);
        ASSERT_NE(minion, nullptr);
        minion->speechTimer = 0; // a line it may have taken while it was set up
        ASSERT_GT(FramesUntil([&] { return minion->speechTimer > 0; }, 600), 0);
        EXPECT_EQ(std::string(minion->speechText.c_str()), c.taunt);
        EXPECT_EQ(minion->speechTimer, 180 - 1) << "the bubble's own frame counts one";
        auto* text = FindObjectById<Quillworks::Text>(minion->speechTextId);
        ASSERT_NE(text, nullptr);
        EXPECT_TRUE(text->GetVisible());
        EXPECT_EQ(std::string(text->GetText().c_str()), c.taunt);
        minion->Destroy();
        Frame();
    }
}

// A quadripectoral shoots its square bullet from just in front of itself
// straight at the player, wherever the player stands in range; the bullet
// hits for 3 at difficulty 1.
TEST_F(Actors, AQuadripectoralsBulletsFlyStraightAtThePlayer)
{
    struct Case {
        float px, py; // the player, the shooter standing at (0, 0)
    } cases[] = {{-200.0f, 0.0f}, {0.0f, 200.0f}, {150.0f, -150.0f}, {-120.0f, -160.0f}, {200.0f, 60.0f}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "player at " << c.px << ", " << c.py);
        StartMain(Art);
        PlacePlayer(c.px, c.py);
        DozeroClass* player = Player();
        Enemy* shooter = SpawnTarget<Enemy>("mquadripectoral", 0.0f, 0.0f, 1000.0f);
        ASSERT_NE(shooter, nullptr);
        std::set<int> seen;
        Quillworks::GameObject* bullet = nullptr;
        for (int frame = 0; frame < 100 && !bullet; ++frame) {
            Frame();
            std::vector<Quillworks::GameObject*> fresh = Fresh("squarebullet", seen);
            if (!fresh.empty())
                bullet = fresh.front();
        }
        ASSERT_NE(bullet, nullptr);
        const float length = std::sqrt(c.px * c.px + c.py * c.py);
        const float ux = c.px / length, uy = c.py / length;
        double aim = std::atan2(uy, ux) * 180.0 / 3.14159265358979323846;
        if (aim < 0.0)
            aim += 360.0;
        EXPECT_NEAR(static_cast<Projectile*>(bullet)->angle, aim, 0.05);
        // On the line from the shooter to the player, ahead of the shooter.
        const Math::Point2D at = bullet->GetPosition();
        EXPECT_NEAR(at.x * uy - at.y * ux, 0.0f, 0.5f) << "off the line";
        EXPECT_GE(at.x * ux + at.y * uy, 4.9f) << "starts 5 in front";
        const float before = player->health;
        ASSERT_GT(FramesUntil([&] { return player->health < before; }, 60), 0) << "it reaches the player";
        EXPECT_NEAR(before - player->health, 3.0f, 1e-3f);
    }
}

// The shooter's cool-down runs on while its target is out of range: it walks
// after the target, and back in range it stands still and fires when the
// cool-down ends, 65 frames after its last shot.
TEST_F(Actors, AQuadripectoralChasesAnOutOfRangeTargetAndKeepsItsRhythm)
{
    StartMain(Art);
    PlacePlayer(-200.0f, 0.0f);
    DozeroClass* player = Player();
    Harden(player);
    Enemy* shooter = Spawn<Enemy>("mquadripectoral", 0.0f, 0.0f);
    ASSERT_NE(shooter, nullptr);
    shooter->damage = 0.0f;
    std::set<int> seen;
    int frame = 0, first = -1;
    for (; frame < 100 && first < 0; ++frame) {
        Frame();
        if (!Fresh("squarebullet", seen).empty())
            first = frame;
    }
    ASSERT_GE(first, 0);
    const float stoodAt = shooter->GetPositionX();

    // 10 frames on, the player steps 500 away: the shooter turns to chase.
    Frame(10);
    frame += 10;
    PlacePlayer(-480.0f, 0.0f);
    ++frame;
    const float chaseFrom = shooter->GetPositionX();
    Frame(20);
    frame += 20;
    EXPECT_LT(shooter->GetPositionX(), chaseFrom - 5.0f) << "walks after its target";
    EXPECT_TRUE(Fresh("squarebullet", seen).empty());

    // Back within range: it stops and waits for its cool-down.
    PlacePlayer(shooter->GetPositionX() - 150.0f, 0.0f);
    ++frame;
    Frame();
    ++frame;
    const float waitAt = shooter->GetPositionX();
    EXPECT_LT(waitAt, stoodAt);
    int next = -1;
    for (; frame < first + 100 && next < 0; ++frame) {
        Frame();
        if (!Fresh("squarebullet", seen).empty())
            next = frame;
        else
            EXPECT_NEAR(shooter->GetPositionX(), waitAt, 0.01f) << "stands still, frame " << frame;
    }
    EXPECT_EQ(next - first, 65);
}

} // namespace
} // namespace GameFlowTest
