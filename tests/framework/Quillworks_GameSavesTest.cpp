#include "Framework_FakeScriptHost.h"
#include "Framework_TestGame.h"
#include "TempFolder.h"

#include "core/Core_ClassRegistry.h"
#include "core/Core_File.h"
#include "core/Core_MemoryFile.h"
#include "framework/Quillworks_StateMachine.h"
#include "input/Input_KeyTable.h"
#include "physics/Physics_MassProperties.h"

#include <cstdlib>
#include <fstream>
#include <iterator>
#include <sys/stat.h>

using namespace FrameworkTest;
using Quillworks::Layer;

namespace FrameworkTest {

// Engine key codes the walker reads.
const int kRightKey = 40;
const int kUpKey = 41;

// A registered game class with a state machine and a clock of its own: it
// turns between walking right and up every half second, and also moves
// while its keys are held.
class Walker : public Quillworks::GameObject {
public:
    typedef Quillworks::StateMachine<Walker> Machine;

    Walker() { Build(); }
    Walker(const Walker& other) : Quillworks::GameObject(other), clock(other.clock) { Build(); }
    Core::Object* Clone() const override { return new Walker(*this); }
    const char* GetClassName() const override;

    void Save(Core::File* file) override
    {
        Quillworks::GameObject::Save(file);
        *file << clock;
        machine->Save(file);
    }
    void Load(Core::File* file) override
    {
        Quillworks::GameObject::Load(file);
        *file >> clock;
        machine->Load(file);
    }
    void ScriptUpdate(float dt) override
    {
        clock += dt;
        machine->Update(dt);
        Input::Keyboard* keys = Quillworks::Game::GetInstance()->GetKeyboard().Get();
        if (keys->IsPressed(kRightKey))
            Move(50.0f * dt, 0.0f);
        if (keys->IsPressed(kUpKey))
            Move(0.0f, 70.0f * dt);
    }

    void Move(float dx, float dy) { SetPosition(GetPositionX() + dx, GetPositionY() + dy); }
    void Right(float dt) { Move(30.0f * dt, 0.0f); }
    void Up(float dt) { Move(0.0f, 20.0f * dt); }
    bool Always(float) { return true; }

    float clock = 0.0f;
    Core::Pointer<Machine> machine;

private:
    void Build()
    {
        std::vector<Machine::StatePointer> states(2);
        for (int i = 0; i < 2; ++i) {
            Quillworks::State<Walker>* state = new Quillworks::State<Walker>(0.0f);
            state->SetOnUpdate(i == 0 ? &Walker::Right : &Walker::Up);
            state->GetTransitions().push_back(
                Quillworks::StateTransition<Walker>(1 - i, &Walker::Always, 0.5f));
            states[static_cast<std::size_t>(i)] = state;
        }
        machine = new Machine(states, 0, 0.0f, this);
    }
};

QUILL_REGISTER_CLASS(FrameworkTest::Walker, "FrameworkTest::Walker")

// An object a script manages, with a body of its own.
class Counter : public Core::Object {
public:
    void Save(Core::File* file) override { *file << count; }
    void Load(Core::File* file) override { *file >> count; }
    int count = 3;
};

} // namespace FrameworkTest

namespace {

struct Pose {
    float wx, wy, bx, by, clock;
    int state;
    bool operator==(const Pose& o) const
    {
        return wx == o.wx && wy == o.wy && bx == o.bx && by == o.by && clock == o.clock && state == o.state;
    }
};

std::ostream& operator<<(std::ostream& out, const Pose& p)
{
    return out << "walker (" << p.wx << ", " << p.wy << ") ball (" << p.bx << ", " << p.by << ") clock " << p.clock
               << " state " << p.state;
}

class GameSaves : public GameFixture {
protected:
    void SetUp() override
    {
        GameFixture::SetUp();
        if (IsSkipped())
            return;
        directory = folder.Path();
        ASSERT_EQ(0, mkdir((directory + "/Saves").c_str(), 0755));
    }

