/*
 * Tests that game objects, layers, levels and emitters survive their save, load and network
 * records, and that damaged or hostile records fail the file instead of being trusted. The Records
 * fixture starts a game whose level has one layer, so tests can file objects and run frames. Each
 * test writes a record into a MemoryFile, reads it back through ReadBack, and checks the file's
 * failed flag, the bytes left over and the restored state. The script tests run over
 * kScriptedOwners and read FakeScriptHost's files and hooks to check that a refused record starts
 * no script.
 */
#include "Framework_FakeScriptHost.h"
#include "Framework_TestGame.h"

#include "core/Core_MemoryFile.h"
#include "framework/Quillworks_Camera.h"
#include "framework/Quillworks_FindObject.h"
#include "framework/Quillworks_Level.h"
#include "framework/Quillworks_NetworkLayer.h"
#include "framework/Quillworks_PointEmitter.h"
#include "framework/Quillworks_Viewport.h"

#include <cstring>
#include <functional>
#include <string>

using namespace FrameworkTest;
using Quillworks::GameObject;
using Quillworks::Layer;

namespace {

class Records : public GameFixture {
protected:
    // Level 0 gets a single layer named "main" at 0.0f; the game is then started and runs its
    // first frame and one more, so the level is current before the test body adds objects.
    void StartOneLayer()
    {
        factory->builders[0] = [](TestLevel& level) {
            Layer* layer = new Layer(0.0f);
            layer->SetName("main");
            level.AddLayer(layer);
        };
        StartGame();
        FirstFrame();
        Frame();
    }
};

// A session joined as a client; nothing is sent.
class ClientSession : public Quillworks::NetworkLayer {
public:
    // Has the factory shape that SetNetworkLayerFactory takes, so a test can make the game start
    // as this session.
    static Quillworks::NetworkLayer* Make() { return new ClientSession(); }
    // With IsServer false just below, the game runs as a network client; the replica test depends
    // on both values.
    bool IsNetworkGame() const override { return true; }
    bool IsServer() const override { return false; }
    bool Shutdown() override { return false; }
    void ResetPlayerKeyboards(float) override {}
    void Update(float) override {}
    void ClearBaseNetObjects() override {}
    bool SendToAll(unsigned int, const void*, std::size_t, bool) override { return true; }
    // A fixed local player id; the replica test gives its host owner 1, which differs from it.
    int GetLocalPlayerId() override { return 2; }
    bool AddNetObject(GameObject*, int, Quillworks::QuillPlayer*) override { return false; }
    bool RemoveNetObject(GameObject*) override { return false; }
    GameObject* FindBaseNetObject(const Core::String&) override { return nullptr; }
    Quillworks::QuillPlayer* QueryPlayer(int) override { return nullptr; }
    Quillworks::QuillPlayer* GetLocalPlayer() override { return nullptr; }
    int GetPlayerId(Quillworks::QuillPlayer*) override { return 0; }
    Input::Keyboard* GetPlayerKeyboard(Quillworks::QuillPlayer*) override { return nullptr; }
    Input::Mouse* GetPlayerMouse(Quillworks::QuillPlayer*) override { return nullptr; }
};

// The bytes written so far, ready to be read back.
Core::MemoryFile ReadBack(const Core::MemoryFile& written)
{
    // Wraps the writer's bytes and size in a new MemoryFile, and tests read through that file
    // rather than through the writer.
    return Core::MemoryFile(written.GetBuffer().GetData(), written.GetBuffer().GetSize());
}

// An object a script manages: saves `written` ints and loads `read` of them.
class Tally : public Core::Object {
public:
    // Save writes `written` ints and Load reads `read`, so the two can disagree: Tally(0, 1, 0)
    // reads nothing from a one-int body, which is the "bodies shorter than their block" case.
    Tally(int value, int written, int read) : value(value), written(written), read(read) {}
    void Save(Core::File* file) override
    {
        for (int i = 0; i < written; ++i)
            *file << value;
    }
    void Load(Core::File* file) override
    {
        for (int i = 0; i < read; ++i)
            *file >> value;
    }
    // `value` is the only state the tests inspect after a load.
    int value, written, read;
};

// A scripted record (game object or level) and its managed object.
struct ScriptedOwner {
    // Label for failure messages; the script-name test also compares it with "level" to choose
    // which file name to search for, so it must agree with `start`.
    const char* what;
    // Makes a fresh owner, used both for the source and for the copy that loads it.
    std::function<Core::Object*()> make;
    // Sets a script file and runs it, so the saved record carries the file name and the
    // managed-object block.
    std::function<void(Core::Object*)> start;
    // Adds the managed object under the name "tally".
    std::function<void(Core::Object*, Core::Object*)> manage;
};

// Two owners, a game object and a level; only the game object also needs SetScriptEnabled(true)
// before its script runs.
const ScriptedOwner kScriptedOwners[] = {
    {"game object", [] { return static_cast<Core::Object*>(new GameObject()); },
     [](Core::Object* o) {
         GameObject* object = static_cast<GameObject*>(o);
         object->SetScriptFile("ai.lua");
         object->SetScriptEnabled(true);
         object->RunScript(true);
     },
     [](Core::Object* o, Core::Object* managed) { static_cast<GameObject*>(o)->AddManagedObject(managed, "tally"); }},
    {"level", [] { return static_cast<Core::Object*>(new Quillworks::Level()); },
     [](Core::Object* o) {
         Quillworks::Level* level = static_cast<Quillworks::Level*>(o);
         level->SetScriptFile("level.lua");
         level->RunScript();
     },
     [](Core::Object* o, Core::Object* managed) {
         static_cast<Quillworks::Level*>(o)->AddManagedObject(managed, "tally");
     }},
};

} // namespace

