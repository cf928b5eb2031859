/*
 * Runs the game's application object. The constructor fixes frame rate, physics and window. Each
 * frame, OnUpdate checks for pictures the level failed to decode, counts down the notice and quit
 * timers, handles the global keys and watches the hidden key sequence. Saving keeps the formatted
 * text of the last success and the last failure, so SaveGameIfChanged writes only new states.
 * CreateKelmirGame checks resources and starts decoding the splash pictures before the game
 * exists.
 */
#include "game/content/KELMIR_MyGame.h"

#include "app/App_ApplicationSettings.h"
#include "framework/Quillworks_FindObject.h"
#include "framework/Quillworks_Layer.h"
#include "framework/Quillworks_Level.h"
#include "framework/Quillworks_Text.h"
#include "game/KELMIR_Keys.h"
#include "game/content/KELMIR_MyLevelFactory.h"
#include "game/players/KELMIR_PlayerHooks.h"
#include "game/content/KELMIR_ResourceCheck.h"
#include "game/KELMIR_SaveFile.h"
#include "game/screens/KELMIR_SoundBarClass.h"
#include "gui/Gui_HUD.h"
#include "input/Input_Keyboard.h"
#include "input/Input_Mouse.h"
#include "pal/PAL_Executable.h"
#include "physics/Physics_PhysicsEngine.h"
#include "renderer/Renderer_PicturePrefetch.h"

#include <cstdio>

namespace {

// Null when no object has the name or it is not a PlayerHooks.
PlayerHooks* FindPlayer(const char* name)
{
    return dynamic_cast<PlayerHooks*>(Quillworks::FindObject<Quillworks::GameObject>(name));
}

// The hidden key sequence: five inputs, each from one of two keys or buttons.
bool InputTriggered(int input, Input::Keyboard* keyboard, Input::Mouse* mouse)
{
    // Input 5 is K or the left mouse button; the mouse may be null, and then only K counts.
    switch (input) {
    case 1:
        return keyboard->IsTriggered(Keys::W) || keyboard->IsTriggered(Keys::Up);
    case 2:
        return keyboard->IsTriggered(Keys::S) || keyboard->IsTriggered(Keys::Down);
    case 3:
        return keyboard->IsTriggered(Keys::A) || keyboard->IsTriggered(Keys::Left);
    case 4:
        return keyboard->IsTriggered(Keys::D) || keyboard->IsTriggered(Keys::Right);
    case 5:
        return keyboard->IsTriggered(Keys::K) || (mouse && mouse->IsTriggered(Buttons::Left));
    default:
        return false;
    }
}

// Up, up, down, down, left, right, left, right, then K or a click, compared slot by slot with
// cheatHistory, oldest first.
const int cheatSequence[GameRecord::CheatLength] = {1, 1, 2, 2, 3, 4, 3, 4, 5};

} // namespace

MyGame* GetGame()
{
    return dynamic_cast<MyGame*>(Quillworks::Game::GetInstance());
}

MyGame::MyGame(Quillworks::LevelFactory* factory, const Engine::ApplicationSettings& settings, int firstLevel)
    : Quillworks::Game(factory, settings, firstLevel), m_savePath(SaveFile::DefaultPath())
{
    SetDesiredFrameRate(60.0);
    LockFrameRate(true);
    SetMasterVolume(1.0f);
    // Physics settings apply only when a physics engine exists.
    if (Physics2D::PhysicsEngine* physics = GetPhysicsEngine()) {
        physics->SetScale(15.0f);
        physics->SetAccuracy(150);
    }
    SetTitle("KELMIR");
    SetIcon(GetDirectory() + ResourceCheck::IconFile());
}

MyGame::~MyGame() {}

void MyGame::OnLevelStarted()
{
    // The pause state is kept across NewGame, so starting a level does not change it.
    const bool wasPaused = paused;
    NewGame();
    paused = wasPaused;
    if (GUI::HUD* hud = GetHUD())
        hud->ShowCursor(false);
}

