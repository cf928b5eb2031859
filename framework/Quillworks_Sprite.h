#ifndef QUILL_QUILLWORKS_SPRITE_H
#define QUILL_QUILLWORKS_SPRITE_H

#include "engine/Engine_Sprite.h"
#include "framework/Quillworks_GameObject.h"
#include "framework/Quillworks_SpriteAnimation.h"
#include "math/Math_Color.h"

#include <vector>

namespace Quillworks {

class Circle;
class Line;
class Viewport;

// The animated, collidable game object: one engine sprite under the
// object's node, a collision frame kept in step with the animation frame and
// flips, and optional debug displays of its collision shapes.
class Sprite : public GameObject {
public:
    typedef std::vector<Core::Pointer<SpriteAnimation>> Animations;

    // No engine sprite (game classes build their own; loading starts here).
    Sprite();
    explicit Sprite(const Animations& animations);
    explicit Sprite(const Core::Pointer<SpriteAnimation>& animation);
    // One still frame showing the whole image.
    explicit Sprite(const Core::String& imageFile);
    Sprite(const Sprite& other);
    ~Sprite() override;

    void PushToScript(lua_State* state) override;
    Core::Object* Clone() const override;
    void Save(Core::File* file) override;
    void Load(Core::File* file) override;
    const char* GetClassName() const override;
    int GetSize() const override;
    void NetworkSyncSend(Core::File* file) override;
    void NetworkSyncReceive(Core::File* file) override;
    void Update(float dt) override;
    void ScriptUpdate(float dt) override;
    void ApplyRenderState(float dt) override;

    // A new engine sprite from the list; the sprite's own fields go back to
    // their defaults.
    void SetAnimations(const Animations& animations);
    const Core::Pointer<Engine::Sprite>& GetEngineSprite() const { return m_sprite; }

    // ---- animation: forwarded to the engine sprite, which must exist ----
    float GetCurrentFrameDelay() const;
    // 0 for an animation or frame that does not exist.
    float GetFrameDelay(int animation, int frame) const;
    int GetFrameWidth(int animation) const;
    int GetFrameHeight(int animation) const;
    int GetFramesCount(int animation) const;
    // The setters act only on a change, so game code may call them every
    // frame without restarting animations.
    void SetCurrentFrameIndex(int frame, bool force);
    int GetCurrentFrameIndex() const;
    bool IsEndOfAnimation() const;
    void SetLoop(bool loop);
    bool GetLoop() const;
    void GoToFirstFrame(bool force);
    void GoToLastFrame(bool force);
    // Negative speeds are stored as 0.
    void SetAnimationSpeed(float speed);
    float GetAnimationSpeed() const;
    void Play(bool play = true);
    // Stops and rewinds.
    void Stop();
    void Pause();
    bool IsPlaying() const;
    bool IsPaused() const;
    int GetAnimationsCount() const;
    void SetCurrentAnimationIndex(int index, bool reset);
    int GetCurrentAnimationIndex() const;
    void SetCurrentAnimationName(const Core::String& name, bool reset);
    Core::String GetCurrentAnimationName() const;
    void SetFlipHorizontal(bool flip);
    void SetFlipVertical(bool flip);
    bool GetFlipHorizontal() const;
    bool GetFlipVertical() const;
    // Drawn in screen coordinates and never culled.
    void SetHUDObject(bool hud);
    bool IsHUDObject() const;

    // ---- collision and debug displays ----
    // Index into the game's collision actors; -1 for none.
    void SetCollisionActorIndex(int index) { m_collisionActorIndex = index; }
    int GetCollisionActorIndex() const { return m_collisionActorIndex; }
    void SetVisibleCollisionData(bool visible);
    bool GetVisibleCollisionData() const { return m_collisionDataVisible; }
    void SetCollisionDataColor(const Math::Color& color) { m_collisionDataColor = color; }
    const Math::Color& GetCollisionDataColor() const { return m_collisionDataColor; }
    void SetVisibleBoundingRectangle(bool visible);
    bool GetVisibleBoundingRectangle() const { return m_boundingRectangleVisible; }
    void SetBoundingRectangleColor(const Math::Color& color) { m_boundingRectangleColor = color; }
    const Math::Color& GetBoundingRectangleColor() const { return m_boundingRectangleColor; }
    const std::vector<Line*>& GetSegmentDisplay() const { return m_segmentDisplay; }
    const std::vector<Circle*>& GetCircleDisplay() const { return m_circleDisplay; }
    Line* GetRectangleEdge(int i) const { return m_rectangleEdges[i]; }

    // False for null, a viewport without camera and an index with no viewport.
    bool IsInViewport(Viewport* viewport);
    bool IsInViewport(int index);

    // The ids of the sprites this one touched in the last collision pass, for
    // the level's save.
    void SaveCollisionResults(Core::File* file);
    // Reads what SaveCollisionResults wrote: the results themselves come back
    // with the collision engine and name their sprites by collision id.
    void LoadCollisionResults(Core::File* file);

private:
    void InitialiseDefaults();
    // Puts a new engine sprite under the node in place of the current one.
    void AttachEngineSprite(Engine::Sprite* sprite);
    void UpdateCollisionDisplay();
    // A new display line in the sprite's layer, just above the sprite.
    Line* NewDisplayLine(const Math::Point2D& a, const Math::Point2D& b, const Math::Color& color);

    Core::Pointer<Engine::Sprite> m_sprite;
    int m_collisionActorIndex;
    std::vector<Line*> m_segmentDisplay;
    std::vector<Circle*> m_circleDisplay;
    int m_shownSegmentCount;
    int m_shownCircleCount;
    bool m_collisionDataVisible;
    Line* m_rectangleEdges[4];
    bool m_boundingRectangleVisible;
    Math::Color m_collisionDataColor;
    Math::Color m_boundingRectangleColor;
};

} // namespace Quillworks

#endif
