/*
 * Tests how a layer takes in and lets go of game objects through its adopt and drop queues, and
 * how objects, layers and levels are found by name, id and type. The fixture starts level 0 with
 * two layers, front then back, and runs two frames. Each test then queues changes and calls Frame.
 * Checks read the start, update, end and release events logged per object id, or the queue
 * lengths, to fix when each step happens within a frame.
 */
#include "Framework_TestGame.h"

#include "framework/Quillworks_FindObject.h"

using namespace FrameworkTest;
using Quillworks::GameObject;
using Quillworks::Layer;

namespace {

class LayerQueues : public GameFixture {
protected:
    // Level 0: two layers, "front" before "back" in update order.
    void StartTwoLayers()
    {
        // The layers are added in order, so front is index 0 and back index 1.
        factory->builders[0] = [](TestLevel& level) {
            Layer* front = new Layer(0.0f);
            front->SetName("front");
            level.AddLayer(front);
            Layer* back = new Layer(1.0f);
            back->SetName("back");
            level.AddLayer(back);
        };
        StartGame();
        FirstFrame();
        // One more Frame after FirstFrame means tests begin from a level that has finished an
        // ordinary update.
        Frame();
    }
    Layer* Front() { return LayerAt(0); }
    Layer* Back() { return LayerAt(1); }
};

} // namespace

TEST_F(LayerQueues, AdoptionWaitsForTheNextUpdateOfTheLayer)
{
    StartTwoLayers();
    // Added by an object of the front layer: to the front layer it waits a
    // frame; to the later back layer it starts and updates in the same frame.
    Probe* spawner = new Probe("spawner");
    Front()->AddGameObject(spawner);
    Frame();
    Probe* same = new Probe("same");
    Probe* later = new Probe("later");
    // The behaviour clears itself first, so the two adds happen once, during the spawner's update
    // in the next frame.
    spawner->behaviour = [&](Probe& self) {
        self.behaviour = nullptr;
        Quillworks::Game::GetInstance()->GetCurrentLevel()->GetLayer(0)->AddGameObject(same);
        Quillworks::Game::GetInstance()->GetCurrentLevel()->GetLayer(1)->AddGameObject(later);
    };
    Log().Clear();
    Frame();
    EXPECT_EQ(0, Log().Count("start " + std::to_string(same->GetID())));
    EXPECT_EQ(1, Log().Count("start " + std::to_string(later->GetID())));
    EXPECT_EQ(1, Log().Count("update " + std::to_string(later->GetID())));
    // Queued objects are found by name at once, but not by id.
    EXPECT_EQ(same, Front()->GetGameObject("same"));
    EXPECT_EQ(nullptr, Front()->GetGameObjectById(same->GetID()));
    // One more frame lets front adopt same, after which the id lookup succeeds.
    Frame();
    EXPECT_EQ(1, Log().Count("start " + std::to_string(same->GetID())));
    EXPECT_EQ(same, Front()->GetGameObjectById(same->GetID()));
}

TEST_F(LayerQueues, AddedThenDestroyedBeforeTheUpdateStartsEndsAndNeverUpdates)
{
    StartTwoLayers();
    Probe* brief = new Probe("brief");
    Front()->AddGameObject(brief);
    const int id = brief->GetID();
    // The watch pointer keeps the object alive past its release, so its state can still be read.
    Core::Pointer<Probe> watch(brief);
    brief->Destroy();
    EXPECT_EQ(nullptr, Front()->GetGameObject("brief")) << "lookups stop finding it at once";
    Log().Clear();
    Frame();
    const std::string n = std::to_string(id);
    // Within one frame the object is started, ended and released, in that exact order, with no
    // update between.
    EXPECT_EQ((std::vector<std::string>{"start " + n, "end " + n, "release " + n}), Log().events);
    EXPECT_TRUE(watch->IsDestroyed());
    EXPECT_EQ(nullptr, watch->GetLayer());
    // A count of 1 means only watch still refers to the object.
    EXPECT_EQ(1, watch->GetRefCount()) << "the layer holds no reference any more";
}

