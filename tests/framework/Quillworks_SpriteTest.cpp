/*
 * Drives sprites and texts inside a running test game: animation choice and playback flags, render
 * state that reaches the engine sprite at the next frame, the debug display of collision shapes,
 * viewport tests and save and load. Each test starts a one-layer game with StartWithOneLayer, and
 * sprites built from Animations share one 64 x 32 sheet. A sprite with collision needs AddActor
 * first, which gives the game actor 0, and then CollidingSprite, which gives the sprite a
 * collision id and puts it in the layer. CountOf counts the live objects of one type in a layer,
 * leaving out those asked to be destroyed.
 */
#include "Framework_TestGame.h"

#include "collision/Collision_CollisionActor.h"
#include "collision/Collision_CollisionEngine.h"
#include "collision/dynamic/Collision_DynamicObject.h"
#include "core/Core_MemoryFile.h"
#include "framework/Quillworks_Camera.h"
#include "framework/Quillworks_Circle.h"
#include "framework/Quillworks_Line.h"
#include "framework/Quillworks_Sprite.h"
#include "framework/Quillworks_Text.h"
#include "framework/Quillworks_Viewport.h"
#include "pal/PAL_Executable.h"
#include "renderer/Renderer_TestImages.h"

using namespace FrameworkTest;
using Quillworks::Layer;
using Quillworks::Sprite;
using Quillworks::SpriteAnimation;

namespace {

class SpriteObjects : public GameFixture {
protected:
    Layer* StartWithOneLayer()
    {
        // Level 0 gets a single layer at depth 0; FirstFrame builds it so LayerAt(0) exists.
        factory->builders[0] = [](TestLevel& level) { level.AddLayer(new Layer(0.0f)); };
        StartGame();
        FirstFrame();
        return LayerAt(0);
    }

    // Two animations of a 2 x 1 sheet: "walk" of two frames, "idle" of one.
    static Sprite::Animations Animations()
    {
        // The static string writes the sheet on the first call only and later calls reuse its
        // path; 64 x 32 in a 2 x 1 grid gives frames of 32 x 32.
        static const std::string sheet = RendererTest::WritePng(
            "sprite_sheet.png", 64, 32, std::vector<uint8_t>(64 * 32 * 4, 255));
        Core::Pointer<SpriteAnimation> walk(new SpriteAnimation(sheet.c_str(), 2, 1, std::vector<float>{0.1f, 0.2f}));
        walk->SetName("walk");
        // idle uses the count-and-delay form: one frame of 0.5 from the same two-cell grid.
        Core::Pointer<SpriteAnimation> idle(new SpriteAnimation(sheet.c_str(), 2, 1, 1, 0.5f));
        idle->SetName("idle");
        return {walk, idle};
    }

    // An actor whose first animation has frames of 3 and 5 segments and, in
    // the second frame, one circle; the game owns it from then on.
    void AddActor()
    {
        Collision2D::CollisionActor* actor = new Collision2D::CollisionActor();
        Collision2D::CollisionAnimation* animation = new Collision2D::CollisionAnimation();
        for (int segments : {3, 5}) {
            Collision2D::CollisionFrame* frame = new Collision2D::CollisionFrame();
            // Segment i runs from (i, 0) to (i, 5); only the five-segment second frame gets the
            // circle of radius 4 at (1, 2).
            frame->SetBoundingRectangle(Collision2D::QuillRect(10, -10, 10, -10), true);
            for (int i = 0; i < segments; ++i)
                frame->AddLineSegment(Math::Point2D(float(i), 0), Math::Point2D(float(i), 5), i, true);
            if (segments == 5)
                frame->AddCircle(Math::Point2D(1, 2), 4, 0, true);
            animation->AddCollisionFrame(frame);
        }
        actor->AddCollisionAnimation(animation);
        game->AddCollisionAssets(actor);
    }

    Sprite* CollidingSprite(Layer* layer)
    {
        Sprite* sprite = new Sprite(Animations());
        // Index 0 names the actor AddActor gave the game; AddCollision must return a nonzero id,
        // and the object is then set to update even while idle.
        sprite->SetCollisionActorIndex(0);
        Collision2D::DynamicObject* object = new Collision2D::DynamicObject();
        object->AddCollisionData(game->GetCollisionAssets()[0], 0, 0);
        EXPECT_NE(0u, sprite->AddCollision(object, layer->GetCollisionId()));
        game->GetCollisionEngine()->SetDynamicObjectUpdateOnIdle(sprite->GetCollisionId(), true);
        layer->AddGameObject(sprite);
        return sprite;
    }

