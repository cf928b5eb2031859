#ifndef QUILL_CORE_STRING_H
#define QUILL_CORE_STRING_H

#include "core/Core_ContainerAllocator.h"

#include <cstddef>
#include <functional>
#include <string>
#include <string_view>

namespace Core {

typedef std::basic_string<char, std::char_traits<char>, ContainerAllocator<char>> StringBase;

// The engine's byte string, stored in the memory pools. Comparisons and
// searches are byte-wise and case-sensitive.
class String : public StringBase {
public:
    using StringBase::StringBase;

    String() {}
    String(const String& other) : StringBase(other) {}
    String(String&& other) noexcept : StringBase(std::move(other)) {}
    String(const StringBase& other) : StringBase(other) {}
    String(StringBase&& other) noexcept : StringBase(std::move(other)) {}
    String(const std::string& other) : StringBase(other.data(), other.size()) {}

    String& operator=(const String& other)
    {
        StringBase::operator=(other);
        return *this;
    }
    String& operator=(String&& other) noexcept
    {
        StringBase::operator=(std::move(other));
        return *this;
    }
    String& operator=(const std::string& other)
    {
        assign(other.data(), other.size());
        return *this;
    }
    String& operator=(const char* text)
    {
        StringBase::operator=(text);
        return *this;
    }

    // True when `suffix` is not longer than the string and matches its end;
    // an empty suffix matches.
    bool EndsWith(const String& suffix) const;
    // Removes `count` characters from `position`; does nothing when the
    // string is empty, count <= 0 or the range does not lie inside it.
    void Remove(unsigned int position, int count);
    // The characters from `position` on; empty when position >= length.
    String SubstringFrom(unsigned int position) const;
    // One 16-bit character per byte (bytes taken as unsigned).
    std::u16string ToWide() const;

    std::string ToStdString() const { return std::string(data(), size()); }
};

inline bool operator==(const String& a, const std::string& b) { return std::string_view(a) == std::string_view(b); }
inline bool operator==(const std::string& a, const String& b) { return std::string_view(a) == std::string_view(b); }
inline bool operator!=(const String& a, const std::string& b) { return !(a == b); }
inline bool operator!=(const std::string& a, const String& b) { return !(a == b); }

// "%i" of the value.
String IntToString(int value);
// "%.16lf" of the value.
String DoubleToString(double value);
// The part after the last backslash; the whole path when there is none.
String GetFileNameFromPath(const String& path);

} // namespace Core

using Core::DoubleToString;
using Core::GetFileNameFromPath;
using Core::IntToString;

namespace std {
template <>
struct hash<Core::String> {
    size_t operator()(const Core::String& text) const noexcept { return hash<string_view>()(string_view(text)); }
};
} // namespace std

#endif
