// The levels as the factory builds them from the content rows: the objects of
// each layer in row order, the HUD mark, the network gate on collision
// objects and bodies, the starting animation states and the classes that
// the game's lookups expect.
#include "tests/game/KELMIR_GameFlowFixture.h"

#include "collision/Collision_CollisionActor.h"
#include "collision/Collision_CollisionEngine.h"
#include "collision/dynamic/Collision_DynamicObject.h"
#include "engine/Engine_BitmapFont.h"
#include "engine/Engine_Text.h"
#include "framework/Quillworks_FindObject.h"
#include "renderer/Renderer_ITexture.h"
#include "framework/Quillworks_Layer.h"
#include "framework/Quillworks_Level.h"
#include "framework/Quillworks_NetworkLayer.h"
#include "framework/Quillworks_Sound.h"
#include "framework/Quillworks_Sprite.h"
#include "framework/Quillworks_Text.h"
#include "game/screens/KELMIR_CharSelectMouseClass.h"
#include "game/players/KELMIR_DozeroClass.h"
#include "game/screens/KELMIR_MainMenuMouseClass.h"
#include "game/screens/KELMIR_MenuDozeroClass.h"
#include "game/screens/KELMIR_MenuMouseClass.h"
#include "game/sound/KELMIR_MenuSoundClass.h"
#include "game/screens/KELMIR_MouseClass.h"
#include "game/content/KELMIR_MyGame.h"
#include "game/screens/KELMIR_SoundBarClass.h"
#include "game/sound/KELMIR_WarningSoundClass.h"
#include "game/screens/KELMIR_framerate_text.h"
#include "game/content/KELMIR_ContentSpecs.h"

#include <algorithm>
#include <fstream>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

namespace GameFlowTest {
namespace {

// A session that is up, hosted here or joined as a client; nothing is sent.
class FakeSession : public Quillworks::NetworkLayer {
public:
    // Shared by every FakeSession and read at call time by IsServer and GetLocalPlayerId, so it
    // must be set before Start builds the level; the collision test flips it between runs to
    // switch one factory between host and client.
    static bool host;
    // Has the factory signature that SetNetworkLayerFactory takes, so installing
    // &FakeSession::Make makes each later game open this session instead of none.
    static Quillworks::NetworkLayer* Make() { return new FakeSession(); }

