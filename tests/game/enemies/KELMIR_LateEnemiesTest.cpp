// The enemies of the last levels in the real main level: the troll's dodge
// at the edges and corners of its box, its evade sounds, the sides of its
// volley lasers; the chargers' strikes and charge rest; and what an enemy
// killed in the middle of a charge, dodge or teleport leaves behind.
#include "tests/game/KELMIR_ActorsFixture.h"

#include "core/Core_Pointer.h"
#include "framework/Quillworks_Random.h"
#include "game/enemies/KELMIR_ExYourClass.h"
#include "game/enemies/KELMIR_ExYourNotClass.h"
#include "game/KELMIR_Keys.h"
#include "game/bombs/KELMIR_DozeroProjectile.h"
#include "game/bosses/KELMIR_TrollClass.h"
#include "game/sound/KELMIR_TrollSoundClass.h"

#include <cmath>
#include <set>
#include <string>

namespace GameFlowTest {
namespace {

using Quillworks::FindObject;
using Quillworks::FindObjectById;

enum { CS = 0, Math = 1, Art = 2 };

class LateEnemies : public Actors {
protected:
    template <class T>
    static std::string StateOf(T* owner)
    {
        return owner->aiMachine->GetStates()[owner->aiMachine->GetCurrentStateIndex()]->GetName().c_str();
    }

    static Math::Vector2D VelocityOf(const Quillworks::GameObject& object)
    {
        Math::Vector2D v(0.0f, 0.0f);
        object.GetVelocity(v);
        return v;
    }

