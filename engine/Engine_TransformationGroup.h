/*
 * Declares the transformation group node. Its world matrix is the parent's stored world matrix
 * times m_localMatrix, and that product is kept by Update. The two spare matrices are written and
 * read alongside the local one.
 */
#pragma once
#include "engine/Engine_Group.h"
#include "renderer/Renderer_Effect.h"

namespace Engine {

// A group with its own transformation relative to its parent.
class TransformationGroup : public Group {
public:
    TransformationGroup();
    TransformationGroup(const TransformationGroup& other);
    ~TransformationGroup() override;

    Core::Object* Clone() const override;
    void Save(Core::File* file) override;
    void Load(Core::File* file) override;
    const char* GetClassName() const override;
    int GetSize() const override;

    int GetNodeType() const override;
    // Parent's stored world matrix times the local matrix.
    Math::Matrix4 GetWorldMatrix() const override;
    void Notify() override;
    void Update(float dt) override;
    void Draw() override;

    void SetLocalMatrix(const Math::Matrix4& matrix) { m_localMatrix = matrix; }
    // The non-const reference lets callers edit the matrix in place; the change reaches the world
    // matrix at the next Update.
    Math::Matrix4& GetLocalMatrix() { return m_localMatrix; }
    const Math::Matrix4& GetLocalMatrix() const { return m_localMatrix; }

private:
    Math::Matrix4 m_localMatrix;
    Math::Matrix4 m_spareMatrix1;
    Math::Matrix4 m_spareMatrix2;
    // Created per instance for the debug bounding box.
    Core::Pointer<Renderer::Effect> m_boundingVolumeEffect;
};

} // namespace Engine