void MyGame::OnUpdate(float dt)
{
    (void)dt;
    if (MyLevelFactory* factory = dynamic_cast<MyLevelFactory*>(GetLevelFactory())) {
        // The factory hands over and forgets the pictures it could not decode. When the report
        // fails, the game exits with code 1 and skips the rest of the frame.
        const std::vector<ResourceCheck::Problem> undecoded =
            ResourceCheck::Undecoded(GetDirectory().c_str(), factory->TakeUndecodedPictures());
        if (!ResourceCheck::Report(undecoded, ResourceCheck::InPlay)) {
            Exit(1);
            return;
        }
    }
    Input::Keyboard* keyboard = Input::GetKeyboard();
    // Counted in frames, as the game's rules are: a slow frame does not cut
    // the notice short.
    if (m_noticeCountdown > 0 && --m_noticeCountdown == 0)
        if (Quillworks::Text* notice = Quillworks::FindObject<Quillworks::Text>(NoticeName()))
            notice->Destroy();
    // Set by SaveAndQuit after a failed save; reaching 0 ends the game.
    if (m_quitCountdown > 0 && --m_quitCountdown == 0)
        Exit();
    if (!keyboard)
        return;
    if (keyboard->IsTriggered(Keys::F8))
        SaveGame();
    if (keyboard->IsTriggered(Keys::F9))
        LoadGame();
    if (keyboard->IsTriggered(Keys::Numpad1)) {
        paused = false;
        RestartLevel();
    }
    if (keyboard->IsTriggered(Keys::F11))
        ToggleFullScreen(!IsFullScreen());
    if (keyboard->IsTriggered(Keys::Plus))
        if (SoundBarClass* bar = Quillworks::FindObject<SoundBarClass>("soundbar"))
            bar->ChangeVolume(0.1f);
    if (keyboard->IsTriggered(Keys::Minus))
        if (SoundBarClass* bar = Quillworks::FindObject<SoundBarClass>("soundbar"))
            bar->ChangeVolume(-0.1f);
    // Passes 1 when the master volume is exactly 0 and -1 otherwise, so at 0.6 the key sends -1.
    if (keyboard->IsTriggered(Keys::Zero))
        if (SoundBarClass* bar = Quillworks::FindObject<SoundBarClass>("soundbar"))
            bar->ChangeVolume(GetMasterVolume() == 0.0f ? 1.0f : -1.0f);
    CheckCheatSequence();
}

bool MyGame::GetContactProperties(Quillworks::GameObject* a, Quillworks::GameObject* b, float& restitution,
                                  float& friction)
{
    (void)restitution;
    (void)friction;
    const int index = GetCurrentLevelIndex();
    // Restitution and friction stay as given. Levels 0 to 3 go through CanCollide; any other index
    // always collides.
    if (index >= 0 && index <= 3)
        return CanCollide(a, b);
    return true;
}

bool MyGame::CanCollide(Quillworks::GameObject* a, Quillworks::GameObject* b) const
{
    // While paused, or when either object is null, contacts are allowed; otherwise ContactAllowed
    // decides from both names and ids.
    if (paused || !a || !b)
        return true;
    return ContactAllowed(a->GetName().ToStdString(), a->GetID(), b->GetName().ToStdString(), b->GetID());
}

void MyGame::StorePlayersExperience()
{
    if (PlayerHooks* p1 = FindPlayer("dozero1"))
        p1->StoreExperience();
    if (PlayerHooks* p2 = FindPlayer("dozero2"))
        p2->StoreExperience();
}

void MyGame::ReportSaveFailure(const std::string& error)
{
    std::fprintf(stderr, "KELMIR: the game was not saved: %s\n", error.c_str());
    ShowNotice(Core::String(("Save failed: " + error).c_str()));
}

bool MyGame::SaveGame()
{
    // Experience is stored first so both the file and the formatted text hold current values.
    StorePlayersExperience();
    std::string error;
    if (!SaveFile::Write(m_savePath, *this, &error)) {
        // The failed state's text is kept so SaveGameIfChanged does not retry that same state on
        // every call; a success clears it.
        m_lastFailed = SaveFile::Format(*this);
        ReportSaveFailure(error);
        return false;
    }
    m_lastSaved = SaveFile::Format(*this);
    m_lastFailed.clear();
    return true;
}

void MyGame::SaveGameIfChanged()
{
    StorePlayersExperience();
    const std::string text = SaveFile::Format(*this);
    // Writes only when the state differs from both the last saved and the last failed text, so an
    // unchanged failed state is not retried.
    if (text == m_lastSaved || text == m_lastFailed)
        return;
    SaveGame();
}

