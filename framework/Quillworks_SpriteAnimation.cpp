/*
 * Builds sprite-sheet animations: a texture cut into a grid of equal cells, with frames numbered
 * row by row and one delay per frame. Each constructor first sets every field to zero, then calls
 * Build, which computes the cell size, fills the frame list and creates the engine animation; a
 * null texture or an empty grid leaves that engine animation null. The getters forward to the
 * engine animation when there is one and otherwise return 0 or the locally stored name and loop
 * bounds, while the setters write to both.
 */
#include "framework/Quillworks_SpriteAnimation.h"

#include <algorithm>

namespace Quillworks {

namespace {

// Negative frame counts give an empty list instead of converting to a huge size.
std::vector<float> SameDelays(int frameCount, float delay)
{
    return std::vector<float>(static_cast<std::size_t>(std::max(frameCount, 0)), delay);
}

} // namespace

SpriteAnimation::SpriteAnimation() : m_frameWidth(0), m_frameHeight(0), m_loopStart(0), m_loopEnd(0) {}

SpriteAnimation::SpriteAnimation(const Core::String& texturePath, int columns, int rows,
                                 const std::vector<float>& delays)
    : SpriteAnimation()
{
    // An invalid grid skips loading the texture at all, leaving the animation empty.
    if (columns >= 1 && rows >= 1)
        Build(Renderer::CreateTexture(texturePath.c_str(), true), columns, rows, delays);
}

SpriteAnimation::SpriteAnimation(const Core::String& texturePath, int columns, int rows, int frameCount,
                                 float delay)
    : SpriteAnimation()
{
    if (columns >= 1 && rows >= 1)
        Build(Renderer::CreateTexture(texturePath.c_str(), true), columns, rows, SameDelays(frameCount, delay));
}

SpriteAnimation::SpriteAnimation(Core::Pointer<Renderer::ITexture> texture, int columns, int rows, int frameCount,
                                 float delay)
    : SpriteAnimation()
{
    Build(texture, columns, rows, SameDelays(frameCount, delay));
}

SpriteAnimation::~SpriteAnimation() {}

void SpriteAnimation::PushToScript(lua_State* state) { Core::Object::PushUserdata(state, this, "SpriteAnimation"); }

void SpriteAnimation::Build(const Core::Pointer<Renderer::ITexture>& texture, int columns, int rows,
                            const std::vector<float>& delays)
{
    // The grid divides the texture: an empty grid is refused rather than
    // divided by.
    if (!texture || columns < 1 || rows < 1)
        return;
    // Integer division drops leftover pixels: a 100x64 texture in a 3x2 grid gives 33x32 cells.
    m_frameWidth = texture->GetWidth() / columns;
    m_frameHeight = texture->GetHeight() / rows;
    m_frames.clear();
    m_frames.reserve(delays.size());
    for (std::size_t i = 0; i < delays.size(); ++i) {
        const int index = static_cast<int>(i);
        // Frame i sits at column i % columns and row i / columns; with 3 columns, frame 4 is
        // column 1, row 1.
        m_frames.push_back(Engine::SpriteFrame{static_cast<std::uint32_t>(index % columns),
                                               static_cast<std::uint32_t>(index / columns), delays[i]});
    }
    m_textureName = texture->GetName();
    m_animation = new (__FILE__, __LINE__) Engine::SpriteAnimation(texture, m_frameWidth, m_frameHeight, m_frames);
}

void SpriteAnimation::SetName(const Core::String& name)
{
    m_name = name;
    if (m_animation)
        m_animation->SetName(name);
}

// The stored name is returned only while there is no engine animation.
Core::String SpriteAnimation::GetName() const { return m_animation ? m_animation->GetName() : m_name; }

int SpriteAnimation::GetFrameWidth() const { return m_animation ? m_animation->GetFrameWidth() : 0; }

int SpriteAnimation::GetFrameHeight() const { return m_animation ? m_animation->GetFrameHeight() : 0; }

int SpriteAnimation::GetFramesCount() const { return m_animation ? m_animation->GetFramesCount() : 0; }

float SpriteAnimation::GetFrameDelay(int n) const { return m_animation ? m_animation->GetFrame(n).delay : 0.0f; }

void SpriteAnimation::SetLoopStartingFrame(int n)
{
    m_loopStart = n;
    if (m_animation)
        m_animation->SetLoopStartingFrame(n);
}

void SpriteAnimation::SetLoopEndingFrame(int n)
{
    m_loopEnd = n;
    if (m_animation)
        m_animation->SetLoopEndingFrame(n);
}

int SpriteAnimation::GetLoopStartingFrame() const
{
    return m_animation ? m_animation->GetLoopStartingFrame() : m_loopStart;
}

int SpriteAnimation::GetLoopEndingFrame() const { return m_animation ? m_animation->GetLoopEndingFrame() : m_loopEnd; }

} // namespace Quillworks
