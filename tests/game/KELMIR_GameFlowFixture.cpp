/*
 * Implements the GameFlow fixture and its free helpers: fake keyboard and mouse sources stand in
 * for real input, and the game is stepped by a fixed 1/60 s per frame instead of wall time. SetUp
 * installs the fakes and resets shared engine state before any Start. TearDown ends the game
 * before it detaches the fakes. Keys reach the game only through the array that
 * FakeKeyboard::ReadKeys copies, so a Hold change is seen on the next Frame. The free helpers look
 * up live objects by name through the framework's global lookup.
 */
#include "KELMIR_GameFlowFixture.h"

#include "app/App_ApplicationSettings.h"
#include "framework/Quillworks_Camera.h"
#include "framework/Quillworks_FindObject.h"
#include "framework/Quillworks_Game.h"
#include "framework/Quillworks_GameObject.h"
#include "framework/Quillworks_Layer.h"
#include "framework/Quillworks_Level.h"
#include "framework/Quillworks_Text.h"
#include "game/players/KELMIR_DozeroClass.h"
#include "game/KELMIR_GameRecord.h"
#include "game/KELMIR_Keys.h"
#include "game/level/KELMIR_Level0Class.h"
#include "game/content/KELMIR_MyGame.h"
#include "game/content/KELMIR_MyLevelFactory.h"
#include "input/Input_KeyTable.h"
#include "pal/PAL_Video.h"
#include "renderer/Renderer_IRenderer.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <sys/stat.h>
#include <unistd.h>

