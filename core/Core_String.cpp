/*
 * Adds byte-wise helpers to the pool-allocated String and formats numbers through snprintf,
 * retrying with an exact-size buffer when 64 bytes are too few.
 */
#include "core/Core_String.h"

#include <cstdio>
#include <vector>

namespace Core {

bool String::EndsWith(const String& suffix) const
{
    if (suffix.size() > size())
        return false;
    // Compares only the last suffix.size() bytes: for "file.png" and ".png" the comparison starts
    // at 8 - 4 = 4.
    return compare(size() - suffix.size(), suffix.size(), suffix) == 0;
}

void String::Remove(unsigned int position, int count)
{
    if (empty() || count <= 0 || position >= size())
        return;
    // Summed in size_t so a large count cannot wrap past unsigned int; a range running past the
    // end removes nothing rather than being clipped.
    if (static_cast<std::size_t>(position) + static_cast<std::size_t>(count) > size())
        return;
    erase(position, static_cast<std::size_t>(count));
}

String String::SubstringFrom(unsigned int position) const
{
    if (empty() || position >= size())
        return String();
    return String(substr(position));
}

std::u16string String::ToWide() const
{
    std::u16string wide;
    wide.reserve(size());
    for (char c : *this)
        wide.push_back(static_cast<char16_t>(static_cast<unsigned char>(c)));
    return wide;
}

namespace {

// Formats into a buffer sized from the first pass, so no value is cut.
template <class V>
String Format(const char* format, V value)
{
    char small[64];
    int length = std::snprintf(small, sizeof(small), format, value);
    if (length < 0)
        return String();
    if (static_cast<std::size_t>(length) < sizeof(small))
        return String(small, static_cast<std::size_t>(length));
    // snprintf's return value excludes the terminator, hence the +1; the second pass writes
    // exactly length characters.
    std::vector<char> large(static_cast<std::size_t>(length) + 1);
    std::snprintf(large.data(), large.size(), format, value);
    return String(large.data(), static_cast<std::size_t>(length));
}

} // namespace

String IntToString(int value) { return Format("%i", value); }

String DoubleToString(double value) { return Format("%.16lf", value); }

String GetFileNameFromPath(const String& path)
{
    std::size_t slash = path.rfind('\\');
    if (slash == String::npos)
        return path;
    return String(path.substr(slash + 1));
}

} // namespace Core
