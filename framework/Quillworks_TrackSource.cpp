#include "framework/Quillworks_TrackSource.h"

#include <algorithm>
#include <string>

namespace Quillworks {

Core::String TrackSource::ResourcePart(const Core::String& fileName)
{
    // Paths come in the engine's form and in the native one: either
    // separator counts, and the part kept uses the engine's.
    std::string path(fileName.data(), fileName.size());
    std::replace(path.begin(), path.end(), '/', '\\');
    std::size_t at = path.rfind("\\resources");
    if (at == std::string::npos)
        at = path.rfind("\\Resources");
    if (at == std::string::npos)
        return Core::String();
    return Core::String(path.substr(at));
}

} // namespace Quillworks