    // Always true, so any game started while this factory is installed counts as a network game;
    // the collision test asserts IsNetworkGame() equals session != None on that basis.
    bool IsNetworkGame() const override { return true; }
    // Reads the static flag on each call, not once at construction, so the gate the factory asks
    // per sprite sees whatever host held when the level was built.
    bool IsServer() const override { return host; }
    bool Shutdown() override { return false; }
    void ResetPlayerKeyboards(float) override {}
    void Update(float) override {}
    void ClearBaseNetObjects() override {}
    // Reports success without sending anything, so builds that broadcast do not stall or fail.
    bool SendToAll(unsigned int, const void*, std::size_t, bool) override { return true; }
    // Host is player 1 and a client player 2, following the same static flag as IsServer.
    int GetLocalPlayerId() override { return host ? 1 : 2; }
    // Registration, removal and every lookup below answer false, null or 0, so the build finds no
    // players, devices or net objects to attach.
    bool AddNetObject(Quillworks::GameObject*, int, Quillworks::QuillPlayer*) override { return false; }
    bool RemoveNetObject(Quillworks::GameObject*) override { return false; }
    Quillworks::GameObject* FindBaseNetObject(const Core::String&) override { return nullptr; }
    Quillworks::QuillPlayer* QueryPlayer(int) override { return nullptr; }
    Quillworks::QuillPlayer* GetLocalPlayer() override { return nullptr; }
    int GetPlayerId(Quillworks::QuillPlayer*) override { return 0; }
    Input::Keyboard* GetPlayerKeyboard(Quillworks::QuillPlayer*) override { return nullptr; }
    Input::Mouse* GetPlayerMouse(Quillworks::QuillPlayer*) override { return nullptr; }
};
// Starts false, so the session is a client until a test sets it.
bool FakeSession::host = false;

// The objects a layer holds right after the build (queued, not yet
// adopted), in id order.
std::vector<Quillworks::GameObject*> Built(Quillworks::Layer* layer)
{
    // The name index can hold several objects under one name, as the three "static_level" texts of
    // the main HUD show, so every entry of every name is gathered before ordering.
    std::vector<Quillworks::GameObject*> out;
    for (const auto& entry : layer->GetObjectsByName())
        for (const auto& object : entry.second)
            out.push_back(object.Get());
    // The name index does not keep build order; ids do, since the HUD test checks that they run on
    // from the camera's with no gap. Sorting by id therefore restores the order in which the
    // builder made the objects.
    std::sort(out.begin(), out.end(), [](Quillworks::GameObject* a, Quillworks::GameObject* b) {
        return a->GetID() < b->GetID();
    });
    return out;
}

// The built objects of one kind, in build order.
template <class T>
std::vector<T*> BuiltAs(Quillworks::Layer* layer)
{
    // Keeps Built's order and uses dynamic_cast, so subclasses count as T: a MenuMouseClass or
    // SoundBarClass appears among the sprites at its build position, and index i lines up with row
    // i of the content table.
    std::vector<T*> out;
    for (Quillworks::GameObject* object : Built(layer))
        if (auto* typed = dynamic_cast<T*>(object))
            out.push_back(typed);
    return out;
}

// The names of a content layer in the order its builder makes them.
std::vector<std::string> RowNames(int level, int layer)
{
    // Layers above 1 have no content rows, so they yield no names; the layer test expects layer 2
    // to hold nothing but the camera.
    std::vector<std::string> names;
    if (layer > 1)
        return names;
    // The order below (texts, then sounds, then sprites, then particles) is the order in which the
    // builder makes a layer's objects. The layer test compares it name by name against the id
    // order of the built layer, so reordering either side breaks it.
    const Content::LayerSpec l = Content::Layer(level, layer);
    for (int i = 0; i < l.textCount; ++i)
        names.push_back(l.texts[i].name);
    for (int i = 0; i < l.soundCount; ++i)
        names.push_back(l.sounds[i].name);
    for (int i = 0; i < l.spriteCount; ++i)
        names.push_back(l.sprites[i].name);
    for (int i = 0; i < l.particleCount; ++i)
        names.push_back(l.particles[i].name);
    return names;
}

// Only sprites and texts carry a HUD mark; any other object reports false. A subclass of either is
// still found by the casts.
bool HudMarked(Quillworks::GameObject* object)
{
    if (auto* sprite = dynamic_cast<Quillworks::Sprite*>(object))
        return sprite->IsHUDObject();
    if (auto* text = dynamic_cast<Quillworks::Text*>(object))
        return text->IsHUDObject();
    return false;
}

} // namespace

// Covers all four levels and three layers. The names must match the rows exactly and in order, and
// the HUD mark must sit on drawn objects of layer 0 and nowhere else.
TEST_F(GameFlow, LayersHoldTheirObjectsInRowOrderWithTheHudMarkOnlyOnLayerZero)
{
    // Each level gets a fresh Start and an EndGame at the end of the pass, so no level sees
    // objects from the one before.
    for (int level = 0; level < 4; ++level) {
        Start(level);
        ASSERT_NE(Level(), nullptr);
        for (unsigned int layer = 0; layer < 3; ++layer) {
            const std::vector<Quillworks::GameObject*> objects = Built(Level()->GetLayer(layer));
            std::vector<std::string> names;
            for (Quillworks::GameObject* object : objects) {
                // The camera has no content row; skipping it leaves layer 2 expected to match the
                // empty list RowNames gives for it.
                if (layer == 2 && object->GetName().compare("camera0") == 0)
                    continue;
                names.push_back(object->GetName().c_str());
                // Sounds get no HUD call wherever they lie.
                const bool drawn = dynamic_cast<Quillworks::Sprite*>(object) || dynamic_cast<Quillworks::Text*>(object);
                // A sound on layer 0 is expected unmarked, because HudMarked returns false for
                // anything that is neither a sprite nor a text.
                EXPECT_EQ(HudMarked(object), layer == 0 && drawn)
                    << level << "_" << layer << " " << object->GetName().c_str();
            }
            EXPECT_EQ(names, RowNames(level, int(layer))) << "level " << level << " layer " << layer;
        }
        EndGame();
    }
}

TEST_F(GameFlow, MainLevelHudShowsTheFirstPlayersTextsAndNoneOfThePauseMenu)
{
    // Level 0 is the main level. Only texts that are visible right after the build are collected,
    // in id order.
    Start(0);
    std::vector<std::string> shown;
    for (Quillworks::GameObject* object : Built(Level()->GetLayer(0)))
        if (dynamic_cast<Quillworks::Text*>(object) && object->GetVisible())
            shown.push_back(object->GetName().c_str());
    // The twelve rows marked shown in kHudTexts, in their row order. "static_level" appears three
    // times because three rows share that name. The second player's texts, the kill counts and
    // framerate_txt are hidden and stay out.
    const std::vector<std::string> want = {"p1bomb",       "p1health",     "gameTimer_txt", "levelTimer_txt",
                                           "gameLevel_txt", "p1exp",        "static_level",  "static_level",
                                           "static_level",  "fillertext",   "helptext",      "p1_info_txt"};
    EXPECT_EQ(shown, want);
}

// The gate is asked afresh for each sprite: no session or a hosted one builds
// every collision object and body, a client builds none; all else is equal.
TEST_F(GameFlow, CollisionObjectsAndBodiesAreMadeOnlyWithoutASessionOrOnItsHost)
{
    // The factory in place before the test is saved so it can be put back at the end; otherwise
    // later tests would keep building with FakeSession.
    const Quillworks::NetworkLayerFactory installed = Quillworks::GetNetworkLayerFactory();
    // Expected counts per level for layers 0 and 1. For example, level 0 layer 0 has 13 collision
    // objects: the twelve Box buttons of kHudSprites plus the BoxNotIdle mouse cursor. No HUD
    // object has a body.
    const struct {
        int level;
        int collisions[2], bodies[2]; // layers 0 and 1
    } levels[] = {
        {0, {13, 30}, {0, 19}},
        {1, {14, 0}, {0, 3}},
        {2, {23, 0}, {0, 0}},
        {3, {0, 0}, {0, 0}},
    };
    enum Session { None, Host, Client };
    // Every session kind builds every level, so the gate is checked on all four levels for none,
    // host and client.
    for (Session session : {None, Host, Client}) {
        // Set before Start, because IsServer reads the flag when the build asks the gate.
        FakeSession::host = session == Host;
        // A null factory means no session, and the game then reports no network game.
        Quillworks::SetNetworkLayerFactory(session == None ? nullptr : &FakeSession::Make);
        for (const auto& c : levels) {
            Start(c.level);
            ASSERT_EQ(game->IsNetworkGame(), session != None);
            for (int layer = 0; layer < 2; ++layer) {
                // Per-layer tallies: collision objects, physics bodies, sprites, and sprites that
                // hold an actor index of 0 or more.
                int collisions = 0, bodies = 0, sprites = 0, indexed = 0;
                for (Quillworks::GameObject* object : Built(Level()->GetLayer(unsigned(layer)))) {
                    auto* sprite = dynamic_cast<Quillworks::Sprite*>(object);
                    collisions += object->GetCollisionObject() ? 1 : 0;
                    // A physics id other than 0 marks an object that was given a body.
                    bodies += object->GetPhysicsId() != 0 ? 1 : 0;
                    sprites += sprite ? 1 : 0;
                    indexed += sprite && sprite->GetCollisionActorIndex() >= 0 ? 1 : 0;
                }
                // Multiplier on the table: a client expects 0 of everything, while no session or a
                // host expects the full counts.
                const int want = session == Client ? 0 : 1;
                EXPECT_EQ(collisions, want * c.collisions[layer]) << session << " " << c.level << "_" << layer;
                EXPECT_EQ(bodies, want * c.bodies[layer]) << session << " " << c.level << "_" << layer;
                // The actor index is set whether or not the gate lets the collision object be
                // built, so even on a client every sprite carries one.
                EXPECT_EQ(indexed, sprites) << "every sprite names its actor, gate or not";
            }
            EndGame();
        }
    }
    // Puts back the factory saved at the start.
    Quillworks::SetNetworkLayerFactory(installed);
}

// Playing false rewinds to frame 0, so the starting frame must be set after
// it; these sprites show a still frame the game relies on.
TEST_F(GameFlow, StillFramesAndPlayingStatesAsTheBuildLeavesThem)
{
    // Cases are grouped by level so that each level starts once. Each row gives the starting
    // frame, the playing and looping flags and the horizontal flip for one named sprite.
    const struct {
        int level;
        const char* name;
        int frame;
        bool playing, loop, flipped;
    } cases[] = {
        {0, "hudsmiley1", 3, false, false, false},  {0, "hudsmiley2", 3, false, false, true},
        {0, "bar2", 0, true, true, true},           {0, "warning", 0, true, true, false},
        {0, "dozero1", 0, false, false, false},     {0, "mquadripectoral", 0, false, true, false},
        {1, "msmiley1", 3, false, false, false},    {1, "msmiley3", 3, false, false, false},
        {1, "mousecursor", 0, true, true, false},   {1, "newgamebutton", 0, false, false, false},
        {2, "uldraholder", 3, false, false, false}, {2, "torvinattack", 4, false, false, false},
        {2, "flame3", 1, false, false, false},      {2, "flame7", 1, false, false, false},
        {2, "flame4", 0, false, false, false},      {2, "p1arrow", 0, true, true, false},
        {3, "whitescreen", 0, true, true, false},
    };
    // -1 matches no level, so the first case always starts its level. Later cases start a new game
    // only when the level changes.
    int level = -1;
    for (const auto& c : cases) {
        if (c.level != level) {
            EndGame();
            Start(c.level);
            level = c.level;
        }
        // Looked up by name as a Sprite in the running game. A name missing from this level fails
        // the ASSERT instead of being dereferenced.
        auto* sprite = Quillworks::FindObject<Quillworks::Sprite>(c.name);
        ASSERT_NE(sprite, nullptr) << c.name;
        // Each listed sprite starts on its first animation, so the expected frame is counted
        // within animation 0.
        EXPECT_EQ(sprite->GetCurrentAnimationIndex(), 0) << c.name;
        EXPECT_EQ(sprite->GetCurrentFrameIndex(), c.frame) << c.name;
        EXPECT_EQ(sprite->IsPlaying(), c.playing) << c.name;
        EXPECT_EQ(sprite->GetLoop(), c.loop) << c.name;
        EXPECT_EQ(sprite->GetFlipHorizontal(), c.flipped) << c.name;
        EXPECT_FALSE(sprite->GetFlipVertical()) << c.name;
    }
}

namespace {
// Wraps a typed lookup in a plain function, so one table of function pointers can ask for
// different classes name by name.
template <class T>
bool FoundAs(const char* name)
{
    return Quillworks::FindObject<T>(name) != nullptr;
}
} // namespace

// The game finds these objects with typed lookups; an object built as the
// plain framework class under the same name is not found.
TEST_F(GameFlow, ObjectsAreBuiltAsTheClassesTheirLookupsAsk)
{
    // Each case names a level, an object and the typed lookup the game uses for it. The lookup
    // fails if the object was built as a plain Sprite or Sound under that name.
    const struct {
        int level;
        const char* name;
        bool (*found)(const char*);
    } cases[] = {
        {0, "mmenuselectsound", FoundAs<MenuSoundClass>},
        {0, "mmenubacksound", FoundAs<MenuSoundClass>},
        {0, "mwarningsound", FoundAs<WarningSoundClass>},
        {0, "framerate_txt", FoundAs<framerate_text>},
        {0, "soundbar", FoundAs<SoundBarClass>},
        {0, "hudmousecursor", FoundAs<MenuMouseClass>},
        {0, "mouse", FoundAs<MouseClass>},
        {0, "dozero1", FoundAs<DozeroClass>},
        {1, "mmenuselectsound", FoundAs<MenuSoundClass>},
        {1, "mmenuvalidatesound", FoundAs<MenuSoundClass>},
        {1, "mmenubacksound", FoundAs<MenuSoundClass>},
        {1, "mousecursor", FoundAs<MainMenuMouseClass>},
        {1, "soundbar", FoundAs<SoundBarClass>},
        {1, "msmiley2", FoundAs<MenuDozeroClass>},
        {2, "mmenuselectsound", FoundAs<MenuSoundClass>},
        {2, "mmenuvalidatesound", FoundAs<MenuSoundClass>},
        {2, "mmenubacksound", FoundAs<MenuSoundClass>},
        {2, "mousecursor", FoundAs<CharSelectMouseClass>},
        {2, "soundbar", FoundAs<SoundBarClass>},
    };
    // Same level grouping as the still-frame test: -1 forces the first Start, and a new level ends
    // the previous game first.
    int level = -1;
    for (const auto& c : cases) {
        if (c.level != level) {
            EndGame();
            Start(c.level);
            level = c.level;
        }
        EXPECT_TRUE(c.found(c.name)) << "level " << c.level << ": " << c.name;
    }
}

} // namespace GameFlowTest

