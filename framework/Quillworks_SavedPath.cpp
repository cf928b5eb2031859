#include "framework/Quillworks_SavedPath.h"

#include "core/Core_Path.h"

#include <string_view>

namespace Quillworks {

bool IsResourcesPath(const Core::String& path)
{
    if (path.compare(0, 11, "\\Resources\\") != 0 && path.compare(0, 11, "\\resources\\") != 0)
        return false;
    return Core::IsPlainRelativePath(std::string_view(path).substr(1));
}

Core::String ScriptResourcePath(const Core::String& directory, const Core::String& path, const char* folder)
{
    if (Core::IsPlainName(path))
        return directory + folder + path;
    if (IsResourcesPath(path))
        return directory + path;
    if (!directory.empty() && path.compare(0, directory.size(), directory) == 0 &&
        IsResourcesPath(Core::String(path.substr(directory.size()))))
        return path;
    return Core::String();
}

} // namespace Quillworks