void MyGame::LoadGame()
{
    if (SaveFile::Read(m_savePath, *this))
        ++loadCount;
}

void MyGame::SaveAndQuit()
{
    // On failure the quit waits NoticeFrames, 180 frames or three seconds at the locked 60 per
    // second, so the failure notice can show. A second call does not restart a pending countdown.
    if (SaveGame())
        Exit();
    else if (m_quitCountdown == 0)
        m_quitCountdown = NoticeFrames;
}

void MyGame::ShowNotice(const Core::String& text)
{
    Quillworks::Level* level = GetCurrentLevel();
    // The notice goes into layer 0, the HUD; without a level or any layer nothing shows.
    Quillworks::Layer* hud = level && level->GetLayersCount() > 0 ? level->GetLayer(0) : nullptr;
    if (!hud)
        return;
    Quillworks::Text* notice = Quillworks::FindObject<Quillworks::Text>(NoticeName());
    // An existing notice is reused unless its destruction was requested. Each call restarts the
    // countdown, so the newest text shows for the full 180 frames.
    if (!notice || notice->IsDestroyRequested()) {
        notice = new Quillworks::Text(text, GetDirectory() + "\\Resources\\Fonts\\STATUS_FONT\\STATUS_FONT");
        notice->SetName(NoticeName());
        notice->SetPosition(-330, -118);
        notice->SetZOrder(1);
        notice->SetHUDObject(true);
        hud->AddGameObject(notice);
    }
    notice->SetText(text);
    notice->SetVisible(true);
    m_noticeCountdown = NoticeFrames;
}

void MyGame::CheckCheatSequence()
{
    Input::Keyboard* keyboard = Input::GetKeyboard();
    Input::Mouse* mouse = Input::GetMouse();
    if (!keyboard)
        return;
    // Each input triggered this frame shifts the history left and is appended; several in one
    // frame go in input order 1 to 5.
    for (int input = 1; input <= 5; ++input) {
        if (!InputTriggered(input, keyboard, mouse))
            continue;
        for (int i = 0; i + 1 < CheatLength; ++i)
            cheatHistory[i] = cheatHistory[i + 1];
        cheatHistory[CheatLength - 1] = input;
    }
    for (int i = 0; i < CheatLength; ++i)
        if (cheatHistory[i] != cheatSequence[i])
            return;
    const char* names[2] = {"dozero1", "dozero2"};
    for (int player = 0; player < 2; ++player) {
        PlayerHooks* hooks = FindPlayer(names[player]);
        if (!hooks)
            continue;
        hooks->StoreExperience();
        // The character advances cyclically, the last wrapping to 0, between storing experience
        // and InitCharacter. A player not found keeps its character.
        SetCharacter(player, (GetCharacter(player) + 1) % CharacterCount);
        hooks->InitCharacter();
    }
    // Cleared so the sequence must be entered again in full to switch once more.
    for (int32_t& v : cheatHistory)
        v = 0;
}

Core::Pointer<Engine::Application> CreateKelmirGame(const char* commandLine)
{
    (void)commandLine;
    Engine::ApplicationSettings settings(1024, 768);
    settings.refreshRate = 85;
    settings.samples = 0;
    settings.fullScreen = 1;
    settings.verticalSync = 1;
    const std::string directory = PAL::GetExecutableDirectory();
    // A failed resource check returns an empty pointer, and no game is made.
    if (!ResourceCheck::Report(ResourceCheck::Run(directory)))
        return Core::Pointer<Engine::Application>();
    // The first level's pictures decode while the window opens and the
    // driver and the sound start.
    const int firstLevel = MyLevelFactory::Splash;
    // The factory's paths are relative to the executable folder, so each gets the directory in
    // front.
    std::vector<std::string> pictures = MyLevelFactory::SpritePictures(firstLevel);
    for (std::string& file : pictures)
        file = directory + file;
    Renderer::PicturePrefetch::Start(pictures);
    MyLevelFactory* factory = new MyLevelFactory();
    return Core::Pointer<Engine::Application>(new MyGame(factory, settings, firstLevel));
}

const char* MyGame::GetClassName() const
{
    return "MyGame";
}
