#pragma once
#include "engine/Engine_Node.h"
#include "engine/Engine_SpriteAnimation.h"
#include "math/Math_Color.h"

#include <vector>

namespace Engine {

// A textured quad showing one frame of one of its animations, sized by the
// frame's pixel size, flipped, tinted and faded.
class Sprite : public Node {
public:
    Sprite();
    explicit Sprite(const std::vector<Core::Pointer<SpriteAnimation>>& animations);
    Sprite(const Sprite& other);

    Core::Object* Clone() const override;
    void Save(Core::File* file) override;
    void Load(Core::File* file) override;
    const char* GetClassName() const override;
    int GetSize() const override;

    void Update(float dt) override;
    void Render(const Math::Frustum& frustum) override;
    void Draw() override;
    void RenderChildren() override;

    void Play(bool play);
    void Pause();
    bool IsPlaying() const { return m_playing != 0; }
    bool IsPaused() const { return m_paused != 0; }
    void SetLoop(bool loop) { m_loop = loop ? 1 : 0; }
    bool GetLoop() const { return m_loop != 0; }
    void SetAnimationSpeed(float speed) { m_animationSpeed = speed; }
    float GetAnimationSpeed() const { return m_animationSpeed; }
    void SetFlipHorizontal(bool flip) { m_flipHorizontal = flip ? 1 : 0; }
    bool GetFlipHorizontal() const { return m_flipHorizontal != 0; }
    void SetFlipVertical(bool flip) { m_flipVertical = flip ? 1 : 0; }
    bool GetFlipVertical() const { return m_flipVertical != 0; }
    void SetOpacity(float opacity) { m_opacity = opacity; }
    float GetOpacity() const { return m_opacity; }
    void SetModulationColor(const Math::Color& color) { m_color = color; }
    const Math::Color& GetModulationColor() const { return m_color; }
    bool IsEndOfAnimation() const { return m_endOfAnimation != 0; }
    int GetCurrentFrameIndex() const { return m_currentFrame; }
    int GetCurrentAnimationIndex() const { return m_currentAnimation; }
    int GetAnimationsCount() const { return static_cast<int>(m_animations.size()); }
    // Null when n is not below the count.
    Core::Pointer<SpriteAnimation> GetAnimation(int n) const
    {
        if (n < 0 || n >= GetAnimationsCount())
            return Core::Pointer<SpriteAnimation>();
        return m_animations[static_cast<std::size_t>(n)];
    }
    // Null when the sprite has no animation.
    Core::Pointer<SpriteAnimation> GetCurrentAnimation() const;
    Core::String GetCurrentAnimationName() const;
    // A zero frame when there is no current frame.
    SpriteFrame GetCurrentFrame() const;

    void SetCurrentFrameIndex(int index, bool force);
    void GoToFirstFrame(bool force) { SetCurrentFrameIndex(0, force); }
    void GoToLastFrame(bool force);
    void SetCurrentAnimationIndex(int index, bool reset);
    // Index of the first animation of that name, 0 when none has it.
    int FindAnimation(const Core::String& name) const;
    void SetCurrentAnimationName(const Core::String& name, bool reset)
    {
        SetCurrentAnimationIndex(FindAnimation(name), reset);
    }
    // The world box the sprite would be drawn with.
    const Math::BoundingBox& ComputeWorldBox();

private:
    friend class SpriteBatch;

    // The texture matrix that shows one cell of a sheet.
    static const Math::Matrix4& CellTextureMatrix(float su, float sv, float column, float row);
    // The current animation when it exists, else null.
    SpriteAnimation* Current() const { return m_current; }
    // Looks the current animation up again; called whenever the list or
    // the index changes.
    void RefreshCurrent();
    Math::Matrix4 QuadMatrix(const Math::Matrix4& parentWorld) const;
    void SetSpriteBox();

    // The current animation, kept beside the other fields an update reads:
    // the list's storage is a block of its own, a cache miss per sprite.
    SpriteAnimation* m_current;
    Math::Color m_color;
    float m_opacity;
    float m_frameTimer;
    float m_animationSpeed;
    int m_currentFrame;
    unsigned char m_endOfAnimation;
    unsigned char m_loop;
    unsigned char m_playing;
    unsigned char m_paused;
    unsigned char m_flipHorizontal;
    unsigned char m_flipVertical;
    // Read only when the current animation changes: after the fields every
    // frame reads.
    int m_currentAnimation;
    std::vector<Core::Pointer<SpriteAnimation>> m_animations;
};

} // namespace Engine