    template <class T>
    static std::size_t CountOf(const Layer* layer)
    {
        std::size_t n = 0;
        for (const auto& entry : layer->GetObjectsById())
            if (dynamic_cast<T*>(entry.second.Get()) && !entry.second->IsDestroyRequested())
                ++n;
        return n;
    }
};

} // namespace

TEST_F(SpriteObjects, AnimationSettersActOnlyOnAChange)
{
    StartWithOneLayer();
    Sprite sprite(Animations());
    EXPECT_EQ(2, sprite.GetAnimationsCount());
    EXPECT_EQ(2, sprite.GetFramesCount(0));
    EXPECT_EQ(32, sprite.GetFrameWidth(0));
    EXPECT_EQ(32, sprite.GetFrameHeight(1));
    EXPECT_FLOAT_EQ(0.2f, sprite.GetFrameDelay(0, 1));
    // Animation index 5 is past the two, so its delay reads 0.
    EXPECT_EQ(0.0f, sprite.GetFrameDelay(5, 0));
    EXPECT_EQ("walk", sprite.GetCurrentAnimationName());

    sprite.SetCurrentFrameIndex(1, false);
    EXPECT_EQ(1, sprite.GetCurrentFrameIndex());
    EXPECT_FLOAT_EQ(0.2f, sprite.GetCurrentFrameDelay());
    // The current index does not rewind, even with reset.
    sprite.SetCurrentAnimationIndex(0, true);
    EXPECT_EQ(1, sprite.GetCurrentFrameIndex());
    sprite.SetCurrentAnimationName("walk", true);
    EXPECT_EQ(1, sprite.GetCurrentFrameIndex());
    // Another one with reset starts at frame 0.
    sprite.SetCurrentAnimationName("idle", true);
    EXPECT_EQ(1, sprite.GetCurrentAnimationIndex());
    EXPECT_EQ(0, sprite.GetCurrentFrameIndex());

    // A negative speed reads back as 0.
    sprite.SetAnimationSpeed(-2.0f);
    EXPECT_EQ(0.0f, sprite.GetAnimationSpeed());
    sprite.SetAnimationSpeed(1.5f);
    EXPECT_EQ(1.5f, sprite.GetAnimationSpeed());

    sprite.Play();
    EXPECT_TRUE(sprite.IsPlaying());
    sprite.Pause();
    EXPECT_TRUE(sprite.IsPaused());
    EXPECT_FALSE(sprite.IsPlaying());
    // Stop clears both playing and paused.
    sprite.Stop();
    EXPECT_FALSE(sprite.IsPlaying());
    EXPECT_FALSE(sprite.IsPaused());

    sprite.SetFlipHorizontal(true);
    sprite.SetHUDObject(true);
    EXPECT_TRUE(sprite.GetFlipHorizontal());
    EXPECT_FALSE(sprite.GetFlipVertical());
    EXPECT_TRUE(sprite.IsHUDObject());

    // The image-file form shows one still frame of the whole picture.
    Sprite still(Core::String(PAL::GetExecutableDirectory()) + "\\Resources\\Animations\\PLAYERBAR.png");
    EXPECT_EQ(1, still.GetAnimationsCount());
    EXPECT_EQ(1, still.GetFramesCount(0));
    EXPECT_GT(still.GetFrameWidth(0), 1);

    // A default sprite has no engine sprite and answers neutrally.
    Sprite none;
    EXPECT_FALSE(none.GetEngineSprite());
    none.Play();
    EXPECT_EQ(0, none.GetAnimationsCount());
}

TEST_F(SpriteObjects, RenderStateReachesTheEngineSpriteAtTheNextFrame)
{
    Layer* layer = StartWithOneLayer();
    Sprite* sprite = new Sprite(Animations());
    layer->AddGameObject(sprite);
    sprite->SetOpacity(0.25f);
    sprite->SetModulationColor(Math::Color(1, 0, 0, 1));
    // Set before any frame, the values wait on the wrapper: the engine sprite still shows opacity
    // 1.
    EXPECT_EQ(1.0f, sprite->GetEngineSprite()->GetOpacity());
    Frame();
    EXPECT_EQ(0.25f, sprite->GetEngineSprite()->GetOpacity());
    // Green 0 shows the red modulation colour arrived too.
    EXPECT_EQ(0.0f, sprite->GetEngineSprite()->GetModulationColor().g);
}

