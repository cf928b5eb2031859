/*
 * Plays sheet-based animations on a single quad. Update advances the current frame by elapsed time
 * scaled by the speed. Draw asks the render queue for a sprite-quad item and fills it with the
 * sheet, the tint, the world matrix and a texture matrix that selects the frame's cell. m_current
 * caches the current animation and must be refreshed whenever the list or the index changes, as
 * the constructors and Load do. Cell texture matrices come from a 256-slot table shared by all
 * sprites.
 */
#include "engine/Engine_Sprite.h"

#include "core/Core_ClassRegistry.h"
#include "core/Core_File.h"
#include "engine/Internal_RenderQueue.h"

#include <cstdint>
#include <cstring>
#include <utility>

namespace Engine {

QUILL_REGISTER_CLASS(Engine::Sprite, "Engine::Sprite")

namespace {
// The texture matrix of a sheet cell depends only on the cell's scale and
// position, and many sprites show the same few cells: the product is kept
// in a small table keyed by those four numbers (bit for bit), so a hit is
// the very matrix the product gives. Drawing runs on the main thread only.
struct CellMatrix {
    std::uint32_t key[4];
    bool used;
    Math::Matrix4 matrix;
};
// Each key has exactly one slot, chosen by the hash's top eight bits, and a different key landing
// there overwrites it; since keys are bit patterns, 0.0 and -0.0 get separate entries.
CellMatrix g_cellMatrices[256];
} // namespace

const Math::Matrix4& Sprite::CellTextureMatrix(float su, float sv, float column, float row)
{
    const float inputs[4] = {su, sv, column, row};
    std::uint32_t key[4];
    std::memcpy(key, inputs, sizeof(key));
    std::uint32_t hash = key[0] ^ (key[1] * 0x85EBCA77u) ^ (key[2] * 0xC2B2AE3Du) ^ (key[3] * 0x27D4EB2Fu);
    hash ^= hash >> 23;
    hash *= 0x9E3779B1u;
    CellMatrix& entry = g_cellMatrices[hash >> 24];
    // The returned reference holds only until another key maps to the same slot; Draw copies it
    // into the item at once.
    if (!entry.used || std::memcmp(entry.key, key, sizeof(key)) != 0) {
        // With su 0.25, sv 0.5, column 2 and row 1, u runs from 0.5 to 0.75 and v runs from 0.5 to
        // 1.
        entry.matrix = Math::Matrix4::Translation(su * column, sv * row, 0.0f) * Math::Matrix4::Scale(su, sv, 1.0f);
        std::memcpy(entry.key, key, sizeof(key));
        entry.used = true;
    }
    return entry.matrix;
}

// Built by the class registry before Load fills it in.
Sprite::Sprite() : Sprite(std::vector<Core::Pointer<SpriteAnimation>>())
{
    // Only the default constructor starts with a black tint; Load overwrites it once the animation
    // list reads successfully.
    m_color = Math::Color(0.0f, 0.0f, 0.0f, 1.0f);
}

Sprite::Sprite(const std::vector<Core::Pointer<SpriteAnimation>>& animations)
    : m_current(nullptr),
      m_color(1.0f, 1.0f, 1.0f, 1.0f),
      m_opacity(1.0f),
      m_frameTimer(0.0f),
      m_animationSpeed(1.0f),
      m_currentFrame(0),
      m_endOfAnimation(0),
      m_loop(1),
      m_playing(0),
      m_paused(0),
      m_flipHorizontal(0),
      m_flipVertical(0),
      m_currentAnimation(0),
      m_animations(animations)
{
    RefreshCurrent();
    SetSpriteBox();
}

Sprite::Sprite(const Sprite& other)
    : Node(other),
      m_current(nullptr),
      m_color(other.m_color),
      m_opacity(other.m_opacity),
      m_frameTimer(other.m_frameTimer),
      m_animationSpeed(other.m_animationSpeed),
      m_currentFrame(other.m_currentFrame),
      m_endOfAnimation(other.m_endOfAnimation),
      m_loop(other.m_loop),
      m_playing(other.m_playing),
      m_paused(other.m_paused),
      m_flipHorizontal(other.m_flipHorizontal),
      m_flipVertical(other.m_flipVertical),
      m_currentAnimation(other.m_currentAnimation),
      m_animations(other.m_animations)
{
    // m_current is recomputed from the copied list and index instead of being copied.
    RefreshCurrent();
}

void Sprite::SetSpriteBox()
{
    // A unit box centred on the origin; QuadMatrix scales it to the frame's pixel size, so a 32 by
    // 48 frame gives a 32 by 48 world box.
    m_boundingVolume.SetLocalBox(BoundingVolume::MakeBox(-0.5f, -0.5f, -1.0f, 0.5f, 0.5f, 0.0f));
}

Core::Object* Sprite::Clone() const
{
    return new Sprite(*this);
}

int Sprite::GetSize() const
{
    return sizeof(Sprite);
}

void Sprite::Save(Core::File* file)
{
    Node::Save(file);
    *file << m_animations;
    *file << m_color << m_opacity << m_frameTimer << m_animationSpeed;
    *file << m_currentFrame << m_currentAnimation;
    *file << m_endOfAnimation << m_loop << m_playing << m_paused << m_flipHorizontal << m_flipVertical;
}

void Sprite::Load(Core::File* file)
{
    Node::Load(file);
    // The list is replaced first, so m_current is refreshed before anything else reads it; if
    // reading fails, the remaining fields keep their previous values.
    const bool read = ReadObjects(file, m_animations);
    RefreshCurrent();
    if (!read)
        return;
    *file >> m_color >> m_opacity >> m_frameTimer >> m_animationSpeed;
    *file >> m_currentFrame >> m_currentAnimation;
    *file >> m_endOfAnimation >> m_loop >> m_playing >> m_paused >> m_flipHorizontal >> m_flipVertical;
    // Indices from a file must name an existing animation and frame.
    if (m_currentAnimation < 0 || m_currentAnimation >= static_cast<int>(m_animations.size()))
        m_currentAnimation = 0;
    // Refreshed again because the index may have just been clamped; the frame is then checked
    // against the animation that index selects.
    RefreshCurrent();
    SpriteAnimation* animation = Current();
    if (!animation || m_currentFrame < 0 || m_currentFrame >= animation->GetFramesCount())
        m_currentFrame = 0;
}

void Sprite::RefreshCurrent()
{
    if (m_currentAnimation < 0 || m_currentAnimation >= static_cast<int>(m_animations.size()))
        m_current = nullptr;
    else
        m_current = m_animations[static_cast<std::size_t>(m_currentAnimation)].Get();
}

Core::Pointer<SpriteAnimation> Sprite::GetCurrentAnimation() const
{
    return Core::Pointer<SpriteAnimation>(Current());
}

Core::String Sprite::GetCurrentAnimationName() const
{
    SpriteAnimation* animation = Current();
    return animation ? animation->GetName() : Core::String();
}

SpriteFrame Sprite::GetCurrentFrame() const
{
    SpriteAnimation* animation = Current();
    if (!animation || m_currentFrame < 0 || m_currentFrame >= animation->GetFramesCount())
        return SpriteFrame{0, 0, 0.0f};
    return animation->GetFrame(m_currentFrame);
}

void Sprite::Update(float dt)
{
    CallUpdateHook(dt);
    SpriteAnimation* animation = Current();
    if (!animation || animation->GetFramesCount() == 0)
        return;
    const float scaled = m_animationSpeed * dt;
    if (!m_playing)
        return;
    m_frameTimer += scaled;
    // The end flag holds only from the update that wraps until the next playing update clears it.
    m_endOfAnimation = 0;
    const int count = animation->GetFramesCount();
    if (m_currentFrame >= count)
        m_currentFrame = count - 1;
    // A frame ends only once the timer exceeds its delay, and at most one frame advances per
    // update; the timer then restarts at 0, so any surplus time is dropped.
    if (!(animation->GetFrame(m_currentFrame).delay < m_frameTimer))
        return;
    ++m_currentFrame;
    m_frameTimer = 0.0f;
    // Looping wraps past the loop-ending frame back to the loop-starting frame; otherwise playback
    // stops on the last frame. With 4 frames and a loop from 1 to 2, the frames run 0, 1, 2, 1, 2;
    // without looping they run 0 to 3, then stay on 3 with playing cleared.
    const int limit = m_loop ? animation->GetLoopEndingFrame() + 1 : count;
    const int wrap = m_loop ? animation->GetLoopStartingFrame() : count - 1;
    if (m_currentFrame >= limit) {
        m_currentFrame = wrap;
        m_endOfAnimation = 1;
        if (!m_loop)
            m_playing = 0;
    }
}

void Sprite::Play(bool play)
{
    if (play) {
        // Only a finished run that was stopped rather than paused restarts at frame 0; resuming
        // after Pause keeps the current frame.
        if (!m_playing && !m_paused && m_endOfAnimation)
            m_currentFrame = 0;
        m_playing = 1;
    } else {
        // Stopping rewinds to frame 0, unlike Pause.
        m_playing = 0;
        m_currentFrame = 0;
    }
    m_paused = 0;
}

void Sprite::Pause()
{
    m_playing = 0;
    m_paused = 1;
}

void Sprite::SetCurrentFrameIndex(int index, bool force)
{
    SpriteAnimation* animation = Current();
    if (!animation || index < 0 || index >= animation->GetFramesCount())
        return;
    // Choosing the same frame without force keeps its timer, so that frame's delay is not
    // restarted.
    if (force || index != m_currentFrame) {
        m_currentFrame = index;
        m_frameTimer = 0.0f;
    }
    m_endOfAnimation = 0;
}

void Sprite::GoToLastFrame(bool force)
{
    SpriteAnimation* animation = Current();
    if (animation)
        SetCurrentFrameIndex(animation->GetFramesCount() - 1, force);
}

void Sprite::SetCurrentAnimationIndex(int index, bool reset)
{
    if (index < 0 || index >= static_cast<int>(m_animations.size()))
        return;
    // With reset, even the current index restarts at frame 0, but only when that animation has
    // frames.
    if (reset) {
        m_currentAnimation = index;
        RefreshCurrent();
        if (m_animations[static_cast<std::size_t>(index)]->GetFramesCount() > 0) {
            m_frameTimer = 0.0f;
            m_currentFrame = 0;
            m_endOfAnimation = 0;
        }
    } else if (index != m_currentAnimation) {
        m_currentAnimation = index;
        RefreshCurrent();
        // When the new animation has no frames, this call rejects index 0, so the frame, the timer
        // and the end flag keep their old values.
        SetCurrentFrameIndex(0, true);
    }
}

int Sprite::FindAnimation(const Core::String& name) const
{
    for (std::size_t i = 0; i < m_animations.size(); ++i) {
        if (m_animations[i]->GetName() == name)
            return static_cast<int>(i);
    }
    return 0;
}

Math::Matrix4 Sprite::QuadMatrix(const Math::Matrix4& parentWorld) const
{
    SpriteAnimation* animation = Current();
    const float fw = animation ? static_cast<float>(animation->GetFrameWidth()) : 0.0f;
    const float fh = animation ? static_cast<float>(animation->GetFrameHeight()) : 0.0f;
    const float sx = m_flipHorizontal ? -1.0f : 1.0f;
    const float sy = m_flipVertical ? -1.0f : 1.0f;
    // A negative scale mirrors the quad; with no animation both sizes are 0 and the quad
    // collapses.
    return parentWorld * Math::Matrix4::Scale(sx * fw, sy * fh, 1.0f);
}

const Math::BoundingBox& Sprite::ComputeWorldBox()
{
    m_boundingVolume.Transform(QuadMatrix(ComputeParentWorldMatrix()));
    return m_boundingVolume.GetWorldBox();
}

void Sprite::Render(const Math::Frustum& frustum)
{
    (void)frustum;
    Draw();
}

void Sprite::RenderChildren()
{
    Draw();
}

void Sprite::Draw()
{
    if (!m_visible)
        return;
    SpriteAnimation* animation = Current();
    // Nothing to show without an animation, a frame or a sheet.
    if (!animation || animation->GetFramesCount() == 0)
        return;
    Core::Pointer<Renderer::ITexture> texture = animation->GetTexture();
    if (!texture)
        return;
    const Math::Matrix4 world = QuadMatrix(GetParentWorldMatrix());
    if (!m_screenSpace) {
        m_boundingVolume.Transform(world);
        if (IsWorldBoxCulled())
            return;
    }
    RenderQueue* queue = RenderQueue::GetInstance();
    if (!queue)
        return;

    const SpriteFrame& frame = animation->GetFrame(m_currentFrame);
    // Only the low eight bits of the column and the row are used.
    const float c = static_cast<float>(frame.column & 0xFFu);
    const float r = static_cast<float>(frame.row & 0xFFu);
    const float tw = static_cast<float>(texture->GetWidth());
    const float th = static_cast<float>(texture->GetHeight());
    // Cell size as a fraction of the sheet: 64-pixel frames on a 256-pixel sheet give 0.25, and a
    // zero-sized sheet gives 0.
    const float su = tw > 0.0f ? static_cast<float>(animation->GetFrameWidth()) / tw : 0.0f;
    const float sv = th > 0.0f ? static_cast<float>(animation->GetFrameHeight()) / th : 0.0f;

    // Filled in place in the queue's list: the same item Add would store.
    RenderItem* item = queue->AddSpriteQuad(m_screenSpace);
    if (!item)
        return;
    item->texture = std::move(texture);
    // Opacity replaces the tint's own alpha.
    item->color = Math::Color(m_color.r, m_color.g, m_color.b, m_opacity);
    item->group = 0;
    item->textureMatrix = CellTextureMatrix(su, sv, c, r);
    item->world = world;
    item->primitiveType = 4;
}

} // namespace Engine
