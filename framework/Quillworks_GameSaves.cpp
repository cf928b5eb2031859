// The game's engine saves and replays: the whole running game written to and
// read from "Saves", and input recorded frame by frame and played back from
// a saved start.
#include "framework/Quillworks_Game.h"

#include "collision/Collision_CollisionActor.h"
#include "collision/Collision_CollisionEngine.h"
#include "core/Core_Clock.h"
#include "core/Core_DiskFile.h"
#include "core/Core_MemoryFile.h"
#include "framework/Quillworks_Camera.h"
#include "framework/Quillworks_GameObject.h"
#include "framework/Quillworks_SaveFolder.h"
#include "gui/Gui_HUD.h"
#include "input/Input_Keyboard.h"
#include "input/Input_Mouse.h"
#include "physics/Physics_PhysicsEngine.h"
#include "physics/Physics_RigidBody.h"
#include "renderer/Renderer_ITexture.h"


#include <cstdint>
#include <cstdio>
#include <memory>

namespace Quillworks {

namespace {

const char* const kReplayStartState = "gameSaved_OnReplayStart";
const char* const kStartSuffix = "_gameSaved";
const char* const kReplayDataSuffix = "_replayData";

// Saves start with this marker ("QWSV" on disk) and their layout's number.
// A save without it is in layout 0, where it holds the collision asset
// count instead: no count that large fits in any file.
const std::uint32_t kSaveMarker = 0x56535751u;
const std::uint32_t kSaveLayout = 1;

// The whole file in memory, so that a load never reads a disk file that
// changes under it and every count is checked against what is really there.
bool ReadWholeFile(const Core::String& path, Core::MemoryFile& out)
{
    Core::DiskFile file(path, Core::DiskFile::Reading);
    if (file.Failed())
        return false;
    std::vector<unsigned char> bytes(static_cast<std::size_t>(file.GetRemaining()));
    if (!bytes.empty() && !file.Read(bytes.data(), bytes.size()))
        return false;
    out.Write(bytes.data(), bytes.size());
    return true;
}

} // namespace

Core::String Game::SaveDirectory() const { return m_saveDirectory.empty() ? GetDirectory() : m_saveDirectory; }

std::vector<Core::String> Game::GetSavedGames() const { return SaveFolder(SaveDirectory()).GetSavedGames(); }

std::vector<Core::String> Game::GetReplayFiles() const { return SaveFolder(SaveDirectory()).GetReplayFiles(); }

// ---- requests ----

void Game::SaveGame(const Core::String& name)
{
    if (IsNetworkGame())
        return;
    m_fileRequest = 1;
    m_saveName = name;
}

void Game::LoadGame(const Core::String& name)
{
    if (IsNetworkGame())
        return;
    m_fileRequest = 2;
    m_loadName = name;
}

void Game::ReplayRecordingStart(const Core::String& name)
{
    if (m_replaying || IsNetworkGame())
        return;
    m_recording = true;
    m_replayFrames.clear();
    m_replayName = name;
    SaveGame(name + kStartSuffix);
}

void Game::ReplayRecordingStop()
{
    if (!m_recording || m_replaying || IsNetworkGame())
        return;
    m_recording = false;
    m_fileRequest = 3;
}

void Game::ReplayStart(const Core::String& name)
{
    if (IsNetworkGame())
        return;
    m_replaying = true;
    m_replayFrames.clear();
    SaveGame(kReplayStartState);
    LoadGame(name + kStartSuffix);
    m_replayName = name;
    m_fileRequest = 4;
    m_replayFrameIndex = 0;
}

void Game::ReplayStop()
{
    if (!m_replaying)
        return;
    m_replaying = false;
    LoadGame(kReplayStartState);
}

// ---- carried out at the start of an update ----

void Game::ProcessPendingFiles()
{
    if (m_fileRequest == 0)
        return;
    const SaveFolder folder(SaveDirectory());

    if (m_fileRequest == 3)
        folder.Write(m_replayName + kReplayDataSuffix,
                     [this](Core::File* file) { ReplayFrame::WriteFrames(file, m_replayFrames); });

    if (m_fileRequest == 4) {
        Core::MemoryFile data;
        const Core::String path = folder.PathOf(m_replayName + kReplayDataSuffix);
        if (path.empty() || !ReadWholeFile(path, data) || !ReplayFrame::ReadFrames(&data, m_replayFrames)) {
            m_fileRequest = 0;
            m_replaying = false;
        }
    }

    switch (m_fileRequest) {
    case 1:
        folder.Write(m_saveName, [this](Core::File* file) { Save(file); });
        break;
    case 2:
        LoadSavedGame(m_loadName);
        break;
    case 4:
        folder.Write(m_saveName, [this](Core::File* file) { Save(file); });
        if (LoadSavedGame(m_loadName))
            m_recording = false;
        else
            m_replaying = false;
        break;
    default:
        break;
    }
    m_fileRequest = 0;
    m_saveName.clear();
    m_loadName.clear();
}

bool Game::LoadSavedGame(const Core::String& name)
{
    const Core::String path = SaveFolder(SaveDirectory()).PathOf(name);
    std::unique_ptr<Core::MemoryFile> file(new Core::MemoryFile());
    if (path.empty() || !ReadWholeFile(path, *file))
        return false;

    // What runs now, kept to come back to when the file cannot be loaded;
    // its textures are held meanwhile, so that coming back finds them
    // instead of decoding every picture again.
    Core::MemoryFile running;
    Save(&running);
    const int runningLevel = m_currentLevelIndex;
    const std::vector<Core::Pointer<Renderer::ITexture>> heldTextures = Renderer::HoldLoadedTextures();

    ResetForLoad();
    Load(file.get());
    const bool loaded = !file->Failed();
    if (!loaded) {
        // The refused file's objects go before the game comes back: let go
        // later, they would take their ids' entries in the collision and
        // physics engines (and the level's name index) from the game read
        // again, which uses the same ids.
        file.reset();
        ResetForLoad();
        Core::MemoryFile again(running.GetBuffer().GetData(), running.GetBuffer().GetSize());
        Load(&again);
        if (again.Failed() || !m_currentLevel) {
            // Never expected: the game's own save of a moment ago. Rather
            // than run on without a level, start the current one afresh.
            std::fprintf(stderr, "Quillworks: the running game could not be restored after a refused load of %s; "
                                 "level %d starts again\n",
                         name.c_str(), runningLevel);
            ResetForLoad();
            m_currentLevelIndex = m_requestedLevelIndex = runningLevel;
            m_levelChangeRequested = true;
        }
    }
    m_lastTime = GetTimeMs();
    return loaded;
}

// ---- the engine save ----

void Game::Save(Core::File* file)
{
    *file << kSaveMarker << kSaveLayout;
    file->SetLayoutVersion(kSaveLayout);
    *file << static_cast<unsigned int>(m_collisionAssets.size());
    for (Collision2D::CollisionActor* actor : m_collisionAssets)
        actor->Write(*file);
    m_collisionEngine->Write(*file);
    file->WriteObject(m_currentLevel.Get());
    *file << m_lastFrameDuration;
    *file << static_cast<unsigned int>(m_resolutionWidth) << static_cast<unsigned int>(m_resolutionHeight);
    *file << m_currentLevelIndex << m_startingLevelIndex << m_requestedLevelIndex;
    *file << m_levelChangeRequested << GetOneWayCollision() << m_recording;
    if (GUI::HUD* hud = GetHUD())
        hud->Save(file);
    *file << GetTitle();
    Camera::SaveActiveListener(file);
    *file << GameObject::GetIdCounter();
    *file << static_cast<unsigned int>(m_physicsEngine->GetContactListUpdate() == &Game::OnPhysicsContacts ? 1 : 0);
    *file << static_cast<unsigned int>(m_physicsEngine->GetContactListUpdateData() == this ? 1 : 0);
    file->WriteObject(m_physicsEngine.Get());
}

void Game::Load(Core::File* file)
{
    std::uint32_t head = 0;
    *file >> head;
    std::uint32_t actors = head;
    if (head == kSaveMarker) {
        std::uint32_t layout = 0;
        *file >> layout;
        // A layout this program does not know cannot be read.
        if (layout == 0 || layout > kSaveLayout)
            file->MarkFailed();
        file->SetLayoutVersion(layout);
        *file >> actors;
    }
    // An actor record holds at least its animation count.
    if (file->Failed() || static_cast<std::uint64_t>(actors) * 4 > file->GetRemaining()) {
        file->MarkFailed();
        return;
    }
    for (std::uint32_t i = 0; i < actors; ++i)
        m_collisionAssets.push_back(new Collision2D::CollisionActor());
    for (std::uint32_t i = 0; i < actors; ++i) {
        if (!m_collisionAssets[i]->Read(*file)) {
            file->MarkFailed();
            return;
        }
    }
    if (!m_collisionEngine->Read(*file)) {
        file->MarkFailed();
        return;
    }
    Core::Pointer<Level> level(file->ReadObjectAs<Level>());
    if (!level || file->Failed()) {
        file->MarkFailed();
        return;
    }
    m_currentLevel = level;

    unsigned int width = 0, height = 0;
    bool oneWay = false, recording = false;
    *file >> m_lastFrameDuration >> width >> height;
    *file >> m_currentLevelIndex >> m_startingLevelIndex >> m_requestedLevelIndex;
    *file >> m_levelChangeRequested >> oneWay >> recording;
    // The level indices must name levels of this game, and the level must
    // be one that still runs.
    const unsigned int levels = GetLevelsCount();
    for (int index : {m_currentLevelIndex, m_startingLevelIndex, m_requestedLevelIndex})
        if (index < 0 || static_cast<unsigned int>(index) >= levels)
            file->MarkFailed();
    if (m_currentLevel->IsCleanedUp())
        file->MarkFailed();
    if (GUI::HUD* hud = GetHUD())
        if (!hud->Load(file))
            file->MarkFailed();
    Core::String title;
    *file >> title;
    Camera::LoadActiveListener(file);
    int idCounter = 0;
    unsigned int ownCallback = 0, ownData = 0;
    *file >> idCounter >> ownCallback >> ownData;
    Core::Pointer<Physics2D::PhysicsEngine> physics(file->ReadObjectAs<Physics2D::PhysicsEngine>());
    // A file without a physics engine would leave the game without one.
    if (!physics || file->Failed()) {
        file->MarkFailed();
        return;
    }
    m_resolutionWidth = static_cast<int>(width);
    m_resolutionHeight = static_cast<int>(height);
    SetOneWayCollision(oneWay);
    m_recording = recording;
    SetTitle(title);
    GameObject::SetIdCounter(idCounter);

    m_physicsEngine = physics;
    if (ownCallback == 1)
        m_physicsEngine->SetContactListUpdate(&Game::OnPhysicsContacts);
    if (ownData == 1)
        m_physicsEngine->SetContactListUpdateData(this);

    // Bodies come back without their callbacks and owners.
    const std::vector<Core::Pointer<Physics2D::RigidBody>> bodies = m_physicsEngine->GetRigidBodyList();
    GameObject::RelinkBodyCallbacks(bodies);
    std::vector<GameObject*> objects;
    m_currentLevel->GetGameObjects(objects);
    for (std::size_t j = 0; j < bodies.size(); ++j) {
        if (!bodies[j] || bodies[j]->GetData())
            continue;
        for (GameObject* object : objects)
            if (object->GetPhysicsId() == static_cast<int32_t>(j + 1))
                bodies[j]->SetData(object);
    }
}

// ---- recording and playback ----

void Game::RecordReplayFrame(float dt)
{
    ReplayFrame frame;
    if (Input::Keyboard* keyboard = GetKeyboard().Get())
        frame.keyboardPresent = keyboard->GetChangedKeys(frame.keyCodes, frame.keyRecords);
    if (Input::Mouse* mouse = GetMouse().Get())
        frame.mousePresent = mouse->GetChangedButtons(frame.motion, frame.buttons, frame.buttonRecords);
    frame.dt = dt;
    m_replayFrames.push_back(std::move(frame));
}

void Game::PlayReplayFrame(float& dt)
{
    Input::Keyboard* keyboard = GetKeyboard().Get();
    if (keyboard && keyboard->IsTriggered(keyboard->GetStopKey())) {
        ReplayStop();
        keyboard->Reset();
        keyboard->EndReset();
        return;
    }
    // A replay without frames ends at once.
    if (m_replayFrameIndex >= m_replayFrames.size()) {
        ReplayStop();
        return;
    }
    const ReplayFrame& frame = m_replayFrames[m_replayFrameIndex];
    if (keyboard) {
        if (frame.keyboardPresent) {
            keyboard->SetChangedKeys(frame.keyCodes, frame.keyRecords);
        } else {
            keyboard->Reset();
            keyboard->EndReset();
        }
    }
    if (Input::Mouse* mouse = GetMouse().Get()) {
        if (frame.mousePresent)
            mouse->SetChangedButtons(frame.motion, frame.buttons, frame.buttonRecords);
        else
            mouse->SetChangedButtons(frame.motion, std::vector<unsigned char>(), std::vector<Input::KeyRecord>());
    }
    dt = frame.dt;
    if (++m_replayFrameIndex >= m_replayFrames.size())
        ReplayStop();
}

} // namespace Quillworks
