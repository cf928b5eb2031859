// The ends of a game in the real main level: the last levels played through
// the troll to the win screen and on to a restart, and a player killed by
// damage bringing the lose screen and its save.
#include "tests/game/KELMIR_GameFlowFixture.h"

#include "framework/Quillworks_FindObject.h"
#include "framework/Quillworks_Level.h"
#include "game/players/KELMIR_DozeroClass.h"
#include "game/enemies/KELMIR_Enemy.h"
#include "game/KELMIR_GameRecord.h"
#include "game/KELMIR_Keys.h"
#include "game/level/KELMIR_Level0Class.h"
#include "game/content/KELMIR_MyGame.h"
#include "game/KELMIR_SaveFile.h"

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

using namespace GameFlowTest;

namespace {

std::vector<Quillworks::GameObject*> Named(const char* name)
{
    std::vector<Quillworks::GameObject*> found;
    Quillworks::GetGameObjectsByName(name, found);
    return found;
}

// Deals every live minion its whole health, as a weapon would: each one dies
// (renamed "dead", counted, experience given) and fades for 120 frames.
int KillMinions()
{
    int killed = 0;
    for (const char* name : {"geometrash", "quadripectoral", "exyour", "exyournot", "and", "andnot"})
        for (Quillworks::GameObject* object : Named(name))
            if (Enemy* enemy = dynamic_cast<Enemy*>(object)) {
                enemy->TakeDamage(enemy->health + 1.0f);
                ++killed;
            }
    return killed;
}

std::string ReadFile(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

} // namespace

TEST_F(GameFlow, TheLastLevelsLeadThroughTheTrollToTheWinScreen)
{
    StartWithoutTutorial();
    Level0Class* level = MainLevel();
    ASSERT_NE(level, nullptr);
    DozeroClass* player = Quillworks::FindObject<DozeroClass>("dozero1");
    ASSERT_NE(player, nullptr);
    // Level 14's time is up (the checkpoint of level 11 behind); its minions
    // fall to the player.
    game->checkpoint = 10;
    level->progress.level = 14;
    level->progress.clock = level->progress.endTime;
    int killed = 0;
    for (int i = 0; i < 200 && level->progress.level == 14; ++i) {
        killed += KillMinions();
        Frame();
    }
    ASSERT_EQ(level->progress.level, 15);
    Frame();
    std::vector<Quillworks::GameObject*> trolls = Named("troll");
    ASSERT_EQ(trolls.size(), 1u) << "the troll enters with the level";
    EXPECT_NEAR(trolls[0]->GetPositionY(), 700.0f, 5.0f);
    Enemy* troll = dynamic_cast<Enemy*>(trolls[0]);
    ASSERT_NE(troll, nullptr);
    // The troll fight: its minions come in waves, the clock stands still.
    Frame(200);
    const int clock = level->progress.clock;
    EXPECT_GT(int(Named("exyournot").size()), 0);
    EXPECT_EQ(level->progress.level, 15);
    troll->TakeDamage(troll->health + 1.0f);
    Frame();
    EXPECT_EQ(troll->GetName().compare("dead"), 0);
    Frame();
    EXPECT_EQ(level->progress.clock, level->progress.endTime) << "the fight ends as the troll falls";
    EXPECT_GT(level->progress.endTime, clock);
    // The level ends at the first census that finds no minion.
    for (int i = 0; i < 200 && level->progress.level == 15; ++i) {
        killed += KillMinions();
        Frame();
    }
    ASSERT_EQ(level->progress.level, 16);
    EXPECT_GT(killed, 0);
    for (int i = 0; i < 5 && !game->endScreen; ++i)
        Frame();
    EXPECT_TRUE(game->endScreen);
    EXPECT_TRUE(game->paused) << "the win screen stops the world";
    for (const char* shown : {"winscreen", "restartbutton", "returnbutton", "quitbutton", "hudmousecursor"})
        EXPECT_TRUE(Shown(shown)) << shown;
    EXPECT_FALSE(Shown("losescreen"));
    EXPECT_FALSE(Shown("fillertext")) << "an ended game offers no join";
    EXPECT_EQ(game->difficulty, 1);
    EXPECT_EQ(game->checkpoint, 10);

    // The save holds this game: its kills, the player's character and the
    // experience the kills brought.
    ASSERT_TRUE(SaveExists());
    GameRecord saved;
    saved.NewGame();
    ASSERT_TRUE(SaveFile::Parse(ReadFile(SavePath()), saved));
    EXPECT_EQ(saved.player1Character, game->player1Character);
    for (int k = 0; k < GameRecord::KindCount; ++k)
        EXPECT_EQ(saved.kills[k], game->kills[k]) << GameRecord::KindName(k);
    EXPECT_GT(saved.kills[GameRecord::KindIndex("exyournot")], 0);
    EXPECT_GT(saved.GetExperience(0, game->player1Character), 0);

    // The world stands still behind the win screen.
    const int clockAtWin = level->progress.clock;
    const Math::Point2D at = player->GetPosition();
    Hold(Keys::D, true);
    Frame(30);
    Hold(Keys::D, false);
    EXPECT_EQ(level->progress.clock, clockAtWin);
    EXPECT_FLOAT_EQ(player->GetPositionX(), at.x);
    EXPECT_TRUE(Shown("winscreen"));

    // Restart, then Yes: play resumes at the checkpoint, level 11 with the
    // second boss already in the arena.
    Tap(Keys::Right); // the cursor onto Restart
    Frame();
    Tap(Keys::Enter);
    EXPECT_TRUE(Shown("restartyesbutton"));
    Frame();
    Tap(Keys::Enter);
    Frame(3);
    level = MainLevel();
    ASSERT_NE(level, nullptr);
    EXPECT_FALSE(game->endScreen);
    EXPECT_FALSE(game->paused);
    EXPECT_FALSE(Shown("winscreen"));
    EXPECT_EQ(level->progress.level, 11);
    EXPECT_EQ(Named("boss2").size(), 1u);
}

TEST_F(GameFlow, APlayerKilledByDamageBringsTheLoseScreenAndItsSave)
{
    Start(0);
    game->tutorial = false;
    Frame(90); // the first wave walks in
    DozeroClass* player = Quillworks::FindObject<DozeroClass>("dozero1");
    ASSERT_NE(player, nullptr);
    const int character = player->character;
    EXPECT_GT(KillMinions(), 0);
    Frame();
    const int earned = player->experience;
    EXPECT_GT(earned, 0) << "kills give experience";
    ASSERT_FALSE(SaveExists());
    player->TakeDamage(player->health * player->defence + 1.0f);
    for (int i = 0; i < 3 && !game->endScreen; ++i)
        Frame();
    EXPECT_EQ(Quillworks::FindObject<DozeroClass>("dozero1"), nullptr);
    EXPECT_TRUE(game->endScreen);
    EXPECT_FALSE(game->paused);
    for (const char* shown : {"losescreen", "restartbutton", "returnbutton", "quitbutton", "hudmousecursor"})
        EXPECT_TRUE(Shown(shown)) << shown;
    EXPECT_FALSE(Shown("winscreen"));
    EXPECT_FALSE(Shown("fillertext")) << "an ended game offers no join";

    ASSERT_TRUE(SaveExists());
    const std::string text = ReadFile(SavePath());
    int groups = 0;
    for (char c : text)
        groups += c == 'g' ? 1 : 0;
    EXPECT_EQ(groups, SaveFile::FieldCount);
    GameRecord saved;
    saved.NewGame();
    ASSERT_TRUE(SaveFile::Parse(text, saved));
    EXPECT_EQ(saved.player1Character, character);
    EXPECT_EQ(saved.GetExperience(0, character), earned) << "the level's experience reaches the save";
    EXPECT_GT(saved.kills[GameRecord::KindIndex("geometrash")], 0);

    // The lose screen is not a pause: the waves go on behind it.
    const int clock = MainLevel()->progress.clock;
    Frame(30);
    EXPECT_GT(MainLevel()->progress.clock, clock);
    EXPECT_TRUE(Shown("losescreen"));
}

namespace {
// Share of the pixels in a band of the screen whose colour passes a test.
template <class Test>
double Share(const std::vector<uint8_t>& rgb, int top, int bottom, int left, int right, Test test)
{
    int hits = 0, total = 0;
    for (int y = top; y < bottom; ++y)
        for (int x = left; x < right; ++x, ++total) {
            const uint8_t* p = &rgb[(std::size_t(y) * 1024 + std::size_t(x)) * 3];
            hits += test(p[0], p[1], p[2]) ? 1 : 0;
        }
    return total ? double(hits) / total : 0.0;
}
} // namespace

// The end picture's title, drawn in front of the arena and its actors: the
// share of the title band's pixels in the title's colour.
TEST_F(GameFlow, TheEndScreensAreDrawnOverTheArena)
{
    auto yellow = [](int r, int g, int b) { return r > 200 && g > 150 && b < 90; };
    auto red = [](int r, int g, int b) { return r > 180 && g < 80 && b < 80; };
    const struct {
        bool win;
        const char* shot;
        bool (*title)(int, int, int);
    } cases[] = {{true, "win", yellow}, {false, "lose", red}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.shot);
        Start(0);
        game->tutorial = false;
        Frame(150); // the first wave walks in
        EXPECT_LT(Share(Pixels(), 140, 210, 280, 730, c.title), 0.05) << "no title before the end";
        if (c.win) {
            MainLevel()->progress.level = 16;
            MainLevel()->progress.liveTotal = 0;
        } else {
            Find("dozero1")->Destroy();
        }
        Frame(3);
        EXPECT_GT(Share(Pixels(), 140, 210, 280, 730, c.title), 0.2);
        KeepShot(c.shot);
        EndGame();
    }
}

