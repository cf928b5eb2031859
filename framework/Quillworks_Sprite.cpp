// Sections, in order: animation, update and collision display, viewports,
// saving, network.
#include "framework/Quillworks_Sprite.h"

#include "app/App_RenderingApplication.h"
#include "collision/Collision_CollisionActor.h"
#include "collision/Collision_CollisionEngine.h"
#include "collision/dynamic/Collision_DynamicObject.h"
#include "core/Core_ClassRegistry.h"
#include "core/Core_File.h"
#include "framework/Quillworks_Camera.h"
#include "framework/Quillworks_Circle.h"
#include "framework/Quillworks_EngineAccess.h"
#include "framework/Quillworks_Layer.h"
#include "framework/Quillworks_Line.h"
#include "framework/Quillworks_ScriptHost.h"
#include "framework/Quillworks_Viewport.h"
#include "math/Math_Frustum.h"

#include <algorithm>
#include <cstdint>

namespace Quillworks {

QUILL_REGISTER_CLASS(Quillworks::Sprite, "Quillworks::Sprite")

namespace {

// Display objects stand just above the sprite they belong to.
const float kDisplayZ = 0.1f;

// Skips null entries and entries whose engine animation is null, so engine indices can shift: a
// list {A, null, B} yields two engine animations with B at index 1.
Engine::Sprite* NewEngineSprite(const Sprite::Animations& animations)
{
    std::vector<Core::Pointer<Engine::SpriteAnimation>> engineAnimations;
    for (const Core::Pointer<SpriteAnimation>& animation : animations)
        if (animation && animation->GetEngineAnimation())
            engineAnimations.push_back(animation->GetEngineAnimation());
    // The file and line go to the project's placement allocator; the caller takes the new sprite
    // and hands it to AttachEngineSprite.
    return new (__FILE__, __LINE__) Engine::Sprite(engineAnimations);
}

Sprite::Animations OneAnimation(const Core::Pointer<SpriteAnimation>& animation)
{
    return Sprite::Animations(1, animation);
}

// Reads an i32 count that the bytes left can hold, `minElementBytes` each.
bool ReadBoundedCount(Core::File* file, int& count, std::size_t minElementBytes)
{
    std::uint32_t value = 0;
    // Zeroed first so every failing path leaves callers looping zero times.
    count = 0;
    // A value above 0x7FFFFFFF would turn negative in the int cast, so it fails here: 0x80000000
    // returns false with count still 0.
    if (!file->ReadCount(value, minElementBytes) || value > 0x7FFFFFFFu)
        return false;
    count = static_cast<int>(value);
    return true;
}

// The layout is an int count followed by each object; ReadDisplay expects exactly this, so the two
// must change together.
template <class T>
void WriteDisplay(Core::File* file, const std::vector<T*>& display)
{
    *file << static_cast<int>(display.size());
    for (T* object : display)
        file->WriteObject(object);
}

template <class T>
void ReadDisplay(Core::File* file, std::vector<T*>& display)
{
    // The vector's old pointers are dropped, not destroyed.
    display.clear();
    int count = 0;
    if (!ReadBoundedCount(file, count, 1))
        return;
    // Stops at the first failed read; objects that read back as null are skipped, so the vector
    // can end up shorter than the count.
    for (int i = 0; i < count && !file->Failed(); ++i)
        if (T* object = file->ReadObjectAs<T>())
            display.push_back(object);
}

} // namespace

// Resets only Sprite's own fields, never m_sprite or GameObject state; the display vectors and
// edge pointers are emptied without destroying the objects they pointed to, and both colours
// default to opaque black.
void Sprite::InitialiseDefaults()
{
    m_collisionActorIndex = -1;
    m_segmentDisplay.clear();
    m_circleDisplay.clear();
    m_shownSegmentCount = 0;
    m_shownCircleCount = 0;
    m_collisionDataVisible = false;
    for (Line*& edge : m_rectangleEdges)
        edge = nullptr;
    m_boundingRectangleVisible = false;
    m_collisionDataColor = Math::Color(0.0f, 0.0f, 0.0f, 1.0f);
    m_boundingRectangleColor = Math::Color(0.0f, 0.0f, 0.0f, 1.0f);
}

Sprite::Sprite() { InitialiseDefaults(); }

Sprite::Sprite(const Animations& animations)
{
    InitialiseDefaults();
    AttachEngineSprite(NewEngineSprite(animations));
}

Sprite::Sprite(const Core::Pointer<SpriteAnimation>& animation) : Sprite(OneAnimation(animation)) {}

// A 1x1 grid with one frame and zero delay, so that frame is the whole texture.
Sprite::Sprite(const Core::String& imageFile)
    : Sprite(Core::Pointer<SpriteAnimation>(new (__FILE__, __LINE__) SpriteAnimation(imageFile, 1, 1, 1, 0.0f)))
{
}

Sprite::Sprite(const Sprite& other) : GameObject(other)
{
    InitialiseDefaults();
    // The copy gets its own engine sprite from the original's Clone, attached under this object's
    // node rather than shared.
    if (other.m_sprite)
        AttachEngineSprite(static_cast<Engine::Sprite*>(other.m_sprite->Clone()));
    // Display objects are never shared: the copy builds its own.
    m_collisionActorIndex = other.m_collisionActorIndex;
    m_shownSegmentCount = other.m_shownSegmentCount;
    m_shownCircleCount = other.m_shownCircleCount;
    m_collisionDataVisible = other.m_collisionDataVisible;
    m_boundingRectangleVisible = other.m_boundingRectangleVisible;
    m_collisionDataColor = other.m_collisionDataColor;
    m_boundingRectangleColor = other.m_boundingRectangleColor;
    // The hook needs scripting enabled, a script, and a host not waiting on that script. It runs
    // inside the constructor, so any subclass part of the copy is not built yet; the const_cast
    // only adapts the original to CallHook's parameter.
    if (IsScriptEnabled() && GetScript()) {
        ScriptHost* host = GetScriptHost();
        if (host && !host->IsWaiting(GetScript()))
            host->CallHook(GetScript(), "OnClone", const_cast<Sprite*>(&other));
    }
}

Sprite::~Sprite() {}

void Sprite::AttachEngineSprite(Engine::Sprite* sprite)
{
    // The old engine sprite leaves the node before the pointer is replaced; passing null leaves no
    // engine sprite, after which the forwarding getters return their defaults and the setters do
    // nothing.
    if (m_sprite)
        GetNode()->RemoveChild(Core::Pointer<Engine::Node>(m_sprite.Get()));
    m_sprite = sprite;
    if (m_sprite)
        GetNode()->AddChild(Core::Pointer<Engine::Node>(m_sprite.Get()));
}

void Sprite::SetAnimations(const Animations& animations)
{
    AttachEngineSprite(NewEngineSprite(animations));
    // Also sets the collision actor index back to -1, clears both display flags and drops the
    // display pointers without destroying those objects.
    InitialiseDefaults();
}

void Sprite::PushToScript(lua_State* state) { Core::Object::PushUserdata(state, this, "Sprite"); }

// Goes through the copy constructor, so the OnClone hook runs here too.
Core::Object* Sprite::Clone() const { return new (__FILE__, __LINE__) Sprite(*this); }

// Counts only the Sprite object itself, not the engine sprite or the display objects it points to.
int Sprite::GetSize() const { return static_cast<int>(sizeof(*this)); }

void Sprite::ScriptUpdate(float dt) { GameObject::ScriptUpdate(dt); }

// Copies GameObject's opacity and modulation colour onto the engine sprite on each call; the time
// step is not used.
void Sprite::ApplyRenderState(float)
{
    if (!m_sprite)
        return;
    m_sprite->SetOpacity(GetOpacity());
    m_sprite->SetModulationColor(GetModulationColor());
}

// ---- animation ----

float Sprite::GetCurrentFrameDelay() const { return m_sprite ? m_sprite->GetCurrentFrame().delay : 0.0f; }

// These frame getters return 0 when there is no engine sprite or the index gives a null animation;
// frame bounds are left to the engine animation.
float Sprite::GetFrameDelay(int animation, int frame) const
{
    const Core::Pointer<Engine::SpriteAnimation> a = m_sprite ? m_sprite->GetAnimation(animation) : nullptr;
    return a ? a->GetFrame(frame).delay : 0.0f;
}

int Sprite::GetFrameWidth(int animation) const
{
    const Core::Pointer<Engine::SpriteAnimation> a = m_sprite ? m_sprite->GetAnimation(animation) : nullptr;
    return a ? a->GetFrameWidth() : 0;
}

int Sprite::GetFrameHeight(int animation) const
{
    const Core::Pointer<Engine::SpriteAnimation> a = m_sprite ? m_sprite->GetAnimation(animation) : nullptr;
    return a ? a->GetFrameHeight() : 0;
}

int Sprite::GetFramesCount(int animation) const
{
    const Core::Pointer<Engine::SpriteAnimation> a = m_sprite ? m_sprite->GetAnimation(animation) : nullptr;
    return a ? a->GetFramesCount() : 0;
}

// Even with force set, nothing is called when frame already equals the current index.
void Sprite::SetCurrentFrameIndex(int frame, bool force)
{
    if (m_sprite && frame != m_sprite->GetCurrentFrameIndex())
        m_sprite->SetCurrentFrameIndex(frame, force);
}

int Sprite::GetCurrentFrameIndex() const { return m_sprite ? m_sprite->GetCurrentFrameIndex() : 0; }

bool Sprite::IsEndOfAnimation() const { return m_sprite && m_sprite->IsEndOfAnimation(); }

void Sprite::SetLoop(bool loop)
{
    if (m_sprite)
        m_sprite->SetLoop(loop);
}

bool Sprite::GetLoop() const { return m_sprite && m_sprite->GetLoop(); }

void Sprite::GoToFirstFrame(bool force)
{
    if (m_sprite)
        m_sprite->GoToFirstFrame(force);
}

void Sprite::GoToLastFrame(bool force)
{
    if (m_sprite)
        m_sprite->GoToLastFrame(force);
}

void Sprite::SetAnimationSpeed(float speed)
{
    if (m_sprite)
        m_sprite->SetAnimationSpeed(speed < 0.0f ? 0.0f : speed);
}

float Sprite::GetAnimationSpeed() const { return m_sprite ? m_sprite->GetAnimationSpeed() : 0.0f; }

void Sprite::Play(bool play)
{
    if (m_sprite)
        m_sprite->Play(play);
}

void Sprite::Stop() { Play(false); }

void Sprite::Pause()
{
    if (m_sprite)
        m_sprite->Pause();
}

bool Sprite::IsPlaying() const { return m_sprite && m_sprite->IsPlaying(); }

bool Sprite::IsPaused() const { return m_sprite && m_sprite->IsPaused(); }

int Sprite::GetAnimationsCount() const { return m_sprite ? m_sprite->GetAnimationsCount() : 0; }

void Sprite::SetCurrentAnimationIndex(int index, bool reset)
{
    if (m_sprite && index != m_sprite->GetCurrentAnimationIndex())
        m_sprite->SetCurrentAnimationIndex(index, reset);
}

int Sprite::GetCurrentAnimationIndex() const { return m_sprite ? m_sprite->GetCurrentAnimationIndex() : 0; }

// Name and index are compared separately, so naming the current animation with reset true does
// nothing.
void Sprite::SetCurrentAnimationName(const Core::String& name, bool reset)
{
    if (m_sprite && name != m_sprite->GetCurrentAnimationName())
        m_sprite->SetCurrentAnimationName(name, reset);
}

Core::String Sprite::GetCurrentAnimationName() const
{
    return m_sprite ? m_sprite->GetCurrentAnimationName() : Core::String();
}

void Sprite::SetFlipHorizontal(bool flip)
{
    if (m_sprite && flip != m_sprite->GetFlipHorizontal())
        m_sprite->SetFlipHorizontal(flip);
}

void Sprite::SetFlipVertical(bool flip)
{
    if (m_sprite && flip != m_sprite->GetFlipVertical())
        m_sprite->SetFlipVertical(flip);
}

bool Sprite::GetFlipHorizontal() const { return m_sprite && m_sprite->GetFlipHorizontal(); }

bool Sprite::GetFlipVertical() const { return m_sprite && m_sprite->GetFlipVertical(); }

void Sprite::SetHUDObject(bool hud)
{
    if (m_sprite)
        m_sprite->SetHUDObject(hud);
}

bool Sprite::IsHUDObject() const { return m_sprite && m_sprite->IsHUDObject(); }

// ---- update and collision display ----

void Sprite::Update(float dt)
{
    // A zero collision id means the object is not in the collision engine, so no collision frame
    // or display work is done.
    if (GetCollisionId() != 0) {
        Collision2D::CollisionEngine* collision = GetGameCollisionEngine();
        Collision2D::DynamicObjectBase* object = collision ? collision->GetDynamicObject(GetCollisionId()) : nullptr;
        // The collision shapes follow the frame being drawn and its flips.
        if (object && m_sprite)
            object->SetCurrentCollisionFrame(m_sprite->GetCurrentAnimationIndex(), m_sprite->GetCurrentFrameIndex(),
                                             m_sprite->GetFlipHorizontal(), m_sprite->GetFlipVertical());
        // Runs even when the dynamic object lookup above failed; UpdateCollisionDisplay does its
        // own lookup and checks.
        UpdateCollisionDisplay();
    }
    GameObject::Update(dt);
}

// Callers must ensure GetLayer() is non-null, as UpdateCollisionDisplay does. The sprite keeps
// only the pointer and releases the line through Destroy in the visibility setters.
Line* Sprite::NewDisplayLine(const Math::Point2D& a, const Math::Point2D& b, const Math::Color& color)
{
    Line* line = new (__FILE__, __LINE__) Line(a, b);
    // kDisplayZ puts the line just above the sprite: a z order of 5.0 gives 5.1.
    line->SetZOrder(GetZOrder() + kDisplayZ);
    line->SetVisible(true);
    line->SetModulationColor(color);
    GetLayer()->AddGameObject(line);
    return line;
}

// Display objects are reused by index and more are created only when a frame has more shapes than
// any before; entries beyond the current count are not touched, and the shown counts record how
// many belong to this frame.
void Sprite::UpdateCollisionDisplay()
{
    // -1 means no collision actor; without a layer new displays would have nowhere to go.
    if (m_collisionActorIndex == -1 || !GetLayer())
        return;
    Collision2D::DynamicObject* object = GetCollisionObject();
    if (!object)
        return;

    if (m_collisionDataVisible) {
        // The world lists are sized to the actor's largest frame: only the
        // current frame's count of entries is this frame's.
        const std::vector<Math::LineSegment2D*>& segments = object->GetCurrentLineSegments();
        const std::size_t segmentCount = std::min(object->lineSegmentCount, segments.size());
        // With a count of zero, m_shownSegmentCount keeps its previous value.
        if (segmentCount != 0) {
            for (std::size_t i = 0; i < segmentCount; ++i) {
                const Math::LineSegment2D& s = *segments[i];
                // Reused lines are moved, shown and recoloured every pass, so a new collision
                // colour reaches them on the next Update.
                if (i < m_segmentDisplay.size()) {
                    Line* line = m_segmentDisplay[i];
                    line->SetStartPoint(s.A);
                    line->SetEndPoint(s.B);
                    line->SetVisible(true);
                    line->SetModulationColor(m_collisionDataColor);
                } else {
                    m_segmentDisplay.push_back(NewDisplayLine(s.A, s.B, m_collisionDataColor));
                }
            }
            m_shownSegmentCount = static_cast<int>(segmentCount);
        }
        const std::vector<Math::Circle2D*>& circles = object->GetCurrentCircles();
        const std::size_t circleCount = std::min(object->circleCount, circles.size());
        if (circleCount != 0) {
            for (std::size_t i = 0; i < circleCount; ++i) {
                const Math::Circle2D& c = *circles[i];
                Circle* display = nullptr;
                if (i < m_circleDisplay.size()) {
                    display = m_circleDisplay[i];
                    display->SetRadius(c.radius);
                } else {
                    // New circles get their radius here; position, visibility and colour are set
                    // below for new and reused ones alike.
                    display = new (__FILE__, __LINE__) Circle(c.radius);
                    display->SetZOrder(GetZOrder() + kDisplayZ);
                    m_circleDisplay.push_back(display);
                    GetLayer()->AddGameObject(display);
                }
                display->SetPosition(c.center);
                display->SetVisible(true);
                display->SetModulationColor(m_collisionDataColor);
            }
            m_shownCircleCount = static_cast<int>(circleCount);
        }
    }

    if (m_boundingRectangleVisible) {
        const Collision2D::QuillRect r = object->GetCurrentBoundingRectangle();
        // Corners run left/top, right/top, right/bottom, left/bottom, and edge i joins corner i to
        // corner (i + 1) % 4, so edge 3 closes the loop from left/bottom back to left/top.
        const Math::Point2D corners[4] = {Math::Point2D(r.left, r.top), Math::Point2D(r.right, r.top),
                                          Math::Point2D(r.right, r.bottom), Math::Point2D(r.left, r.bottom)};
        for (int i = 0; i < 4; ++i) {
            const Math::Point2D& a = corners[i];
            const Math::Point2D& b = corners[(i + 1) % 4];
            // A null slot means the edge was never made or was destroyed by
            // SetVisibleBoundingRectangle(false); it is created again here.
            if (Line* edge = m_rectangleEdges[i]) {
                edge->SetStartPoint(a);
                edge->SetEndPoint(b);
                edge->SetVisible(true);
                edge->SetModulationColor(m_boundingRectangleColor);
            } else {
                m_rectangleEdges[i] = NewDisplayLine(a, b, m_boundingRectangleColor);
            }
        }
    }
}

// Hiding destroys every display object and empties the lists, so a later show starts fresh;
// showing only sets the flag, and the objects appear on the next Update that reaches
// UpdateCollisionDisplay.
void Sprite::SetVisibleCollisionData(bool visible)
{
    m_collisionDataVisible = visible;
    if (visible)
        return;
    for (Circle* display : m_circleDisplay)
        display->Destroy();
    for (Line* display : m_segmentDisplay)
        display->Destroy();
    m_circleDisplay.clear();
    m_segmentDisplay.clear();
    m_shownCircleCount = 0;
    m_shownSegmentCount = 0;
}

void Sprite::SetVisibleBoundingRectangle(bool visible)
{
    m_boundingRectangleVisible = visible;
    if (visible)
        return;
    // Each edge is nulled after Destroy so UpdateCollisionDisplay builds new ones rather than
    // reusing destroyed lines.
    for (Line*& edge : m_rectangleEdges) {
        if (edge)
            edge->Destroy();
        edge = nullptr;
    }
}

// ---- viewports ----

bool Sprite::IsInViewport(Viewport* viewport)
{
    if (!viewport || !m_sprite)
        return false;
    Camera* camera = viewport->GetCamera();
    if (!camera)
        return false;
    Math::Frustum frustum;
    // The frustum is built for the viewport's own size; a box inside or straddling it counts, and
    // only a box wholly outside gives false.
    camera->ComputeFrustum(frustum, viewport->GetWidth(), viewport->GetHeight());
    return frustum.ClassifyBox(m_sprite->ComputeWorldBox()) != Math::OUTSIDE;
}

bool Sprite::IsInViewport(int index)
{
    EngineAccess* game = EngineAccess::GetCurrent();
    // Negative indices are refused before the unsigned cast, which would turn -1 into 4294967295.
    if (!game || index < 0)
        return false;
    return IsInViewport(game->GetCurrentLevelViewport(static_cast<unsigned int>(index)));
}

// ---- saving ----

void Sprite::Save(Core::File* file)
{
    // The write order below is the file format and Load reads the same values in the same order,
    // so any change must be made in both. The bounding rectangle colour and edge lines are not
    // written.
    GameObject::Save(file);
    const int animations = GetAnimationsCount();
    *file << animations;
    // Without an engine sprite the count is 0, so m_sprite is never dereferenced here.
    for (int i = 0; i < animations; ++i)
        file->WriteObject(m_sprite->GetAnimation(i).Get());
    *file << GetFlipHorizontal() << GetFlipVertical() << GetLoop();
    *file << GetAnimationSpeed();
    *file << IsPaused() << IsPlaying();
    *file << GetCurrentAnimationIndex() << GetCurrentFrameIndex();
    *file << IsHUDObject();
    *file << static_cast<unsigned int>(m_collisionActorIndex);
    *file << m_collisionDataVisible << m_boundingRectangleVisible;
    *file << static_cast<unsigned int>(m_shownSegmentCount) << static_cast<unsigned int>(m_shownCircleCount);
    *file << m_collisionDataColor;
    WriteDisplay(file, m_circleDisplay);
    WriteDisplay(file, m_segmentDisplay);
}

void Sprite::Load(Core::File* file)
{
    GameObject::Load(file);

    int animationCount = 0;
    // A failed count read leaves animationCount at 0; the loop below also stops at the first
    // failed read and skips null objects.
    ReadBoundedCount(file, animationCount, 1);
    // Set before the animation objects are read, so any texture loading they do during the read
    // uses the game's Resources\Animations folder.
    Engine::RenderingApplication::SetTextureFolder(GetGameDirectory() + "\\Resources\\Animations");
    std::vector<Core::Pointer<Engine::SpriteAnimation>> animations;
    for (int i = 0; i < animationCount && !file->Failed(); ++i)
        if (Engine::SpriteAnimation* animation = file->ReadObjectAs<Engine::SpriteAnimation>())
            animations.push_back(animation);
    // The engine sprite is replaced even when the list is empty, so the setters below always have
    // a target.
    AttachEngineSprite(new (__FILE__, __LINE__) Engine::Sprite(animations));
    SetVisible(GetVisible());

    bool flipHorizontal = false, flipVertical = false, loop = false;
    *file >> flipHorizontal >> flipVertical >> loop;
    SetFlipHorizontal(flipHorizontal);
    SetFlipVertical(flipVertical);
    SetLoop(loop);
    float speed = 0.0f;
    *file >> speed;
    SetAnimationSpeed(speed);
    bool paused = false, playing = false;
    *file >> paused >> playing;
    // Playing takes precedence when both flags were saved true; neither flag means stopped.
    if (playing)
        Play(true);
    else if (paused)
        Pause();
    else
        Stop();
    int animation = 0, frame = 0;
    *file >> animation >> frame;
    // The animation is chosen before the frame, since a frame index belongs to the current
    // animation; both calls still skip values that are already current.
    SetCurrentAnimationIndex(animation, true);
    SetCurrentFrameIndex(frame, true);
    bool hud = false;
    *file >> hud;
    SetHUDObject(hud);

    // The default 0xFFFFFFFF becomes -1 after the cast, so a failed read means no actor; Save
    // wrote -1 the same way.
    unsigned int actorIndex = 0xFFFFFFFFu;
    *file >> actorIndex;
    m_collisionActorIndex = static_cast<int>(actorIndex);
    if (m_collisionActorIndex != -1) {
        EngineAccess* game = EngineAccess::GetCurrent();
        const std::size_t actors = game ? game->GetCollisionAssetCount() : 0;
        // The < 0 test catches other values that went negative in the cast, such as 0xFFFFFFFE
        // giving -2; with no current game the actor count is 0, so any index fails.
        if (m_collisionActorIndex < 0 || static_cast<std::size_t>(m_collisionActorIndex) >= actors) {
            // The file names an actor the game does not have.
            m_collisionActorIndex = -1;
            file->MarkFailed();
        } else if (Collision2D::DynamicObject* object = GetCollisionObject()) {
            object->SetOwner(this);
            object->AddCollisionData(game->GetCollisionAsset(static_cast<std::size_t>(m_collisionActorIndex)),
                                     static_cast<uint32_t>(GetCurrentAnimationIndex()),
                                     static_cast<uint32_t>(GetCurrentFrameIndex()));
        }
    }

    *file >> m_collisionDataVisible >> m_boundingRectangleVisible;
    unsigned int shownSegments = 0, shownCircles = 0;
    *file >> shownSegments >> shownCircles;
    m_shownSegmentCount = static_cast<int>(shownSegments);
    m_shownCircleCount = static_cast<int>(shownCircles);
    *file >> m_collisionDataColor;
    // Read in the order Save wrote: circles, then segments.
    ReadDisplay(file, m_circleDisplay);
    ReadDisplay(file, m_segmentDisplay);
}

// Writes two lists, non-geometric then geometric, each as a count then that many ids; a missing
// sprite is written as -1 so the ids still match the count.
void Sprite::SaveCollisionResults(Core::File* file)
{
    const CollisionResultsHandle results = GetCollisionResults();
    for (bool geometric : {false, true}) {
        const int count = results.GetNumberOfCollidedSprites(geometric);
        *file << count;
        for (int i = 0; i < count; ++i) {
            GameObject* other = results.GetCollidedSprite(i, geometric);
            *file << (other ? other->GetID() : -1);
        }
    }
}

void Sprite::LoadCollisionResults(Core::File* file)
{
    // The saved counts say how many ids follow, whatever the live results
    // hold, so the rest of the level reads in step.
    for (int list = 0; list < 2; ++list) {
        int count = 0;
        // The bound assumes 4 bytes per id; on a bad count the remaining lists are not read.
        // Example: a count of 3 consumes three ints, 12 bytes.
        if (!ReadBoundedCount(file, count, 4))
            return;
        // Each id is read and discarded.
        for (int i = 0; i < count; ++i) {
            int id = 0;
            *file >> id;
        }
    }
}

// ---- network ----

void Sprite::NetworkSyncSend(Core::File* file)
{
    // The animation goes both by name and by index; NetworkSyncReceive applies the name first and
    // the index last, so the index settles any disagreement.
    GameObject::NetworkSyncSend(file);
    *file << GetCurrentAnimationName() << GetCurrentAnimationIndex() << GetCurrentFrameIndex();
    *file << GetFlipHorizontal() << GetFlipVertical() << IsHUDObject();
}

void Sprite::NetworkSyncReceive(Core::File* file)
{
    // A replica's animation never runs by itself: it follows the host.
    Stop();
    // Stopping before anything is read means the replica also stays stopped when the read fails.
    GameObject::NetworkSyncReceive(file);
    Core::String name;
    int animation = 0, frame = 0;
    bool flipHorizontal = false, flipVertical = false, hud = false;
    *file >> name >> animation >> frame >> flipHorizontal >> flipVertical >> hud;
    // A failed read applies none of the fields, leaving the replica on its current animation and
    // frame.
    if (file->Failed())
        return;
    SetCurrentAnimationName(name, false);
    SetCurrentAnimationIndex(animation, false);
    SetCurrentFrameIndex(frame, false);
    SetFlipHorizontal(flipHorizontal);
    SetFlipVertical(flipVertical);
    SetHUDObject(hud);
}

} // namespace Quillworks