TEST_F(Records, SavedLevelLoadsWithItsLayersObjectsMountsAndViewports)
{
    // Two layers, a support with a mounted rider, a camera on layer 1 and a viewport that uses it.
    factory->builders[0] = [](TestLevel& level) {
        level.SetName("arena");
        level.SetClearColor(Math::Color(0.1f, 0.2f, 0.3f, 1.0f));
        level.SetClearBackBuffer(true);
        for (const char* name : {"ground", "sky"}) {
            Layer* layer = new Layer(1.0f);
            layer->SetName(name);
            level.AddLayer(layer);
        }
        GameObject* support = new GameObject();
        support->SetName("support");
        support->SetPosition(10.0f, 20.0f);
        support->SetLifeTime(3.0f);
        GameObject* rider = new GameObject();
        rider->SetName("rider");
        support->Mount(rider);
        level.GetLayer(0)->AddGameObject(support);
        level.GetLayer(0)->AddGameObject(rider);
        Quillworks::Camera* camera = new Quillworks::Camera(60.0f);
        camera->SetName("camera");
        level.GetLayer(1)->AddGameObject(camera);
        Quillworks::Viewport* viewport = new Quillworks::Viewport(1, 2, 30, 40);
        viewport->SetName("view");
        viewport->SetCamera(camera);
        level.AddViewport(viewport);
    };
    StartGame();
    FirstFrame();
    Frame(2);
    // One object still waits in the adopt queue when the game is saved.
    GameObject* queued = new GameObject();
    queued->SetName("queued");
    LayerAt(1)->AddGameObject(queued);
    // The id counter as the saved game had it, set back after the load so ids given out later
    // continue from it.
    const int nextId = GameObject::GetIdCounter();

    Core::MemoryFile out;
    out.WriteObject(CurrentLevel());
    ASSERT_FALSE(out.Failed());

    // The running level is dropped first, and the next line checks that none is current before
    // reading.
    game->ResetForLoad();
    EXPECT_EQ(nullptr, CurrentLevel());
    Core::MemoryFile in = ReadBack(out);
    Quillworks::Level* loaded = in.ReadObjectAs<Quillworks::Level>();
    ASSERT_FALSE(in.Failed());
    ASSERT_NE(nullptr, loaded);
    // Made current before the name lookups below.
    game->SetCurrentLevel(loaded);
    GameObject::SetIdCounter(nextId);

    EXPECT_EQ("arena", std::string(loaded->GetName().c_str()));
    EXPECT_TRUE(loaded->GetClearBackBuffer());
    EXPECT_FLOAT_EQ(0.2f, loaded->GetClearColor().g);
    ASSERT_EQ(2u, loaded->GetLayersCount());
    EXPECT_EQ(1, loaded->GetLayer(1)->GetIndex());
    EXPECT_EQ("sky", std::string(loaded->GetLayer(1)->GetName().c_str()));
    GameObject* support = Quillworks::FindObject<GameObject>("support");
    GameObject* rider = Quillworks::FindObject<GameObject>("rider");
    ASSERT_NE(nullptr, support);
    ASSERT_NE(nullptr, rider);
    EXPECT_EQ(support, rider->GetMountSupport());
    EXPECT_EQ(1, support->GetMountsCount());
    EXPECT_EQ(loaded->GetLayer(0), support->GetLayer());
    EXPECT_FLOAT_EQ(20.0f, support->GetPositionY());
    EXPECT_FLOAT_EQ(3.0f, support->GetLifeTime());
    EXPECT_EQ(support, loaded->GetLayer(0)->GetGameObjectById(support->GetID()));
    EXPECT_EQ(1u, loaded->GetLayer(1)->GetAdoptQueueLength());
    Quillworks::Camera* camera = Quillworks::FindObject<Quillworks::Camera>("camera");
    ASSERT_NE(nullptr, camera);
    EXPECT_FLOAT_EQ(60.0f, camera->GetFOV());
    ASSERT_EQ(1u, loaded->GetViewportsCount());
    EXPECT_EQ(camera, loaded->GetViewport(0)->GetCamera());
    int x, y, w, h;
    loaded->GetViewport(0)->Get(x, y, w, h);
    // The viewport was built as (1, 2, 30, 40), so width is 30.
    EXPECT_EQ(30, w);
    // The loaded level runs: the queued object is adopted and moving the
    // support carries the rider.
    Frame();
    // After one frame, the object that was queued is adopted and found by its id.
    EXPECT_NE(nullptr, Quillworks::FindObjectById<GameObject>(Quillworks::FindObject<GameObject>("queued")->GetID()));
    // The support moves 1 in x, from 10 to 11; the rider, never positioned, ends at 1.0, so the
    // mount was restored.
    support->SetPosition(11.0f, 20.0f);
    EXPECT_FLOAT_EQ(1.0f, rider->GetPositionX());
}