namespace GameFlowTest {

void FakeKeyboard::ReadKeys(unsigned char held[256])
{
    // Copies all 256 entries on each poll, so a key stays held until Hold clears it.
    for (int i = 0; i < 256; ++i)
        held[i] = keys[i];
}

bool FakeMouse::GetClientArea(Input::WindowHandle, int& left, int& top, int& width, int& height)
{
    // Fixed 1024x768 client area at the origin, the same size Start asks for, so cursor mapping
    // needs no real window.
    left = 0, top = 0, width = 1024, height = 768;
    return true;
}

void GameFlow::SetUp()
{
    // GTEST_SKIP returns from SetUp, so a skipped test never installs the fakes.
    if (std::getenv("DISPLAY") == nullptr || !PAL::InitVideo())
        GTEST_SKIP() << "no display";
    Input::SetKeyboardSource(&keyboard);
    Input::SetMouseSource(&mouse);
    // Object ids then start from the same value in every test.
    Quillworks::GameObject::ResetIdCounter();
    Quillworks::Camera::SetActiveListener(nullptr);
}

void GameFlow::EndGame()
{
    // Does nothing when no game is running, so TearDown may follow an explicit EndGame.
    if (game) {
        game->Shutdown();
        game.Reset();
    }
}

void GameFlow::StartWithoutTutorial()
{
    Start(0);
    // Set only after Start's first frame has run, so the Frame that follows is the first frame
    // with the tutorial off.
    game->tutorial = false;
    Frame();
}

void GameFlow::StartOnTheLoseScreen()
{
    StartWithoutTutorial();
    // If player 1 is missing, the three frames still run.
    if (Quillworks::GameObject* player = Find("dozero1"))
        player->Destroy();
    Frame(3);
}

void GameFlow::StartPaused()
{
    StartWithoutTutorial();
    Tap(Keys::Escape);
}

void GameFlow::LeaveMainLevel(bool byReturn)
{
    if (!byReturn) {
        Tap(Keys::Numpad1);
        return;
    }
    Tap(Keys::Escape);
    // Puts the HUD cursor on the pause menu's Return button; the two frames let the menu register
    // it before Enter.
    Find("hudmousecursor")->SetPosition(-21, -181);
    Frame(2);
    Tap(Keys::Enter); // Return
    Frame();
    Tap(Keys::Enter); // yes
}

void GameFlow::StopDrawing()
{
    Quillworks::Level* level = Level();
    // Always removes index 0, because each removal shifts the rest down; stops at once when there
    // is no current level.
    while (level && level->GetViewportsCount() > 0)
        level->RemoveViewport(level->GetViewport(0));
}

void GameFlow::TearDown()
{
    EndGame();
    Input::SetKeyboardSource(nullptr);
    Input::SetMouseSource(nullptr);
}

void GameFlow::Start(int levelIndex)
{
    Engine::ApplicationSettings settings(1024, 768);
    settings.fullScreen = 0;
    settings.verticalSync = 0;
    game = new MyGame(new MyLevelFactory(), settings, levelIndex);
    game->LockFrameRate(false);
    // The save path is set before the first frame, so every save goes into the fixture's temporary
    // folder.
    game->SetSavePath(SavePath());
    game->RunFrame();
}

void GameFlow::Frame(int count)
{
    // Each call advances exactly kStep, so Frame(60) is one simulated second however long it
    // takes.
    for (int i = 0; i < count; ++i)
        game->Update(kStep);
}

void GameFlow::Hold(int engineKey, bool down)
{
    const int vk = Input::KeyCodeToVirtualKey(engineKey);
    // Engine keys with no virtual key in 0..255 are dropped without error.
    if (vk >= 0 && vk < 256)
        keyboard.keys[vk] = down ? 1 : 0;
}

void GameFlow::Tap(int engineKey)
{
    // The game sees the key down on one frame and up on the next, so every Tap costs two frames.
    Hold(engineKey, true);
    Frame();
    Hold(engineKey, false);
    Frame();
}

int GameFlow::LevelIndex() const
{
    return game->GetCurrentLevelIndex();
}

Quillworks::Level* GameFlow::Level() const
{
    return game->GetCurrentLevel();
}

Quillworks::GameObject* GameFlow::Find(const char* name) const
{
    return Quillworks::FindObject<Quillworks::GameObject>(name);
}

bool GameFlow::Shown(const char* name) const
{
    Quillworks::GameObject* object = Find(name);
    // False both for a missing object and for a hidden one.
    return object && object->GetVisible();
}

bool GameFlow::SaveExists() const
{
    struct stat st;
    // Only existence is checked, not the file's contents.
    return stat(SavePath().c_str(), &st) == 0;
}

std::vector<uint8_t> GameFlow::Pixels() const
{
    std::vector<uint8_t> raw;
    game->GetRenderer()->ReadPixels(raw);
    const std::size_t width = 1024, height = 768, row = width * 3;
    std::vector<uint8_t> top(row * height, 0);
    // A short read yields an all-black frame rather than reading past the buffer.
    if (raw.size() < row * height)
        return top;
    // Rows come bottom first, each padded to the read alignment.
    const std::size_t stride = raw.size() / height;
    for (std::size_t y = 0; y < height; ++y)
        std::copy(raw.begin() + (height - 1 - y) * stride, raw.begin() + (height - 1 - y) * stride + row,
                  top.begin() + y * row);
    return top;
}

void GameFlow::KeepShot(const char* name) const
{
    const char* dir = std::getenv("KELMIR_SHOT_DIR");
    // Without the variable, no frame is read and nothing is written.
    if (!dir)
        return;
    const std::vector<uint8_t> rgb = Pixels();
    // A binary PPM: text header, then the raw RGB rows. A file that cannot be opened is skipped
    // without error.
    if (FILE* out = std::fopen((std::string(dir) + "/" + name + ".ppm").c_str(), "wb")) {
        std::fprintf(out, "P6\n1024 768\n255\n");
        std::fwrite(rgb.data(), 1, rgb.size(), out);
        std::fclose(out);
    }
}

void GameFlow::StartPair()
{
    Start(0);
    game->tutorial = false;
    game->twoPlayers = true;
    game->player1Character = GameRecord::CharacterMath;
    game->player2Character = GameRecord::CharacterArt;
    // The flags are set first and then the level is rebuilt, so the new level starts with two
    // players and the chosen characters.
    game->RestartLevel();
    Frame(10);
}

Level0Class* GameFlow::MainLevel() const
{
    // Null when there is no game or when the current level is of another class.
    return game ? dynamic_cast<Level0Class*>(game->GetCurrentLevel()) : nullptr;
}

Quillworks::GameObject* FirstNamed(const char* name)
{
    std::vector<Quillworks::GameObject*> found;
    Quillworks::GetGameObjectsByName(name, found);
    // The first entry in whatever order GetGameObjectsByName fills the vector.
    return found.empty() ? nullptr : found[0];
}

float PairHealth()
{
    float sum = 0.0f;
    for (const char* name : {"dozero1", "dozero2"})
        if (const DozeroClass* p = Quillworks::FindObject<DozeroClass>(name))
            sum += p->health;
    return sum;
}

void ClearMinions()
{
    for (const char* name : {"geometrash", "quadripectoral", "exyour", "exyournot", "and", "andnot"}) {
        std::vector<Quillworks::GameObject*> found;
        Quillworks::GetGameObjectsByName(name, found);
        for (Quillworks::GameObject* minion : found)
            minion->Destroy();
    }
}

int CountNamed(const char* name)
{
    std::vector<Quillworks::GameObject*> found;
    Quillworks::GetGameObjectsByName(name, found);
    return int(found.size());
}

std::string HudText(const char* name)
{
    Quillworks::Text* text = Quillworks::FindObject<Quillworks::Text>(name);
    return text ? std::string(text->GetText().c_str()) : std::string("<missing>");
}

Quillworks::GameObject* AddPlacedClone(Quillworks::GameObject* source, float x, float y)
{
    // Clone returns the base type, so it is cast; layer 1 is the play layer.
    Quillworks::GameObject* clone = static_cast<Quillworks::GameObject*>(source->Clone());
    clone->SetPosition(x, y);
    Quillworks::Game::GetInstance()->GetCurrentLevel()->GetLayer(1)->AddGameObject(clone);
    return clone;
}

} // namespace GameFlowTest
