#pragma once

#include "math/Math_Point2D.h"
#include "math/Math_Vector2D.h"
#include "physics/Physics_Joint.h"

namespace Physics2D {

// Pins two bodies together at a point: two rows along an axis and its
// perpendicular, plus a one-sided angle row while a limit is passed.
class JointNail : public Joint {
public:
    JointNail();
    JointNail(const Math::Point2D& point, float errorReduction);

    const char* GetClassName() const override;
    int GetSize() const override { return static_cast<int>(sizeof(*this)); }
    void Save(Core::File* file) override;
    void Load(Core::File* file) override;
    void Prepare() override;
    void UpdateRowCount() override;
    void BuildRows() override;

    // Relative turn since preparing, folded by fmod into (-360, 360).
    float AngleError() const;
    // -1 lower limit passed, 1 upper, 0 none.
    int LimitState(float error) const;

    const Math::Vector2D& GetAxis() const { return axis; }
    const Math::Vector2D& GetWorldAxis() const { return worldAxis; }
    const Math::Vector2D& GetLocalAxis() const { return localAxis; }
    const Math::Point2D& GetLocalAnchor1() const { return localAnchor1; }
    const Math::Point2D& GetLocalAnchor2() const { return localAnchor2; }
    const Math::Point2D& GetWorldAnchor1() const { return worldAnchor1; }
    const Math::Point2D& GetWorldAnchor2() const { return worldAnchor2; }
    float GetAngleLimit() const { return angleLimit; }
    float GetReferenceAngle() const { return referenceAngle; }
    float GetSpringStiffness() const { return springStiffness; }
    float GetSpringDamping() const { return springDamping; }

protected:
    int32_t KindRowCount() const override { return 2; }

    Math::Vector2D axis;
    Math::Vector2D perpendicular;
    Math::Vector2D localAxis;
    Math::Vector2D worldAxis;
    float springStiffness;
    float springDamping;
    float angleLimit;
    Math::Point2D localAnchor1;
    Math::Point2D localAnchor2;
    Math::Point2D worldAnchor1;
    Math::Point2D worldAnchor2;
    Math::Vector2D arm1;
    Math::Vector2D arm2;
    float referenceAngle;
};

} // namespace Physics2D