    // Degrees from a to b, in (-180, 180].
    static float Turn(float a, float b)
    {
        float d = std::fmod(b - a, 360.0f);
        if (d > 180.0f)
            d -= 360.0f;
        if (d <= -180.0f)
            d += 360.0f;
        return d;
    }
};

TEST_F(LateEnemies, TheTrollsDodgeTurnsBackAtItsBoxAndBouncesOutOfItsCorners)
{
    // The box is the arena less 100: x in [-402, 403], y in [-273, 274].
    // The troll stands at (x, y), the shot at (px, py); the dodge asked for
    // is v on `side`, with `bounce` kept from an earlier corner.
    struct Case {
        const char* what;
        float x, y, px, py;
        float vx, vy;
        int side, bounce;
        float outX, outY;
        int bounceAfter, bounceTimerAfter;
    } cases[] = {
        // Inside: each axis at least 35 away from the shot.
        {"inside, slow", 0, 0, -150, 0, 0, -35, 1, 2, 35, -35, 2, 50},
        {"inside, fast enough", 0, 0, -150, -10, 20, 30, 1, 0, 20, 30, 0, 0},
        // Past one edge: back inward at 35 at least, away from the shot along it.
        {"above the top", 0, 300, -150, 300, 5, 10, 1, 0, 35, -35, 0, 0},
        {"below the bottom", 0, -300, 150, -300, 5, -50, 1, 0, -35, 35, 0, 0},
        {"right of the right", 420, 0, 420, -150, 50, 5, 1, 0, -35, 35, 0, 0},
        {"left of the left", -420, 0, -420, 150, -50, 5, 1, 0, 35, -35, 0, 0},
        // Top-right and bottom-left corners.
        {"top-right, side 1", 420, 290, 270, 290, 7, -35, 1, 0, -10, -35, 1, 120},
        {"top-right, side 1 again", 420, 290, 270, 290, 7, -35, 1, 1, -10, -35, 1, 120},
        {"top-right, side 1 after 2", 420, 290, 270, 290, 7, -35, 1, 2, 9.1f, 10, 0, 0},
        {"top-right, side 2 after 1", 420, 290, 270, 290, 7, -35, 2, 1, -10, -45.5f, 0, 0},
        {"top-right, side 2", 420, 290, 270, 290, 7, -35, 2, 0, 7, 10, 2, 120},
        {"bottom-left, side 1 after 2", -420, -290, -270, -290, 7, -35, 1, 2, 9.1f, 10, 0, 0},
        // Bottom-right and top-left corners turn the other way.
        {"bottom-right, side 1", 420, -290, 270, -290, 7, -35, 1, 0, 7, 10, 1, 120},
        {"bottom-right, side 1 after 2", 420, -290, 270, -290, 7, -35, 1, 2, -10, -45.5f, 0, 0},
        {"bottom-right, side 2 after 1", 420, -290, 270, -290, 7, -35, 2, 1, 9.1f, 10, 0, 0},
        {"bottom-right, side 2", 420, -290, 270, -290, 7, -35, 2, 0, -10, -35, 2, 120},
        {"top-left, side 2", -420, 290, -270, 290, 7, -35, 2, 0, 10, -35, 2, 120},
    };
    StartMain(Art);
    PlacePlayer(-400.0f, -250.0f);
    Harden(Player());
    TrollClass* troll = SpawnTarget<TrollClass>("mtroll", 0.0f, 0.0f, 100000.0f);
    ASSERT_NE(troll, nullptr);
    // The same scale as SetVelocity applies to what a dodge asks for.
    troll->SetVelocity(Math::Vector2D(1.0f, 0.0f));
    const float scale = VelocityOf(*troll).x;
    ASSERT_GT(scale, 0.0f);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        troll->SetPosition(c.x, c.y);
        troll->evadeSide = c.side;
        troll->bounceState = c.bounce;
        troll->bounceTimer = c.bounce != 0 ? 50 : 0;
        troll->phaseTimer = 1; // no evade sound
        troll->EvadeMove(Math::Vector2D(c.vx, c.vy), Math::Point2D(c.px, c.py));
        const Math::Vector2D v = VelocityOf(*troll);
        EXPECT_NEAR(v.x / scale, c.outX, 1e-3f);
        EXPECT_NEAR(v.y / scale, c.outY, 1e-3f);
        EXPECT_EQ(troll->bounceState, c.bounceAfter);
        EXPECT_EQ(troll->bounceTimer, c.bounceTimerAfter);
    }
}

TEST_F(LateEnemies, TheTrollsEvadeSoundFollowsOneDrawAndOnlyOutsideItsPhases)
{
    // One draw from 0 to 7 picks the sound: 0 and 4 the first, 1 the
    // second, 2 the third, the rest none. During the vanish or the volleys
    // (phase timer running) there is neither a draw nor a sound.
    struct Case {
        int draw;
        int phaseTimer;
        int sound; // 1 to 3; 0 none
    } cases[] = {
        {0, 0, 1}, {4, 0, 1}, {1, 0, 2}, {2, 0, 3}, {3, 0, 0}, {5, 0, 0}, {7, 0, 0}, {0, 40, 0}, {1, 200, 0},
    };
    const char* names[] = {"mtrollevadesound1", "mtrollevadesound2", "mtrollevadesound3"};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "draw " << c.draw << ", phase timer " << c.phaseTimer);
        unsigned int seed = 1;
        for (; seed < 100000; ++seed) {
            Quillworks::SeedRandom(seed);
            if (Quillworks::RandomInt(0, 7) == c.draw)
                break;
        }
        ASSERT_LT(seed, 100000u);
        StartMain(Art);
        PlacePlayer(-400.0f, -250.0f);
        Harden(Player());
        TrollClass* troll = SpawnTarget<TrollClass>("mtroll", 0.0f, 0.0f, 100000.0f);
        ASSERT_NE(troll, nullptr);
        troll->phaseTimer = c.phaseTimer;
        troll->evadeSide = 1;
        Quillworks::SeedRandom(seed);
        troll->EvadeMove(Math::Vector2D(0.0f, -35.0f), Math::Point2D(-150.0f, 0.0f));
        for (int i = 0; i < 3; ++i) {
            TrollSoundClass* sound = FindObject<TrollSoundClass>(names[i]);
            ASSERT_NE(sound, nullptr) << names[i];
            EXPECT_EQ(sound->GetRequesterId() == troll->GetID(), c.sound == i + 1) << names[i];
        }
        if (c.phaseTimer != 0) {
            Quillworks::SeedRandom(seed);
            const int first = Quillworks::RandomInt(0, 7);
            Quillworks::SeedRandom(seed);
            troll->EvadeMove(Math::Vector2D(0.0f, -35.0f), Math::Point2D(-150.0f, 0.0f));
            EXPECT_EQ(Quillworks::RandomInt(0, 7), first) << "no draw during a phase";
        }
    }
}