TEST_F(Records, GameObjectRecordRestoresEveryFieldAndRunsNoHookWithoutAScript)
{
    // The script is enabled but no file is ever set or run, so loading must not call any hook.
    StartOneLayer();
    FakeScriptHost host;
    Core::Pointer<GameObject> source(new GameObject());
    source->SetName("thing");
    source->SetPosition(1.0f, 2.0f);
    source->SetCenter(3.0f, 4.0f);
    source->SetRotationAngle(5.0f);
    source->SetScale(6.0f, 7.0f);
    source->SetOpacity(0.5f);
    source->SetModulationColor(Math::Color(0.1f, 0.2f, 0.3f, 0.4f));
    source->SetVisible(false);
    source->SetLifeTime(8.0f);
    source->SetZOrder(9.0f);
    source->SetScriptEnabled(true);
    // Destroyed before saving, so the destroy request must travel in the record.
    source->Destroy();
    Core::MemoryFile out;
    source->Save(&out);
    Core::Pointer<GameObject> copy(new GameObject());
    Core::MemoryFile in = ReadBack(out);
    copy->Load(&in);
    ASSERT_FALSE(in.Failed());
    // The whole record is consumed: Load reads exactly what Save wrote.
    EXPECT_EQ(0u, in.GetRemaining());
    EXPECT_EQ(source->GetID(), copy->GetID());
    EXPECT_EQ("thing", std::string(copy->GetName().c_str()));
    EXPECT_FLOAT_EQ(4.0f, copy->GetCenterY());
    EXPECT_FLOAT_EQ(5.0f, copy->GetRotationAngle());
    EXPECT_FLOAT_EQ(7.0f, copy->GetScaleY());
    EXPECT_FLOAT_EQ(0.5f, copy->GetOpacity());
    EXPECT_FLOAT_EQ(0.4f, copy->GetModulationColor().a);
    EXPECT_FALSE(copy->GetVisible());
    EXPECT_FLOAT_EQ(9.0f, copy->GetZOrder());
    EXPECT_TRUE(copy->IsDestroyRequested());
    EXPECT_TRUE(copy->IsScriptEnabled());
    EXPECT_TRUE(host.hooks.empty());
}

