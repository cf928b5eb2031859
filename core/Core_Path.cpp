/*
 * Turns engine paths into native ones and checks names taken from outside. ToNativePath swaps
 * backslashes for slashes and, when that path is missing, rebuilds it component by component from
 * directory entries that match ignoring ASCII case, appending everything after the first unmatched
 * component as given.
 */
#include "core/Core_Path.h"

#include <dirent.h>
#include <strings.h>
#include <sys/stat.h>

#include <vector>

namespace Core {

namespace {

bool Exists(const std::string& path)
{
    struct stat info;
    return ::stat(path.c_str(), &info) == 0;
}

// The entry of `directory` whose name equals `name` ignoring ASCII case;
// empty when none does.
std::string FindIgnoringCase(const std::string& directory, const std::string& name)
{
    DIR* dir = ::opendir(directory.empty() ? "." : directory.c_str());
    if (!dir)
        return std::string();
    std::string match;
    while (dirent* entry = ::readdir(dir)) {
        if (::strcasecmp(entry->d_name, name.c_str()) == 0) {
            match = entry->d_name;
            break;
        }
    }
    ::closedir(dir);
    return match;
}

} // namespace

std::string ToNativePath(const std::string& path)
{
    std::string native(path);
    for (char& c : native) {
        if (c == '\\')
            c = '/';
    }
    // A path that already exists needs no directory scans.
    if (native.empty() || Exists(native))
        return native;

    std::vector<std::string> parts;
    std::size_t start = 0;
    // Using <= keeps a final empty part, so "a/" splits into "a" and "" and the trailing slash
    // survives.
    while (start <= native.size()) {
        std::size_t slash = native.find('/', start);
        if (slash == std::string::npos)
            slash = native.size();
        parts.push_back(native.substr(start, slash - start));
        start = slash + 1;
    }

    // parts[0] is empty for an absolute path.
    std::string resolved;
    bool matching = true;
    for (std::size_t i = 0; i < parts.size(); ++i) {
        const std::string& part = parts[i];
        // For "/Res/a.png", "Res" is looked up in "/" and "a.png" in the resolved "/Res"; a
        // relative first part is looked up in ".".
        std::string directory = i == 0 ? "." : (resolved.empty() ? "/" : resolved);
        std::string next = i == 0 ? part : resolved + "/" + part;
        if (matching && !part.empty() && part != "." && part != ".." && !Exists(next)) {
            std::string match = FindIgnoringCase(directory, part);
            if (match.empty())
                matching = false;
            else
                next = i == 0 ? match : resolved + "/" + match;
        }
        resolved = next;
    }
    return resolved;
}

bool IsPlainName(std::string_view name)
{
    if (name.empty() || name == "." || name == "..")
        return false;
    // The explicit length 3 puts NUL in the set; the bare literal would stop before it.
    return name.find_first_of(std::string_view("\\/\0", 3)) == std::string_view::npos;
}

bool IsPlainRelativePath(std::string_view path)
{
    for (;;) {
        // A leading, trailing or doubled separator yields an empty segment, which fails.
        const std::size_t end = path.find_first_of("\\/");
        if (!IsPlainName(path.substr(0, end)))
            return false;
        if (end == std::string_view::npos)
            return true;
        path.remove_prefix(end + 1);
    }
}

} // namespace Core