TEST_F(LayerQueues, RequestsThatMustBeIgnored)
{
    StartTwoLayers();
    Core::Pointer<Probe> object(new Probe("x"));
    // Queue lengths are read before any Frame, while the object is only queued, so a layer counts
    // it as held from the moment of the add.
    Front()->AddGameObject(object.Get());
    Front()->AddGameObject(object.Get());
    Back()->AddGameObject(object.Get());
    EXPECT_EQ(1u, Front()->GetAdoptQueueLength()) << "a second add is ignored";
    EXPECT_EQ(0u, Back()->GetAdoptQueueLength()) << "an object in a layer is refused by another";
    Front()->AddGameObject(nullptr);
    Back()->RemoveGameObject(object.Get());
    EXPECT_EQ(0u, Back()->GetDropQueueLength()) << "removing from a layer that does not hold it";
    Frame();
    Core::Pointer<Probe> released(new Probe("released"));
    // ReleaseObject is called on an object never added; AddGameObject then refuses it.
    released->ReleaseObject();
    Front()->AddGameObject(released.Get());
    EXPECT_EQ(0u, Front()->GetAdoptQueueLength()) << "a released object is refused";
}

TEST_F(LayerQueues, RemovedTwiceEndsTwiceButReleasesOnce)
{
    StartTwoLayers();
    Probe* object = new Probe("twice");
    Front()->AddGameObject(object);
    Frame();
    const std::string n = std::to_string(object->GetID());
    // Both removals are queued; the drop step ends the object once per request but releases it
    // only once.
    Front()->RemoveGameObject(object);
    Front()->RemoveGameObject(object);
    Log().Clear();
    Frame();
    EXPECT_EQ(2, Log().Count("end " + n));
    EXPECT_EQ(1, Log().Count("release " + n));
}

TEST_F(LayerQueues, ObjectsUpdateInAscendingIdOrderWhateverTheOrderOfAddition)
{
    StartTwoLayers();
    Probe* older = new Probe("older");
    Probe* newer = new Probe("newer");
    // Newer is constructed after older and is expected to have the larger id. It is added first to
    // show that addition order does not decide update order.
    Front()->AddGameObject(newer);
    Front()->AddGameObject(older);
    Frame();
    // The first Frame adopts both, so the log is cleared and only the second frame's updates are
    // compared.
    Log().Clear();
    Frame();
    EXPECT_EQ((std::vector<std::string>{"update " + std::to_string(older->GetID()),
                                        "update " + std::to_string(newer->GetID())}),
              Log().events);
}

TEST_F(LayerQueues, StartAndEndHooksMayQueueMoreInTheSameStep)
{
    StartTwoLayers();
    // An object whose start adds another: adopted in the same adopt step.
    class Spawning : public Probe {
    public:
        Probe* child = nullptr;
        void OnStart() override
        {
            Probe::OnStart();
            GetLayer()->AddGameObject(child);
        }
        void OnEnd() override
        {
            Probe::OnEnd();
            // The check avoids a second destroy request for a child that is already marked.
            if (!child->IsDestroyRequested())
                child->Destroy();
        }
    };
    Spawning* parent = new Spawning();
    parent->child = new Probe("child");
    const std::string c = std::to_string(parent->child->GetID());
    Front()->AddGameObject(parent);
    Frame();
    // The child starts and updates in the same frame as the parent, so an add made during adoption
    // is taken in that same step.
    EXPECT_EQ(1, Log().Count("start " + c));
    EXPECT_EQ(1, Log().Count("update " + c));
    parent->Destroy();
    Log().Clear();
    Frame();
    EXPECT_EQ(1, Log().Count("end " + c)) << "dropped in the same drop step";
    EXPECT_EQ(1, Log().Count("release " + c));
}

