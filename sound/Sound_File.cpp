#include "sound/Sound_File.h"

#include "core/Core_Path.h"

FILE* OpenSoundFile(const Core::String& name, const char* mode)
{
    const std::string native = Core::ToNativePath(name.ToStdString());
    return std::fopen(native.c_str(), mode);
}
