#ifndef QUILL_QUILLWORKS_SPRITEANIMATION_H
#define QUILL_QUILLWORKS_SPRITEANIMATION_H

#include "core/Core_Object.h"
#include "core/Core_Pointer.h"
#include "core/Core_String.h"
#include "engine/Engine_SpriteAnimation.h"
#include "renderer/Renderer_ITexture.h"

#include <vector>

namespace Quillworks {

// One animation of a sprite: a sheet cut into a grid of equal cells, frames
// taken from it in row-major order with a delay each, a name and a loop
// range. It builds the engine animation that sprites play and then answers
// through it.
class SpriteAnimation : public Core::Object {
public:
    // No texture, no frames, no engine animation.
    SpriteAnimation();
    // One frame per delay; the texture comes from the cache (loaded once per
    // path, with mipmaps).
    SpriteAnimation(const Core::String& texturePath, int columns, int rows, const std::vector<float>& delays);
    // `frameCount` frames of the same delay.
    SpriteAnimation(const Core::String& texturePath, int columns, int rows, int frameCount, float delay);
    SpriteAnimation(Core::Pointer<Renderer::ITexture> texture, int columns, int rows, int frameCount, float delay);
    ~SpriteAnimation() override;

    void PushToScript(lua_State* state) override;

    void SetName(const Core::String& name);
    Core::String GetName() const;
    int GetFrameWidth() const;
    int GetFrameHeight() const;
    int GetFramesCount() const;
    // 0 when there is no engine animation or no frame n.
    float GetFrameDelay(int n) const;
    void SetLoopStartingFrame(int n);
    void SetLoopEndingFrame(int n);
    int GetLoopStartingFrame() const;
    int GetLoopEndingFrame() const;

    const Core::Pointer<Engine::SpriteAnimation>& GetEngineAnimation() const { return m_animation; }
    const std::vector<Engine::SpriteFrame>& GetFrames() const { return m_frames; }
    const Core::String& GetTextureName() const { return m_textureName; }

private:
    // Cuts the texture into columns × rows cells and builds the engine
    // animation. A grid of fewer than one column or row builds nothing.
    void Build(const Core::Pointer<Renderer::ITexture>& texture, int columns, int rows,
               const std::vector<float>& delays);

    Core::Pointer<Engine::SpriteAnimation> m_animation;
    std::vector<Engine::SpriteFrame> m_frames;
    Core::String m_textureName;
    Core::String m_name;
    int m_frameWidth;
    int m_frameHeight;
    int m_loopStart;
    int m_loopEnd;
};

} // namespace Quillworks

#endif
