#include "collision/Collision_FileIO.h"

#include "core/Core_File.h"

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
    value = b != 0;
    return true;
}

bool GetCount(Core::File& file, uint32_t& count, uint32_t minElementBytes)
{
    if (!file.Read(&count, 4))
        return false;
    if (count > kMaxCount)
        return false;
    return uint64_t(count) * minElementBytes <= file.GetRemaining();
}

} // namespace FileIO
} // namespace Collision2D