// The collision frame follows the drawn frame; the debug display shows the
// current frame's shapes and bounding rectangle and goes away when hidden.
TEST_F(SpriteObjects, CollisionDisplayFollowsTheFrame)
{
    Layer* layer = StartWithOneLayer();
    AddActor();
    Sprite* sprite = CollidingSprite(layer);
    sprite->SetZOrder(2.0f);
    sprite->SetVisibleCollisionData(true);
    sprite->SetVisibleBoundingRectangle(true);
    sprite->SetBoundingRectangleColor(Math::Color(0, 0, 1, 1));
    // Several frames let the collision engine and the display catch up; frame 0 has 3 segments and
    // no circle.
    Frame(3);
    EXPECT_EQ(3u, sprite->GetSegmentDisplay().size());
    EXPECT_TRUE(sprite->GetCircleDisplay().empty());
    ASSERT_NE(nullptr, sprite->GetRectangleEdge(0));
    // The edges sit 0.1 above the sprite's z order of 2.
    EXPECT_FLOAT_EQ(2.1f, sprite->GetRectangleEdge(0)->GetZOrder());
    EXPECT_EQ(1.0f, sprite->GetRectangleEdge(3)->GetModulationColor().b);
    // The layer holds 3 segment lines plus 4 rectangle edges, all Lines.
    EXPECT_EQ(3u + 4u, CountOf<Quillworks::Line>(layer));

    // Frame 1 has 5 segments and the circle, so the lines become 5 + 4.
    sprite->SetCurrentFrameIndex(1, true);
    Frame(3);
    EXPECT_EQ(5u, sprite->GetSegmentDisplay().size());
    ASSERT_EQ(1u, sprite->GetCircleDisplay().size());
    EXPECT_EQ(4.0f, sprite->GetCircleDisplay()[0]->GetRadius());
    EXPECT_EQ(5u + 4u, CountOf<Quillworks::Line>(layer));

    // A clone shares no display object and builds its own once in a layer.
    Sprite* clone = static_cast<Sprite*>(sprite->Clone());
    EXPECT_TRUE(clone->GetSegmentDisplay().empty());
    EXPECT_TRUE(clone->GetVisibleCollisionData());
    layer->AddGameObject(clone);
    Frame(3);
    EXPECT_FALSE(clone->GetSegmentDisplay().empty());
    EXPECT_NE(clone->GetSegmentDisplay()[0], sprite->GetSegmentDisplay()[0]);
    // The clone is hidden too, so the counts below cover the original alone.
    clone->SetVisibleCollisionData(false);
    clone->SetVisibleBoundingRectangle(false);

    sprite->SetVisibleCollisionData(false);
    sprite->SetVisibleBoundingRectangle(false);
    // Hiding empties the display lists at once; the Line and Circle objects leave the layer's
    // count only after the next frame.
    EXPECT_TRUE(sprite->GetSegmentDisplay().empty());
    EXPECT_EQ(nullptr, sprite->GetRectangleEdge(0));
    Frame();
    EXPECT_EQ(0u, CountOf<Quillworks::Line>(layer));
    EXPECT_EQ(0u, CountOf<Quillworks::Circle>(layer));

    // Without a collision id nothing is shown, whatever the flags say.
    Sprite* plain = new Sprite(Animations());
    plain->SetCollisionActorIndex(0);
    plain->SetVisibleCollisionData(true);
    layer->AddGameObject(plain);
    Frame(3);
    EXPECT_TRUE(plain->GetSegmentDisplay().empty());
}

TEST_F(SpriteObjects, InViewportNeedsAViewportWithACamera)
{
    Layer* layer = StartWithOneLayer();
    Sprite* sprite = new Sprite(Animations());
    layer->AddGameObject(sprite);
    Quillworks::Viewport* viewport = new Quillworks::Viewport(0, 0, 64, 48);
    CurrentLevel()->AddViewport(viewport);
    Frame();
    // Without a camera on the viewport every form answers false; index 1 and -1 name no viewport.
    EXPECT_FALSE(sprite->IsInViewport(nullptr));
    EXPECT_FALSE(sprite->IsInViewport(viewport));
    EXPECT_FALSE(sprite->IsInViewport(1));
    EXPECT_FALSE(sprite->IsInViewport(-1));

    Quillworks::Camera* camera = new Quillworks::Camera(45.0f);
    camera->SetZOrder(500.0f);
    layer->AddGameObject(camera);
    // The camera at z order 500 goes on viewport 0, which then sees the sprite at the origin.
    viewport->SetCamera(camera);
    Frame(2);
    EXPECT_TRUE(sprite->IsInViewport(0));
    // At x = 5000 the sprite is out of that view.
    sprite->SetPosition(5000.0f, 0.0f);
    Frame(2);
    EXPECT_FALSE(sprite->IsInViewport(0));
}