namespace GameFlowTest {

// The game frees the actors at every switch and the factory builds them
// anew; a sprite of the new level must point into the new build, at the
// frame of its own index, animation and frame.
TEST_F(GameFlow, AfterEachSwitchEverySpriteCollidesWithTheActorOfItsIndexFromThatBuild)
{
    // Starts on level 3 and runs one frame, then switches by name. "Menu" and "level0" are each
    // visited twice, so a second build of a level must also point at actors from its own build,
    // not from the first.
    Start(3);
    Frame();
    for (const char* next : {"Menu", "CharSelect", "level0", "Menu", "level0"}) {
        game->GoToLevel(Core::String(next));
        // The switch has taken effect by the end of this frame; the next line asserts the current
        // level's name before anything is checked.
        Frame();
        ASSERT_EQ(Level()->GetName().compare(next), 0);
        // The actors from this switch's build. All 87 must be present after every switch, and
        // sprite indices are checked against this range.
        const std::vector<Collision2D::CollisionActor*> actors = game->GetCollisionAssets();
        ASSERT_EQ(actors.size(), 87u);
        int checked = 0;
        // Walks every layer, not only 0 and 1, and skips objects that are not sprites or have no
        // collision object.
        for (unsigned int layer = 0; layer < Level()->GetLayersCount(); ++layer) {
            for (const auto& entry : Level()->GetLayer(layer)->GetObjectsById()) {
                auto* sprite = dynamic_cast<Quillworks::Sprite*>(entry.second.Get());
                if (!sprite || !sprite->GetCollisionObject())
                    continue;
                // An index outside 0 to 86 would read past the actor list, so it stops the test
                // before indexing.
                const int index = sprite->GetCollisionActorIndex();
                ASSERT_GE(index, 0) << next << " " << sprite->GetName().c_str();
                ASSERT_LT(index, 87) << next << " " << sprite->GetName().c_str();
                // The box's current frame must be the frame the actor of this build gives for the
                // sprite's current animation and frame. A frame kept from an earlier build would
                // not match.
                EXPECT_EQ(sprite->GetCollisionObject()->GetCurrentCollisionFrame(),
                          actors[std::size_t(index)]->GetFrame(sprite->GetCurrentAnimationIndex(),
                                                               sprite->GetCurrentFrameIndex()))
                    << next << " " << sprite->GetName().c_str();
                ++checked;
            }
        }
        // Guards against a pass that checks nothing, for example if no sprite on the level had a
        // collision object.
        EXPECT_GT(checked, 0) << next;
    }
}

} // namespace GameFlowTest

