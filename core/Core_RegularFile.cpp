/*
 * Opens a path read-only and keeps the descriptor only when fstat on it reports a regular file;
 * OpenRegularFile wraps that descriptor in a binary stdio stream.
 */
#include "core/Core_RegularFile.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace Core {

int OpenRegularDescriptor(const std::string& nativePath, bool* notRegular, std::uint64_t* size)
{
    if (notRegular)
        *notRegular = false;
    const int descriptor = ::open(nativePath.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (descriptor < 0)
        return -1;
    struct stat info;
    if (::fstat(descriptor, &info) != 0) {
        // Saved because close may overwrite errno.
        const int code = errno;
        ::close(descriptor);
        errno = code;
        return -1;
    }
    if (!S_ISREG(info.st_mode)) {
        ::close(descriptor);
        if (notRegular)
            *notRegular = true;
        errno = EINVAL;
        return -1;
    }
    if (size)
        *size = info.st_size > 0 ? static_cast<std::uint64_t>(info.st_size) : 0;
    return descriptor;
}

std::FILE* OpenRegularFile(const std::string& nativePath)
{
    const int descriptor = OpenRegularDescriptor(nativePath);
    if (descriptor < 0)
        return nullptr;
    std::FILE* file = ::fdopen(descriptor, "rb");
    // On fdopen failure the descriptor is still ours, so it is closed here.
    if (!file)
        ::close(descriptor);
    return file;
}

} // namespace Core