    // One layer with a walker and a ball that flies under physics.
    void StartWalkerGame()
    {
        factory->builders[0] = [](TestLevel& level) {
            Layer* layer = new Layer(0.0f);
            level.AddLayer(layer);
            Walker* walker = new Walker();
            walker->SetName("walker");
            layer->AddGameObject(walker);
            Quillworks::GameObject* ball = new Quillworks::GameObject();
            ball->SetName("ball");
            ball->SetPosition(10.0f, 20.0f);
            ball->AddPhysicalProperties(Physics2D::MassProperties(1.0f, 1.0f, Math::Point2D(0, 0)), 0);
            ball->SetVelocity(Math::Vector2D(12.0f, -3.0f));
            layer->AddGameObject(ball);
        };
        StartGame();
        game->SetSaveDirectory(directory.c_str());
        FirstFrame();
    }

    Layer* TheLayer() const { return CurrentLevel() ? CurrentLevel()->GetLayer(0) : nullptr; }
    Walker* TheWalker() const { return TheLayer() ? TheLayer()->FindObject<Walker>("walker") : nullptr; }
    Quillworks::GameObject* TheBall() const
    {
        return TheLayer() ? TheLayer()->FindObject<Quillworks::GameObject>("ball") : nullptr;
    }
    Pose Now() const
    {
        Walker* w = TheWalker();
        Quillworks::GameObject* b = TheBall();
        if (!w || !b)
            return Pose{-1, -1, -1, -1, -1, -1};
        return Pose{w->GetPositionX(), w->GetPositionY(), b->GetPositionX(), b->GetPositionY(), w->clock,
                    w->machine->GetCurrentStateIndex()};
    }
    std::string SaveFile(const std::string& name) const { return directory + "/Saves/" + name; }
    std::string Bytes(const std::string& name) const
    {
        std::ifstream in(SaveFile(name), std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
    void Hold(int code, bool held) { keyboard.keys[Input::KeyCodeToVirtualKey(code)] = held ? 1 : 0; }

    const TempFolder folder{"quill_gamesaves"};
    std::string directory;
};

} // namespace

// Saving, then stepping on, and loading, then stepping on, give the same
// poses, velocities, machine states and clocks frame by frame.
TEST_F(GameSaves, SaveAndLoadRoundTrip)
{
    StartWalkerGame();
    Frame(40);
    game->SaveGame("first");
    game->SaveGame("slot");
    std::vector<Pose> after;
    for (int i = 0; i < 50; ++i) {
        Frame();
        after.push_back(Now());
    }
    // Two requests in one frame: only the last name is written.
    struct stat info;
    EXPECT_NE(0, stat(SaveFile("first").c_str(), &info));
    ASSERT_EQ(0, stat(SaveFile("slot").c_str(), &info));
    EXPECT_EQ(std::vector<Core::String>{"slot"}, game->GetSavedGames());

    game->LoadGame("slot");
    for (int i = 0; i < 50; ++i) {
        Frame();
        ASSERT_EQ(after[static_cast<std::size_t>(i)], Now()) << "frame " << i << " after the load";
    }
    Math::Vector2D velocity;
    ASSERT_TRUE(TheBall()->GetVelocity(velocity));
    EXPECT_FLOAT_EQ(12.0f, velocity.x);
}

// A damaged file fails cleanly: the running game goes on where it was and
// the previous save stays as it was.
TEST_F(GameSaves, DamagedSavesLeaveTheGameAndThePreviousSave)
{
    StartWalkerGame();
    Frame(10);
    game->SaveGame("good");
    Frame();
    const std::string good = Bytes("good");
    ASSERT_GT(good.size(), 40u);

    std::string wrongClass = good;
    const std::size_t at = wrongClass.find("Quillworks::Level");
    ASSERT_NE(std::string::npos, at);
    wrongClass.replace(at, 17, "Quillworks::Layer");
    // The physics engine is the last reference: its present byte, then the
    // class name's length and text. A null one there reads without failing.
    const std::size_t physicsAt = good.find("Physics2D::PhysicsEngine");
    ASSERT_NE(std::string::npos, physicsAt);
    ASSERT_GE(physicsAt, 5u);
    const std::string nullPhysics = good.substr(0, physicsAt - 5) + std::string(1, '\0');
    const struct {
        const char* name;
        std::string bytes;
    } damaged[] = {
        {"truncated", good.substr(0, good.size() / 2)},
        {"huge_count", std::string("\xff\xff\xff\x7f", 4) + good.substr(4)},
        {"wrong_class", wrongClass},
        {"null_physics", nullPhysics},
        {"empty", ""},
    };
    for (const auto& d : damaged) {
        std::ofstream(SaveFile(d.name), std::ios::binary) << d.bytes;
        Frame(5);
        const Pose before = Now();
        const int level = game->GetCurrentLevelIndex();
        game->LoadGame(d.name);
        Frame();
        ASSERT_NE(nullptr, CurrentLevel()) << d.name;
        EXPECT_EQ(level, game->GetCurrentLevelIndex()) << d.name;
        const Pose now = Now();
        // One more frame of the same game.
        EXPECT_EQ(before.clock + kStep, now.clock) << d.name;
        EXPECT_GT(now.bx, before.bx) << d.name;
        EXPECT_EQ(good, Bytes("good")) << d.name;
    }

    // Names outside the folder, missing files and what is not a regular
    // file are dropped; a FIFO is not waited on.
    ASSERT_EQ(0, mkfifo(SaveFile("fifo").c_str(), 0644));
    ASSERT_EQ(0, mkdir(SaveFile("folder").c_str(), 0755));
    EXPECT_FALSE(game->LoadSavedGame("fifo"));
    EXPECT_FALSE(game->LoadSavedGame("folder"));
    game->LoadGame("..\\good");
    Frame();
    game->LoadGame("missing");
    Frame();
    game->SaveGame("../escape");
    Frame();
    struct stat info;
    EXPECT_NE(0, stat((directory + "/escape").c_str(), &info));
    ASSERT_NE(nullptr, TheWalker());
}

// A save that names a level this game does not have, or holds a level that
// was already cleaned up, is refused like any damaged file.
TEST_F(GameSaves, SavesWithLevelsThatCannotRunAreRefused)
{
    StartWalkerGame();
    CurrentLevel()->SetName("walk");
    CurrentLevel()->SetClearBackBuffer(true);
    Frame(10);
    game->SaveGame("good");
    Frame();
    const std::string good = Bytes("good");

    // The resolution, then the current, starting and requested indices.
    std::string indices;
    for (int value : {game->GetResolutionWidth(), game->GetResolutionHeight(), 0, 0, 0})
        indices.append(reinterpret_cast<const char*>(&value), 4);
    const std::size_t indicesAt = good.find(indices);
    ASSERT_NE(std::string::npos, indicesAt);
    // The level's name, no juke box, the cleaned-up flag, the clear flag.
    const std::size_t nameAt = good.find(std::string("walk") + '\0' + '\0' + '\1');
    ASSERT_NE(std::string::npos, nameAt);

    struct Damage {
        const char* what;
        std::size_t at;
        int value;
    };
    const Damage damages[] = {
        {"current level 1000", indicesAt + 8, 1000},
        {"starting level 1000", indicesAt + 12, 1000},
        {"requested level 1000", indicesAt + 16, 1000},
        {"negative current level", indicesAt + 8, -1},
    };
    std::vector<std::pair<std::string, std::string>> files;
    for (const Damage& d : damages) {
        std::string bytes = good;
        bytes.replace(d.at, 4, reinterpret_cast<const char*>(&d.value), 4);
        files.emplace_back(d.what, bytes);
    }
    std::string cleanedUp = good;
    cleanedUp[nameAt + 5] = 1;
    files.emplace_back("level already cleaned up", cleanedUp);
    for (const auto& file : files) {
        std::ofstream(SaveFile("damaged"), std::ios::binary) << file.second;
        const Pose before = Now();
        game->LoadGame("damaged");
        Frame();
        ASSERT_NE(nullptr, CurrentLevel()) << file.first;
        EXPECT_EQ(0, game->GetCurrentLevelIndex()) << file.first;
        EXPECT_FALSE(CurrentLevel()->IsCleanedUp()) << file.first;
        EXPECT_EQ(before.clock + kStep, Now().clock) << file.first;
        const int started = game->levelsStarted;
        Frame(3);
        EXPECT_EQ(started, game->levelsStarted) << file.first << ": no level is built again";
    }
}

// A scripted object saved while its script runs, in a game whose restarted
// scripts wait at once: however many damaged saves are refused in a row,
// the game that comes back is the one that ran.
TEST_F(GameSaves, FailedLoadsInARowLeaveTheGameAsItWas)
{
    FakeScriptHost host;
    StartWalkerGame();
    Quillworks::GameObject* scripted = new Quillworks::GameObject();
    scripted->SetName("scripted");
    scripted->SetScriptFile("ai.lua");
    scripted->SetScriptEnabled(true);
    scripted->RunScript(true);
    scripted->AddManagedObject(new Counter(), "counter");
    TheLayer()->AddGameObject(scripted);
    Frame(5);
    host.reactions["Constructor"] = [&host] { host.waiting = true; };
    std::ofstream(SaveFile("empty"), std::ios::binary) << "";
    for (int i = 0; i < 3; ++i) {
        host.waiting = false;
        const Pose before = Now();
        game->LoadGame("empty");
        Frame();
        ASSERT_NE(nullptr, CurrentLevel()) << "load " << i;
        ASSERT_NE(nullptr, TheLayer()->FindObject<Quillworks::GameObject>("scripted")) << "load " << i;
        EXPECT_EQ(before.clock + kStep, Now().clock) << "load " << i;
        EXPECT_GT(Now().bx, before.bx) << "load " << i;
    }
    host.reactions.clear();
}

// 300 frames of scripted keys, recorded and replayed from the saved start:
// the walker is where it was, frame by frame; the state from before the
// replay comes back when it ends.
TEST_F(GameSaves, ReplayFollowsTheRecordingFrameByFrame)
{
    StartWalkerGame();
    Frame(7);
    game->ReplayRecordingStart("run");
    std::vector<Pose> recorded;
    for (int i = 0; i < 300; ++i) {
        Hold(kRightKey, (i / 13) % 2 == 0);
        Hold(kUpKey, (i / 7) % 3 == 1);
        Frame();
        recorded.push_back(Now());
    }
    Hold(kRightKey, false);
    Hold(kUpKey, false);
    EXPECT_TRUE(game->IsRecording());
    game->ReplayRecordingStop();
    Frame();
    EXPECT_FALSE(game->IsRecording());
    EXPECT_EQ(std::vector<Core::String>{"run"}, game->GetReplayFiles());

    Frame(20);
    const Pose beforeReplay = Now();
    game->ReplayStart("run");
    EXPECT_TRUE(game->IsReplaying());
    // A recording of n frames keeps n - 1.
    for (std::size_t i = 0; i + 1 < recorded.size(); ++i) {
        Frame();
        ASSERT_EQ(recorded[i], Now()) << "replayed frame " << i;
    }
    EXPECT_FALSE(game->IsReplaying());
    Frame();
    EXPECT_EQ(beforeReplay.clock + kStep, Now().clock);
}

// The stop key ends a replay in the frame it is pressed; the state from
// before the replay comes back at the next update, whatever frame of the
// recording was reached.
TEST_F(GameSaves, StopKeyEndsTheReplayAndBringsBackThePresent)
{
    const int kEscape = 22;
    StartWalkerGame();
    Frame(3);
    game->ReplayRecordingStart("run");
    for (int i = 0; i < 60; ++i) {
        Hold(kRightKey, i % 2 == 0);
        Frame();
    }
    Hold(kRightKey, false);
    game->ReplayRecordingStop();
    Frame();
    for (int stopAt : {0, 1, 20}) {
        Frame(4);
        const Pose beforeReplay = Now();
        game->ReplayStart("run");
        Frame(stopAt + 1);
        ASSERT_TRUE(game->IsReplaying()) << stopAt;
        Hold(kEscape, true);
        Frame();
        EXPECT_FALSE(game->IsReplaying()) << stopAt;
        Hold(kEscape, false);
        Frame();
        EXPECT_FALSE(game->IsReplaying()) << stopAt;
        EXPECT_EQ(beforeReplay.clock + kStep, Now().clock) << stopAt;
        EXPECT_EQ(beforeReplay.state, Now().state) << stopAt;
    }
}

TEST_F(GameSaves, EmptyRecordingsAndMissingReplays)
{
    StartWalkerGame();
    Frame(3);
    game->ReplayRecordingStart("empty");
    game->ReplayRecordingStop();
    Frame();
    EXPECT_EQ(std::string(4, '\0'), Bytes("empty_replayData"));

    // A replay without frames ends at once and the game goes on.
    game->ReplayStart("empty");
    Frame();
    EXPECT_FALSE(game->IsReplaying());
    Frame(2);
    ASSERT_NE(nullptr, TheWalker());

    // A replay without data ends before anything is loaded.
    const Pose before = Now();
    game->ReplayStart("nothing");
    Frame();
    EXPECT_FALSE(game->IsReplaying());
    EXPECT_EQ(before.clock + kStep, Now().clock);
}

// Saves written now start with a marker and their layout's number; a save
// without them is read in the first layout, as before.
TEST_F(GameSaves, SavesCarryTheirLayoutAndOlderOnesStillLoad)
{
    StartWalkerGame();
    Frame(10);
    game->SaveGame("marked");
    Frame();
    const std::string marked = Bytes("marked");
    ASSERT_GT(marked.size(), 8u);
    EXPECT_EQ(marked.substr(0, 8), std::string("QWSV\1\0\0\0", 8));

    // Without scripts the two layouts differ only in the head.
    const struct {
        const char* name;
        std::string bytes;
        bool loads;
    } files[] = {
        {"first_layout", marked.substr(8), true},
        {"marked", marked, true},
        {"layout_0", std::string("QWSV\0\0\0\0", 8) + marked.substr(8), false},
        {"layout_2", std::string("QWSV\2\0\0\0", 8) + marked.substr(8), false},
        {"marker_only", marked.substr(0, 8), false},
    };
    for (const auto& f : files) {
        std::ofstream(SaveFile(f.name), std::ios::binary) << f.bytes;
        Frame(3);
        EXPECT_EQ(f.loads, game->LoadSavedGame(f.name)) << f.name;
        ASSERT_NE(nullptr, TheWalker()) << f.name;
        game->SaveGame("again");
        Frame();
        EXPECT_EQ(0u, Bytes("again").find(std::string("QWSV\1\0\0\0", 8))) << f.name;
    }
}

// A scripted object's managed objects: in the first layout their bodies
// follow the record bare; in the marked layout they form one block with its
// length and count. Each layout reads back what it wrote, to the last byte.
TEST_F(GameSaves, ManagedObjectsFollowTheFilesLayout)
{
    FakeScriptHost host;
    StartWalkerGame();
    Quillworks::GameObject scripted;
    scripted.SetScriptFile("ai.lua");
    scripted.SetScriptEnabled(true);
    scripted.RunScript(true);
    Counter* counter = new Counter();
    counter->count = 0x5eed;
    scripted.AddManagedObject(counter, "counter");
    for (unsigned int layout : {0u, 1u}) {
        SCOPED_TRACE(layout);
        Core::MemoryFile out;
        out.SetLayoutVersion(layout);
        scripted.Save(&out);
        const Core::ByteBuffer& bytes = out.GetBuffer();
        const std::string written(reinterpret_cast<const char*>(bytes.GetData()), bytes.GetSize());
        const int body = 0x5eed;
        const std::string tail = layout == 0 ? std::string(reinterpret_cast<const char*>(&body), 4)
                                             : std::string("\x08\0\0\0\x01\0\0\0", 8) +
                                                   std::string(reinterpret_cast<const char*>(&body), 4);
        ASSERT_GE(written.size(), tail.size());
        EXPECT_EQ(written.substr(written.size() - tail.size()), tail);

        Quillworks::GameObject read;
        Counter* readCounter = nullptr;
        host.reactions["Constructor"] = [&read, &readCounter] {
            readCounter = new Counter();
            read.AddManagedObject(readCounter, "counter");
        };
        Core::MemoryFile in(bytes.GetData(), bytes.GetSize());
        in.SetLayoutVersion(layout);
        read.Load(&in);
        host.reactions.clear();
        EXPECT_FALSE(in.Failed());
        EXPECT_EQ(0u, in.GetRemaining());
        ASSERT_NE(nullptr, readCounter);
        EXPECT_EQ(0x5eed, readCounter->count);
    }
}