namespace GameFlowTest {
namespace {
// Width and height from a PNG's header chunk; false when it is no PNG.
bool PngSize(const std::string& path, int& width, int& height)
{
    // Binary mode, so the header bytes are read unchanged on every platform.
    std::ifstream in(path, std::ios::binary);
    // A PNG begins with an 8-byte signature, then the IHDR chunk's 4-byte length and 4-byte type,
    // then width at bytes 16 to 19 and height at 20 to 23. Twenty-four bytes cover exactly that
    // much.
    unsigned char b[24] = {};
    // A file shorter than 24 bytes fails the read. Otherwise only signature bytes 1 to 3 are
    // checked for the letters P, N, G.
    if (!in.read(reinterpret_cast<char*>(b), sizeof(b)) || b[1] != 'P' || b[2] != 'N' || b[3] != 'G')
        return false;
    // Big-endian width. For example, bytes 00 00 05 00 give 5 << 8 = 1280, the tutorial floor's
    // width.
    width = int(unsigned(b[16]) << 24 | unsigned(b[17]) << 16 | unsigned(b[18]) << 8 | b[19]);
    // Height, decoded the same way. For example, 00 00 03 C0 give 3 * 256 + 192 = 960.
    height = int(unsigned(b[20]) << 24 | unsigned(b[21]) << 16 | unsigned(b[22]) << 8 | b[23]);
    return true;
}
} // namespace

// Each animation cuts its picture by the row's columns and rows, has one
// frame of 1 s per delay, and answers to its image's stem, which is how the
// game classes select it.
TEST_F(GameFlow, SpriteAnimationsAreCutByTheirGridsAndSelectedByTheirImageNames)
{
    // For each level and content layer, every sprite is paired with its row by build order and
    // checked against the picture file it cuts.
    for (int level = 0; level < 4; ++level) {
        Start(level);
        const std::string resources = std::string(game->GetDirectory().c_str()) + "/Resources/";
        for (int layer = 0; layer < 2; ++layer) {
            const Content::LayerSpec rows = Content::Layer(level, layer);
            const std::vector<Quillworks::Sprite*> sprites = BuiltAs<Quillworks::Sprite>(Level()->GetLayer(unsigned(layer)));
            // If the counts differed, pairing sprite i with row i would compare the wrong objects,
            // so the test stops here.
            ASSERT_EQ(int(sprites.size()), rows.spriteCount);
            for (int i = 0; i < rows.spriteCount; ++i) {
                const Content::SpriteSpec& row = rows.sprites[i];
                Quillworks::Sprite* sprite = sprites[std::size_t(i)];
                // A game without the tutorial leaves the tutorial's floor
                // without animation (see TheTutorialFloorLoadsOnlyWithTheTutorial).
                const int animations = std::string(row.name) == "tutorial_background" ? 0 : row.animationCount;
                ASSERT_EQ(sprite->GetAnimationsCount(), animations) << row.name;
                for (int a = 0; a < animations; ++a) {
                    const Content::AnimationSpec& anim = row.animations[a];
                    const std::string what = std::string(row.name) + " " + anim.image;
                    int width = 0, height = 0;
                    ASSERT_TRUE(PngSize(resources + "Animations/" + anim.image + ".png", width, height)) << what;
                    // The frame size times the grid must give back the picture size. For example,
                    // a 2 by 2 button sheet 200 pixels wide needs frames 100 pixels wide.
                    EXPECT_EQ(sprite->GetFrameWidth(a) * anim.columns, width) << what;
                    EXPECT_EQ(sprite->GetFrameHeight(a) * anim.rows, height) << what;
                    // The frame count is taken from the row, not from columns times rows, since
                    // grids can hold fewer frames than cells (a 2 by 2 button has 3).
                    EXPECT_EQ(sprite->GetFramesCount(a), anim.frames) << what;
                    for (int k = 0; k < anim.frames; ++k)
                        EXPECT_FLOAT_EQ(sprite->GetFrameDelay(a, k), 1.0f) << what << " frame " << k;
                    // Selects by the image's stem, the way game classes switch animations; it must
                    // land on index a, the position the row gave this animation.
                    sprite->SetCurrentAnimationName(Core::String(anim.image), false);
                    EXPECT_EQ(sprite->GetCurrentAnimationIndex(), a) << what;
                }
            }
        }
        EndGame();
    }
}

} // namespace GameFlowTest

namespace GameFlowTest {

// Every sound master loads its own WAV file (the menu and the character
// selection their own copies of the menu sounds) with the fixed settings;
// only the menu sounds and the boss warning play relative to the listener.
TEST_F(GameFlow, SoundMastersLoadTheirOwnFilesWithTheFixedSettings)
{
    // Per level: the file-name suffix each sound master expects and how many sounds the level
    // holds. Level 3 is not listed, so its sounds go unchecked.
    const struct {
        int level;
        const char* suffix;
        int count;
    } levels[] = {{0, ".wav", 26}, {1, "_0.wav", 3}, {2, "_1.wav", 3}};
    for (const auto& c : levels) {
        Start(c.level);
        int count = 0;
        // Sounds are counted over all three layers, so the per-level count covers the whole level.
        for (unsigned int layer = 0; layer < 3; ++layer) {
            for (Quillworks::GameObject* object : Built(Level()->GetLayer(layer))) {
                auto* sound = dynamic_cast<Quillworks::Sound*>(object);
                if (!sound)
                    continue;
                ++count;
                const std::string name = sound->GetName().c_str();
                SCOPED_TRACE(name);
                const std::string file = sound->GetFileName().c_str();
                // The file must end in the sound's name plus the level's suffix. For example,
                // "mmenubacksound" on level 1 must end in "mmenubacksound_0.wav".
                const std::string want = name + c.suffix;
                // Leaves room for the separator before the name, which is read next. A file name
                // no longer than the expected tail stops the test here.
                ASSERT_GE(file.size(), want.size() + 1);
                EXPECT_EQ(file.substr(file.size() - want.size()), want);
                // The character just before the name must be a path separator of either style, so
                // "xmmenubacksound.wav" would not pass for "mmenubacksound".
                const char separator = file[file.size() - want.size() - 1];
                EXPECT_TRUE(separator == '/' || separator == '\\') << file;
                EXPECT_NE(sound->GetSoundData(), nullptr) << "the file is there and reads";
                const bool warning = name == "mwarningsound";
                // Relative playback is for the warning and for any name starting with "mmenu". A
                // name shorter than five characters simply compares unequal.
                const bool relative = warning || name.compare(0, 5, "mmenu") == 0;
                // Mode 0 is expected for relative sounds and 1 for all others.
                EXPECT_EQ(sound->GetMode(), relative ? 0 : 1);
                EXPECT_FLOAT_EQ(sound->GetIntensity(), 400.0f);
                EXPECT_FALSE(sound->GetLooping());
                EXPECT_FLOAT_EQ(sound->GetSplit(), 0.0f);
                // Only the warning differs from the shared settings, with volume 0.3 and pitch
                // 1.02; every other sound has 1 for both.
                EXPECT_FLOAT_EQ(sound->GetVolume(), warning ? 0.3f : 1.0f);
                EXPECT_FLOAT_EQ(sound->GetPitch(), warning ? 1.02f : 1.0f);
                EXPECT_FALSE(sound->IsPlaying()) << "nothing plays while the level is built";
            }
        }
        EXPECT_EQ(count, c.count) << c.level;
        EndGame();
    }
}

} // namespace GameFlowTest

