// The second boss's spiral met by play: the programmed pair of
// game_playthrough, Zub-Arkwel keeping its one shield for the aimed volley,
// stands still between the spiral's lines, through keys and mouse alone.
#include "tests/game/KELMIR_GameFlowFixture.h"

#include "bench/playthrough/KELMIR_PlayInput.h"
#include "bench/playthrough/KELMIR_PlayerBot.h"
#include "framework/Quillworks_FindObject.h"
#include "framework/Quillworks_Random.h"
#include "framework/Quillworks_Sprite.h"
#include "game/players/KELMIR_DozeroClass.h"
#include "game/KELMIR_GameRecord.h"
#include "game/bosses/KELMIR_LaserBoss.h"
#include "game/level/KELMIR_Level0Class.h"
#include "game/content/KELMIR_MyGame.h"

#include <algorithm>
#include <memory>
#include <vector>

using namespace GameFlowTest;

TEST_F(GameFlow, AProgrammedPairStandsBetweenTheSpiralsLines)
{
    auto input = std::make_unique<PlayInput>();
    input->Install();
    StartPair();
    Level0Class* level = dynamic_cast<Level0Class*>(game->GetCurrentLevel());
    ASSERT_NE(level, nullptr);
    DozeroClass* zub = Quillworks::FindObject<DozeroClass>("dozero1");
    ASSERT_NE(zub, nullptr);
    ASSERT_NE(Quillworks::FindObject<DozeroClass>("dozero2"), nullptr);
    StopDrawing();
    ClearMinions();
    Frame();
    level->progress.level = 10;
    level->progress.clock = 0;
    level->progress.endTime = 1200;
    level->progress.bossSpawned = false;
    // One shield: kept for the aimed volley.
    zub->bombs = 1;
    Quillworks::SeedRandom(7);

    // The spiral comes after 600 frames of chase with someone within 500 of
    // the boss; here after 150, with the boss set at the arena's left, from
    // where the far side is too far to flee to: 100 lasers along twelve
    // lines, 3 frames apart, each touching whoever stands on its line.
    PlayerBot one(1), two(2);
    int firstLaser = -1;
    float before = 0.0f;
    bool placed = false;
    for (int frame = 0; frame < 1500 && (firstLaser < 0 || frame < firstLaser + 300); ++frame) {
        ClearMinions();
        if (LaserBoss* boss = dynamic_cast<LaserBoss*>(FirstNamed("boss2")); boss && !placed) {
            boss->SetPosition(-300.0f, 0.0f);
            boss->special1Cooldown = boss->special2Cooldown = 150;
            placed = true;
        }
        one.Play(*input);
        two.Play(*input);
        if (firstLaser < 0 && FirstNamed("bosslaser")) {
            firstLaser = frame;
            before = PairHealth();
        }
        Frame();
    }
    ASSERT_GE(firstLaser, 0) << "the spiral came";
    const float lost = before - PairHealth();
    EXPECT_NE(Quillworks::FindObject<DozeroClass>("dozero1"), nullptr);
    EXPECT_NE(Quillworks::FindObject<DozeroClass>("dozero2"), nullptr);
    EXPECT_EQ(zub->bombs, 1) << "the shield is kept for the aimed volley";
    EXPECT_LT(lost, 20.0f) << "health lost while the spiral's lasers flew";
    input.reset();
    Input::SetKeyboardSource(&keyboard);
    Input::SetMouseSource(&mouse);
}
