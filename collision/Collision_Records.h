#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "collision/Collision_MainCollisionObject.h"
#include "collision/Collision_QuillRect.h"
#include "collision/Collision_RecordList.h"
#include "math/Math_Point2D.h"
#include "math/Math_Vector2D.h"

namespace Core {
class File;
}

namespace Collision2D {

// A user-id slot that holds no user id.
constexpr int32_t NO_USER_ID = 192038273;

// Common part of the contact records: the other party and the pose of the
// record's owner at the moment of contact.
class COLLISION_C {
public:
    void Write(Core::File& file) const;
    bool Read(Core::File& file);

    CollisionId id = 0;
    Math::Point2D contactPosition;
    float contactOrientation = 0.0f;
    float penetrationDistance = 0.0f;
};

// Two collision rectangles overlapped.
class BRECT_C {
public:
    void Write(Core::File& file) const;
    bool Read(Core::File& file);

    Quillworks::GameObject* owner = nullptr;
    CollisionId id = 0;
    QuillRect rectangleIntersection;
    Math::Point2D contactPosition;
    float contactOrientation = 0.0f;
};

// Contact with a circle or a line segment of the other side; the two record
// kinds share this layout.
class ShapeContact_C : public COLLISION_C {
public:
    ShapeContact_C();
    void Write(Core::File& file) const;
    bool Read(Core::File& file);
    // Every user-id entry to NO_USER_ID and no intersection points.
    void ResetUserIds();

    Quillworks::GameObject* owner = nullptr;
    Math::Point2D contactPoint[4];
    Math::Vector2D normal[4];
    uint32_t numberOfIntersectedPoints = 0;
    uint32_t userId = 0;
    int32_t myCircleUserId[4];
    int32_t myLineSegmentUserId[4];
};

class CIR_C : public ShapeContact_C {};
class LNS_C : public ShapeContact_C {};

// Sprite against sprite: one nested record per shape contact.
class DGEO_C : public COLLISION_C {
public:
    DGEO_C();
    void Write(Core::File& file) const;
    bool Read(Core::File& file);

    void NextLNS_C();
    void NextCIR_C();

    Quillworks::GameObject* owner = nullptr;
    RecordList<LNS_C> lineSegments;
    RecordList<CIR_C> circles;
    int32_t currentLineSegmentsNumber = 0;
    int32_t currentCirclesNumber = 0;
    int32_t deltaBuffer = 5;
    int32_t buffer_LineSegments = 5;
    int32_t buffer_Circles = 5;
};

// A tile-map cell touched.
class TMAP_DATA_BASE {
public:
    void Write(Core::File& file) const;
    bool Read(Core::File& file);

    uint8_t id = 0;
    int32_t cellX = 0;
    int32_t cellY = 0;
    int32_t collisionSide = 0;
    int32_t hotSpotIndex = 0;
};

// A tile-map cell entered, with the contact data.
class TMAP_DATA : public TMAP_DATA_BASE {
public:
    void Write(Core::File& file) const;
    bool Read(Core::File& file);

    Math::Point2D position;
    Math::Vector2D normal;
    float zAngle = 0.0f;
};

// Cells of one tile map touched by one object.
class TMAP_C : public COLLISION_C {
public:
    TMAP_C();
    void Write(Core::File& file) const;
    bool Read(Core::File& file);

    void NextNewEntry();
    void NextStaticEntry();
    void AddNewEntry(const TMAP_DATA& entry);
    void AddStaticEntry(const TMAP_DATA_BASE& entry);

    Quillworks::GameObject* owner = nullptr;
    int32_t deltaBuffer = 5;
    int32_t currentNewIdsNumber = 0;
    int32_t currentStaticIdsNumber = 0;
    int32_t buffer_NewIds = 20;
    int32_t buffer_StaticIds = 20;
    std::vector<TMAP_DATA> newEntries;
    std::vector<TMAP_DATA_BASE> staticEntries;
};

// Growth rule shared by every record list: count one more, and when the
// count has reached the buffer, add delta default slots.
template <class T>
void CommitSlot(std::vector<T>& list, int32_t& count, int32_t& buffer, int32_t delta)
{
    ++count;
    if (count >= buffer) {
        list.resize(list.size() + size_t(delta));
        buffer += delta;
    }
}

} // namespace Collision2D
