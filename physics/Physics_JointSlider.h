#pragma once

#include "math/Math_Vector2D.h"
#include "physics/Physics_Joint.h"

namespace Physics2D {

// Lets two bodies slide along an axis without turning against each other.
class JointSlider : public Joint {
public:
    JointSlider();
    JointSlider(const Math::Vector2D& axis, float errorReduction);

    const char* GetClassName() const override;
    int GetSize() const override { return static_cast<int>(sizeof(*this)); }
    void Save(Core::File* file) override;
    void Load(Core::File* file) override;
    void Prepare() override;
    void BuildRows() override;

    const Math::Vector2D& GetLocalAxis() const { return localAxis; }
    // The world slide axis: as given, then as the last rows turned it.
    const Math::Vector2D& GetDirection() const { return direction; }
    const Math::Vector2D& GetLocalOffset() const { return localOffset; }
    float GetReferenceAngle() const { return referenceAngle; }

protected:
    int32_t KindRowCount() const override { return 2; }

private:
    Math::Vector2D localAxis;
    Math::Vector2D direction;
    Math::Vector2D localOffset;
    Math::Vector2D offset;
    Math::Vector2D drift;
    float referenceAngle;
};

} // namespace Physics2D