TEST_F(LateEnemies, TheTrollsVolleyBracketsItsTargetAlternatelyThenFlickersOutThreeFrames)
{
    // A troll that does not walk, its player still at (0, -300). Each
    // teleport lands about 424 units from the player; the 13 lasers that
    // follow pass 80 units beside it, first counter-clockwise of the line
    // to it, then clockwise, and so on; then three frames unseen.
    StartMain(Art);
    PlacePlayer(0.0f, -300.0f);
    Harden(Player());
    TrollClass* troll = SpawnTarget<TrollClass>("mtroll", 0.0f, 100.0f, 100000.0f);
    ASSERT_NE(troll, nullptr);
    troll->attackPhaseTimer = 1;
    ASSERT_GT(FramesUntil([&] { return StateOf(troll) == "SPECIAL_ATTACK1"; }, 200), 0);
    const Math::Point2D target = Player()->GetPosition();
    std::set<int> seen;
    auto newLasers = [&] {
        std::vector<float> angles;
        std::vector<Quillworks::GameObject*> list;
        Quillworks::GetGameObjectsByName("trolllaser", list);
        for (Quillworks::GameObject* object : list)
            if (seen.insert(object->GetID()).second)
                angles.push_back(static_cast<Projectile*>(object)->angle);
        return angles;
    };
    // The frame that entered the volley fired its first laser (frame 1);
    // 16 frames later the next teleport fires again.
    for (int frame = 1; frame <= 17; ++frame) {
        if (frame > 1)
            Frame();
        const std::vector<float> angles = newLasers();
        const Math::Point2D at = troll->GetPosition();
        if (frame <= 13 || frame == 17) {
            ASSERT_EQ(angles.size(), 1u) << "frame " << frame;
            Math::Vector2D line(target.x - at.x, target.y - at.y);
            line.Normalize();
            const float toTarget = Math::VectorToAngle(line);
            const float beside = std::atan2(80.0f, at.Distance(target)) * 180.0f / 3.14159265f;
            const float expected = (frame % 2 == 1) ? beside : -beside;
            EXPECT_NEAR(Turn(toTarget, angles[0]), expected, 0.05f) << "frame " << frame;
            EXPECT_FLOAT_EQ(troll->GetOpacity(), 1.0f) << "frame " << frame;
        } else {
            EXPECT_TRUE(angles.empty()) << "frame " << frame;
            EXPECT_FLOAT_EQ(troll->GetOpacity(), 0.0f) << "frame " << frame;
        }
        if (frame == 1) {
            EXPECT_NEAR(at.Distance(target), 424.26f, 1.0f);
        }
    }
}

