/*
 * Finds the running executable by reading the /proc/self/exe link. Both accessors re-read it on
 * each call and copy the answer into their own static string, returning its text pointer.
 */
#include "pal/PAL_Executable.h"

#include <unistd.h>

#include <string>
#include <vector>

namespace PAL {

namespace {

std::string ExecutablePath()
{
    std::vector<char> buffer(1024);
    for (;;) {
        // readlink writes no terminating zero and silently truncates when the buffer is full.
        ssize_t n = readlink("/proc/self/exe", buffer.data(), buffer.size());
        // On failure both accessors yield an empty string.
        if (n < 0)
            return std::string();
        // A result filling the whole buffer may be truncated, so only a shorter one is accepted.
        if (static_cast<std::size_t>(n) < buffer.size())
            return std::string(buffer.data(), static_cast<std::size_t>(n));
        buffer.resize(buffer.size() * 2);  // may have been cut short
    }
}

} // namespace

const char* GetExecutableName()
{
    static std::string name;
    std::string path = ExecutablePath();
    std::size_t slash = path.find_last_of('/');
    name = slash == std::string::npos ? path : path.substr(slash + 1);
    return name.c_str();
}

const char* GetExecutableDirectory()
{
    static std::string directory;
    std::string path = ExecutablePath();
    std::size_t slash = path.find_last_of('/');
    // A path with no slash has no directory part, so the result is empty.
    directory = slash == std::string::npos ? std::string() : path.substr(0, slash);
    return directory.c_str();
}

} // namespace PAL
