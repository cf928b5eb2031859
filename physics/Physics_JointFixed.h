/*
 * Declares a weld joint that always reports three rows and exposes its local offset and reference
 * angle; the default constructor forwards an error reduction of 0.7.
 */
#pragma once

#include "math/Math_Vector2D.h"
#include "physics/Physics_Joint.h"

namespace Physics2D {

// Welds two bodies: two linear rows about body 1's centre and an angle row.
class JointFixed : public Joint {
public:
    JointFixed() : JointFixed(0.7f) {}
    explicit JointFixed(float errorReduction);

    const char* GetClassName() const override;
    // sizeof(*this) uses the static type, so a subclass with more fields must override this again.
    int GetSize() const override { return static_cast<int>(sizeof(*this)); }
    void Save(Core::File* file) override;
    void Load(Core::File* file) override;
    void Prepare() override;
    void BuildRows() override;

    const Math::Vector2D& GetLocalOffset() const { return localOffset; }
    float GetReferenceAngle() const { return referenceAngle; }

protected:
    int32_t KindRowCount() const override { return 3; }

private:
    Math::Vector2D localOffset;
    Math::Vector2D offset;
    Math::Vector2D drift;
    float referenceAngle;
};

} // namespace Physics2D