namespace GameFlowTest {

// A text whose font path is wrong loads no metrics and draws nothing; every
// text of every level shows its row's string in a font that has a glyph for
// each of its characters.
TEST_F(GameFlow, EveryTextShowsItsStringInAFontThatLoaded)
{
    for (int level = 0; level < 4; ++level) {
        Start(level);
        for (int layer = 0; layer < 2; ++layer) {
            const Content::LayerSpec rows = Content::Layer(level, layer);
            const std::vector<Quillworks::Text*> texts = BuiltAs<Quillworks::Text>(Level()->GetLayer(unsigned(layer)));
            // Texts are paired with rows by build order, as the sprite test does, so the counts
            // must agree first.
            ASSERT_EQ(int(texts.size()), rows.textCount);
            for (int i = 0; i < rows.textCount; ++i) {
                const Content::TextSpec& row = rows.texts[i];
                SCOPED_TRACE(row.name);
                Quillworks::Text* text = texts[std::size_t(i)];
                EXPECT_EQ(std::string(text->GetText().c_str()), row.text);
                // The font comes from the engine-side text object. A null font stops the case
                // before its metrics are read.
                const Core::Pointer<Engine::BitmapFont> font = text->GetEngineText()->GetFont();
                ASSERT_NE(font.Get(), nullptr);
                // A positive cell size shows that the font's metrics loaded, which the comment
                // above ties to a correct font path.
                EXPECT_GT(font->GetCellSize(), 0) << row.font;
                ASSERT_NE(font->GetTexture().Get(), nullptr) << row.font;
                EXPECT_GT(font->GetTexture()->GetWidth(), 0) << row.font;
                // Walks the row's own string. Newlines and spaces are skipped, and every other
                // character must have a glyph with a positive advance. For example, "Press
                // Enter\nto join!" checks P, r, e, s and so on, through to the '!'.
                for (const char* c = row.text; *c; ++c) {
                    if (*c != '\n' && *c != ' ') {
                        EXPECT_GT(font->GetGlyph(*c).advance, 0) << row.font << " '" << *c << "'";
                    }
                }
            }
        }
        EndGame();
    }
}

} // namespace GameFlowTest

