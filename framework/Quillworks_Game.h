#pragma once
#include "app/App_ApplicationSettings.h"
#include "app/App_RenderingApplication.h"
#include "core/Core_Pointer.h"
#include "core/Core_String.h"
#include "engine/Engine_SceneGraph.h"
#include "framework/Quillworks_Level.h"
#include "framework/Quillworks_LevelFactory.h"
#include "framework/Quillworks_NetworkLayer.h"
#include "framework/Quillworks_ReplayFrame.h"
#include "gui/Gui_HUD.h"

#include <memory>
#include <vector>

namespace Sound {
class SoundEngine;
}

namespace Collision2D {
class CollisionActor;
class CollisionEngine;
} // namespace Collision2D
namespace Physics2D {
class PhysicsEngine;
}

namespace Quillworks {

class GameObject;
class QuillPlayer;

// The application object of every program built on the framework: owns the
// engines, the level factory and the current level and runs the frame.
// Exactly one exists; the framework reaches it through GetInstance.
class Game : public Engine::RenderingApplication {
public:
    Game(LevelFactory* levelFactory, const Engine::ApplicationSettings& settings, int startingLevel);
    ~Game() override;

    Lua::LuaScript* GetScript() override;
    void PushToScript(lua_State* state) override;

    // Builds the first level when there is none, then updates with the
    // length of the previous frame.
    void RunFrame() override;
    void Shutdown() override;

    // ---- hooks ----
    // Once, after the first level is built.
    virtual void OnLevelStarted();
    // During shutdown, before the level is cleaned up.
    virtual void OnLevelEnding();
    virtual void OnUpdate(float dt);
    // Whether a contact between `sprite` and `other` (null for a static
    // shape) exists, and with which restitution and friction.
    virtual bool GetContactProperties(GameObject* sprite, GameObject* other, float& restitution,
                                      float& friction);
    virtual void OnPostCollision(float dt);
    virtual bool OnJoinRequest(QuillPlayer* player);
    virtual void OnJoinResult(int code);
    virtual void OnJoined();
    virtual void OnSessionHosted();
    virtual void OnSessionEnded();
    virtual void OnPlayerJoined(QuillPlayer* player);
    virtual void OnPlayerLeft(QuillPlayer* player);
    virtual void OnTextMessage(QuillPlayer* sender, const Core::String& text);
    virtual void OnDataMessage(QuillPlayer* sender, int dataType, unsigned int size, const void* data);

    // One update in the fixed order of the frame (public so that tools and
    // tests can drive frames with a fixed step).
    void Update(float dt);

    static Game* GetInstance();

    // ---- accessors ----
    Level* GetCurrentLevel() const { return m_currentLevel.Get(); }
    int GetCurrentLevelIndex() const { return m_currentLevelIndex; }
    int GetStartingLevelIndex() const { return m_startingLevelIndex; }
    unsigned int GetLevelsCount() const;
    LevelFactory* GetLevelFactory() const { return m_levelFactory.Get(); }
    Collision2D::CollisionEngine* GetCollisionEngine() const { return m_collisionEngine.get(); }
    Physics2D::PhysicsEngine* GetPhysicsEngine() const { return m_physicsEngine.Get(); }
    ::Sound::SoundEngine* GetSoundEngine() const { return m_soundEngine.get(); }
    // Null when no network component is linked.
    NetworkLayer* GetNetworkEngine() const { return m_network.get(); }
    Engine::SceneGraph* GetSceneGraph() const { return m_sceneGraph.Get(); }
    // Null only after shutdown.
    GUI::HUD* GetHUD() const { return m_hud.get(); }
    int GetResolutionWidth() const { return m_resolutionWidth; }
    int GetResolutionHeight() const { return m_resolutionHeight; }

    void SetTitle(const Core::String& title);
    Core::String GetTitle();
    void SetIcon(const Core::String& path);
    Core::String GetIcon();
    Core::String GetDirectory() const;
    Core::String GetExecutableName() const;
    // Drops a trailing ".exe" (case-sensitive).
    Core::String GetExecutableNameNoExtension() const;

    // Clamped to 0...10.
    void SetMasterVolume(float volume);
    float GetMasterVolume() const;

