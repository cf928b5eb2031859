#include "framework/Quillworks_TrackSource.h"

namespace Quillworks {

Core::String TrackSource::ResourcePart(const Core::String& fileName)
{
    std::size_t at = fileName.rfind("\\resources");
    if (at == Core::String::npos)
        at = fileName.rfind("\\Resources");
    if (at == Core::String::npos)
        return Core::String();
    return fileName.SubstringFrom(static_cast<unsigned int>(at));
}

} // namespace Quillworks
