#ifndef QUILL_QUILLWORKS_CIRCLE_H
#define QUILL_QUILLWORKS_CIRCLE_H

#include "engine/Engine_Circle.h"
#include "framework/Quillworks_GameObject.h"

namespace Quillworks {

// A game object drawing a circle outline about its position; the framework
// shows collision data with it.
class Circle : public GameObject {
public:
    Circle();
    explicit Circle(float radius);
    Circle(const Circle& other);
    ~Circle() override;

    Core::Object* Clone() const override;
    void Save(Core::File* file) override;
    void Load(Core::File* file) override;
    const char* GetClassName() const override;
    int GetSize() const override;
    void ApplyRenderState(float dt) override;

    // Rebuilds the outline at the new radius.
    void SetRadius(float radius);
    float GetRadius() const { return m_radius; }

    const Core::Pointer<Engine::Circle>& GetShapeNode() const { return m_shape; }

private:
    // A new circle node in place of the current one.
    void Build(float radius);

    Core::Pointer<Engine::Circle> m_shape;
    float m_radius;
};

} // namespace Quillworks

#endif