TEST_F(LayerQueues, NameIndexAndTypedLookups)
{
    StartTwoLayers();
    Probe* probe = new Probe("a");
    // Three objects share the name a: a Probe and then an OtherProbe in front, and another Probe
    // in back.
    OtherProbe* other = new OtherProbe("a");
    Probe* inBack = new Probe("a");
    Front()->AddGameObject(probe);
    Front()->AddGameObject(other);
    Back()->AddGameObject(inBack);
    Frame();
    struct Row {
        const char* what;
        GameObject* found;
        GameObject* expected;
    };
    // Each row holds a lookup's result and the expected object; the row text is printed on a
    // mismatch.
    const Row rows[] = {
        {"first of the name in layer order", Quillworks::FindObject<Probe>("a"), probe},
        {"a derived class is skipped until it matches", Quillworks::FindObject<OtherProbe>("a"), other},
        {"a name only under another class", Quillworks::FindObject<OtherProbe>("nobody"), nullptr},
        {"by id in a later layer", Quillworks::FindObjectById<Probe>(inBack->GetID()), inBack},
        {"by id of another class", Quillworks::FindObjectById<OtherProbe>(probe->GetID()), nullptr},
        {"by an id nobody has", Quillworks::FindObjectById<Probe>(999), nullptr},
        {"exact type: the base does not match a derived object",
         Front()->GetGameObjectOfType(typeid(GameObject), "a"), nullptr},
        {"exact type", Front()->GetGameObjectOfType(typeid(OtherProbe), "a"), other},
        {"empty name is a name like any other", Quillworks::FindObject<Probe>(""), nullptr},
    };
    for (const Row& row : rows)
        EXPECT_EQ(row.expected, row.found) << row.what;

    std::vector<GameObject*> all;
    // The collected list follows layer order, then the order of addition within front.
    Quillworks::GetGameObjectsByName("a", all);
    EXPECT_EQ((std::vector<GameObject*>{probe, other, inBack}), all);

    // Renaming re-files the object; the old name's empty entry stays.
    inBack->SetName("b");
    EXPECT_EQ(inBack, Quillworks::FindObject<Probe>("b"));
    Back()->GetGameObjectsByName("a", all);
    EXPECT_TRUE(all.empty());
    // The old key is kept with no objects, so count finds it while GetGameObject returns null.
    EXPECT_EQ(1u, Back()->GetObjectsByName().count("a"));
    EXPECT_EQ(nullptr, Back()->GetGameObject("a"));
}

TEST_F(LayerQueues, RenamedAfterDestroyStaysOutOfTheNameIndex)
{
    StartTwoLayers();
    Probe* probe = new Probe("a");
    Front()->AddGameObject(probe);
    Frame();
    probe->Destroy();
    // Renaming after Destroy must not file the object under the new name, and two frames later
    // neither name finds it.
    probe->SetName("b");
    EXPECT_EQ(nullptr, Quillworks::FindObject<Probe>("b"));
    Frame(2);
    EXPECT_EQ(nullptr, Quillworks::FindObject<Probe>("b"));
    EXPECT_EQ(nullptr, Quillworks::FindObject<Probe>("a"));
}

TEST_F(LayerQueues, LookupsWithoutALevelFindNothing)
{
    StartGame();
    // out starts with three null entries to show the lookup clears the vector rather than
    // appending to it.
    std::vector<GameObject*> out(3, nullptr);
    Quillworks::GetGameObjectsByName("a", out);
    EXPECT_TRUE(out.empty());
    EXPECT_EQ(nullptr, Quillworks::FindObject<Probe>("a"));
    EXPECT_EQ(nullptr, Quillworks::FindObjectById<Probe>(0));
}

TEST_F(LayerQueues, LevelNumbersItsLayersAndFindsThemByNameAndIndex)
{
    StartTwoLayers();
    Layer* third = new Layer(2.0f);
    third->SetName("third");
    CurrentLevel()->AddLayer(third);
    // Indices follow the order layers were added, including a layer added after the game started.
    for (unsigned int i = 0; i < 3; ++i)
        EXPECT_EQ(static_cast<int>(i), LayerAt(i)->GetIndex());
    EXPECT_EQ(nullptr, CurrentLevel()->GetLayer(3));
    EXPECT_EQ(third, CurrentLevel()->GetLayerByName("third"));
    EXPECT_EQ(nullptr, CurrentLevel()->GetLayerByName("none"));
}

TEST_F(LayerQueues, CleanupReleasesEveryObjectOnceAndOnlyOnce)
{
    StartTwoLayers();
    Core::Pointer<Probe> kept(new Probe("kept"));
    Front()->AddGameObject(kept.Get());
    Frame();
    // The front layer is held here so it can be checked after the level lets go of it.
    Core::Pointer<Layer> layer(Front());
    CurrentLevel()->Cleanup();
    EXPECT_TRUE(kept->IsDestroyed());
    EXPECT_TRUE(layer->IsReleased());
    EXPECT_EQ(0u, CurrentLevel()->GetLayersCount());
    // A second Cleanup on the emptied level must not release kept again; the log shows a single
    // release.
    CurrentLevel()->Cleanup();
    EXPECT_EQ(1, Log().Count("release " + std::to_string(kept->GetID())));
}
