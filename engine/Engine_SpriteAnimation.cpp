/*
 * Holds a sprite-sheet animation and moves it to and from a Core::File. Save writes the frame
 * count, each frame's column, row and delay, the name, the texture's bare file name, then the loop
 * range and frame size. Load reads the same order back. After a clean read, Load clamps the loop
 * range into the frame list and reopens the texture from the folder set by SetTextureFolder.
 * GetFrame and the loop setters check indices through HasFrame, so the loop range and frame
 * lookups stay inside the frame list.
 */
#include "engine/Engine_SpriteAnimation.h"

#include "core/Core_ClassRegistry.h"
#include "core/Core_File.h"
#include "engine/Engine_TextureFolder.h"

#include <algorithm>

namespace Engine {

// Registers the class with the class registry under its qualified name.
QUILL_REGISTER_CLASS(Engine::SpriteAnimation, "Engine::SpriteAnimation")

SpriteAnimation::SpriteAnimation() : m_loopStart(0), m_loopEnd(0), m_frameWidth(0), m_frameHeight(0) {}

// The loop starts out covering every frame: five frames give 0..4, and no frames give 0..0.
SpriteAnimation::SpriteAnimation(const Core::Pointer<Renderer::ITexture>& texture, int frameWidth, int frameHeight,
                                 const std::vector<SpriteFrame>& frames)
    : m_frames(frames),
      m_texture(texture),
      m_loopStart(0),
      m_loopEnd(frames.empty() ? 0 : static_cast<int>(frames.size()) - 1),
      m_frameWidth(frameWidth),
      m_frameHeight(frameHeight)
{
}

const SpriteFrame& SpriteAnimation::GetFrame(int n) const
{
    // A single static zero frame serves every out-of-range index, negative ones included, so the
    // returned reference stays valid after the call.
    static const SpriteFrame none{0, 0, 0.0f};
    return HasFrame(n) ? m_frames[static_cast<std::size_t>(n)] : none;
}

// Counts only the object itself; the frame storage, name and texture held through it are not
// included.
int SpriteAnimation::GetSize() const
{
    return sizeof(SpriteAnimation);
}

void SpriteAnimation::Save(Core::File* file)
{
    *file << static_cast<unsigned int>(m_frames.size());
    // Each frame goes out as two unsigned ints and a float, the layout Load reads back.
    for (const SpriteFrame& frame : m_frames)
        *file << static_cast<unsigned int>(frame.column) << static_cast<unsigned int>(frame.row) << frame.delay;
    *file << m_name;
    // Only the file name is stored, never the folder; Load rebuilds the full path from the texture
    // folder, and no texture gives an empty name.
    Core::String textureName;
    if (m_texture)
        textureName = Core::GetFileNameFromPath(m_texture->GetName());
    *file << textureName;
    *file << m_loopStart << m_loopEnd << m_frameWidth << m_frameHeight;
}

void SpriteAnimation::Load(Core::File* file)
{
    std::uint32_t count = 0;
    // When ReadCount refuses the count, Load returns before touching any member.
    if (!file->ReadCount(count, 12))
        return;
    // Sizes the list to the count first so the loop below fills each frame in place.
    m_frames.assign(count, SpriteFrame{0, 0, 0.0f});
    for (SpriteFrame& frame : m_frames) {
        // Reads into unsigned int locals to match the type Save wrote, then stores them in the
        // 32-bit fields.
        unsigned int column = 0;
        unsigned int row = 0;
        *file >> column >> row >> frame.delay;
        frame.column = column;
        frame.row = row;
    }
    *file >> m_name;
    Core::String textureName;
    *file >> textureName;
    *file >> m_loopStart >> m_loopEnd >> m_frameWidth >> m_frameHeight;
    if (file->Failed())
        return;

    // The loop range indexes the frames: keep it inside them.
    const int last = m_frames.empty() ? 0 : static_cast<int>(m_frames.size()) - 1;
    // End is clamped before start so start can be held to at most end: with 3 frames and a stored
    // range 5..7, end becomes 2, then start becomes 2.
    m_loopEnd = std::clamp(m_loopEnd, 0, last);
    m_loopStart = std::clamp(m_loopStart, 0, m_loopEnd);

    // The name comes from a file: only a plain name inside the texture folder.
    const Core::String base = SafeBaseName(textureName);
    // Dropped first so an unusable name leaves no texture rather than the one held before.
    m_texture.Reset();
    if (!base.empty()) {
        // With folder "\\Resources\\Animations" and a stored "x\\run.png", the base is "run.png"
        // and the path is "\\Resources\\Animations\\run.png".
        const Core::String path = GetTextureFolder() + "\\" + base;
        m_texture = Renderer::CreateTexture(path.c_str(), true);
    }
}

} // namespace Engine
