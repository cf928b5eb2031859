#ifndef QUILL_CORE_PATH_H
#define QUILL_CORE_PATH_H

#include <string>
#include <string_view>

namespace Core {

// Turns an engine path ("\\Resources\\Fonts\\x.png", ".\\Saves\\a.sav") into
// a native one: backslashes become slashes. When that path does not exist,
// each component is matched case-insensitively against its directory; parts
// that match nothing are kept as given (so new files can be created).
std::string ToNativePath(const std::string& path);

// A name read from a file or sent by a peer, about to be joined to a
// folder: one path component only, so it cannot reach outside that folder.
// Not empty, not "." or "..", no '\\' or '/' and no NUL. ':' names no drive
// here, so it is a character like any other.
bool IsPlainName(std::string_view name);
// Plain names joined by '\\' or '/': a path that stays below the folder it
// is joined to.
bool IsPlainRelativePath(std::string_view path);

} // namespace Core

#endif
