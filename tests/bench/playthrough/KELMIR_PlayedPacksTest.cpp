// Packs met by play: the programmed pair of game_playthrough walks for the
// packs it needs, through keys and mouse alone.
#include "tests/game/KELMIR_GameFlowFixture.h"

#include "bench/playthrough/KELMIR_PlayInput.h"
#include "bench/playthrough/KELMIR_PlayerBot.h"
#include "framework/Quillworks_FindObject.h"
#include "framework/Quillworks_Random.h"
#include "game/KELMIR_ActorSupport.h"
#include "game/level/KELMIR_BombPackClass.h"
#include "game/players/KELMIR_DozeroClass.h"
#include "game/level/KELMIR_Level0Class.h"
#include "game/content/KELMIR_MyGame.h"

#include <memory>
#include <vector>

using namespace GameFlowTest;

namespace {

void DropBombPack(float x, float y)
{
    if (auto* pack = ::Actors::CloneMaster<BombPackClass>("mbombpack")) {
        pack->SetPosition(Math::Point2D(x, y));
        ::Actors::AddToPlayLayer(pack);
    }
}

} // namespace

// A minion killed while still walking in leaves its pack outside the arena,
// where no player reaches; Zub-Arkwel, out of shields, walked for that one
// and stood at the edge while a boss's bomb packs lay in the arena.
TEST_F(GameFlow, AProgrammedPlayerOutOfBombsTakesTheBombPacksInTheArena)
{
    auto input = std::make_unique<PlayInput>();
    input->Install();
    StartPair();
    Level0Class* level = dynamic_cast<Level0Class*>(game->GetCurrentLevel());
    ASSERT_NE(level, nullptr);
    DozeroClass* zub = Quillworks::FindObject<DozeroClass>("dozero1");
    DozeroClass* torVin = Quillworks::FindObject<DozeroClass>("dozero2");
    ASSERT_NE(zub, nullptr);
    ASSERT_NE(torVin, nullptr);
    StopDrawing();
    ClearMinions();
    level->progress.level = 7;
    level->progress.clock = 0;
    level->progress.endTime = 1 << 30;
    Quillworks::SeedRandom(7);
    zub->SetPosition(Math::Point2D(-300.0f, -250.0f));
    torVin->SetPosition(Math::Point2D(300.0f, -250.0f));
    Frame();
    zub->bombs = 0;
    DropBombPack(-272.0f, -412.0f);
    for (int i = 0; i < 5; ++i)
        DropBombPack(-155.0f, 216.0f);
    PlayerBot one(1), two(2);
    for (int frame = 0; frame < 400 && zub->bombs == 0; ++frame) {
        ClearMinions();
        one.Play(*input);
        two.Play(*input);
        Frame();
    }
    EXPECT_GT(zub->bombs, 0);
    input.reset();
    Input::SetKeyboardSource(&keyboard);
    Input::SetMouseSource(&mouse);
}
