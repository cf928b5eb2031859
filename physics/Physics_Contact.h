#pragma once

#include "math/Math_Point2D.h"
#include "math/Math_Vector2D.h"
#include "physics/Physics_Joint.h"

namespace Physics2D {

// Keeps two touching bodies apart: a normal row that only pushes (with
// restitution in the velocity pass, the depth in the positional pass) and a
// friction row boxed by the normal row's multiplier.
class Contact : public Joint {
public:
    Contact();
    Contact(const Math::Point2D& point, const Math::Vector2D& normal, const Math::Point2D& anchor1,
            const Math::Point2D& anchor2, float depth, float restitution, float friction, bool betweenBodies);

    const char* GetClassName() const override;
    int GetSize() const override { return static_cast<int>(sizeof(*this)); }
    void Save(Core::File* file) override;
    void Load(Core::File* file) override;
    void Prepare() override;
    void UpdateRowCount() override;
    void BuildRows() override;

    // Depth left after a positional pass, never negative.
    float UpdateDepth();

    // A normal shorter than this could not be made a unit vector: the
    // contact builds no rows instead of pushing by 1/|n|.
    static constexpr float kMinimumNormal = 0.0005f;
    bool HasUsableNormal() const;

    const Math::Point2D& GetPoint() const { return point; }
    const Math::Vector2D& GetNormal() const { return normal; }
    const Math::Vector2D& GetTangent() const { return tangent; }
    const Math::Point2D& GetAnchor1() const { return anchor1; }
    const Math::Point2D& GetAnchor2() const { return anchor2; }
    void SetAnchor1(const Math::Point2D& a) { anchor1 = a; }
    void SetAnchor2(const Math::Point2D& a) { anchor2 = a; }
    const Math::Vector2D& GetDisplacement1() const { return displacement1; }
    const Math::Vector2D& GetDisplacement2() const { return displacement2; }
    const Math::Point2D& GetPoint1() const { return point1; }
    const Math::Point2D& GetPoint2() const { return point2; }
    const Math::Point2D& GetLocalPoint1() const { return localPoint1; }
    const Math::Point2D& GetLocalPoint2() const { return localPoint2; }
    const Math::Vector2D& GetArm1() const { return arm1; }
    const Math::Vector2D& GetArm2() const { return arm2; }
    float GetDepth() const { return depth; }
    void SetDepth(float d) { depth = d; }
    float GetRestitution() const { return restitution; }
    float GetFriction() const { return friction; }
    bool IsBetweenBodies() const { return betweenBodies; }

protected:
    int32_t KindRowCount() const override { return 2; }

private:
    Math::Point2D point;
    Math::Vector2D normal;
    Math::Vector2D tangent;
    Math::Point2D anchor1;
    Math::Point2D anchor2;
    Math::Vector2D displacement1;
    Math::Vector2D displacement2;
    Math::Vector2D separationBefore;
    Math::Vector2D separationAfter;
    Math::Vector2D reservedVector;
    float reserved1;
    float reserved2;
    Math::Point2D localPoint1;
    Math::Point2D localPoint2;
    Math::Point2D point1;
    Math::Point2D point2;
    Math::Point2D movedPoint1;
    Math::Point2D movedPoint2;
    Math::Vector2D arm1;
    Math::Vector2D arm2;
    float depth;
    float restitution;
    float friction;
    bool betweenBodies;
};

} // namespace Physics2D
