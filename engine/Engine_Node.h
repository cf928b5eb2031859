#pragma once
#include "core/Core_File.h"
#include "core/Core_Object.h"
#include "core/Core_Pointer.h"
#include "core/Core_String.h"
#include "engine/Engine_BoundingVolume.h"
#include "engine/Engine_Controller.h"
#include "math/Math_Frustum.h"
#include "math/Math_Matrix4.h"
#include "renderer/Renderer_Effect.h"

#include <atomic>
#include <vector>

namespace Engine {

class Node;
class Group;
class SpriteBatch;

// Called first in every update of the node it is installed on.
typedef void (*NodeUpdateHook)(Core::Pointer<Node> node, float dt);

// Base of everything that hangs in the scene graph. A node is updated by its
// parent (world matrix and box) and submits render items when drawn; it
// never draws by itself.
class Node : public Core::Object {
public:
    enum NodeType { NODE = 0, CAMERA = 1, GROUP = 3, TRANSFORMATION_GROUP = 4, SCENE_GRAPH = 5 };

    Node();
    Node(const Node& other);
    ~Node() override;

    Core::Object* Clone() const override;
    void Save(Core::File* file) override;
    void Load(Core::File* file) override;
    const char* GetClassName() const override;
    int GetSize() const override;

    virtual int GetNodeType() const;
    virtual bool IsLeaf() const;
    virtual void AttachToSceneGraph(Node* sceneGraph);
    virtual Math::Matrix4 GetWorldMatrix() const;
    // This node when its name equals, else null (groups search below them).
    virtual Core::Pointer<Node> FindByName(const Core::String& name);
    virtual void Notify();
    virtual void Update(float dt);
    virtual void Render(const Math::Frustum& frustum);
    virtual void Draw();
    virtual void RenderChildren();
    virtual void OnAttach();
    virtual void OnDetach();
    virtual void PropagateVisible(bool visible);
    virtual void PropagateShowBoundingBox(bool show);
    virtual void UpdateControllers(float dt);

    void SetVisible(bool visible, bool recursive);
    bool IsVisible() const { return m_visible != 0; }
    void SetShowBoundingBox(bool show, bool recursive);
    bool IsShowingBoundingBox() const { return m_showBoundingBox != 0; }
    void SetHUDObject(bool screenSpace) { m_screenSpace = screenSpace ? 1 : 0; }
    bool IsHUDObject() const { return m_screenSpace != 0; }
    void SetMergeIntoParent(bool merge) { m_mergeIntoParent = merge ? 1 : 0; }
    bool IsMergedIntoParent() const { return m_mergeIntoParent != 0; }

    Core::String GetName() const { return m_name; }
    void SetName(const Core::String& name) { m_name = name; }

    void AddController(const Core::Pointer<Controller>& controller);
    const std::vector<Core::Pointer<Controller>>& GetControllers() const { return m_controllers; }

    void SetUpdateHook(NodeUpdateHook hook) { m_updateHook = hook; }

    Node* GetParent() const { return m_parent; }
    // !IsLeaf () without a virtual call, for the walks' look-ahead.
    bool IsGroupNode() const { return m_group != 0; }
    // Used by groups when they take or give up a child.
    void SetParent(Node* parent)
    {
        m_parent = parent;
        TreeChanged();
    }
    // Changes whenever a node takes or leaves a parent or a group's child
    // list changes, in any tree.
    static unsigned long long GetTreeVersion() { return s_treeVersion.load(std::memory_order_relaxed); }
    // An update hook other than the default one that does nothing.
    bool HasUpdateHook() const { return m_updateHook && m_updateHook != &DefaultUpdateHook; }

    const Math::Matrix4& GetStoredWorldMatrix() const { return m_worldMatrix; }
    BoundingVolume& GetBoundingVolume() { return m_boundingVolume; }
    const BoundingVolume& GetBoundingVolume() const { return m_boundingVolume; }

protected:
    friend class SpriteBatch;

    static void TreeChanged() { s_treeVersion.fetch_add(1, std::memory_order_relaxed); }
    // The parent's stored world matrix, identity without a parent.
    Math::Matrix4 GetParentWorldMatrix() const;
    // The parent's computed world matrix (GetWorldMatrix), identity without one.
    Math::Matrix4 ComputeParentWorldMatrix() const;
    void CallUpdateHook(float dt);
    // Queues the debug cube of the world box with the given effect.
    void SubmitDebugBox(const Core::Pointer<Renderer::Effect>& effect);
    // The culling frustum of the current scene graph says the box is out.
    static bool IsCulled(const Math::BoundingBox& box);
    // IsCulled of the node's own world box, kept while neither it nor the
    // frustum changes.
    bool IsWorldBoxCulled();
    // Appends the objects of a list saved with `file << list`, leaving out
    // empty references. False when the count cannot be read.
    template <class T>
    static bool ReadObjects(Core::File* file, std::vector<Core::Pointer<T>>& list)
    {
        std::uint32_t count = 0;
        if (!file->ReadCount(count, 1))
            return false;
        for (std::uint32_t i = 0; i < count && !file->Failed(); ++i) {
            T* object = file->ReadObjectAs<T>();
            if (object)
                list.push_back(Core::Pointer<T>(object));
        }
        return true;
    }

    Math::Matrix4 m_worldMatrix;
    // Set by Group's constructors; fills the gap before the parent pointer.
    unsigned char m_group;
    Node* m_parent;
    // Every walk reads the flags, the hook and the volume's kept state of
    // every node: they follow the header in its first three cache lines.
    unsigned char m_reserved;
    unsigned char m_mergeIntoParent;
    unsigned char m_showBoundingBox;
    unsigned char m_visible;
    unsigned char m_screenSpace;
    NodeUpdateHook m_updateHook;
    BoundingVolume m_boundingVolume;
    // Read by group updates only.
    std::vector<Core::Pointer<Controller>> m_controllers;
    // Read only by searches and files: kept out of the lines every walk reads.
    Core::String m_name;

private:
    static void DefaultUpdateHook(Core::Pointer<Node> node, float dt);

    static std::atomic<unsigned long long> s_treeVersion;
};

} // namespace Engine
