#pragma once

#include "core/Core_String.h"

namespace Quillworks {

// Names read from saved files are joined to the game's directory, so they
// must not be able to reach outside the folder they are meant for.

// A path under the resources folder as saves keep it ("\Resources\..." or
// "\resources\..."), each of whose components is a plain name.
bool IsResourcesPath(const Core::String& path);
// The part of a loaded file name that a save keeps: from the last
// "\resources", else the last "\Resources", else nothing; either separator
// counts, and the part kept has backslashes.
Core::String ResourcePart(const Core::String& fileName);
// A file that a script names, inside the game's directory: a plain file
// name (taken from `folder`, e.g. "\Resources\GameIcon\"), a resources
// path, or the directory followed by a resources path (what the getters
// give back). Empty for anything else.
Core::String ScriptResourcePath(const Core::String& directory, const Core::String& path, const char* folder);

} // namespace Quillworks
