#pragma once

#include "core/Core_Object.h"
#include "math/Math_Matrix3.h"
#include "math/Math_Point2D.h"
#include "math/Math_Vector2D.h"

namespace Physics2D {

class RigidBody;

// What a force reads of its body: the body-to-world transform, its inverse
// and the world centre of mass, all owned by the body. Bodies stand above
// their forces, so the body hands this down and a force never calls it.
struct BodyFrame {
    const Math::Matrix3* matrix = nullptr;
    const Math::Matrix3* inverseMatrix = nullptr;
    const Math::Point2D* centerOfMass = nullptr;
};

// An external force on one body: evaluated once per velocity pass. A force
// with a time to live expires once its age reaches it.
class Force : public Core::Object {
public:
    Force(const Math::Point2D& position, const Math::Vector2D& vector, float timeToLive);
    Force(const Force& other); // for Clone: age and parameters, no body

    // Under the kind's name ("ConstantForce", "GravityForce", "DragForce").
    void PushToScript(lua_State* state) override;
    void Save(Core::File* file) override;
    void Load(Core::File* file) override;
    int GetSize() const override { return static_cast<int>(sizeof(*this)); }
    virtual void Evaluate(float dt) = 0;

    // Attaches to the body whose frame is given (none for a null body); the
    // position is kept in the body's own coordinates from now on.
    void AttachBody(RigidBody* b, const BodyFrame& f);
    // AttachBody with the body's own frame (defined beside the script rows,
    // which stand above bodies).
    void SetBody(RigidBody* body);
    RigidBody* GetBody() const { return body; }
    // Re-attaches after loading: the saved local position already matches.
    void RebindBody(RigidBody* b, const BodyFrame& f = BodyFrame())
    {
        body = b;
        frame = f;
    }
    // Ages the force, follows the body, evaluates; false once expired.
    bool Update(float dt);

    void SetPosition(const Math::Point2D& p) { position = p; }
    const Math::Point2D& GetPosition() const { return position; }
    const Math::Vector2D& GetVector() const { return vector; }
    const Math::Point2D& GetLocalPosition() const { return localPosition; }
    const Math::Vector2D& GetArm() const { return arm; }
    float GetTime() const { return time; }
    void SetTimeToLive(float t) { timeToLive = t; }
    float GetTimeToLive() const { return timeToLive; }
    const Math::Vector2D& GetEvaluatedForce() const { return evaluatedForce; }
    float GetEvaluatedTorque() const { return evaluatedTorque; }
    int GetForceKind() const { return forceKind; }

protected:
    Math::Point2D position;
    Math::Vector2D vector;
    RigidBody* body;
    BodyFrame frame;
    Math::Point2D localPosition;
    Math::Vector2D arm;
    float time;
    float timeToLive;
    Math::Vector2D evaluatedForce;
    float evaluatedTorque;
    int forceKind;
};

} // namespace Physics2D