TEST_F(Records, DamagedRecordsFailTheFileInsteadOfTrustingTheirCounts)
{
    StartOneLayer();
    // `write` hand-writes a record prefix ending in the count or reference that `what` names;
    // `read` loads it.
    struct Case {
        const char* what;
        std::function<void(Core::MemoryFile&)> write;
        std::function<void(Core::File&)> read;
    };
    const Case cases[] = {
        {"a mounted-object count far beyond the bytes",
         [](Core::MemoryFile& f) {
             f << Math::Vector2D() << Math::Vector2D() << 0.0f << 0xFFFFFFF0u;
         },
         [](Core::File& f) {
             Core::Pointer<GameObject> object(new GameObject());
             object->Load(&f);
         }},
        {"a layer name-entry count far beyond the bytes",
         [](Core::MemoryFile& f) {
             f << Core::String("l") << 0.0f << 1.0f << 1.0f << 0.0f << 0 << false << static_cast<unsigned char>(0)
               << 0x7FFFFFFF;
         },
         [](Core::File& f) {
             Core::Pointer<Layer> layer(new Layer());
             layer->Load(&f);
         }},
        {"a layer holding an object of an unknown class",
         [](Core::MemoryFile& f) {
             f << Core::String("l") << 0.0f << 1.0f << 1.0f << 0.0f << 0 << false << static_cast<unsigned char>(0)
               << 0 << 1 << 7;
             // An object reference by a class name nobody registered.
             f << static_cast<unsigned char>(1) << Core::String("Nobody::Knows");
         },
         [](Core::File& f) {
             Core::Pointer<Layer> layer(new Layer());
             layer->Load(&f);
             // A layer that meets an unregistered class keeps no game object as well as failing
             // the file.
             EXPECT_EQ(0, layer->GetGameObjectsCount());
         }},
    };
    for (const Case& c : cases) {
        Core::MemoryFile out;
        c.write(out);
        Core::MemoryFile in = ReadBack(out);
        c.read(in);
        // Every case must fail the file; none may trust a count the bytes cannot hold.
        EXPECT_TRUE(in.Failed()) << c.what;
    }
}

// In the marked saves' layout the managed objects' bodies are one block
// with its length in front: a
// loader that cannot take them in (its restarted script waits at once, or
// added other objects) skips the block and reads on in step; bodies that do
// not end where the block does fail the load.
TEST_F(Records, ManagedObjectBlocksKeepTheFileInStep)
{
    StartOneLayer();
    FakeScriptHost host;
    // waitingOnLoad is the host's waiting flag during the load, readOnLoad is how many ints the
    // restarted Tally reads, and loadedValue is its expected value afterwards.
    const struct {
        const char* what;
        bool waitingOnLoad;
        int readOnLoad;
        bool fails;
        int loadedValue;
    } cases[] = {
        {"loaded while the script waits", true, 1, false, 0},
        {"loaded while the script runs", false, 1, false, 7},
        {"bodies shorter than their block", false, 0, true, 0},
    };
    for (const ScriptedOwner& owner : kScriptedOwners) {
        for (const auto& c : cases) {
            // Host state is reset so that one case's reaction or waiting flag does not leak into
            // the next.
            host.waiting = false;
            host.reactions.clear();
            Core::Pointer<Core::Object> source(owner.make());
            owner.start(source.Get());
            // The source's Tally saves its value 7 once; for "loaded while the script runs", the
            // restarted Tally reads that 7, while the waiting case leaves it at 0.
            owner.manage(source.Get(), new Tally(7, 1, 1));
            Core::MemoryFile out;
            // Layout version 1 is the marked layout with the length in front of the bodies; the
            // reader sets the same version before loading.
            out.SetLayoutVersion(1);
            source->Save(&out);
            // A sentinel after the record: if the load stays in step, the next int read is 4242.
            out << 4242;

            Core::Pointer<Core::Object> copy(owner.make());
            Tally* restarted = new Tally(0, 1, c.readOnLoad);
            // Held here too: a script that waits gets no constructor call,
            // so nothing else takes the object.
            Core::Pointer<Core::Object> keep(restarted);
            // When the restarted script's Constructor hook runs, the copy takes `restarted` as its
            // "tally", so the saved body goes into it. The lambda captures by reference and is
            // only used during Load.
            host.reactions["Constructor"] = [&] { owner.manage(copy.Get(), restarted); };
            host.waiting = c.waitingOnLoad;
            Core::MemoryFile in = ReadBack(out);
            in.SetLayoutVersion(1);
            copy->Load(&in);
            EXPECT_EQ(c.fails, in.Failed()) << owner.what << ": " << c.what;
            EXPECT_EQ(c.loadedValue, restarted->value) << owner.what << ": " << c.what;
            // A failed file is not read further, so the sentinel is checked only for loads that
            // pass.
            if (c.fails)
                continue;
            int sentinel = 0;
            in >> sentinel;
            EXPECT_EQ(4242, sentinel) << owner.what << ": " << c.what;
        }
    }
    // The last reaction refers to locals of the finished loop, so it is cleared.
    host.reactions.clear();
}