// Paused or playing, frame and flips come back; the collision shapes come
// from the same actor.
TEST_F(SpriteObjects, SaveAndLoadKeepTheAnimationState)
{
    Layer* layer = StartWithOneLayer();
    AddActor();
    struct Case {
        bool play, pause;
    };
    // The three cases save a sprite that plays, one that is paused and one that does neither.
    for (const Case c : {Case{true, false}, Case{false, true}, Case{false, false}}) {
        Sprite* sprite = CollidingSprite(layer);
        sprite->SetFlipVertical(true);
        sprite->SetLoop(true);
        sprite->SetAnimationSpeed(2.0f);
        // Switching to animation 1 and back to 0 with reset leaves frame 0 before frame 1 is set,
        // so a restored 1 comes from the file.
        sprite->SetCurrentAnimationIndex(1, true);
        sprite->SetCurrentAnimationIndex(0, true);
        sprite->SetCurrentFrameIndex(1, true);
        if (c.play)
            sprite->Play();
        if (c.pause)
            sprite->Pause();
        sprite->SetHUDObject(true);
        sprite->SetCollisionDataColor(Math::Color(0.5f, 0.5f, 0.5f, 1));

        Core::MemoryFile file;
        file.WriteObject(sprite);
        // ReadObjectAs makes a new Sprite from the record WriteObject wrote.
        Core::Pointer<Sprite> back(file.ReadObjectAs<Sprite>());
        ASSERT_FALSE(file.Failed());
        ASSERT_TRUE(back);
        EXPECT_EQ(2, back->GetAnimationsCount());
        // Animation names come back inside the engine sprite.
        EXPECT_EQ("idle", Core::String(back->GetEngineSprite()->GetAnimation(1)->GetName()));
        EXPECT_EQ(c.play, back->IsPlaying());
        EXPECT_EQ(c.pause, back->IsPaused());
        EXPECT_EQ(1, back->GetCurrentFrameIndex());
        EXPECT_TRUE(back->GetFlipVertical());
        EXPECT_TRUE(back->GetLoop());
        EXPECT_EQ(2.0f, back->GetAnimationSpeed());
        EXPECT_TRUE(back->IsHUDObject());
        EXPECT_EQ(0, back->GetCollisionActorIndex());
        EXPECT_EQ(0.5f, back->GetCollisionDataColor().r);
    }
}

// An actor index the game does not have fails the load; counts of saved
// result ids are read from the file, never from the live results.
TEST_F(SpriteObjects, DamagedSpriteRecordsFailTheLoad)
{
    Layer* layer = StartWithOneLayer();
    AddActor();
    Sprite* sprite = CollidingSprite(layer);
    Core::MemoryFile file;
    sprite->Save(&file);
    std::vector<unsigned char> bytes(file.GetBuffer().GetData(), file.GetBuffer().GetData() + file.GetBuffer().GetSize());

    Core::MemoryFile good(bytes.data(), bytes.size());
    Core::Pointer<Sprite> loaded(new Sprite());
    loaded->Load(&good);
    // A lone record brings its layer along, and the caller owns what the read
    // made.
    Core::Pointer<Layer> loadedLayer(loaded->GetLayer());
    EXPECT_FALSE(good.Failed());
    // No bytes remain, so the load read exactly the record that was saved.
    EXPECT_EQ(0u, good.GetRemaining());

    // The actor index is followed by 2 bools, 2 u32, a colour and the counts
    // of two empty lists.
    const std::size_t actorAt = bytes.size() - (4 + 2 + 8 + 16 + 8);
    ASSERT_EQ((std::vector<unsigned char>{0, 0, 0, 0}),
              std::vector<unsigned char>(bytes.begin() + actorAt, bytes.begin() + actorAt + 4));
    std::vector<unsigned char> badActor = bytes;
    // Setting one byte of the index to 7 makes it nonzero whichever end holds the low byte, and
    // the game has only actor 0.
    badActor[actorAt] = 7;
    Core::MemoryFile bad(badActor.data(), badActor.size());
    Core::Pointer<Sprite> refused(new Sprite());
    refused->Load(&bad);
    Core::Pointer<Layer> refusedLayer(refused->GetLayer());
    EXPECT_TRUE(bad.Failed());
    // The refused load leaves the index at -1.
    EXPECT_EQ(-1, refused->GetCollisionActorIndex());

    // Result ids: the saved counts say how many follow.
    Core::MemoryFile results;
    // Two lists: count 2 with ids 11 and 12, then count 1 with id 13; 99 must be the next value
    // left unread.
    results << 2 << 11 << 12 << 1 << 13 << 99;
    sprite->LoadCollisionResults(&results);
    EXPECT_FALSE(results.Failed());
    int after = 0;
    results >> after;
    EXPECT_EQ(99, after);
    Core::MemoryFile huge;
    // The count of 0x7fffffff far exceeds the single id that follows, so the read fails.
    huge << 0x7fffffff << 1;
    sprite->LoadCollisionResults(&huge);
    EXPECT_TRUE(huge.Failed());
}

