#pragma once
#include "core/Core_String.h"

namespace Engine {

// Folder that loaded sprite animations take their textures from (an
// engine path such as "\\Resources\\Animations").
void SetTextureFolder(const Core::String& folder);
const Core::String& GetTextureFolder();

// The plain file name of a name read from a file: the part after the last
// backslash or slash. Empty when nothing usable is left ("", ".", "..").
Core::String SafeBaseName(const Core::String& name);

} // namespace Engine