// Script names read from a record name one file of the scripts folder; any
// other name fails the load and runs nothing.
TEST_F(Records, SavedScriptNamesMustBePlainNames)
{
    StartOneLayer();
    FakeScriptHost host;
    for (const ScriptedOwner& owner : kScriptedOwners) {
        Core::Pointer<Core::Object> source(owner.make());
        owner.start(source.Get());
        Core::MemoryFile out;
        source->Save(&out);
        // The saved record as a string, so the script name can be found and spliced.
        std::string bytes(reinterpret_cast<const char*>(out.GetBuffer().GetData()), out.GetBuffer().GetSize());
        const std::string plain = std::string(owner.what) == "level" ? "level.lua" : "ai.lua";
        const std::size_t at = bytes.find(plain);
        ASSERT_NE(std::string::npos, at) << owner.what;
        for (const std::string hostile : {"..\\..\\x\\Resources\\Scripts\\y.lua", "/tmp/y.lua", "a\\y.lua", ".."}) {
            // Keeps everything before the 4-byte length in front of the name, then appends the
            // hostile name's length in host byte order and the hostile name, then the rest of the
            // record after the plain name. For "/tmp/y.lua" the new length is 10.
            std::string damaged = bytes.substr(0, at - 4);
            const unsigned int length = static_cast<unsigned int>(hostile.size());
            damaged.append(reinterpret_cast<const char*>(&length), 4);
            damaged += hostile + bytes.substr(at + plain.size());
            // Cleared so that only this load's script runs are counted.
            host.files.clear();
            Core::Pointer<Core::Object> copy(owner.make());
            Core::MemoryFile in(damaged.data(), damaged.size());
            copy->Load(&in);
            EXPECT_TRUE(in.Failed()) << owner.what << ": " << hostile;
            // A refused name runs nothing at all, not just fails the file.
            EXPECT_TRUE(host.files.empty()) << owner.what << ": " << hostile;
        }
    }
}

// Whatever script file name an object, a level or an emitter saves, it
// loads, and saves again to the same bytes: names with spaces and ':' are
// files of the scripts folder like any other.
TEST_F(Records, SavedScriptNamesLoadAndSaveAgainTheSame)
{
    StartOneLayer();
    FakeScriptHost host;
    const struct {
        const char* what;
        std::function<Core::Object*()> make;
        std::function<void(Core::Object*, const char*)> start;
    } kinds[] = {
        {"game object", [] { return static_cast<Core::Object*>(new GameObject()); },
         [](Core::Object* o, const char* name) {
             GameObject* object = static_cast<GameObject*>(o);
             object->SetScriptFile(name);
             object->SetScriptEnabled(true);
             object->RunScript(true);
         }},
        {"level", [] { return static_cast<Core::Object*>(new Quillworks::Level()); },
         [](Core::Object* o, const char* name) {
             Quillworks::Level* level = static_cast<Quillworks::Level*>(o);
             level->SetScriptFile(name);
             level->RunScript();
         }},
        {"emitter", [] { return static_cast<Core::Object*>(new Quillworks::PointEmitter()); },
         [](Core::Object* o, const char* name) { static_cast<Quillworks::PointEmitter*>(o)->SetScript(name); }},
    };
    for (const auto& kind : kinds) {
        // Plain names plus names with spaces and ':', none of them with a folder separator.
        for (const char* name : {"ai.lua", "boss fight.lua", "Level 1: intro.lua", "c:ai.lua"}) {
            SCOPED_TRACE(std::string(kind.what) + ": " + name);
            Core::Pointer<Core::Object> source(kind.make());
            kind.start(source.Get(), name);
            Core::Pointer<Core::Object> copy(kind.make());
            std::string saved;
            // SavesAgainTheSame must return true, and the saved bytes must hold the name as it was
            // given.
            EXPECT_TRUE(SavesAgainTheSame(*source, *copy, &saved));
            EXPECT_NE(std::string::npos, saved.find(name));
        }
    }
}