// Whatever font path a text was made with, the name it saves loads, and the
// text saves again to the same bytes with the same font.
TEST_F(SpriteObjects, SavedTextFontNamesLoadAndSaveAgainTheSame)
{
    StartWithOneLayer();
    const std::string dir = PAL::GetExecutableDirectory();
    const std::string cases[] = {
        dir + "\\Resources\\Fonts\\LEVEL_FONT\\LEVEL_FONT",
        dir + "/Resources/Fonts/LEVEL_FONT/LEVEL_FONT",
        dir + "\\Resources/Fonts\\LEVEL_FONT/LEVEL_FONT",
        "",
    };
    for (const std::string& font : cases) {
        SCOPED_TRACE(font);
        Quillworks::Text text("12", font.c_str());
        Core::MemoryFile first;
        text.Save(&first);
        Quillworks::Text loaded;
        Core::MemoryFile in(first.GetBuffer().GetData(), first.GetBuffer().GetSize());
        loaded.Load(&in);
        EXPECT_FALSE(in.Failed());
        Core::MemoryFile second;
        loaded.Save(&second);
        const std::string a(reinterpret_cast<const char*>(first.GetBuffer().GetData()), first.GetBuffer().GetSize());
        const std::string b(reinterpret_cast<const char*>(second.GetBuffer().GetData()), second.GetBuffer().GetSize());
        // Each font path, mixed separators and the empty one included, must give a first save that
        // loads and saves again byte for byte.
        EXPECT_TRUE(a == b);
    }
}

TEST_F(SpriteObjects, TextsUseCachedFontsAndSaveTheFontName)
{
    Layer* layer = StartWithOneLayer();
    const Core::String fonts = Core::String(PAL::GetExecutableDirectory()) + "\\Resources\\Fonts\\";
    Quillworks::Text* a = new Quillworks::Text("12", fonts + "LEVEL_FONT\\LEVEL_FONT");
    Quillworks::Text b("34", fonts + "LEVEL_FONT\\LEVEL_FONT");
    // Two texts of one font path share a font object from the cache.
    EXPECT_EQ(a->GetEngineText()->GetFont().Get(), b.GetEngineText()->GetFont().Get());
    a->SetHUDObject(true);
    a->SetOpacity(0.5f);
    a->SetModulationColor(Math::Color(0, 1, 0, 1));
    layer->AddGameObject(a);
    Frame();
    // Opacity and modulation reach the engine text only after a frame.
    EXPECT_EQ(0.5f, a->GetEngineText()->GetOpacity());
    EXPECT_EQ(0.0f, a->GetEngineText()->GetModulationColor().r);

    Core::MemoryFile file;
    file.WriteObject(a);
    Core::Pointer<Quillworks::Text> back(file.ReadObjectAs<Quillworks::Text>());
    ASSERT_FALSE(file.Failed());
    ASSERT_TRUE(back);
    EXPECT_EQ("12", back->GetText());
    EXPECT_TRUE(back->IsHUDObject());
    // The loaded text resolves its saved font name to the same cached font.
    EXPECT_EQ(a->GetEngineText()->GetFont().Get(), back->GetEngineText()->GetFont().Get());

    // Never loaded: the default font.
    Quillworks::Text fresh;
    EXPECT_EQ("", fresh.GetText());
    ASSERT_TRUE(fresh.GetEngineText()->GetFont());
    EXPECT_NE(a->GetEngineText()->GetFont().Get(), fresh.GetEngineText()->GetFont().Get());

    // A saved font name is one folder inside the fonts folder: a name that
    // leaves it fails the load and the text keeps its font.
    Core::MemoryFile escape;
    Core::Pointer<Quillworks::GameObject> plain(new Quillworks::GameObject());
    plain->Save(&escape);
    // A plain GameObject's record, then the text, the font name and a bool; the font name climbs
    // out of the fonts folder.
    escape << Core::String("x") << Core::String("..\\..\\LEVEL_FONT") << false;
    Quillworks::Text probe;
    probe.Load(&escape);
    EXPECT_TRUE(escape.Failed());
    EXPECT_EQ(fresh.GetEngineText()->GetFont().Get(), probe.GetEngineText()->GetFont().Get());
    EXPECT_NE(a->GetEngineText()->GetFont().Get(), probe.GetEngineText()->GetFont().Get());
}
