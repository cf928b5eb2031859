// The game's own save in the real main level: a load followed by leaving
// the level, and every kind of save failing as on a full disk.
#include "tests/game/KELMIR_GameFlowFixture.h"

#include "FileSizeLimit.h"
#include "framework/Quillworks_FindObject.h"
#include "game/KELMIR_GameRecord.h"
#include "game/KELMIR_Keys.h"
#include "game/content/KELMIR_MyGame.h"
#include "game/KELMIR_SaveFile.h"
#include "game/level/KELMIR_Level0Class.h"
#include "game/players/KELMIR_DozeroClass.h"
#include "pal/PAL_MessagePump.h"

#include <cstdio>
#include <fcntl.h>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <unistd.h>

using namespace GameFlowTest;

namespace {

std::string ReadAll(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

int Count(const std::string& text, const std::string& part)
{
    int n = 0;
    for (std::size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1))
        ++n;
    return n;
}

// Takes what is written to stderr meanwhile. A pipe, not a file: a file
// would fall under the test's file size limit too.
class StderrCatcher {
public:
    StderrCatcher()
    {
        std::fflush(stderr);
        m_saved = dup(2);
        if (pipe(m_pipe) == 0) {
            fcntl(m_pipe[0], F_SETFL, O_NONBLOCK);
            dup2(m_pipe[1], 2);
        }
    }
    // Everything caught (a pipe's buffer is far more than the game says).
    std::string Take()
    {
        std::fflush(stderr);
        dup2(m_saved, 2);
        close(m_pipe[1]);
        std::string text;
        char buffer[1024];
        ssize_t n;
        while ((n = read(m_pipe[0], buffer, sizeof buffer)) > 0)
            text.append(buffer, static_cast<std::size_t>(n));
        close(m_pipe[0]);
        close(m_saved);
        return text;
    }

private:
    int m_saved = -1;
    int m_pipe[2] = {-1, -1};
};

// F9 in the main level: the file holds CS with 500 experience (and 11 for
// Art) while Art plays with 37.
class RecordLoad : public GameFlow {
protected:
    // The live player, or null when the level has none.
    DozeroClass* LoadOverALivePlayer()
    {
        GameRecord saved;
        saved.player1Character = GameRecord::CharacterCS;
        saved.SetExperience(0, GameRecord::CharacterCS, 500);
        saved.SetExperience(0, GameRecord::CharacterArt, 11);
        Start(0);
        game->tutorial = false;
        game->player1Character = GameRecord::CharacterArt;
        game->RestartLevel();
        Frame(3);
        EXPECT_TRUE(SaveFile::Write(SavePath(), saved));
        DozeroClass* player = Quillworks::FindObject<DozeroClass>("dozero1");
        if (player)
            player->experience = 37;
        Tap(Keys::F9);
        return player;
    }
};

} // namespace

