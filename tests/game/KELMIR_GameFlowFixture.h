#pragma once
// A windowed KELMIR on the Xvfb display with injected keys and mouse, driven
// frame by frame with a fixed step.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "core/Core_Pointer.h"
#include "framework/Quillworks_FindObject.h"
#include "input/Input_KeyboardSource.h"
#include "input/Input_MouseSource.h"

#include "TempFolder.h"

class Level0Class;
class MyGame;
namespace Quillworks {
class GameObject;
class Level;
} // namespace Quillworks

namespace GameFlowTest {

class FakeKeyboard : public Input::KeyboardSource {
public:
    unsigned char keys[256] = {};
    void ReadKeys(unsigned char held[256]) override;
    bool IsCapsLockOn() override { return false; }
    bool IsNumLockOn() override { return true; }
};

class FakeMouse : public Input::MouseSource {
public:
    int x = 512, y = 384;
    bool buttons[3] = {};
    void ReadCursor(int& outX, int& outY) override { outX = x, outY = y; }
    void MoveCursor(int newX, int newY) override { x = newX, y = newY; }
    bool IsButtonHeld(int button) override { return button >= 0 && button < 3 && buttons[button]; }
    bool GetClientArea(Input::WindowHandle, int& left, int& top, int& width, int& height) override;
    void ShowCursor(bool) override {}
    bool IsCursorVisible() override { return false; }
};

class GameFlow : public ::testing::Test {
protected:
    static constexpr float kStep = 1.0f / 60.0f;

    void SetUp() override;
    void TearDown() override;

    // Builds the game and its first level (the frame that builds it).
    void Start(int levelIndex);
    // Shuts the running game down, if any, so another may start.
    void EndGame();
    // Builds the main level for a pair, Zub-Arkwel and Tor-Vin, without the
    // tutorial, and runs its first ten frames.
    void StartPair();
    // A one-player main level without the tutorial, past its first frame;
    // then brought to the lose screen (player 1 fallen), or paused with Escape.
    void StartWithoutTutorial();
    void StartOnTheLoseScreen();
    void StartPaused();
    // Takes the current level's viewports away: its frames are updated the
    // same but not drawn, which spares the software rasteriser.
    void StopDrawing();
    // Leaves the main level by the pause menu's Return, yes, or else by the
    // restart key.
    void LeaveMainLevel(bool byReturn);
    void Frame(int count = 1);
    // Holds the key for one frame, then lets it go for one.
    void Tap(int engineKey);
    void Hold(int engineKey, bool down);
    int LevelIndex() const;
    // The main level, when it is the current one; else null.
    Level0Class* MainLevel() const;
    Quillworks::Level* Level() const;
    Quillworks::GameObject* Find(const char* name) const;
    bool Shown(const char* name) const;
    std::string SavePath() const { return m_dir + "/Saves/savefile.sav"; }
    bool SaveExists() const;
    // The frame the last update drew: RGB, top row first, 1024 x 768.
    std::vector<uint8_t> Pixels() const;
    // With KELMIR_SHOT_DIR set, keeps that frame as <dir>/<name>.ppm.
    void KeepShot(const char* name) const;

    Core::Pointer<MyGame> game;
    FakeKeyboard keyboard;
    FakeMouse mouse;

private:
    // Holds the game's save file.
    const TempFolder m_folder{"kelmir_flow"};
    const std::string m_dir = m_folder.Path();
};

// The first live object of a name, or null.
Quillworks::GameObject* FirstNamed(const char* name);
// The health of both players together; a missing one counts 0.
float PairHealth();
// Destroys every live minion of the six kinds.
void ClearMinions();
// How many live objects bear the name.
int CountNamed(const char* name);
// The text of the named Text object, "<missing>" without one.
std::string HudText(const char* name);
// Places a clone of `source` and adds it to the current level's play layer.
Quillworks::GameObject* AddPlacedClone(Quillworks::GameObject* source, float x, float y);
// A placed clone of the named master of type T in the play layer; null
// without that master.
template <class T>
T* CloneMaster(const char* master, float x, float y)
{
    T* source = Quillworks::FindObject<T>(master);
    return source ? static_cast<T*>(AddPlacedClone(source, x, y)) : nullptr;
}

} // namespace GameFlowTest
