// Bosses fought to their death by a player at the keys: the player turns
// its aim with J and L, walks with W, A, S and D into its weapon's reach
// and holds K, in the real main level at a fixed step.
#include "tests/game/KELMIR_ActorsFixture.h"

#include "game/bosses/KELMIR_Boss.h"
#include "game/players/KELMIR_DozeroClass.h"
#include "game/KELMIR_Keys.h"

#include <cmath>

namespace GameFlowTest {
namespace {

enum { CS = 0, Math = 1 };

class BossFights : public Actors {
protected:
    // Frames until the boss is no longer "live" (renamed "dead"), at most
    // `limit`; -1 when it outlasts them.
    int Fight(Boss* boss, const char* liveName, float reach, int limit)
    {
        DozeroClass* player = Player();
        bool down[256] = {};
        auto key = [&](int k, bool on) {
            if (down[k] != on) {
                Hold(k, on);
                down[k] = on;
            }
        };
        auto releaseAll = [&] {
            for (int k : {Keys::W, Keys::A, Keys::S, Keys::D, Keys::J, Keys::L, Keys::K})
                key(k, false);
        };
        for (int frame = 1; frame <= limit; ++frame) {
            if (!::Actors::Is(boss->GetName(), liveName)) {
                releaseAll();
                return frame - 1;
            }
            const Math::Point2D me = player->GetPosition(), it = boss->GetPosition();
            const float want = ::Actors::AngleTowards(me, it);
            float turn = want - player->aimAngle;
            while (turn > 180.0f)
                turn -= 360.0f;
            while (turn < -180.0f)
                turn += 360.0f;
            key(Keys::J, turn > 2.5f);
            key(Keys::L, turn < -2.5f);
            const float dx = it.x - me.x, dy = it.y - me.y;
            const bool far = std::sqrt(dx * dx + dy * dy) > reach;
            key(Keys::D, far && dx > 20.0f);
            key(Keys::A, far && dx < -20.0f);
            key(Keys::W, far && dy > 20.0f);
            key(Keys::S, far && dy < -20.0f);
            key(Keys::K, true);
            Frame();
        }
        releaseAll();
        return -1;
    }
};

// Difficulty 1 and a character of level 1: the boss walks in from above,
// strikes and fires its volleys at a player who cannot die here, and falls
// within the frames given (about 2,400 and 2,650 played). One test each,
// so that each stays well inside the per-test time limit.
TEST_F(BossFights, TheFirstBossFallsToAFreshFlamePlayer)
{
    StartMain(CS);
    PlacePlayer(0.0f, -250.0f);
    Harden(Player());
    Boss* boss = Spawn<Boss>("mboss", 0.0f, 300.0f);
    ASSERT_NE(boss, nullptr);
    EXPECT_GT(Fight(boss, "boss", 120.0f, 3600), 0) << "health left " << boss->health;
    EXPECT_EQ(boss->health, 0.0f);
}

TEST_F(BossFights, TheSecondBossFallsToAFreshArrowPlayer)
{
    StartMain(Math);
    PlacePlayer(0.0f, -250.0f);
    Harden(Player());
    Boss* boss = Spawn<Boss>("mboss2", 0.0f, 300.0f);
    ASSERT_NE(boss, nullptr);
    EXPECT_GT(Fight(boss, "boss2", 60.0f, 3600), 0) << "health left " << boss->health;
    EXPECT_EQ(boss->health, 0.0f);
}

} // namespace
} // namespace GameFlowTest