// F9 loads the file into the record; leaving the level then (the restart
// key, or Return to the menu) must not store the live player over it, so
// the next main level plays the loaded character and experience.
TEST_F(RecordLoad, AfterALoadTheNextLevelPlaysTheLoadedGame)
{
    const struct {
        const char* what;
        bool byReturn;
    } cases[] = {{"restart key", false}, {"Return, yes", true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        DozeroClass* player = LoadOverALivePlayer();
        ASSERT_NE(player, nullptr);
        ASSERT_EQ(game->player1Character, GameRecord::CharacterCS) << "the record takes the file at once";
        EXPECT_EQ(player->experience, 37) << "the live player keeps its own until its level ends";
        LeaveMainLevel(c.byReturn);
        Frame();
        EXPECT_EQ(game->player1Character, GameRecord::CharacterCS);
        EXPECT_EQ(game->GetExperience(0, GameRecord::CharacterCS), 500);
        EXPECT_EQ(game->GetExperience(0, GameRecord::CharacterArt), 11);
        if (!c.byReturn) {
            player = Quillworks::FindObject<DozeroClass>("dozero1");
            ASSERT_NE(player, nullptr);
            EXPECT_EQ(player->character, GameRecord::CharacterCS);
            EXPECT_EQ(player->experience, 500);
        }
        EndGame();
    }
}

// After F9 nothing stores the live player over the loaded record: not the
// game's save (F8), not the player's death. The file and the next main
// level get the loaded character and experience.
TEST_F(RecordLoad, AfterALoadNeitherASaveNorADeathStoresTheLivePlayer)
{
    const struct {
        const char* what;
        std::function<void(DozeroClass*)> then;
    } cases[] = {
        {"F8", [this](DozeroClass*) { Tap(Keys::F8); }},
        {"death", [this](DozeroClass* player) {
             player->Destroy();
             Frame(3);
         }},
        {"death, then F8", [this](DozeroClass* player) {
             player->Destroy();
             Frame(3);
             Tap(Keys::F8);
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        DozeroClass* player = LoadOverALivePlayer();
        ASSERT_NE(player, nullptr);
        c.then(player);
        EXPECT_EQ(game->player1Character, GameRecord::CharacterCS);
        EXPECT_EQ(game->GetExperience(0, GameRecord::CharacterCS), 500);
        EXPECT_EQ(game->GetExperience(0, GameRecord::CharacterArt), 11);
        GameRecord file;
        ASSERT_TRUE(SaveFile::Read(SavePath(), file));
        EXPECT_EQ(file.player1Character, GameRecord::CharacterCS);
        EXPECT_EQ(file.GetExperience(0, GameRecord::CharacterCS), 500);
        EXPECT_EQ(file.GetExperience(0, GameRecord::CharacterArt), 11);
        game->RestartLevel();
        Frame(2);
        player = Quillworks::FindObject<DozeroClass>("dozero1");
        ASSERT_NE(player, nullptr);
        EXPECT_EQ(player->character, GameRecord::CharacterCS);
        EXPECT_EQ(player->experience, 500);
        EndGame();
    }
}

// Every save of the game, failing as on a full disk, keeps the old file,
// says so once on stderr and shows a notice in the HUD.
TEST_F(GameFlow, AFailedSaveKeepsTheOldFileAndTellsThePlayer)
{
    GameRecord old;
    old.kills[0] = 77;
    const std::string oldText = SaveFile::Format(old);
    const struct {
        const char* what;
        std::function<void()> setUp;
        std::function<void()> save;
    } cases[] = {
        {"F8 in play", [&] { StartWithoutTutorial(); }, [&] { Tap(Keys::F8); }},
        {"the pause menu's Save",
         [&] {
             StartPaused();
             Find("hudmousecursor")->SetPosition(-171, -187);
             Frame(2);
         },
         [&] { Tap(Keys::Enter); }},
        {"a win",
         [&] {
             StartWithoutTutorial();
             MainLevel()->progress.level = 16;
             MainLevel()->progress.liveTotal = 0;
         },
         [&] { Frame(2); }},
        {"a loss, asked every frame",
         [&] { StartWithoutTutorial(); },
         [&] {
             Find("dozero1")->Destroy();
             Frame(8);
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        c.setUp();
        game->kills[1] = 5; // differs from the old save
        ASSERT_TRUE(SaveFile::Write(SavePath(), old));
        StderrCatcher catcher;
        {
            FileSizeLimit full(8);
            c.save();
        }
        const std::string said = catcher.Take();
        EXPECT_EQ(Count(said, "not saved"), 1) << said;
        EXPECT_NE(said.find("File too large"), std::string::npos) << said;
        EXPECT_EQ(ReadAll(SavePath()), oldText);
        EXPECT_TRUE(Shown(MyGame::NoticeName()));
        EXPECT_EQ(HudText(MyGame::NoticeName()).rfind("Save failed: " + SavePath(), 0), 0u)
            << HudText(MyGame::NoticeName());
        KeepShot(("save_failed_" + std::to_string(&c - cases)).c_str());
        // The notice goes after its time; a save that works then shows none.
        Frame(MyGame::NoticeFrames + 2);
        EXPECT_EQ(Find(MyGame::NoticeName()), nullptr);
        EXPECT_TRUE(game->SaveGame());
        Frame();
        EXPECT_EQ(Find(MyGame::NoticeName()), nullptr);
        EndGame();
    }
}

// Quit saves and ends the program; when the save fails, the program stays
// while the notice shows, then ends all the same.
TEST_F(GameFlow, QuitAfterAFailedSaveEndsOnceTheNoticeWasShown)
{
    while (!PAL::PumpMessages()) {
    }
    StartPaused();
    GameRecord old;
    ASSERT_TRUE(SaveFile::Write(SavePath(), old));
    const std::string oldText = SaveFile::Format(old);
    Find("hudmousecursor")->SetPosition(308, -188);
    Frame(2);
    Tap(Keys::Enter); // Quit
    Frame();
    StderrCatcher catcher;
    {
        FileSizeLimit full(1);
        Tap(Keys::Enter); // yes
    }
    const std::string said = catcher.Take();
    EXPECT_NE(said.find("not saved"), std::string::npos) << said;
    EXPECT_EQ(ReadAll(SavePath()), oldText);
    EXPECT_TRUE(Shown(MyGame::NoticeName()));
    Frame(MyGame::NoticeFrames - 4);
    EXPECT_TRUE(PAL::PumpMessages()) << "no quit while the notice shows";
    Frame(4);
    EXPECT_FALSE(PAL::PumpMessages()) << "the quit comes after it";
}

// F8 in the main menu with a Saves folder that cannot be made (a file holds
// its name): the failure is named on stderr and shown in the menu itself.
TEST_F(GameFlow, AFailedSaveInTheMainMenuIsShownThere)
{
    const std::string saves = SavePath().substr(0, SavePath().rfind('/'));
    std::system(("rm -rf '" + saves + "'").c_str());
    std::ofstream(saves) << "not a folder";
    Start(1);
    Frame(2);
    ASSERT_EQ(LevelIndex(), 1);
    StderrCatcher catcher;
    Tap(Keys::F8);
    const std::string said = catcher.Take();
    EXPECT_EQ(Count(said, "not saved"), 1) << said;
    EXPECT_TRUE(Shown(MyGame::NoticeName()));
    EXPECT_EQ(HudText(MyGame::NoticeName()).rfind("Save failed: ", 0), 0u) << HudText(MyGame::NoticeName());
    KeepShot("save_failed_in_the_menu");
    Frame(MyGame::NoticeFrames + 2);
    EXPECT_EQ(Find(MyGame::NoticeName()), nullptr);
    EndGame();
    std::remove(saves.c_str());
}
