#ifndef QUILL_TESTS_EXECUTABLEPATH_H
#define QUILL_TESTS_EXECUTABLEPATH_H

// The running program's file and its folder, read from /proc; empty when
// they cannot be read.

#include <unistd.h>

#include <string>
#include <vector>

inline std::string ExecutablePath()
{
    std::vector<char> buffer(1024);
    for (;;) {
        const ssize_t n = readlink("/proc/self/exe", buffer.data(), buffer.size());
        if (n < 0)
            return std::string();
        if (static_cast<std::size_t>(n) < buffer.size())
            return std::string(buffer.data(), static_cast<std::size_t>(n));
        buffer.resize(buffer.size() * 2);
    }
}

inline std::string ExecutableFolder()
{
    const std::string path = ExecutablePath();
    const std::string::size_type slash = path.rfind('/');
    return slash == std::string::npos ? std::string() : path.substr(0, slash);
}

#endif
