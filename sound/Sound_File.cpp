/*
 * Opens an engine path after making it native; read modes use the regular-file opener, other modes
 * fopen.
 */
#include "sound/Sound_File.h"

#include "core/Core_Path.h"
#include "core/Core_RegularFile.h"

namespace Sound {

FILE* OpenSoundFile(const Core::String& name, const char* mode)
{
    const std::string native = Core::ToNativePath(name.ToStdString());
    if (mode[0] == 'r')
        return Core::OpenRegularFile(native);
    return std::fopen(native.c_str(), mode);
}

} // namespace Sound
