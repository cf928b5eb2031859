#pragma once

#include "core/Core_String.h"

#include <vector>

namespace PAL {

// Paths may be engine paths ("\\Saves\\"); they are made native first.
bool IsDirectory(const char* path);
// This platform has no system attribute: always false.
bool IsSystemFile(const char* path);
// Appends the name of every entry of the directory, "." and ".." included,
// in the order the file system gives them; nothing when it cannot be read.
void ListDirectory(const char* directory, std::vector<Core::String>& list);

} // namespace PAL
