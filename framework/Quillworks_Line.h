#ifndef QUILL_QUILLWORKS_LINE_H
#define QUILL_QUILLWORKS_LINE_H

#include "engine/Engine_Lines.h"
#include "framework/Quillworks_GameObject.h"

namespace Quillworks {

// A game object drawing one straight line in its own coordinates; the
// framework shows collision data with it.
class Line : public GameObject {
public:
    Line();
    Line(const Math::Point2D& start, const Math::Point2D& end);
    Line(const Line& other);
    ~Line() override;

    Core::Object* Clone() const override;
    void Save(Core::File* file) override;
    void Load(Core::File* file) override;
    const char* GetClassName() const override;
    int GetSize() const override;
    void ApplyRenderState(float dt) override;

    // Line 0 of the node, at z 0. Null node (default construction): no-ops
    // and the origin.
    void SetStartPoint(const Math::Point2D& point);
    void SetEndPoint(const Math::Point2D& point);
    Math::Point2D GetStartPoint() const;
    Math::Point2D GetEndPoint() const;

    const Core::Pointer<Engine::Lines>& GetShapeNode() const { return m_shape; }

private:
    // A new line-list node in place of the current one.
    void Build(const Math::Point2D& start, const Math::Point2D& end);

    Core::Pointer<Engine::Lines> m_shape;
};

} // namespace Quillworks

#endif