TEST_F(GameFlow, TwoPlayersChooseTheirCharactersAndBothPlay)
{
    Start(1);
    game->twoPlayers = true;
    game->GoToLevel(Core::String("CharSelect"));
    Frame(2);
    ASSERT_EQ(LevelIndex(), 2);
    Tap(Keys::K); // player 1: Ul-Dra
    mouse.x = 840, mouse.y = 350; // player 2 points at Tor-Vin
    Frame(3);
    mouse.buttons[0] = true;
    Frame();
    mouse.buttons[0] = false;
    Frame();
    EXPECT_TRUE(Shown("p2stamp"));
    EXPECT_EQ(game->player1Character, 0);
    EXPECT_EQ(game->player2Character, 2);
    for (int i = 0; i < 80 && LevelIndex() != 0; ++i)
        Frame();
    ASSERT_EQ(LevelIndex(), 0);
    Frame(3);
    DozeroClass* one = Quillworks::FindObject<DozeroClass>("dozero1");
    DozeroClass* two = Quillworks::FindObject<DozeroClass>("dozero2");
    ASSERT_NE(one, nullptr);
    ASSERT_NE(two, nullptr);
    EXPECT_EQ(one->character, 0);
    EXPECT_EQ(two->character, 2);
}

// Escape during the white fade goes back to the menu; in the fade's last
// frame the level's own request comes after it and wins.
TEST_F(GameFlow, EscapeInTheLastFadeFrameOfTheSelectionLosesToTheMainLevel)
{
    const struct {
        int framesBefore, level;
    } cases[] = {{58, 1}, {59, 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.framesBefore);
        Start(2);
        Frame();
        Tap(Keys::K);
        Frame(c.framesBefore);
        Hold(Keys::Escape, true);
        Frame();
        Hold(Keys::Escape, false);
        Frame();
        EXPECT_EQ(LevelIndex(), c.level);
        EndGame();
    }
}