namespace GameFlowTest {
namespace {

// The main level's HUD as the game's other classes expect to find it, row by
// row, written down from the layout and not from the content tables, so a
// slip in either the tables or the factory shows here.
struct HudAnim {
    // One animation as the layout gives it: the image stem, the grid it is cut by, and how many of
    // the grid's cells are frames.
    const char* image;
    int columns, rows, frames;
};

enum HudCollision { NoBox, Box, BoxNotIdle };

struct HudSpriteRow {
    const char* name;
    // Compared with GetClassName, so a row built as the wrong class fails even under the right
    // name.
    const char* className;
    // Up to three animations. Unused entries are zero-filled by the aggregate initialiser, so a
    // null image ends the list, which is how the test counts them.
    HudAnim anims[3];
    // Index into the game's 87 collision actors; rows sharing a picture share an actor, such as
    // the three YESYES buttons on 12.
    int actor;
    float x, y, z;
    bool shown, playing, loop;
    // The frame index the sprite starts on; the two HUD smileys start on 3.
    int frame;
    bool flipped;
    // One scale is used for both axes.
    float opacity, scale;
    HudCollision collision;
};

// A single-frame picture: a 1 by 1 grid with 1 frame.
#define KELMIR_ONE(image) {{image, 1, 1, 1}}
// A button sheet: a 2 by 2 grid holding 3 frames.
#define KELMIR_BUTTON(image) {{image, 2, 2, 3}}
// The three faces the HUD smileys can show. The third is cut 4 by 3 into 10 frames, the other two
// 3 by 3 into 9.
#define KELMIR_FACES {{"CS_DOZERO", 3, 3, 9}, {"MATH_DOZERO", 3, 3, 9}, {"ART_DOZERO", 4, 3, 10}}

// The 37 HUD sprites in build order. They follow the 31 texts on layer 0, so sprite i is object 31
// + i of the layer.
const HudSpriteRow kHudSprites[] = {
    {"bar1", "Quillworks::Sprite", KELMIR_ONE("PLAYERBAR"), 0, -375, 290, -0.4f, true, true, true, 0, false, 1, 1, NoBox},
    {"bar2", "Quillworks::Sprite", KELMIR_ONE("PLAYERBAR"), 0, 370, 290, -0.4f, true, true, true, 0, true, 1, 1, NoBox},
    {"bomb_bar1", "Quillworks::Sprite", KELMIR_ONE("BOMBBAR"), 1, -332, 262, -0.3f, true, true, true, 0, false, 1, 1, NoBox},
    {"health_bar2", "Quillworks::Sprite", KELMIR_ONE("HEALTH_BAR"), 2, 324, 302, -0.3f, false, true, true, 0, false, 1, 1, NoBox},
    {"exp_bar2", "Quillworks::Sprite", KELMIR_ONE("EXP_BAR"), 3, 324, 282, -0.3f, false, true, true, 0, false, 1, 1, NoBox},
    {"bomb_bar2", "Quillworks::Sprite", KELMIR_ONE("BOMBBAR"), 1, 324, 262, -0.3f, false, true, true, 0, false, 1, 1, NoBox},
    {"health_bar1", "Quillworks::Sprite", KELMIR_ONE("HEALTH_BAR"), 2, -332, 302, -0.3f, true, true, true, 0, false, 1, 1, NoBox},
    {"exp_bar1", "Quillworks::Sprite", KELMIR_ONE("EXP_BAR"), 3, -332, 282, -0.3f, true, true, true, 0, false, 1, 1, NoBox},
    {"hudsmiley1", "Quillworks::Sprite", KELMIR_FACES, 4, -450, 318, -0.3f, true, false, false, 3, false, 1, 1, NoBox},
    {"hudsmiley2", "Quillworks::Sprite", KELMIR_FACES, 4, 440, 318, -0.3f, false, false, false, 3, true, 1, 1, NoBox},
    {"warning", "Quillworks::Sprite", KELMIR_ONE("WARNING"), 5, 0, 200, -0.12f, false, true, true, 0, false, 1, 1, NoBox},
    {"pausemenu", "Quillworks::Sprite", KELMIR_ONE("PAUSEMENU"), 6, -6, 0, -0.11f, false, false, false, 0, false, 1, 1, NoBox},
    {"winscreen", "Quillworks::Sprite", KELMIR_ONE("WINSCREEN"), 7, -6, 0, -0.09f, false, false, false, 0, false, 0.9f, 1, NoBox},
    {"losescreen", "Quillworks::Sprite", KELMIR_ONE("LOSESCREEN"), 8, -6, 0, -0.09f, false, false, false, 0, false, 0.9f, 1,
     NoBox},
    {"quitbutton", "Quillworks::Sprite", KELMIR_BUTTON("SMALLQUITBUTTON"), 9, 308, -190, -0.08f, false, false, false, 0, false, 1,
     1, Box},
    {"returnbutton", "Quillworks::Sprite", KELMIR_BUTTON("RETURNBUTTON"), 10, -21, -181, -0.08f, false, false, false, 0, false, 1,
     1, Box},
    {"savebutton", "Quillworks::Sprite", KELMIR_BUTTON("SMALLSAVE"), 11, -171, -187, -0.08f, false, false, false, 0, false, 1, 1,
     Box},
    {"returnyesbutton", "Quillworks::Sprite", KELMIR_BUTTON("YESYES"), 12, -61, -257, -0.08f, false, false, false, 0, false, 1, 1,
     Box},
    {"returnnobutton", "Quillworks::Sprite", KELMIR_BUTTON("NONO"), 13, -1, -249, -0.08f, false, false, false, 0, false, 1, 1,
     Box},
    {"fullscreenbutton", "Quillworks::Sprite", KELMIR_BUTTON("FULLSCREEN"), 14, 129, -193, -0.08f, false, false, false, 0, false,
     1, 1, Box},
    {"quityesbutton", "Quillworks::Sprite", KELMIR_BUTTON("YESYES"), 12, 257, -257, -0.08f, false, false, false, 0, false, 1, 1,
     Box},
    {"quitnobutton", "Quillworks::Sprite", KELMIR_BUTTON("NONO"), 13, 317, -249, -0.08f, false, false, false, 0, false, 1, 1,
     Box},
    {"trashkillcount", "Quillworks::Sprite", KELMIR_ONE("GEO_DEAD"), 15, -351, 135, -0.08f, false, false, false, 0, false, 1, 1,
     NoBox},
    {"quadkillcount", "Quillworks::Sprite", KELMIR_ONE("QUAD_DEAD"), 16, -349, 27, -0.08f, false, false, false, 0, false, 1, 1,
     NoBox},
    {"exyourkillcount", "Quillworks::Sprite", KELMIR_ONE("EXYOUR_DEFAULT"), 17, -350, -80, -0.08f, false, false, false, 0, false,
     1, 1, NoBox},
    {"andkillcount", "Quillworks::Sprite", KELMIR_ONE("AND_DEFAULT"), 18, -74, 136, -0.08f, false, false, false, 0, false, 1, 1,
     NoBox},
    {"exyournotkillcount", "Quillworks::Sprite", KELMIR_ONE("EXYOURNOT_DEFAULT"), 19, -73, 28, -0.08f, false, false, false, 0,
     false, 1, 1, NoBox},
    {"andnotkillcount", "Quillworks::Sprite", KELMIR_ONE("ANDNOT_DEFAULT"), 20, -72, -78, -0.08f, false, false, false, 0, false, 1,
     1, NoBox},
    {"displayachievement", "Quillworks::Sprite", {{"ACHIEVEMENT1", 2, 1, 2}}, 21, 245, 30, -0.08f, false, false, false, 0, false,
     1, 1.5f, NoBox},
    {"restartbutton", "Quillworks::Sprite", KELMIR_BUTTON("RESTART"), 22, -278, -189, -0.08f, false, false, false, 0, false, 1, 1,
     Box},
    {"restartyesbutton", "Quillworks::Sprite", KELMIR_BUTTON("YESYES"), 12, -316, -257, -0.08f, false, false, false, 0, false, 1,
     1, Box},
    {"restartnobutton", "Quillworks::Sprite", KELMIR_BUTTON("NONO"), 13, -251, -249, -0.08f, false, false, false, 0, false, 1, 1,
     Box},
    {"resumebutton", "Quillworks::Sprite", KELMIR_BUTTON("RESUMEBUTTON"), 23, -322, -188, -0.08f, false, false, false, 0, false, 1,
     1, Box},
    {"gamesaved", "Quillworks::Sprite", KELMIR_ONE("GAMESAVED"), 24, -202, -253, 0, false, false, false, 0, false, 1, 1, NoBox},
    {"hudmousecursor", "MenuMouseClass", KELMIR_ONE("MOUSECURSOR"), 25, 0, 0, 0, false, false, false, 0, false, 1, 1,
     BoxNotIdle},
    {"soundbarbound", "Quillworks::Sprite", KELMIR_ONE("SOUNDBARBOUND"), 26, 0, -349, 0, false, false, false, 0, false, 1, 1,
     NoBox},
    {"soundbar", "SoundBarClass", KELMIR_ONE("SOUNDBAR"), 27, 0, -349, 0, false, false, false, 0, false, 1, 1, NoBox},
};

#undef KELMIR_ONE
#undef KELMIR_BUTTON
#undef KELMIR_FACES

struct HudTextRow {
    const char* name;
    const char* font;
    const char* text;
    float x, y;
    bool shown;
    // z is the draw order, checked against GetZOrder.
    float z;
};

// The 31 HUD texts in build order; they come first on layer 0, ahead of every sprite.
const HudTextRow kHudTexts[] = {
    {"p1bomb", "STATUS_FONT", "p1bomb", -360, 253, true, -0.2f},
    {"p2bomb", "STATUS_FONT", "p2bomb", 290, 253, false, -0.2f},
    {"p1health", "STATUS_FONT", "p1health", -360, 293, true, -0.2f},
    {"gameTimer_txt", "STATUS_FONT", "0g", 47, 280, true, -0.2f},
    {"levelTimer_txt", "STATUS_FONT", "0", 47, 240, true, -0.2f},
    {"gameLevel_txt", "STATUS_FONT", "1", 47, 320, true, -0.2f},
    {"p2health", "STATUS_FONT", "p2health", 290, 293, false, -0.2f},
    {"p1exp", "STATUS_FONT", "p1exp", -360, 273, true, -0.2f},
    {"p2exp", "STATUS_FONT", "p2exp", 290, 273, false, -0.2f},
    {"static_level", "STATUS_FONT", "Current Level:\n", -71, 320, true, -0.2f},
    {"static_level", "STATUS_FONT", "Time to next Level:\n", -108, 280, true, -0.2f},
    {"static_level", "STATUS_FONT", "Current time:\n", -67, 240, true, -0.2f},
    {"fillertext", "STATUS_FONT", "Press Enter\nto join!", 269, 286, true, -0.2f},
    {"trashkillcounttxt", "STATUS_FONT", "Geometrash Kill Count", -301, 167, false, -0.08f},
    {"quadkillcounttxt", "STATUS_FONT", " Quadripectoral Kill Count", -322, 67, false, -0.08f},
    {"exyourkillcounttxt", "STATUS_FONT", "Exyour Kill Count", -299, -51, false, -0.08f},
    {"andkillcounttxt", "STATUS_FONT", "And Kill Count", -35, 168, false, -0.08f},
    {"exyournotkillcounttxt", "STATUS_FONT", "Exyournot Kill Count", -55, 68, false, -0.08f},
    {"andnotkillcounttxt", "STATUS_FONT", "Andnot Kill Count", -40, -50, false, -0.08f},
    {"trashcount", "STATUS_FONT", "0 killed", -258, 129, false, -0.08f},
    {"quadcount", "STATUS_FONT", "0 killed", -258, 20, false, -0.08f},
    {"exyourcount", "STATUS_FONT", "0 killed", -258, -95, false, -0.08f},
    {"andcount", "STATUS_FONT", "0 killed", -16, 129, false, -0.08f},
    {"exyournotcount", "STATUS_FONT", "0 killed", -16, 19, false, -0.08f},
    {"andnotcount", "STATUS_FONT", "0 killed", -16, -93, false, -0.08f},
    {"achievementtxt", "STATUS_FONT", "Longest time spent in\nAchievement Box: 0 seconds", 152, 100, false, -0.08f},
    {"nextachievementtxt", "STATUS_FONT", "Next time to reach for\nmore experience: 0 seconds", 156, -40, false,
     -0.08f},
    {"helptext", "STATUS_FONT", "Press ESC to pause\nPress 0 to toggle mute\nPress - or + to adjust volume", 258,
     -332, true, -0.08f},
    {"framerate_txt", "LEVEL_FONT", "framerate", -450, -360, false, 0},
    {"p2_info_txt", "CHARACTER_FONT", "Lvl 1 Zub-Arkwel", 198, 332, false, 1},
    {"p1_info_txt", "CHARACTER_FONT", "Lvl 1 Ul-Dra", -392, 332, true, 1},
};

// The font file stem a text was built with: the folder and the stem, which
// carry the same name, whichever separator the path uses.
std::string FontStem(Quillworks::Text* text)
{
    // A text without a font yields a marker that matches no row, so the check fails with a
    // readable value.
    const Core::Pointer<Engine::BitmapFont> font = text->GetEngineText()->GetFont();
    if (!font.Get())
        return "<no font>";
    std::string path = font->GetPath().c_str();
    // Backslashes become slashes, so one search handles paths in either style.
    std::replace(path.begin(), path.end(), '\\', '/');
    const std::size_t stem = path.rfind('/');
    // Finds the separator before the last one. When the last separator is at position 0, there is
    // no folder and the stem - 1 search is never made.
    const std::size_t folder = stem == std::string::npos || stem == 0 ? std::string::npos : path.rfind('/', stem - 1);
    // The folder name must equal everything after the last separator, so the file part carries no
    // extension. For example, "Fonts/STATUS_FONT/STATUS_FONT" yields "STATUS_FONT". Any other
    // shape returns the whole path in angle brackets for the failure message.
    if (folder == std::string::npos || path.compare(folder + 1, stem - folder - 1, path, stem + 1) != 0)
        return "<" + path + ">";
    return path.substr(stem + 1);
}

} // namespace

// One build of the main level, walked row by row: the texts first, then the
// sprites, with everything the game classes and the player rely on.
TEST_F(GameFlow, MainLevelHudIsBuiltAsItsLayoutSays)
{
    // Compares each HUD object of one main-level build against the hand-written tables above,
    // field by field.
    Start(0);
    Quillworks::Layer* hud = Level()->GetLayer(0);
    const std::vector<Quillworks::GameObject*> objects = Built(hud);
    const std::size_t textCount = sizeof(kHudTexts) / sizeof(kHudTexts[0]);
    const std::size_t spriteCount = sizeof(kHudSprites) / sizeof(kHudSprites[0]);
    // 31 texts plus 37 sprites make 68 objects, which leaves no room for sounds or any other
    // object on this layer.
    ASSERT_EQ(objects.size(), textCount + spriteCount);

    // The camera takes the build's first id; the HUD follows it without a gap,
    // which is also the order the layer updates it in.
    Quillworks::GameObject* camera = Find("camera0");
    ASSERT_NE(camera, nullptr);
    // Object i must have the camera's id + 1 + i. For example, with the camera at 500, p1bomb is
    // 501 and bar1 (index 31) is 532.
    for (std::size_t i = 0; i < objects.size(); ++i)
        EXPECT_EQ(objects[i]->GetID(), camera->GetID() + 1 + int(i)) << objects[i]->GetName().c_str();

    for (std::size_t i = 0; i < textCount; ++i) {
        const HudTextRow& row = kHudTexts[i];
        SCOPED_TRACE(std::string("text ") + std::to_string(i + 1) + " " + row.name);
        // Texts come first, so objects 0 to 30 must be texts in kHudTexts order.
        auto* text = dynamic_cast<Quillworks::Text*>(objects[i]);
        ASSERT_NE(text, nullptr);
        EXPECT_STREQ(text->GetName().c_str(), row.name);
        // framerate_txt is the only text built as the framerate_text subclass; every other row
        // must be a plain text.
        EXPECT_EQ(dynamic_cast<framerate_text*>(text) != nullptr, std::string(row.name) == "framerate_txt");
        EXPECT_EQ(std::string(text->GetText().c_str()), row.text);
        EXPECT_EQ(FontStem(text), row.font);
        EXPECT_FLOAT_EQ(text->GetPositionX(), row.x);
        EXPECT_FLOAT_EQ(text->GetPositionY(), row.y);
        EXPECT_EQ(text->GetVisible(), row.shown);
        EXPECT_FLOAT_EQ(text->GetZOrder(), row.z);
        EXPECT_FLOAT_EQ(text->GetOpacity(), 1.0f);
        EXPECT_FLOAT_EQ(text->GetScaleX(), 1.0f);
        EXPECT_FLOAT_EQ(text->GetScaleY(), 1.0f);
        EXPECT_FLOAT_EQ(text->GetRotationAngle(), 0.0f);
        EXPECT_FLOAT_EQ(text->GetLifeTime(), 0.0f);
        // Red, green and blue must all be 1; alpha is not checked here.
        const Math::Color& tint = text->GetModulationColor();
        EXPECT_TRUE(tint.r == 1 && tint.g == 1 && tint.b == 1) << "the build tints no text";
        EXPECT_TRUE(text->IsHUDObject());
        EXPECT_EQ(text->GetCollisionObject(), nullptr);
    }

    const std::string animations = std::string(game->GetDirectory().c_str()) + "/Resources/Animations/";
    const std::vector<Collision2D::CollisionActor*> actors = game->GetCollisionAssets();
    ASSERT_EQ(actors.size(), 87u);
    for (std::size_t i = 0; i < spriteCount; ++i) {
        const HudSpriteRow& row = kHudSprites[i];
        SCOPED_TRACE(std::string("sprite ") + std::to_string(i + 1) + " " + row.name);
        // Sprites start right after the texts, at index textCount + i.
        auto* sprite = dynamic_cast<Quillworks::Sprite*>(objects[textCount + i]);
        ASSERT_NE(sprite, nullptr);
        EXPECT_STREQ(sprite->GetName().c_str(), row.name);
        EXPECT_STREQ(sprite->GetClassName(), row.className);
        // Counts the row's animations up to the first null image, capped at the three slots.
        int animationCount = 0;
        while (animationCount < 3 && row.anims[animationCount].image)
            ++animationCount;
        ASSERT_EQ(sprite->GetAnimationsCount(), animationCount);
        for (int a = 0; a < animationCount; ++a) {
            const HudAnim& anim = row.anims[a];
            int width = 0, height = 0;
            ASSERT_TRUE(PngSize(animations + anim.image + ".png", width, height)) << anim.image;
            EXPECT_EQ(sprite->GetFrameWidth(a) * anim.columns, width) << anim.image;
            EXPECT_EQ(sprite->GetFrameHeight(a) * anim.rows, height) << anim.image;
            EXPECT_EQ(sprite->GetFramesCount(a), anim.frames) << anim.image;
        }
        // The sprite starts on the first animation of its row, named by that image's stem.
        EXPECT_STREQ(sprite->GetCurrentAnimationName().c_str(), row.anims[0].image);
        EXPECT_EQ(sprite->GetCollisionActorIndex(), row.actor);
        EXPECT_FLOAT_EQ(sprite->GetPositionX(), row.x);
        EXPECT_FLOAT_EQ(sprite->GetPositionY(), row.y);
        EXPECT_FLOAT_EQ(sprite->GetZOrder(), row.z);
        EXPECT_EQ(sprite->GetVisible(), row.shown);
        EXPECT_EQ(sprite->IsPlaying(), row.playing);
        EXPECT_EQ(sprite->GetLoop(), row.loop);
        EXPECT_EQ(sprite->GetCurrentAnimationIndex(), 0);
        EXPECT_EQ(sprite->GetCurrentFrameIndex(), row.frame);
        EXPECT_EQ(sprite->GetFlipHorizontal(), row.flipped);
        EXPECT_FALSE(sprite->GetFlipVertical());
        EXPECT_FLOAT_EQ(sprite->GetAnimationSpeed(), 1.0f);
        EXPECT_FLOAT_EQ(sprite->GetOpacity(), row.opacity);
        EXPECT_FLOAT_EQ(sprite->GetScaleX(), row.scale);
        EXPECT_FLOAT_EQ(sprite->GetScaleY(), row.scale);
        EXPECT_FLOAT_EQ(sprite->GetRotationAngle(), 0.0f);
        EXPECT_FLOAT_EQ(sprite->GetCenterX(), 0.0f);
        EXPECT_FLOAT_EQ(sprite->GetCenterY(), 0.0f);
        EXPECT_FLOAT_EQ(sprite->GetLifeTime(), 0.0f);
        EXPECT_TRUE(sprite->IsHUDObject());

        Collision2D::DynamicObject* box = sprite->GetCollisionObject();
        // Whether a box exists must match the row. Rows without one stop here, because everything
        // below reads the box.
        ASSERT_EQ(box != nullptr, row.collision != NoBox);
        if (!box)
            continue;
        // Every boxed row starts on animation 0, frame 0, so its box must hold that frame of its
        // actor from this build.
        EXPECT_EQ(box->GetCurrentCollisionFrame(), actors[std::size_t(row.actor)]->GetFrame(0, 0));
        EXPECT_EQ(box->GetCollisionType(), 0);
        EXPECT_FLOAT_EQ(box->GetCollisionThickness(), 4.0f);
        EXPECT_TRUE(box->GetBoundingRectangleCheckingTileMap());
        EXPECT_EQ(box->GetZCollision(), 0);
        EXPECT_TRUE(box->GetCanCollid(0));
        // The mouse cursor is the one BoxNotIdle row, so it alone has idle updates off.
        EXPECT_EQ(box->GetUpdateOnIdle(), row.collision == Box);
        const Collision2D::CollisionId id = sprite->GetCollisionId();
        // The collision engine must file each box under the HUD layer's collision id at z 0,
        // matching the box's own z collision.
        EXPECT_EQ(game->GetCollisionEngine()->GetObjectLayer(id), hud->GetCollisionId());
        EXPECT_EQ(game->GetCollisionEngine()->GetObjectZCollision(id), 0);
    }
}

} // namespace GameFlowTest

