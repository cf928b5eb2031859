#pragma once

#include "core/Core_String.h"
#include "engine/Engine_ParticleSystem.h"
#include "framework/Quillworks_GameObject.h"

namespace Quillworks {

class Viewport;

// A game object showing a cloud of textured quads through one engine
// particle node under its own node. The owner writes the node's records in
// place; this class holds the texture, count, blending, coordinate space
// and culling box, and saves and loads them with the records.
class ParticleSystemBase : public GameObject {
public:
    // No node: only good for Load.
    ParticleSystemBase();
    // `count` records (at least one) of the texture at `texturePath`, with a
    // culling box of edge `size`; local coordinates on.
    ParticleSystemBase(const Core::String& texturePath, unsigned int count, float size);
    ParticleSystemBase(const ParticleSystemBase& other);
    ~ParticleSystemBase() override;

    void PushToScript(lua_State* state) override;
    Core::Object* Clone() const override;
    void Save(Core::File* file) override;
    void Load(Core::File* file) override;
    const char* GetClassName() const override;
    int GetSize() const override { return static_cast<int>(sizeof(*this)); }

    void SetSrcBlendFactor(unsigned int factor);
    void SetDstBlendFactor(unsigned int factor);
    unsigned int GetSrcBlendFactor() const;
    unsigned int GetDstBlendFactor() const;
    void SetUseLocalCoordinates(bool local);
    bool GetUseLocalCoordinates() const { return m_useLocalCoordinates; }
    void SetHUDObject(bool hud);
    bool IsHUDObject() const;
    // Whether the culling box meets the view of the viewport's camera.
    bool IsInViewport(Viewport* viewport) const;
    bool IsInViewport(int index) const;

    unsigned int GetMaximumCount() const { return m_maximumCount; }
    float GetBoundingSize() const { return m_size; }
    Engine::ParticleQuad* GetRecords() const { return m_records; }
    const Core::Pointer<Engine::ParticleSystem>& GetEngineNode() const { return m_engineNode; }

protected:
    // Makes the node for the texture and count and hangs it under the
    // object's node, in place of any node before.
    void MakeNode(const Core::String& texturePath, unsigned int count);

private:
    Engine::ParticleQuad* m_records;
    unsigned int m_maximumCount;
    bool m_useLocalCoordinates;
    Core::Pointer<Engine::ParticleSystem> m_engineNode;
    float m_size;
};

} // namespace Quillworks