    // The game owns the actor from then on; sprites refer to it by index.
    void AddCollisionAssets(Collision2D::CollisionActor* actor);
    std::vector<Collision2D::CollisionActor*> GetCollisionAssets() const { return m_collisionAssets; }
    // One actor without copying the list: how a loaded sprite finds its own.
    std::size_t GetCollisionAssetCount() const { return m_collisionAssets.size(); }
    Collision2D::CollisionActor* GetCollisionAsset(std::size_t index) const { return m_collisionAssets[index]; }
    void FreeCollisionAssets();
    // Takes one reference; released at shutdown.
    void AddManagedObject(Core::Object* object, const Core::String& name);

    bool IsNetworkGame() const;
    bool IsServer() const;

    // ---- level switching: each only records; the next update switches ----
    void GoToLevel(int index);
    bool GoToLevel(const Core::String& name);
    void GoToNextLevel();
    void GoToPreviousLevel();
    void GoToLastLevel();
    void GoToFirstLevel();
    void GoToStartingLevel();
    void RestartLevel();
    bool IsLevelChangeRequested() const { return m_levelChangeRequested; }
    int GetRequestedLevelIndex() const { return m_requestedLevelIndex; }
    void ChangeLevelIfRequested();
    // Tears the level and engine state down before a saved game is read.
    void ResetForLoad();
    // Makes a level read from a saved game current (after ResetForLoad).
    void SetCurrentLevel(Level* level) { m_currentLevel = level; }

    // ---- engine saves and replays: files in "Saves" beside the executable ----
    // Requests, carried out at the start of the next update; names are plain
    // file names inside the folder. Ignored in a network game.
    void SaveGame(const Core::String& name);
    void LoadGame(const Core::String& name);
    void ReplayRecordingStart(const Core::String& name);
    void ReplayRecordingStop();
    void ReplayStart(const Core::String& name);
    void ReplayStop();
    bool IsRecording() const { return m_recording; }
    bool IsReplaying() const { return m_replaying; }
    std::vector<Core::String> GetSavedGames() const;
    std::vector<Core::String> GetReplayFiles() const;
    // The folder holding "Saves"; the executable's directory unless set.
    void SetSaveDirectory(const Core::String& directory) { m_saveDirectory = directory; }
    // Loads the named save now, in place of the running game; a file that
    // fails to load brings the running game back. False when it failed.
    bool LoadSavedGame(const Core::String& name);
    // The whole running game; Load reads it into a game reset for loading.
    void Save(Core::File* file) override;
    void Load(Core::File* file) override;

    // Turns this frame's collision results into physics contacts.
    static void OnPhysicsContacts(Physics2D::PhysicsEngine* engine, void* game);
    static void SetOneWayCollision(bool oneWay);
    static bool GetOneWayCollision();

protected:
    // Ends, cleans up and drops the current level.
    void EndCurrentLevel(bool callGameHook);
    // Empties the engines and input between two levels.
    void ResetEngines();

private:
    void BuildContacts();
    // Steps 1 to 3 of the update: replay data written or read, then a
    // requested save, load or replay start.
    void ProcessPendingFiles();
    void RecordReplayFrame(float dt);
    // May replace dt with the recorded one.
    void PlayReplayFrame(float& dt);
    Core::String SaveDirectory() const;

    Lua::LuaScript* m_script;
    std::vector<Core::Pointer<Core::Object>> m_managedObjects;
    std::vector<Core::String> m_managedNames;
    Core::Pointer<LevelFactory> m_levelFactory;
    Core::Pointer<Engine::SceneGraph> m_sceneGraph;
    std::unique_ptr<Collision2D::CollisionEngine> m_collisionEngine;
    Core::Pointer<Physics2D::PhysicsEngine> m_physicsEngine;
    std::unique_ptr<::Sound::SoundEngine> m_soundEngine;
    std::unique_ptr<NetworkLayer> m_network;
    Core::Pointer<Level> m_currentLevel;
    double m_lastTime;
    double m_lastFrameDuration;
    int m_resolutionWidth;
    int m_resolutionHeight;
    int m_currentLevelIndex;
    int m_startingLevelIndex;
    int m_requestedLevelIndex;
    bool m_levelChangeRequested;
    std::vector<Collision2D::CollisionActor*> m_collisionAssets;
    std::unique_ptr<GUI::HUD> m_hud;

    // Saves and replays. Request kinds: 1 save, 2 load, 3 write replay
    // data, 4 start a replay.
    int m_fileRequest = 0;
    Core::String m_saveName;
    Core::String m_loadName;
    Core::String m_replayName;
    bool m_recording = false;
    bool m_replaying = false;
    std::vector<ReplayFrame> m_replayFrames;
    std::size_t m_replayFrameIndex = 0;
    Core::String m_saveDirectory;
};

} // namespace Quillworks
