// How near a boss laser's line a player may stand, as the programmed player
// reckons it, against the game's own collisions: the laser's rectangle turns
// with it, so it reaches furthest on the diagonals.
#include "tests/game/KELMIR_ActorsFixture.h"

#include "bench/playthrough/KELMIR_BotGeometry.h"
#include "core/Core_Pointer.h"
#include "game/shots/KELMIR_EnemyProjectile.h"
#include "game/KELMIR_GameRecord.h"

#include <cmath>

namespace GameFlowTest {
namespace {

class BotLaserReach : public Actors {
protected:
    // Sends a laser at `degrees` along a line passing `lateral` from the
    // player's middle; true if it touched the player.
    bool Touches(float degrees, float lateral)
    {
        DozeroClass* player = Player();
        const float a = degrees * BotGeometry::kPi / 180.0f;
        const float dx = std::cos(a), dy = std::sin(a);
        const Math::Point2D at = player->GetPosition();
        Core::Pointer<EnemyProjectile> laser(::Actors::CloneMaster<EnemyProjectile>("mbosslaser"));
        if (!laser)
            return false;
        laser->SetOldPosition(at.x - 300.0f * dx - lateral * dy, at.y - 300.0f * dy + lateral * dx);
        laser->SetAngle(degrees);
        ::Actors::AddToPlayLayer(laser.Get());
        const float health = player->health;
        Frame(30);
        laser->Destroy();
        Frame();
        return player->health < health;
    }
};

TEST_F(BotLaserReach, ALaserTouchesWithinItsReckonedClearanceAndNotBeyond)
{
    StartMain(GameRecord::CharacterArt);
    PlacePlayer(0.0f, 0.0f);
    // Small enough that a laser's 1.0 shows.
    Player()->maxHealth = Player()->health = 10000.0f;
    ClearEnemies();
    for (float degrees : {0.0f, 30.0f, 45.0f, 60.0f, 90.0f, 150.0f, 225.0f}) {
        SCOPED_TRACE(degrees);
        const float clear = BotGeometry::LaserClear(degrees);
        // Deep enough inside that a laser's 25-unit steps cannot pass by.
        EXPECT_TRUE(Touches(degrees, clear - 20.0f));
        EXPECT_TRUE(Touches(degrees, -(clear - 20.0f)));
        EXPECT_FALSE(Touches(degrees, clear + 10.0f));
        EXPECT_FALSE(Touches(degrees, -(clear + 10.0f)));
    }
    // The round reach the other characters still reckon with falls short on
    // the diagonals.
    EXPECT_TRUE(Touches(45.0f, 50.0f + BotGeometry::kPlayerRadius + 4.0f));
}

} // namespace
} // namespace GameFlowTest
