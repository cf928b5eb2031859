/*
 * Parses a layer's static-collision text into lists of segments and circles, with one shared
 * reader for both record layouts. Read takes records that end in a user id and applies no offset;
 * ReadWithoutIds takes records without ids and shifts every point by (dx, dy). Each z is turned
 * into a byte by ToZ. Shapes are appended to the caller's vectors as they parse, so a failure
 * keeps the records read before it.
 */
#include "framework/Quillworks_StaticCollisionReader.h"

#include "core/Core_Path.h"
#include "pal/PAL_SafeFile.h"

#include <cmath>
#include <sstream>
#include <locale>
#include <string>

namespace Quillworks {

namespace {

// Far above any layout a level holds.
const std::size_t kMaxLayoutBytes = 64u << 20;

// One reader for both layouts; `withIds` picks the record form.
bool ReadLayout(const Core::String& path, bool withIds, float dx, float dy,
                std::vector<StaticCollisionReader::Segment>& segments,
                std::vector<StaticCollisionReader::Circle>& circles)
{
    std::string text;
    // A file that cannot be read as a regular file within kMaxLayoutBytes returns false before
    // anything is appended.
    if (!PAL::ReadRegularFile(Core::ToNativePath(path.ToStdString()), kMaxLayoutBytes, text))
        return false;
    std::istringstream in(text);
    // Numbers are written with a decimal point whatever the user's locale.
    in.imbue(std::locale::classic());

    std::string heading;
    int count = 0;
    char separator = 0;

    // The heading word is read and ignored, and only the count is used; a count of 0 or below
    // reads no records.
    if (!(in >> heading >> count))
        return false;
    for (int k = 0; k < count; ++k) {
        float x1, y1, x2, y2, z;
        unsigned int id = 0;
        in >> x1 >> separator >> y1 >> separator >> x2 >> separator >> y2 >> separator >> z;
        if (withIds)
            in >> separator >> id;
        // One check after all fields is enough: once an extraction fails, the stream stays failed
        // and the later reads do nothing.
        if (!in)
            return false;
        segments.push_back({Math::Point2D(x1 + dx, y1 + dy), Math::Point2D(x2 + dx, y2 + dy),
                            StaticCollisionReader::ToZ(z), id});
    }

    if (!(in >> heading >> count))
        return false;
    for (int k = 0; k < count; ++k) {
        float x, y, r, z;
        unsigned int id = 0;
        in >> x >> separator >> y >> separator >> r >> separator >> z;
        if (withIds)
            in >> separator >> id;
        if (!in)
            return false;
        circles.push_back({Math::Point2D(x + dx, y + dy), r, StaticCollisionReader::ToZ(z), id});
    }
    return true;
}

} // namespace

bool StaticCollisionReader::Read(const Core::String& path, std::vector<Segment>& segments,
                                 std::vector<Circle>& circles)
{
    return ReadLayout(path, true, 0.0f, 0.0f, segments, circles);
}

bool StaticCollisionReader::ReadWithoutIds(const Core::String& path, float dx, float dy,
                                           std::vector<Segment>& segments, std::vector<Circle>& circles)
{
    return ReadLayout(path, false, dx, dy, segments, circles);
}

unsigned char StaticCollisionReader::ToZ(float z)
{
    // NaN and infinities map to 0.
    if (!std::isfinite(z))
        return 0;
    // The remainder keeps the low 8 bits of any integer, also of those an
    // int cannot hold.
    const double low = std::fmod(std::trunc(static_cast<double>(z)), 256.0);
    // For example, z = -1.7 truncates to -1, its remainder stays -1, and -1 & 0xFF gives 255; z =
    // 300 gives 44.
    return static_cast<unsigned char>(static_cast<int>(low) & 0xFF);
}

} // namespace Quillworks
