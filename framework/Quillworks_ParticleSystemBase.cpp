/*
 * Binds a game object to one engine particle node, which hangs under the object's own node.
 * MakeNode builds that node from a texture path and a record count, replaces any earlier node, and
 * caches the node's record array and count. The blending, HUD and coordinate setters and getters
 * forward to the node, so they need one first. A node comes from the texture constructor, from
 * copying a system that has one, or from a Load that gets past the count. Save writes the texture
 * file name, the count, the records, the size, the blending, the HUD flag and the local flag, and
 * Load reads them back in that same order.
 */
#include "framework/Quillworks_ParticleSystemBase.h"

#include "core/Core_Path.h"
#include "core/Core_ClassRegistry.h"
#include "core/Core_File.h"
#include "framework/Quillworks_Camera.h"
#include "framework/Quillworks_EngineAccess.h"
#include "framework/Quillworks_Viewport.h"
#include "math/Math_Frustum.h"
#include "pal/PAL_Executable.h"
#include "renderer/Renderer_ITexture.h"

namespace Quillworks {

QUILL_REGISTER_CLASS(ParticleSystemBase, "Quillworks::ParticleSystemBase")

namespace {

// Bytes per saved record: ten floats, one for each field Save writes per record. Load passes it to
// ReadCount along with the count it reads.
const std::size_t kRecordBytes = 10 * sizeof(float);
// The blending a new engine node starts with.
const unsigned int kNewNodeSource = 6;
const unsigned int kNewNodeDestination = 7;

// Keeps what follows the last slash or backslash, so "a\b/c.png" gives "c.png". A path with
// neither comes back whole.
Core::String FileNamePart(const Core::String& path)
{
    const std::size_t at = path.find_last_of("\\/");
    return at == Core::String::npos ? path : path.SubstringFrom(static_cast<unsigned int>(at + 1));
}

} // namespace

ParticleSystemBase::ParticleSystemBase()
    : m_records(nullptr), m_maximumCount(0), m_useLocalCoordinates(true), m_size(0.0f)
{
}

ParticleSystemBase::ParticleSystemBase(const Core::String& texturePath, unsigned int count, float size)
    : m_records(nullptr), m_maximumCount(0), m_useLocalCoordinates(true), m_size(size)
{
    // The node must exist before the next two calls, which go straight to it.
    MakeNode(texturePath, count);
    m_engineNode->SetBoundingSize(size);
    m_engineNode->SetUseLocalCoordinates(true);
}

ParticleSystemBase::ParticleSystemBase(const ParticleSystemBase& other)
    : GameObject(other), m_records(nullptr), m_maximumCount(other.m_maximumCount),
      m_useLocalCoordinates(other.m_useLocalCoordinates), m_size(other.m_size)
{
    // The copy clones the source's node rather than sharing it and hangs the clone under its own
    // node. Without a source node the copy has no node and no records either.
    if (other.m_engineNode) {
        m_engineNode = static_cast<Engine::ParticleSystem*>(other.m_engineNode->Clone());
        GetNode()->AddChild(Core::Pointer<Engine::Node>(m_engineNode.Get()));
        m_records = m_engineNode->GetParticles();
    }
}

ParticleSystemBase::~ParticleSystemBase()
{
    // Releases this object's hold on the node before the GameObject destructor runs.
    m_engineNode = nullptr;
}

void ParticleSystemBase::MakeNode(const Core::String& texturePath, unsigned int count)
{
    // Record 0 must exist: a count of 0 makes one record.
    if (count == 0)
        count = 1;
    // Detaches the previous node so that only one particle node stays under the object's node.
    if (m_engineNode)
        GetNode()->RemoveChild(Core::Pointer<Engine::Node>(m_engineNode.Get()));
    Core::Pointer<Renderer::ITexture> texture = Renderer::CreateTexture(texturePath.c_str(), true);
    m_engineNode = new Engine::ParticleSystem(texture, count);
    GetNode()->AddChild(Core::Pointer<Engine::Node>(m_engineNode.Get()));
    m_maximumCount = count;
    // Any record pointer taken earlier from GetRecords points into the old node, not this one.
    m_records = m_engineNode->GetParticles();
}

void ParticleSystemBase::PushToScript(lua_State* state)
{
    Core::Object::PushUserdata(state, this, "ParticleSystem");
}

Core::Object* ParticleSystemBase::Clone() const
{
    return new ParticleSystemBase(*this);
}

void ParticleSystemBase::SetSrcBlendFactor(unsigned int factor)
{
    m_engineNode->SetBlendSource(static_cast<int>(factor));
}

void ParticleSystemBase::SetDstBlendFactor(unsigned int factor)
{
    m_engineNode->SetBlendDestination(static_cast<int>(factor));
}

unsigned int ParticleSystemBase::GetSrcBlendFactor() const
{
    return static_cast<unsigned int>(m_engineNode->GetBlendSource());
}

unsigned int ParticleSystemBase::GetDstBlendFactor() const
{
    return static_cast<unsigned int>(m_engineNode->GetBlendDestination());
}

void ParticleSystemBase::SetUseLocalCoordinates(bool local)
{
    m_useLocalCoordinates = local;
    m_engineNode->SetUseLocalCoordinates(local);
}

void ParticleSystemBase::SetHUDObject(bool hud)
{
    m_engineNode->SetHUDObject(hud);
}

bool ParticleSystemBase::IsHUDObject() const
{
    return m_engineNode->IsHUDObject();
}

// Partly inside the camera's frustum, at the viewport's width and height, counts as in view. A
// missing viewport, node or camera gives false.
bool ParticleSystemBase::IsInViewport(Viewport* viewport) const
{
    if (!viewport || !m_engineNode)
        return false;
    Camera* camera = viewport->GetCamera();
    if (!camera)
        return false;
    const Math::BoundingBox& box = m_engineNode->ComputeWorldBox();
    Math::Frustum frustum;
    camera->ComputeFrustum(frustum, viewport->GetWidth(), viewport->GetHeight());
    return frustum.ClassifyBox(box) != Math::OUTSIDE;
}

bool ParticleSystemBase::IsInViewport(int index) const
{
    // The index picks one of the current level's viewports. It gives false when there is no
    // current game or the index is negative.
    EngineAccess* game = EngineAccess::GetCurrent();
    if (!game || index < 0)
        return false;
    return IsInViewport(game->GetCurrentLevelViewport(static_cast<unsigned int>(index)));
}

void ParticleSystemBase::Save(Core::File* file)
{
    GameObject::Save(file);
    // A system whose Load stopped before it made its node holds no records
    // and no blending of its own: it saves what a new node starts with.
    // Where no renderer runs, the node's texture is null and has no name.
    const Engine::ParticleSystem* node = m_engineNode.Get();
    const Renderer::ITexture* texture = node ? node->GetTexture().Get() : nullptr;
    const unsigned int count = node ? m_maximumCount : 0;
    *file << (texture ? FileNamePart(texture->GetName()) : Core::String()) << count;
    // Each record is ten fields in the order Load reads them back: position, two sizes, angle,
    // then colour.
    for (unsigned int i = 0; i < count; ++i) {
        const Engine::ParticleQuad& r = m_records[i];
        *file << r.x << r.y << r.z << r.sizeX << r.sizeY << r.angle << r.r << r.g << r.b << r.a;
    }
    *file << m_size << (node ? GetSrcBlendFactor() : kNewNodeSource)
          << (node ? GetDstBlendFactor() : kNewNodeDestination) << (node && IsHUDObject()) << m_useLocalCoordinates;
}

void ParticleSystemBase::Load(Core::File* file)
{
    GameObject::Load(file);
    Core::String name;
    *file >> name;
    // The name is joined to the particle textures' folder: a plain file name
    // only (an empty one draws the blank texture).
    if (!name.empty() && !Core::IsPlainName(name))
        file->MarkFailed();
    std::uint32_t count = 0;
    // When ReadCount rejects the count, Load returns before MakeNode, so a default-built system
    // stays without a node and everything after the count is left unread.
    if (!file->ReadCount(count, kRecordBytes))
        return;
    const Core::String path = Core::String(PAL::GetExecutableDirectory()) + "\\Resources\\ParticleSystems\\" + name;
    // A count of 0 still makes one record, but the loop below then reads no records.
    MakeNode(path, count);
    // Applies the object's visibility again now that the new node is attached.
    SetVisible(GetVisible());
    for (unsigned int i = 0; i < count; ++i) {
        Engine::ParticleQuad& r = m_records[i];
        *file >> r.x >> r.y >> r.z >> r.sizeX >> r.sizeY >> r.angle >> r.r >> r.g >> r.b >> r.a;
    }
    // Start from a new node's blending and local coordinates before the reads.
    unsigned int source = kNewNodeSource, destination = kNewNodeDestination;
    bool hud = false, local = true;
    *file >> m_size >> source >> destination >> hud >> local;
    // The setters below go to the node MakeNode has just made.
    m_engineNode->SetBoundingSize(m_size);
    SetSrcBlendFactor(source);
    SetDstBlendFactor(destination);
    SetHUDObject(hud);
    SetUseLocalCoordinates(local);
}

} // namespace Quillworks
