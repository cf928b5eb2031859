/*
 * Checks and rebuilds resource paths taken from saves and scripts, so that joining them to the
 * game's directory keeps them under its resources folder.
 */
#include "framework/Quillworks_SavedPath.h"

#include "core/Core_Path.h"

#include <algorithm>
#include <string>
#include <string_view>

namespace Quillworks {

bool IsResourcesPath(const Core::String& path)
{
    // Only these two spellings of the first component pass; "\RESOURCES\" does not.
    if (path.compare(0, 11, "\\Resources\\") != 0 && path.compare(0, 11, "\\resources\\") != 0)
        return false;
    // substr(1) drops the leading backslash, so the rest is checked as a relative path.
    return Core::IsPlainRelativePath(std::string_view(path).substr(1));
}

Core::String ResourcePart(const Core::String& fileName)
{
    // Paths come in the engine's form and in the native one: either
    // separator counts, and the part kept uses the engine's.
    std::string path(fileName.data(), fileName.size());
    std::replace(path.begin(), path.end(), '/', '\\');
    // rfind takes the last match: "C:/x/resources/a/resources/b.png" becomes "\resources\b.png".
    std::size_t at = path.rfind("\\resources");
    if (at == std::string::npos)
        at = path.rfind("\\Resources");
    if (at == std::string::npos)
        return Core::String();
    return Core::String(path.substr(at));
}

Core::String ScriptResourcePath(const Core::String& directory, const Core::String& path, const char* folder)
{
    if (Core::IsPlainName(path))
        return directory + folder + path;
    if (IsResourcesPath(path))
        return directory + path;
    // A path already joined to this directory comes back unchanged when what follows the directory
    // is a resources path.
    if (!directory.empty() && path.compare(0, directory.size(), directory) == 0 &&
        IsResourcesPath(Core::String(path.substr(directory.size()))))
        return path;
    return Core::String();
}

} // namespace Quillworks
