#ifndef QUILL_CORE_REGULARFILE_H
#define QUILL_CORE_REGULARFILE_H

#include <cstdint>
#include <cstdio>
#include <string>

namespace Core {

// Opens a native path for binary reading when it names a regular file.
// Anything else there (a FIFO, a device, a folder) is refused at once
// instead of holding the open, or a read, until a writer comes. Null on
// failure; close the result with std::fclose.
std::FILE* OpenRegularFile(const std::string& nativePath);

// The same as a descriptor: -1 on failure, with errno set by the open, or
// EINVAL and `notRegular` (when given) set when something else is there.
// `size` (when given) receives the file's size on success.
int OpenRegularDescriptor(const std::string& nativePath, bool* notRegular = nullptr,
                          std::uint64_t* size = nullptr);

} // namespace Core

#endif
