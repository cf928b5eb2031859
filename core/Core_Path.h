#ifndef QUILL_CORE_PATH_H
#define QUILL_CORE_PATH_H

#include <string>

namespace Core {

// Turns an engine path ("\\Resources\\Fonts\\x.png", ".\\Saves\\a.sav") into
// a native one: backslashes become slashes. When that path does not exist,
// each component is matched case-insensitively against its directory; parts
// that match nothing are kept as given (so new files can be created).
std::string ToNativePath(const std::string& path);

} // namespace Core

#endif
