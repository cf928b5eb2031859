/*
 * Runs the game application. The constructor publishes the instance and an EngineAccess adapter,
 * builds the engines and picks the starting level. Each frame, RunFrame builds the first level
 * lazily and calls Update with the previous frame's length. Update drives input, hooks, level,
 * scripts, physics, collision, network and rendering in a fixed order. Level requests only set a
 * flag; ChangeLevelIfRequested, early in the next Update, ends the old level, resets the engines
 * and builds the new one.
 */
#include "framework/Quillworks_Game.h"

#include "framework/Quillworks_CloneGraph.h"
#include "collision/Collision_CollisionActor.h"
#include "collision/Collision_CollisionEngine.h"
#include "core/Core_Clock.h"
#include "framework/Quillworks_EngineAccess.h"
#include "framework/Quillworks_GameObject.h"
#include "framework/Quillworks_ScriptHost.h"
#include "pal/PAL_Executable.h"
#include "physics/Physics_PhysicsEngine.h"
#include "renderer/Renderer_ITexture.h"
#include "sound/Sound_SoundEngine.h"

namespace Quillworks {

namespace {

Game* g_game = nullptr;

// The running game as the classes below it see it: installed while g_game
// is set, so it answers for a live game only.
class RunningGameAccess final : public EngineAccess {
public:
    // Each forward dereferences g_game unchecked; the adapter is installed only while g_game is
    // set.
    Collision2D::CollisionEngine* GetCollisionEngine() const override { return g_game->GetCollisionEngine(); }
    Physics2D::PhysicsEngine* GetPhysicsEngine() const override { return g_game->GetPhysicsEngine(); }
    ::Sound::SoundEngine* GetSoundEngine() const override { return g_game->GetSoundEngine(); }
    Engine::SceneGraph* GetSceneGraph() const override { return g_game->GetSceneGraph(); }
    NetworkLayer* GetNetworkEngine() const override { return g_game->GetNetworkEngine(); }
    bool IsNetworkGame() const override { return g_game->IsNetworkGame(); }
    bool IsServer() const override { return g_game->IsServer(); }
    Input::Keyboard* GetKeyboard() const override { return g_game->GetKeyboard().Get(); }
    Input::Mouse* GetMouse() const override { return g_game->GetMouse().Get(); }
    Core::String GetDirectory() const override { return g_game->GetDirectory(); }
    std::size_t GetCollisionAssetCount() const override { return g_game->GetCollisionAssetCount(); }
    Collision2D::CollisionActor* GetCollisionAsset(std::size_t index) const override
    {
        return g_game->GetCollisionAsset(index);
    }
    Core::String GetCurrentLevelName() const override
    {
        Level* level = g_game->GetCurrentLevel();
        return level ? level->GetName() : Core::String();
    }
    Viewport* GetCurrentLevelViewport(unsigned int index) const override
    {
        Level* level = g_game->GetCurrentLevel();
        return level ? level->GetViewport(index) : nullptr;
    }
};

RunningGameAccess g_access;

} // namespace

Game::Game(LevelFactory* levelFactory, const Engine::ApplicationSettings& settings, int startingLevel)
    : Engine::RenderingApplication(settings),
      m_script(nullptr),
      m_lastTime(0.0),
      m_lastFrameDuration(0.0),
      m_resolutionWidth(settings.width),
      m_resolutionHeight(settings.height),
      m_currentLevelIndex(0),
      m_startingLevelIndex(0),
      m_requestedLevelIndex(0),
      m_levelChangeRequested(false)
{
    m_hud.reset(new GUI::HUD());
    // Published before the engines exist, so GetInstance and the installed access answer during
    // the rest of construction.
    g_game = this;
    EngineAccess::Install(&g_access);
    m_levelFactory = levelFactory;
    m_lastTime = GetTimeMs();
    m_sceneGraph = new Engine::SceneGraph(GetRenderer().Get());

    // GetLevelsCount reads m_levelFactory, so this must follow its assignment. An out-of-range
    // start falls back to 0: with 3 levels, 5 or -1 both give 0.
    const unsigned int count = GetLevelsCount();
    m_startingLevelIndex = (startingLevel >= 0 && static_cast<unsigned int>(startingLevel) < count) ? startingLevel : 0;
    m_currentLevelIndex = m_startingLevelIndex;

    m_collisionEngine.reset(new Collision2D::CollisionEngine());
    // The engine's layer numbering is process-wide; a fresh game starts it again.
    m_collisionEngine->Clear();

    m_physicsEngine = new Physics2D::PhysicsEngine();
    // Physics asks the game for contacts through this static callback, with this game as its data
    // pointer.
    m_physicsEngine->SetContactListUpdate(&Game::OnPhysicsContacts);
    m_physicsEngine->SetContactListUpdateData(this);

    m_soundEngine.reset(new ::Sound::SoundEngine());
    m_soundEngine->Initialize(-1, 30);
    m_soundEngine->SetDistanceModel(2);

    // Without a factory, m_network stays null and IsNetworkGame and IsServer report false.
    if (NetworkLayerFactory factory = GetNetworkLayerFactory())
        m_network.reset(factory());
}

Game::~Game()
{
    m_hud.reset();
    for (Collision2D::CollisionActor* actor : m_collisionAssets) {
        actor->DeleteContents();
        delete actor;
    }
    m_collisionAssets.clear();
    m_currentLevel.Reset();
    m_network.reset();
    m_soundEngine.reset();
    m_physicsEngine.Reset();
    m_collisionEngine.reset();
    m_sceneGraph.Reset();
    m_levelFactory.Reset();
    m_managedObjects.clear();
    // Clears the global only when this game is the published one.
    if (g_game == this) {
        g_game = nullptr;
        EngineAccess::Install(nullptr);
    }
}

Game* Game::GetInstance()
{
    return g_game;
}

Lua::LuaScript* Game::GetScript()
{
    return m_script;
}

void Game::PushToScript(lua_State* state)
{
    Core::Object::PushUserdata(state, this, "Game");
}

// ---- hooks ----

void Game::OnLevelStarted() {}

void Game::OnLevelEnding() {}

void Game::OnUpdate(float dt)
{
    (void)dt;
}

bool Game::GetContactProperties(GameObject* sprite, GameObject* other, float& restitution, float& friction)
{
    (void)sprite;
    (void)other;
    // The default contact exists, with restitution 0.3 and friction 0.5.
    restitution = 0.3f;
    friction = 0.5f;
    return true;
}

void Game::OnPostCollision(float dt)
{
    (void)dt;
}

bool Game::OnJoinRequest(QuillPlayer* player)
{
    (void)player;
    // By default every join request is accepted.
    return true;
}

void Game::OnJoinResult(int code)
{
    (void)code;
}

void Game::OnJoined() {}

void Game::OnSessionHosted() {}

void Game::OnSessionEnded() {}

void Game::OnPlayerJoined(QuillPlayer* player)
{
    (void)player;
}

void Game::OnPlayerLeft(QuillPlayer* player)
{
    (void)player;
}

void Game::OnTextMessage(QuillPlayer* sender, const Core::String& text)
{
    (void)sender;
    (void)text;
}

void Game::OnDataMessage(QuillPlayer* sender, int dataType, unsigned int size, const void* data)
{
    (void)sender;
    (void)dataType;
    (void)size;
    (void)data;
}

// ---- frame ----

void Game::RunFrame()
{
    if (!m_currentLevel && m_levelFactory) {
        m_currentLevel = m_levelFactory->CreateLevel(static_cast<unsigned int>(m_currentLevelIndex));
        // The hook runs even when the factory returns no level.
        OnLevelStarted();
        if (m_currentLevel)
            m_currentLevel->OnStart();
        // Restarts the clock after building, so the build time is not counted as a frame.
        m_lastTime = GetTimeMs();
    }
    // Milliseconds to seconds: a 16 ms previous frame gives dt = 0.016. The first frame has dt 0
    // and skips Update, including pending files and level changes.
    const float dt = static_cast<float>(m_lastFrameDuration / 1000.0);
    if (dt != 0.0f)
        Update(dt);
    const double now = GetTimeMs();
    m_lastFrameDuration = now - m_lastTime;
    m_lastTime = now;
}

void Game::Update(float dt)
{
    // Files and level changes go first, so the rest of the frame sees the state they leave.
    ProcessPendingFiles();
    ChangeLevelIfRequested();
    // A replay feeds the mouse itself.
    if (GetMouse() && !m_replaying)
        GetMouse()->Poll();
    if (GetKeyboard())
        GetKeyboard()->Poll();
    if (m_replaying)
        PlayReplayFrame(dt);
    if (m_hud)
        m_hud->Update(dt);
    if (m_recording && !m_replaying)
        RecordReplayFrame(dt);
    OnUpdate(dt);
    // Held for the frame: nothing below may free the level it runs in.
    Core::Pointer<Level> level = m_currentLevel;
    if (level) {
        level->Update(dt);
        level->PostUpdate1(dt);
        level->PostUpdate2(dt);
    }
    // Script bodies waiting for frames or time go on here.
    if (ScriptHost* host = GetScriptHost())
        host->UpdateScripts(dt);
    // Physics steps before collision; OnPostCollision then sees this frame's collision results,
    // before physics finishes its post-collision pass.
    m_physicsEngine->Update(dt);
    m_collisionEngine->Update(dt);
    OnPostCollision(dt);
    m_physicsEngine->PostCollisionUpdate(dt);
    if (m_network) {
        // Player keyboards are reset before the network update.
        m_network->ResetPlayerKeyboards(dt);
        m_network->Update(dt);
    }
    // Transforms are refreshed after physics and network have moved objects, and before the scene
    // graph updates and renders.
    if (level)
        level->UpdateTransforms();
    m_sceneGraph->UpdateScene(dt);
    if (level) {
        if (level->GetClearBackBuffer())
            m_sceneGraph->ClearScreen(level->GetClearColor());
        level->Render(dt);
    }
    if (m_hud)
        m_hud->Render();
}

void Game::EndCurrentLevel(bool callGameHook)
{
    // The local reference keeps the level alive through Cleanup, because the member is dropped
    // only at the end.
    Core::Pointer<Level> level = m_currentLevel;
    if (!level)
        return;
    // Order: objects end, then the level's own end, then the optional game hook, then cleanup.
    level->EndGameObjects();
    level->OnEnd();
    if (callGameHook)
        OnLevelEnding();
    level->Cleanup();
    m_currentLevel.Reset();
}

void Game::ResetEngines()
{
    m_collisionEngine->Clear();
    m_physicsEngine->Reset();
    m_soundEngine->StopAll();
    if (GetKeyboard())
        GetKeyboard()->Reset();
    if (GetMouse())
        GetMouse()->Reset();
    // Deletes every registered collision actor, so sprite asset indices from the old level mean
    // nothing afterwards.
    FreeCollisionAssets();
}

void Game::ChangeLevelIfRequested()
{
    if (!m_levelChangeRequested)
        return;
    // A restart or the next level mostly shows the same pictures: the old
    // level's textures wait for the new one instead of being loaded again.
    const std::vector<Core::Pointer<Renderer::ITexture>> heldTextures = Renderer::HoldLoadedTextures();
    if (m_hud)
        m_hud->Clear();
    EndCurrentLevel(false);
    ResetEngines();
    m_currentLevelIndex = m_requestedLevelIndex;
    if (m_levelFactory)
        m_levelFactory->OnLevelChange();
    // IsNetworkGame is true only with a network layer, so m_network is non-null here.
    if (IsNetworkGame())
        m_network->ClearBaseNetObjects();
    // Reset before the new level is built, so its objects are numbered from the start again.
    GameObject::ResetIdCounter();
    if (m_levelFactory) {
        m_currentLevel = m_levelFactory->CreateLevel(static_cast<unsigned int>(m_currentLevelIndex));
        if (m_currentLevel)
            m_currentLevel->OnStart();
    }
    m_levelChangeRequested = false;
    // A client tells every peer its local player id once the new level exists.
    if (IsNetworkGame() && !IsServer()) {
        const int id = m_network->GetLocalPlayerId();
        m_network->SendToAll(16, &id, sizeof(id), true);
    }
    // Stops the switch's duration from counting as the next frame's length.
    m_lastTime = GetTimeMs();
}

// Like a level change, but it builds no level; the loader installs one with SetCurrentLevel.
void Game::ResetForLoad()
{
    if (m_hud)
        m_hud->Clear();
    EndCurrentLevel(false);
    ResetEngines();
    if (m_levelFactory)
        m_levelFactory->OnLevelChange();
    GameObject::ResetIdCounter();
    m_levelChangeRequested = false;
    m_lastTime = GetTimeMs();
}

void Game::Shutdown()
{
    m_hud.reset();
    // The network is shut down before the level ends, then the ending hook runs through
    // EndCurrentLevel(true). The scene graph is left for the destructor.
    if (m_network)
        m_network->Shutdown();
    EndCurrentLevel(true);
    FreeCollisionAssets();
    m_levelFactory.Reset();
    m_network.reset();
    m_soundEngine.reset();
    m_physicsEngine.Reset();
    m_collisionEngine.reset();
    // Released, not deleted: something may still hold a reference.
    m_managedObjects.clear();
    m_managedNames.clear();
}

// ---- requests ----

unsigned int Game::GetLevelsCount() const
{
    return m_levelFactory ? m_levelFactory->GetLevelsCount() : 0;
}

void Game::GoToLevel(int index)
{
    // The unsigned cast also rejects negatives: -1 becomes 4294967295, which is never below the
    // count. Only the request is recorded.
    if (static_cast<unsigned int>(index) >= GetLevelsCount())
        return;
    m_requestedLevelIndex = index;
    m_levelChangeRequested = true;
}

bool Game::GoToLevel(const Core::String& name)
{
    unsigned int index = 0;
    // False with no factory or an unknown name; the request is then left untouched.
    if (!m_levelFactory || !m_levelFactory->GetLevelIndex(name, index))
        return false;
    m_requestedLevelIndex = static_cast<int>(index);
    m_levelChangeRequested = true;
    return true;
}

void Game::GoToNextLevel()
{
    // At the last level nothing is requested: current 2 of 3 levels gives 3, not below 3.
    if (static_cast<unsigned int>(m_currentLevelIndex + 1) < GetLevelsCount()) {
        m_requestedLevelIndex = m_currentLevelIndex + 1;
        m_levelChangeRequested = true;
    }
}

void Game::GoToPreviousLevel()
{
    // At level 0 nothing is requested.
    if (m_currentLevelIndex != 0) {
        m_requestedLevelIndex = m_currentLevelIndex - 1;
        m_levelChangeRequested = true;
    }
}

void Game::GoToLastLevel()
{
    // With 5 levels, this requests index 4.
    m_requestedLevelIndex = static_cast<int>(GetLevelsCount()) - 1;
    m_levelChangeRequested = true;
}

void Game::GoToFirstLevel()
{
    m_requestedLevelIndex = 0;
    m_levelChangeRequested = true;
}

void Game::GoToStartingLevel()
{
    m_requestedLevelIndex = m_startingLevelIndex;
    m_levelChangeRequested = true;
}

void Game::RestartLevel()
{
    m_requestedLevelIndex = m_currentLevelIndex;
    m_levelChangeRequested = true;
}

// ---- settings and assets ----

void Game::SetTitle(const Core::String& title)
{
    GetWindow().SetTitle(title);
}

Core::String Game::GetTitle()
{
    return GetWindow().GetTitle();
}

void Game::SetIcon(const Core::String& path)
{
    GetWindow().SetIcon(path);
}

Core::String Game::GetIcon()
{
    return GetWindow().GetIcon();
}

Core::String Game::GetDirectory() const
{
    return Core::String(PAL::GetExecutableDirectory());
}

Core::String Game::GetExecutableName() const
{
    return Core::String(PAL::GetExecutableName());
}

Core::String Game::GetExecutableNameNoExtension() const
{
    Core::String name = GetExecutableName();
    // Compares the last four characters: "game.exe" becomes "game", while "game" and "GAME.EXE"
    // stay as they are.
    if (name.size() >= 4 && name.compare(name.size() - 4, 4, ".exe") == 0)
        name.erase(name.size() - 4);
    return name;
}

void Game::SetMasterVolume(float volume)
{
    // For example, 12 becomes 10 and -1 becomes 0. Without a sound engine the value is dropped,
    // and GetMasterVolume reports 0.
    if (volume < 0.0f)
        volume = 0.0f;
    if (volume > 10.0f)
        volume = 10.0f;
    if (m_soundEngine)
        m_soundEngine->SetMasterVolume(volume);
}

float Game::GetMasterVolume() const
{
    return m_soundEngine ? m_soundEngine->GetMasterVolume() : 0.0f;
}

void Game::AddCollisionAssets(Collision2D::CollisionActor* actor)
{
    m_collisionAssets.push_back(actor);
}

void Game::FreeCollisionAssets()
{
    for (Collision2D::CollisionActor* actor : m_collisionAssets) {
        // Null entries are skipped; the list is always emptied.
        if (!actor)
            continue;
        actor->DeleteContents();
        delete actor;
    }
    m_collisionAssets.clear();
}

void Game::AddManagedObject(Core::Object* object, const Core::String& name)
{
    // When CloneGraph::ChargeEntry refuses, the object is not stored and no reference is taken.
    if (!CloneGraph::ChargeEntry(this, name))
        return;
    m_managedObjects.push_back(Core::Pointer<Core::Object>(object));
    // Names and objects are appended together, so index i of each vector belongs to the same
    // entry.
    m_managedNames.push_back(name);
}

bool Game::IsNetworkGame() const
{
    // False without a network layer, whatever a linked layer would report.
    return m_network && m_network->IsNetworkGame();
}

bool Game::IsServer() const
{
    return m_network && m_network->IsServer();
}

} // namespace Quillworks
