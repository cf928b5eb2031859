#pragma once

#include <cstddef>
#include <cstdint>

namespace Core {
class File;
}
namespace Math {
class Vector2D;
class LineSegment2D;
class Circle2D;
}

namespace Collision2D {

// Little-endian value transfers of the collision file forms. The readers
// return false once the file has run dry, so a caller can stop reading and
// reject what it has got so far.
namespace FileIO {

void PutU32(Core::File& file, uint32_t value);
void PutI32(Core::File& file, int32_t value);
void PutF32(Core::File& file, float value);
void PutU8(Core::File& file, uint8_t value);
void PutBool(Core::File& file, bool value);

bool GetU32(Core::File& file, uint32_t& value);
bool GetI32(Core::File& file, int32_t& value);
bool GetF32(Core::File& file, float& value);
bool GetU8(Core::File& file, uint8_t& value);
bool GetBool(Core::File& file, bool& value);

// Shapes as their floats in order: x, y; A, B; center, radius.
void PutPoint(Core::File& file, const Math::Vector2D& p);
void PutSegment(Core::File& file, const Math::LineSegment2D& s);
void PutCircle(Core::File& file, const Math::Circle2D& c);
bool GetPoint(Core::File& file, Math::Vector2D& p);
bool GetSegment(Core::File& file, Math::LineSegment2D& s);
bool GetCircle(Core::File& file, Math::Circle2D& c);
// A count of elements that each take at least minElementBytes of what is
// left in the file; false when the file cannot hold them.
bool GetCount(Core::File& file, uint32_t& count, uint32_t minElementBytes);

// Upper bound for any element count read from a file: large enough for every
// real layer, small enough that a damaged count cannot exhaust memory.
constexpr uint32_t kMaxCount = 1u << 20;
// Upper bound for the slots of one result list read from a file.
constexpr uint32_t kMaxRecordSlots = 1u << 14;

} // namespace FileIO
} // namespace Collision2D