TEST_F(LateEnemies, ChargersStrikeWithinFiftyUnitsEveryThirtySixFramesAndRestOnlyWhileChasing)
{
    // The charger stands `distance` from a still Art player (defence 1):
    // 4 damage at difficulty 1 in each strike. Its charge rest runs down in
    // chase frames only, not in the frames it strikes.
    struct Case {
        const char* master;
        float distance;
        bool strikes;
    } cases[] = {
        {"mexyour", 40.0f, true},
        {"mexyournot", 40.0f, true},
        {"mexyour", 50.0f, false}, // exactly the range: it stays in its chase
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.master << " at " << c.distance);
        StartMain(Art);
        PlacePlayer(0.0f, 0.0f);
        Minion* minion = Spawn<Minion>(c.master, c.distance, 0.0f);
        ASSERT_NE(minion, nullptr);
        minion->baseSpeed = minion->speed = 0.0f;
        Frame();
        minion->SetOldPosition(c.distance, 0.0f);
        Frame();
        ASSERT_FLOAT_EQ(minion->DistanceToTarget(), c.distance);
        Player()->health = Player()->maxHealth;
        auto rest = [&]() -> int& {
            if (auto* one = dynamic_cast<ExYourClass*>(minion))
                return one->chargeCooldown;
            return static_cast<ExYourNotClass*>(minion)->chargeCooldown;
        };
        rest() = 300;
        std::vector<int> strikes;
        float health = Player()->health;
        const int frames = 110;
        for (int frame = 1; frame <= frames; ++frame) {
            Frame();
            if (Player()->health < health) {
                EXPECT_FLOAT_EQ(health - Player()->health, 4.0f);
                strikes.push_back(frame);
            }
            health = Player()->health;
        }
        if (!c.strikes) {
            EXPECT_TRUE(strikes.empty());
            EXPECT_EQ(rest(), 300 - frames);
            continue;
        }
        ASSERT_GE(strikes.size(), 3u);
        for (size_t i = 1; i < strikes.size(); ++i)
            EXPECT_EQ(strikes[i] - strikes[i - 1], 36) << i;
        EXPECT_EQ(rest(), 300 - frames + static_cast<int>(strikes.size()));
    }
}

TEST_F(LateEnemies, AnEnemyKilledMidChargeOrDodgeLeavesNoContactEntryBehind)
{
    enum What { Charge, AndNotDodge, TrollDodge };
    struct Case {
        const char* what;
        What kind;
    } cases[] = {
        {"exyournot charging", Charge},
        {"andnot dodging", AndNotDodge},
        {"troll dodging", TrollDodge},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        StartMain(Art);
        Enemy* enemy = nullptr;
        if (c.kind == Charge) {
            PlacePlayer(0.0f, 0.0f);
            Harden(Player());
            enemy = Spawn<Enemy>("mexyournot", 150.0f, 0.0f);
            ASSERT_NE(enemy, nullptr);
            Frame(2);
        } else if (c.kind == AndNotDodge) {
            PlacePlayer(-200.0f, 0.0f);
            Harden(Player());
            enemy = SpawnTarget<Enemy>("mandnot", -100.0f, 0.0f, 100000.0f);
            ASSERT_NE(enemy, nullptr);
            Frame();
            Tap(Keys::K);
        } else {
            PlacePlayer(-400.0f, -250.0f);
            Harden(Player());
            enemy = SpawnTarget<Enemy>("mtroll", 0.0f, 0.0f, 100000.0f);
            ASSERT_NE(enemy, nullptr);
            Core::Pointer<Projectile> shot(::Actors::CloneMaster<Projectile>("mbinaryflame"));
            ASSERT_TRUE(shot);
            static_cast<DozeroProjectile*>(shot.Get())->SetOwnerId(Player()->GetID());
            shot->SetOldPosition(-3000.0f, -3000.0f);
            ::Actors::AddToPlayLayer(shot.Get());
            Frame();
            shot->SetOldPosition(-150.0f, 0.0f);
            shot->SetAngle(0.0f);
            enemy->SetOldPosition(0.0f, 0.0f);
            Frame();
        }
        const int id = enemy->GetID();
        ASSERT_TRUE(game->IsNoContactObject(id)) << "passing through everything";
        enemy->health = 0.0f;
        Frame(125);
        EXPECT_EQ(FindObjectById<Quillworks::GameObject>(id), nullptr);
        EXPECT_FALSE(game->IsNoContactObject(id));
    }
}

} // namespace
} // namespace GameFlowTest