namespace GameFlowTest {
namespace {
// What a build made, object by object in id order: enough to tell two builds
// apart by name, class, pose, look, collision or animation. Ids go on across
// games, so they count from the level's first.
std::vector<std::string> Describe(Quillworks::Level* level)
{
    // The lowest id across all layers becomes 0. Ids keep rising from one game to the next, so raw
    // ids from two builds would never match.
    int first = -1;
    for (unsigned int layer = 0; layer < level->GetLayersCount(); ++layer)
        for (Quillworks::GameObject* object : Built(level->GetLayer(layer)))
            first = first < 0 ? object->GetID() : std::min(first, object->GetID());
    std::vector<std::string> out;
    for (unsigned int layer = 0; layer < level->GetLayersCount(); ++layer) {
        for (Quillworks::GameObject* object : Built(level->GetLayer(layer))) {
            std::ostringstream line;
            // One line per object: layer, relative id, name, class, position, rotation, z, scales,
            // opacity, visibility, then 0 or 1 for a collision object and for a body. A HUD text
            // one id above the camera gets relative id 1 when the camera holds the lowest id.
            line << layer << " " << object->GetID() - first << " " << object->GetName().c_str() << " "
                 << object->GetClassName() << " " << object->GetPosition().x << "," << object->GetPosition().y << " "
                 << object->GetRotationAngle() << " " << object->GetZOrder() << " " << object->GetScaleX() << ","
                 << object->GetScaleY() << " " << object->GetOpacity() << " " << object->GetVisible() << " "
                 << (object->GetCollisionObject() != nullptr) << " " << (object->GetPhysicsId() != 0);
            // Sprites also record their actor index, animation count and starting animation and
            // frame, so a change in any of them alters the line.
            if (auto* sprite = dynamic_cast<Quillworks::Sprite*>(object))
                line << " actor " << sprite->GetCollisionActorIndex() << " anim " << sprite->GetAnimationsCount() << ":"
                     << sprite->GetCurrentAnimationIndex() << ":" << sprite->GetCurrentFrameIndex();
            out.push_back(line.str());
        }
    }
    return out;
}
} // namespace

// A level built a second time in the same process (a new game) is made of
// the same objects with the same settings: nothing of the first build is
// carried into the second.
TEST_F(GameFlow, BuildingALevelAgainGivesTheSameObjects)
{
    // Each level is built, described and ended twice in one process, and the two descriptions must
    // match line for line.
    for (int level = 0; level < 4; ++level) {
        SCOPED_TRACE(level);
        Start(level);
        const std::vector<std::string> first = Describe(Level());
        EndGame();
        Start(level);
        const std::vector<std::string> second = Describe(Level());
        EndGame();
        // An empty first description would make the comparison pass trivially, so the test stops.
        ASSERT_FALSE(first.empty());
        EXPECT_EQ(first, second);
    }
}

// The tutorial's large floor is decoded and made a texture only in a game
// that runs the tutorial; elsewhere its sprite is built without animation.
TEST_F(GameFlow, TheTutorialFloorLoadsOnlyWithTheTutorial)
{
    for (const bool tutorial : {false, true}) {
        SCOPED_TRACE(tutorial ? "tutorial" : "no tutorial");
        Start(0);
        // The flag is set after Start and the level is rebuilt with RestartLevel, so the floor's
        // build sees it; one frame then runs before the check.
        game->tutorial = tutorial;
        game->RestartLevel();
        Frame();
        bool loaded = false;
        // Scans the textures the renderer holds for one whose name contains the floor's picture
        // name; the || stops the search once one is found.
        for (const Core::Pointer<Renderer::ITexture>& texture : Renderer::HoldLoadedTextures())
            loaded = loaded || std::string(texture->GetName().c_str()).find("TUTORIAL_BACKGROUND0") != std::string::npos;
        EXPECT_EQ(loaded, tutorial);
        auto* floor = dynamic_cast<Quillworks::Sprite*>(Find("tutorial_background"));
        ASSERT_NE(floor, nullptr);
        // Without the tutorial the floor sprite still exists, but with no animation, which is why
        // the grid test expects 0 animations for it.
        EXPECT_EQ(floor->GetAnimationsCount(), tutorial ? 1 : 0);
        if (tutorial) {
            // The tutorial floor is a single 1280 by 960 frame, so it is cut as a 1 by 1 grid.
            EXPECT_EQ(floor->GetFrameWidth(0), 1280);
            EXPECT_EQ(floor->GetFrameHeight(0), 960);
        }
        EndGame();
    }
}

} // namespace GameFlowTest