TEST_F(Records, CreationAndSyncRecordsRoundTrip)
{
    StartOneLayer();
    Core::Pointer<GameObject> host(new GameObject());
    host->SetName("ship");
    host->SetPosition(10.0f, 0.0f);
    host->SetRotationAngle(30.0f);
    host->SetLifeTime(4.0f);
    // Owner 2 and id 77 must come back through the creation record.
    host->SetNetworkIdentity(new Quillworks::NetObjectID(2, 77));
    // The host is given physical properties so the creation record is made from a simulated
    // object; the replica gets the same before loading, yet must end with physics id 0.
    host->AddPhysicalProperties(Physics2D::MassProperties(1.0f, 1.0f, Math::Point2D(0, 0)), 0);
    Core::MemoryFile created;
    host->NetworkSave(&created);

    GameObject* replica = new GameObject();
    replica->AddPhysicalProperties(Physics2D::MassProperties(1.0f, 1.0f, Math::Point2D(0, 0)), 0);
    Core::MemoryFile in = ReadBack(created);
    replica->NetworkLoad(&in);
    ASSERT_FALSE(in.Failed());
    EXPECT_EQ(0u, in.GetRemaining());
    EXPECT_EQ("ship", std::string(replica->GetName().c_str()));
    EXPECT_FLOAT_EQ(10.0f, replica->GetPositionX());
    EXPECT_FLOAT_EQ(4.0f, replica->GetLifeTime());
    EXPECT_EQ(0, replica->GetPhysicsId()) << "replicas are never simulated";
    ASSERT_TRUE(replica->IsNetworkObject());
    EXPECT_EQ(2, replica->GetNetworkIdentity()->GetOwner());
    EXPECT_EQ(77, replica->GetNetworkIdentity()->GetID());
    // The replica is filed in the layer and a frame is run before any sync.
    LayerAt(0)->AddGameObject(replica);
    Frame();

    // The first sync moves the replica at once, later ones only set targets.
    host->SetPosition(20.0f, 0.0f);
    host->SetName("ship2");
    Core::MemoryFile sync1;
    // The position moves from 10 to 20 and the name changes, both before the first sync.
    host->NetworkSyncSend(&sync1);
    Core::MemoryFile read1 = ReadBack(sync1);
    replica->NetworkSyncReceive(&read1);
    EXPECT_EQ(0u, read1.GetRemaining());
    EXPECT_FLOAT_EQ(20.0f, replica->GetPositionX());
    host->SetPosition(40.0f, 0.0f);
    Core::MemoryFile sync2;
    host->NetworkSyncSend(&sync2);
    Core::MemoryFile read2 = ReadBack(sync2);
    replica->NetworkSyncReceive(&read2);
    // The second sync leaves the position at 20 and only sets the target to 40.
    EXPECT_FLOAT_EQ(20.0f, replica->GetPositionX());
    EXPECT_FLOAT_EQ(40.0f, replica->GetNetworkTargetPosition().x);
    // A name that arrives by sync is re-filed, so lookups follow it.
    EXPECT_EQ(replica, LayerAt(0)->GetGameObject("ship2"));
    EXPECT_EQ(nullptr, LayerAt(0)->GetGameObject("ship"));
}

