#pragma once
#include "core/Core_Object.h"
#include "core/Core_Pointer.h"
#include "core/Core_String.h"
#include "renderer/Renderer_ITexture.h"

#include <cstdint>
#include <vector>

namespace Engine {

// One frame of an animation: a cell of the sheet and how long it stays.
struct SpriteFrame {
    std::uint32_t column;
    std::uint32_t row;
    float delay;
};

// A named animation: a sprite sheet, the frame size in pixels, its frames
// and the range it loops over.
class SpriteAnimation : public Core::Object {
public:
    SpriteAnimation();
    SpriteAnimation(const Core::Pointer<Renderer::ITexture>& texture, int frameWidth, int frameHeight,
                    const std::vector<SpriteFrame>& frames);

    void Save(Core::File* file) override;
    void Load(Core::File* file) override;
    const char* GetClassName() const override;
    int GetSize() const override;

    void SetName(const Core::String& name) { m_name = name; }
    const Core::String& GetName() const { return m_name; }
    int GetFrameWidth() const { return m_frameWidth; }
    int GetFrameHeight() const { return m_frameHeight; }
    // The loop range indexes the frames: a frame that does not exist is refused.
    void SetLoopStartingFrame(int frame)
    {
        if (HasFrame(frame))
            m_loopStart = frame;
    }
    int GetLoopStartingFrame() const { return m_loopStart; }
    void SetLoopEndingFrame(int frame)
    {
        if (HasFrame(frame))
            m_loopEnd = frame;
    }
    int GetLoopEndingFrame() const { return m_loopEnd; }
    int GetFramesCount() const { return static_cast<int>(m_frames.size()); }
    bool HasFrame(int n) const { return n >= 0 && n < GetFramesCount(); }
    // A zero frame when n is not below the frame count.
    const SpriteFrame& GetFrame(int n) const;
    Core::Pointer<Renderer::ITexture> GetTexture() const { return m_texture; }

private:
    friend class SpriteBatch;

    std::vector<SpriteFrame> m_frames;
    Core::String m_name;
    Core::Pointer<Renderer::ITexture> m_texture;
    int m_loopStart;
    int m_loopEnd;
    int m_frameWidth;
    int m_frameHeight;
};

} // namespace Engine
