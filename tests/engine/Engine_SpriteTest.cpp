/*
 * Exercises sprite animation playback and its edges with plain in-memory objects and no renderer.
 * SpriteWith builds a sprite over one animation of identical frames (column 0, no texture), and
 * Advance updates it repeatedly, recording the frame shown after each update. The table tests
 * check timing, speed and loop ranges. The other tests probe refused indices, sprites with no
 * animations or frames, loading loop ranges and frame counts from hand-written bytes, the
 * base-name filter for texture file names, and a save/load round trip whose index bytes are then
 * overwritten.
 */
#include <gtest/gtest.h>

#include "core/Core_MemoryFile.h"
#include "engine/Engine_Sprite.h"
#include "engine/Engine_TextureFolder.h"

#include <vector>

namespace {

using Core::Pointer;
using Engine::Sprite;
using Engine::SpriteAnimation;
using Engine::SpriteFrame;

// A loop range is applied only when loopStart is non-negative. The start is set before the end, so
// each setter is checked against the frames as they stand at that moment.
Pointer<Sprite> SpriteWith(int frames, float delay, int loopStart = -1, int loopEnd = -1)
{
    std::vector<SpriteFrame> list(static_cast<size_t>(frames), SpriteFrame{0, 0, delay});
    Pointer<SpriteAnimation> animation(new SpriteAnimation(nullptr, 8, 8, list));
    if (loopStart >= 0) {
        animation->SetLoopStartingFrame(loopStart);
        animation->SetLoopEndingFrame(loopEnd);
    }
    return Pointer<Sprite>(new Sprite({animation}));
}

// Frame shown after each of `updates` updates of dt.
std::vector<int> Advance(Sprite& sprite, float dt, int updates)
{
    // Update comes before the read, so entry i is the frame after i + 1 updates, and the frame at
    // Play time is never recorded.
    std::vector<int> shown;
    for (int i = 0; i < updates; ++i) {
        sprite.Update(dt);
        shown.push_back(sprite.GetCurrentFrameIndex());
    }
    return shown;
}

TEST(SpriteAnimation, FrameTimingTable)
{
    struct Case {
        const char* what;
        int frames;
        float delay;
        float speed;
        float dt;
        int loopStart, loopEnd;
        bool loop;
        std::vector<int> shown;
    };
    // Worked timing for the first row: each update adds dt times speed, so 0.04, 0.08, 0.12 passes
    // the 0.1 delay on the third update. The same count then repeats to return to frame 0 on the
    // sixth. At speed 2 the step is 0.08, so every second update advances. With zero delay every
    // update advances one frame, and a loop of 2..4 wraps from 4 back to 2.
    const Case cases[] = {
        {"delay 0.1 at dt 0.04 advances on the third update", 2, 0.1f, 1.0f, 0.04f, -1, -1, true, {0, 0, 1, 1, 1, 0}},
        {"speed 2 halves the time per frame", 2, 0.1f, 2.0f, 0.04f, -1, -1, true, {0, 1, 1, 0}},
        {"speed 0 freezes", 2, 0.1f, 0.0f, 0.04f, -1, -1, true, {0, 0, 0, 0}},
        {"loop 2..4 of six frames", 6, 0.0f, 1.0f, 0.01f, 2, 4, true, {1, 2, 3, 4, 2, 3, 4, 2}},
        {"no loop stops on the last frame", 3, 0.0f, 1.0f, 0.01f, -1, -1, false, {1, 2, 2, 2}},
    };
    for (const Case& c : cases) {
        Pointer<Sprite> sprite = SpriteWith(c.frames, c.delay, c.loopStart, c.loopEnd);
        sprite->SetAnimationSpeed(c.speed);
        // Speed and loop are set before Play(true), which starts from frame 0.
        sprite->SetLoop(c.loop);
        sprite->Play(true);
        EXPECT_EQ(Advance(*sprite, c.dt, static_cast<int>(c.shown.size())), c.shown) << c.what;
    }
}

TEST(SpriteAnimation, EndFlagPlayAndPause)
{
    Pointer<Sprite> sprite = SpriteWith(3, 0.0f);
    sprite->SetLoop(false);
    sprite->Play(true);
    Advance(*sprite, 0.01f, 3);
    EXPECT_FALSE(sprite->IsPlaying());
    EXPECT_TRUE(sprite->IsEndOfAnimation());
    EXPECT_EQ(sprite->GetCurrentFrameIndex(), 2);
    // After a non-looping sprite ends (frame 2, not playing), Play(true) restarts at frame 0.
    // After a pause, Play(true) resumes the held frame, while Play(false) goes back to frame 0.
    sprite->Play(true);
    EXPECT_EQ(sprite->GetCurrentFrameIndex(), 0) << "a finished sprite restarts from frame 0";

    sprite->Update(0.01f);
    sprite->Pause();
    Advance(*sprite, 0.01f, 2);
    EXPECT_EQ(sprite->GetCurrentFrameIndex(), 1) << "paused holds the frame";
    sprite->Play(true);
    EXPECT_EQ(sprite->GetCurrentFrameIndex(), 1) << "resumes from the held frame";
    sprite->Play(false);
    EXPECT_EQ(sprite->GetCurrentFrameIndex(), 0);
}

TEST(SpriteAnimation, FrameAndAnimationSelection)
{
    std::vector<SpriteFrame> frames(4, SpriteFrame{0, 0, 0.1f});
    Pointer<SpriteAnimation> walk(new SpriteAnimation(nullptr, 8, 8, frames));
    walk->SetName("walk");
    Pointer<SpriteAnimation> jump(new SpriteAnimation(nullptr, 8, 8, frames));
    jump->SetName("jump");
    Pointer<Sprite> sprite(new Sprite({walk, jump}));

    // With four frames, valid indices are 0..3, so 4 is ignored and the frame stays at 0.
    sprite->SetCurrentFrameIndex(4, true);
    EXPECT_EQ(sprite->GetCurrentFrameIndex(), 0) << "an index equal to the count is ignored";
    sprite->SetCurrentFrameIndex(2, false);
    EXPECT_EQ(sprite->GetCurrentFrameIndex(), 2);
    // Selecting an animation by name resets the frame to 0, even with false passed.
    sprite->SetCurrentAnimationName("jump", false);
    EXPECT_EQ(sprite->GetCurrentAnimationIndex(), 1);
    EXPECT_EQ(sprite->GetCurrentFrameIndex(), 0);
    // A name matching no animation falls back to index 0 rather than leaving the selection
    // unchanged at 1.
    sprite->SetCurrentAnimationName("swim", true);
    EXPECT_EQ(sprite->GetCurrentAnimationIndex(), 0) << "an unknown name selects animation 0";
    sprite->GoToLastFrame(false);
    EXPECT_EQ(sprite->GetCurrentFrameIndex(), 3);
}

TEST(SpriteAnimation, IndicesOutsideTheFramesAreRefused)
{
    std::vector<SpriteFrame> frames = {{1, 0, 0.1f}, {2, 0, 0.2f}, {3, 0, 0.3f}};
    Pointer<SpriteAnimation> animation(new SpriteAnimation(nullptr, 8, 8, frames));
    Pointer<Sprite> sprite(new Sprite({animation}));

    struct Case {
        int index;
        bool exists;
    };
    // The probes cover both sides of the three frames (-1 and 3) and a far-off index. A refused
    // index must return a frame with column 0 and delay 0, and GetAnimation must return null for
    // anything but 0, since there is one animation.
    const Case cases[] = {{-1, false}, {0, true}, {2, true}, {3, false}, {1000000, false}};
    for (const Case& c : cases) {
        const SpriteFrame& frame = animation->GetFrame(c.index);
        EXPECT_EQ(frame.column, c.exists ? static_cast<unsigned>(c.index + 1) : 0u) << c.index;
        EXPECT_EQ(frame.delay, c.exists ? frames[static_cast<size_t>(c.index)].delay : 0.0f) << c.index;
        EXPECT_EQ(sprite->GetAnimation(c.index).Get(), c.index == 0 ? animation.Get() : nullptr) << c.index;

        // The loop range is reset to 0..2 before each probe, so a refused start leaves 0 and a
        // refused end leaves 2.
        animation->SetLoopStartingFrame(0);
        animation->SetLoopEndingFrame(2);
        animation->SetLoopStartingFrame(c.index);
        EXPECT_EQ(animation->GetLoopStartingFrame(), c.exists ? c.index : 0) << c.index;
        animation->SetLoopEndingFrame(c.index);
        EXPECT_EQ(animation->GetLoopEndingFrame(), c.exists ? c.index : 2) << c.index;
    }

    // A refused loop start never becomes the shown frame.
    animation->SetLoopStartingFrame(0);
    animation->SetLoopEndingFrame(1);
    // -5 is refused, so the loop keeps 0..1 and playback stays within frames 0..2.
    animation->SetLoopStartingFrame(-5);
    sprite->Play(true);
    for (int shown : Advance(*sprite, 1.0f, 4)) {
        EXPECT_GE(shown, 0);
        EXPECT_LT(shown, 3);
    }
}

TEST(Sprite, WithoutAnimationsNothingIsIndexed)
{
    // Every call below runs on a sprite with no animations. None may index into the empty list,
    // and the getters return a null animation, an empty name and a zeroed frame.
    Pointer<Sprite> sprite(new Sprite(std::vector<Pointer<SpriteAnimation>>()));
    sprite->Play(true);
    sprite->Update(1.0f);
    sprite->SetCurrentFrameIndex(0, true);
    sprite->GoToLastFrame(true);
    sprite->SetCurrentAnimationIndex(0, true);
    sprite->Draw();
    EXPECT_FALSE(sprite->GetCurrentAnimation());
    EXPECT_EQ(sprite->GetCurrentAnimationName(), Core::String());
    EXPECT_EQ(sprite->GetCurrentFrame().delay, 0.0f);

    // An animation with no frames is as harmless.
    Pointer<Sprite> empty = SpriteWith(0, 0.1f);
    empty->Play(true);
    empty->Update(1.0f);
    empty->Draw();
    EXPECT_EQ(empty->GetCurrentFrameIndex(), 0);
}

// Bytes of a saved animation with the given loop range and texture name.
void WriteAnimation(Core::MemoryFile& file, int frames, int loopStart, int loopEnd, const char* textureName)
{
    // Layout read back by SpriteAnimation::Load: the frame count, then each frame's column, row
    // and delay, then the animation name, the texture name, the loop start and end, and two
    // trailing ints.
    file << static_cast<unsigned int>(frames);
    for (int i = 0; i < frames; ++i)
        file << static_cast<unsigned int>(i) << 0u << 0.1f;
    file << Core::String("anim") << Core::String(textureName);
    file << loopStart << loopEnd << 8 << 8;
}

TEST(SpriteAnimation, LoadedLoopRangeIsKeptInsideTheFrames)
{
    struct Case {
        int frames, loopStart, loopEnd, wantStart, wantEnd;
    };
    // Worked clamps: an end of 10 over 3 frames becomes 2, and a start of -4 becomes 0. In the
    // third row, start 2 with end 1 comes out as 1..1. With 0 frames both become 0. The valid
    // range 1..3 over 4 frames is kept.
    const Case cases[] = {{3, 0, 10, 0, 2}, {3, -4, 1, 0, 1}, {3, 2, 1, 1, 1}, {0, 0, 5, 0, 0}, {4, 1, 3, 1, 3}};
    for (const Case& c : cases) {
        Core::MemoryFile file;
        WriteAnimation(file, c.frames, c.loopStart, c.loopEnd, "");
        Pointer<SpriteAnimation> animation(new SpriteAnimation());
        animation->Load(&file);
        EXPECT_FALSE(file.Failed());
        EXPECT_EQ(animation->GetLoopStartingFrame(), c.wantStart) << c.loopStart << ".." << c.loopEnd;
        EXPECT_EQ(animation->GetLoopEndingFrame(), c.wantEnd) << c.loopStart << ".." << c.loopEnd;
        EXPECT_FALSE(animation->GetTexture()) << "an empty texture name loads nothing";
    }
}

TEST(SpriteAnimation, FrameCountLargerThanTheFileFailsTheLoad)
{
    Core::MemoryFile file;
    // The count claims 0x7FFFFFFF frames but only one more value follows, so the load must fail
    // and leave no frames instead of reading past the data.
    file << 0x7FFFFFFFu << 1u;
    Pointer<SpriteAnimation> animation(new SpriteAnimation());
    animation->Load(&file);
    EXPECT_TRUE(file.Failed());
    EXPECT_EQ(animation->GetFramesCount(), 0);
}

TEST(TextureFolder, NamesFromFilesKeepOnlyTheirBaseName)
{
    struct Case {
        const char* name;
        const char* base;
    };
    // Everything up to the last slash or backslash is dropped. Names that reduce to "." or ".."
    // become empty. A drive-letter prefix without a separator is kept as written.
    const Case cases[] = {
        {"hero.png", "hero.png"},
        {"..\\..\\etc\\passwd", "passwd"},
        {"/etc/shadow", "shadow"},
        {"sub/../..", ""},
        {"..", ""},
        {".", ""},
        {"", ""},
        {"a\\b/c.png", "c.png"},
        {"C:hero.png", "C:hero.png"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Engine::SafeBaseName(c.name), Core::String(c.base)) << c.name;
}

} // namespace

namespace {

TEST(Sprite, SavedSpriteSharesItsAnimationsAndClampsIndices)
{
    // Column 300 is larger than a single byte can hold, so the round trip shows the column is
    // saved at full width.
    std::vector<SpriteFrame> frames(3, SpriteFrame{300, 2, 0.25f});
    Pointer<SpriteAnimation> walk(new SpriteAnimation(nullptr, 16, 8, frames));
    walk->SetName("walk");
    // The same animation is listed twice, so the reload can show it was written once and
    // referenced twice.
    Pointer<Sprite> sprite(new Sprite({walk, walk}));
    sprite->SetCurrentFrameIndex(2, true);
    sprite->SetFlipHorizontal(true);
    sprite->SetOpacity(0.5f);

    Core::MemoryFile file;
    file.WriteObject(sprite.Get());
    Pointer<Sprite> loaded(file.ReadObjectAs<Sprite>());
    ASSERT_TRUE(loaded);
    ASSERT_FALSE(file.Failed());
    ASSERT_EQ(loaded->GetAnimationsCount(), 2);
    EXPECT_EQ(loaded->GetAnimation(0).Get(), loaded->GetAnimation(1).Get()) << "written once, shared by id";
    EXPECT_EQ(loaded->GetCurrentAnimationName(), Core::String("walk"));
    EXPECT_EQ(loaded->GetCurrentFrameIndex(), 2);
    EXPECT_EQ(loaded->GetCurrentFrame().column, 300u);
    EXPECT_TRUE(loaded->GetFlipHorizontal());
    EXPECT_EQ(loaded->GetOpacity(), 0.5f);

    // Indices in a file that name nothing fall back to the first.
    Core::MemoryFile bad;
    Pointer<Sprite> lone(new Sprite({walk}));
    lone->Save(&bad);
    unsigned char* bytes = bad.GetBuffer().GetData();
    // Current frame and animation sit before the six trailing flag bytes.
    const size_t at = bad.GetBuffer().GetSize() - 6 - 8;
    // The first byte of each four-byte index is overwritten with a value naming no animation or
    // frame of this one-animation, three-frame sprite, and Load must clamp both indices to 0.
    bytes[at] = 0x39;
    bytes[at + 4] = 0x07;
    Pointer<Sprite> clamped(new Sprite());
    clamped->Load(&bad);
    EXPECT_EQ(clamped->GetCurrentAnimationIndex(), 0);
    EXPECT_EQ(clamped->GetCurrentFrameIndex(), 0);
    // Playing and updating after the clamped load must stay inside the real frames.
    clamped->Play(true);
    clamped->Update(1.0f);
}

} // namespace