// On a client a replica closes half of the remaining distance and angle to
// its targets each frame; the angle is not wrapped, so 10 to 350 goes the
// long way through 180. A replica never ages, so a life time does not end it.
TEST_F(Records, ReplicasCloseHalfTheGapEachFrame)
{
    // The factory in use is kept and put back right after the game starts, so only this start uses
    // ClientSession.
    const Quillworks::NetworkLayerFactory installed = Quillworks::GetNetworkLayerFactory();
    Quillworks::SetNetworkLayerFactory(&ClientSession::Make);
    StartOneLayer();
    Quillworks::SetNetworkLayerFactory(installed);
    ASSERT_TRUE(game->IsNetworkGame());

    Core::Pointer<GameObject> host(new GameObject());
    host->SetName("ship");
    host->SetRotationAngle(10.0f);
    // A life time that would end within the frames below if the replica aged.
    host->SetLifeTime(0.01f);
    host->SetNetworkIdentity(new Quillworks::NetObjectID(1, 5));
    Core::MemoryFile created;
    host->NetworkSave(&created);
    GameObject* replica = new GameObject();
    Core::MemoryFile in = ReadBack(created);
    replica->NetworkLoad(&in);
    ASSERT_FALSE(in.Failed());
    LayerAt(0)->AddGameObject(replica);
    Frame();
    auto sync = [&] {
        Core::MemoryFile out;
        host->NetworkSyncSend(&out);
        Core::MemoryFile back = ReadBack(out);
        replica->NetworkSyncReceive(&back);
        ASSERT_FALSE(back.Failed());
    };
    // The first sync places the replica; the next one only sets targets.
    sync();
    host->SetPosition(10.0f, -20.0f);
    host->SetRotationAngle(350.0f);
    sync();
    // After two syncs the replica is still where the first placed it, at x 0 and angle 10; the
    // second only set targets of (10, -20) and 350.
    ASSERT_FLOAT_EQ(0.0f, replica->GetPositionX());
    ASSERT_FLOAT_EQ(10.0f, replica->GetRotationAngle());
    const struct {
        float x, y, angle;
    } frames[] = {{5.0f, -10.0f, 180.0f}, {7.5f, -15.0f, 265.0f}, {8.75f, -17.5f, 307.5f}};
    for (const auto& f : frames) {
        Frame();
        EXPECT_FLOAT_EQ(f.x, replica->GetPositionX()) << f.angle;
        EXPECT_FLOAT_EQ(f.y, replica->GetPositionY()) << f.angle;
        EXPECT_FLOAT_EQ(f.angle, replica->GetRotationAngle());
    }
    // The age is still 0 and no destroy is requested, despite the 0.01 life time.
    EXPECT_FLOAT_EQ(0.0f, replica->GetAge());
    EXPECT_FALSE(replica->IsDestroyRequested());
    EXPECT_EQ(replica, LayerAt(0)->GetGameObject("ship"));
}

TEST_F(Records, ScriptFilesFromPeersMustBePlainNames)
{
    StartOneLayer();
    FakeScriptHost host;
    struct Case {
        const char* file;
        bool runs;
    };
    // Only the plain name runs; relative, rooted and ".." names must fail the record.
    const Case cases[] = {{"ai.lua", true}, {"..\\..\\secret.lua", false}, {"/etc/x.lua", false}, {"..", false}};
    for (const Case& c : cases) {
        host.files.clear();
        Core::MemoryFile out;
        // The fields are fixed for every case; only the script file name written below changes
        // between cases.
        out << Core::String("n") << Math::Vector2D() << Math::Vector2D() << 0.0f << 1.0f << 1.0f << true;
        out << 0.0f << 0.0f << 0.0f << Math::Color(1, 1, 1, 1) << 0 << 0 << false;
        out << true << Core::String(c.file) << false << true;
        Core::Pointer<GameObject> replica(new GameObject());
        Core::MemoryFile in = ReadBack(out);
        replica->NetworkLoad(&in);
        // A good record runs exactly one file; a refused one fails the file and runs none.
        EXPECT_EQ(!c.runs, in.Failed()) << c.file;
        EXPECT_EQ(c.runs ? 1u : 0u, host.files.size()) << c.file;
    }
    // A sync record from a sender whose script is not started carries no file.
    Core::Pointer<GameObject> sender(new GameObject());
    // Script enabled and file set, but never run, so the sync record must carry no file.
    sender->SetScriptEnabled(true);
    sender->SetScriptFile("ai.lua");
    Core::MemoryFile sync;
    sender->NetworkSyncSend(&sync);
    host.files.clear();
    host.hooks.clear();
    Core::Pointer<GameObject> receiver(new GameObject());
    Core::MemoryFile in = ReadBack(sync);
    receiver->NetworkSyncReceive(&in);
    EXPECT_EQ(0u, in.GetRemaining());
    EXPECT_TRUE(host.files.empty());
    EXPECT_TRUE(host.hooks.empty());
}
