#pragma once

// A stand-in for the swept-test object: it selects frames, places the
// rectangle and hot spots (no turning) and logs which tests the layer asks
// for, so the layer's pass can be checked on its own.
#include <string>
#include <vector>

#include "collision/Collision_CollisionActor.h"
#include "collision/Collision_DynamicObjectBase.h"
#include "collision/Collision_StaticShapes.h"

namespace CollisionTest {

struct CallLog {
    std::vector<std::string> entries;
    void Add(const std::string& s) { entries.push_back(s); }
    bool Has(const std::string& s) const
    {
        for (const std::string& e : entries)
            if (e == s)
                return true;
        return false;
    }
    int Count(const std::string& s) const
    {
        int n = 0;
        for (const std::string& e : entries)
            n += e == s;
        return n;
    }
};

class FakeDynamicObject : public Collision2D::DynamicObjectBase {
public:
    FakeDynamicObject() {}
    explicit FakeDynamicObject(Collision2D::CollisionActor* actor) { Attach(actor); }
    FakeDynamicObject(const FakeDynamicObject& other) : DynamicObjectBase(other)
    {
        Attach(other.collisionActor);
        animationIndex = other.animationIndex;
        frameIndex = other.frameIndex;
        flipH = other.flipH;
        flipV = other.flipV;
        name = other.name;
    }

    void Update() override;
    void CheckRectangleCollision(DynamicObjectBase& other, uint8_t layerId) override;
    void CheckGeometricCollision(DynamicObjectBase& other, uint8_t layerId) override;
    void CheckStaticCircle(Collision2D::StaticCollisionCircle& c, uint8_t) override;
    void CheckStaticLineSegment(Collision2D::StaticCollisionLineSegment& s, uint8_t) override;
    void CheckStaticCircleIdle(Collision2D::StaticCollisionCircle& c, uint8_t) override;
    void CheckStaticLineSegmentIdle(Collision2D::StaticCollisionLineSegment& s, uint8_t) override;
    DynamicObjectBase* Clone() const override { return new FakeDynamicObject(*this); }
    void Write(Core::File& file) const override;
    bool Read(Core::File& file) override;
    void SetCollisionActor(Collision2D::CollisionActor* actor, int32_t, int32_t) override
    {
        DeleteWorldShapes();
        Attach(actor);
    }

    void Attach(Collision2D::CollisionActor* actor);

    std::string name;

    static CallLog* log;
    // Actor given to objects made for reading (actors are not saved).
    static Collision2D::CollisionActor* readActor;
    static DynamicObjectBase* MakeForRead();
};

// An actor of one animation with one frame holding the rectangle.
Collision2D::CollisionActor* MakeBoxActor(const Collision2D::QuillRect& rect);
void DeleteActor(Collision2D::CollisionActor* actor);

} // namespace CollisionTest
