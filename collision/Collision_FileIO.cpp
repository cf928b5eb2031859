/*
 * Moves scalars and shapes between Core::File and memory. Writers stream through the file's
 * operator<<, while readers copy raw bytes with File::Read and report whether those bytes were
 * there. Shape helpers chain the scalar helpers field by field. GetCount validates an element
 * count before a caller allocates for it.
 */
#include "collision/Collision_FileIO.h"

#include "core/Core_File.h"
#include "math/Math_Circle2D.h"
#include "math/Math_LineSegment2D.h"

namespace Collision2D {
namespace FileIO {

void PutU32(Core::File& file, uint32_t value) { file << static_cast<unsigned int>(value); }
void PutI32(Core::File& file, int32_t value) { file << static_cast<int>(value); }
void PutF32(Core::File& file, float value) { file << value; }
void PutU8(Core::File& file, uint8_t value) { file << static_cast<unsigned char>(value); }
void PutBool(Core::File& file, bool value) { file << value; }

bool GetU32(Core::File& file, uint32_t& value) { return file.Read(&value, 4); }
bool GetI32(Core::File& file, int32_t& value) { return file.Read(&value, 4); }
bool GetF32(Core::File& file, float& value) { return file.Read(&value, 4); }
bool GetU8(Core::File& file, uint8_t& value) { return file.Read(&value, 1); }

bool GetBool(Core::File& file, bool& value)
{
    uint8_t b = 0;
    if (!file.Read(&b, 1))
        return false;
    // Any nonzero byte reads as true.
    value = b != 0;
    return true;
}

void PutPoint(Core::File& file, const Math::Vector2D& p)
{
    PutF32(file, p.x);
    PutF32(file, p.y);
}

void PutSegment(Core::File& file, const Math::LineSegment2D& s)
{
    PutPoint(file, s.A);
    PutPoint(file, s.B);
}

void PutCircle(Core::File& file, const Math::Circle2D& c)
{
    PutPoint(file, c.center);
    PutF32(file, c.radius);
}

bool GetPoint(Core::File& file, Math::Vector2D& p)
{
    // The && chain stops at the first short read and leaves the later fields unread; the other
    // shape readers behave the same.
    return GetF32(file, p.x) && GetF32(file, p.y);
}

bool GetSegment(Core::File& file, Math::LineSegment2D& s)
{
    return GetPoint(file, s.A) && GetPoint(file, s.B);
}

bool GetCircle(Core::File& file, Math::Circle2D& c)
{
    return GetPoint(file, c.center) && GetF32(file, c.radius);
}

bool GetCount(Core::File& file, uint32_t& count, uint32_t minElementBytes)
{
    if (!file.Read(&count, 4))
        return false;
    if (count > kMaxCount)
        return false;
    // The product is taken in 64 bits so it cannot wrap; e.g. 1000 elements of at least 88 bytes
    // need 88,000 bytes left in the file.
    return uint64_t(count) * minElementBytes <= file.GetRemaining();
}

} // namespace FileIO
} // namespace Collision2D
