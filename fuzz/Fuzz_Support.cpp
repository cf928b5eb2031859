/*
 * Keeps one temporary directory per process for scratch files. The first ScratchPath or
 * WriteScratchFile call creates it under TMPDIR, or /tmp when that is unset or empty, and the
 * static object's destructor empties it and removes it at exit. A forked worker sees a different
 * pid, so it makes its own directory and leaves the parent's alone.
 */
#include "fuzz/Fuzz_Support.h"

#include <cstdio>
#include <cstdlib>
#include <string>

#include <dirent.h>
#include <unistd.h>

namespace Fuzz {

namespace {

// Made on first use; each process (libFuzzer may fork workers) has its own.
class ScratchDir {
public:
    const std::string& Path()
    {
        if (m_path.empty() || m_owner != getpid()) {
            const char* tmp = std::getenv("TMPDIR");
            std::string pattern = std::string(tmp && *tmp ? tmp : "/tmp") + "/quill-fuzz-XXXXXX";
            // mkdtemp replaces the XXXXXX in place, so pattern becomes the created path; a failure
            // aborts the run.
            if (!mkdtemp(&pattern[0])) {
                std::perror("mkdtemp");
                std::abort();
            }
            m_path = pattern;
            m_owner = getpid();
        }
        return m_path;
    }
    ~ScratchDir()
    {
        if (m_path.empty() || m_owner != getpid())
            return;
        if (DIR* dir = opendir(m_path.c_str())) {
            while (dirent* entry = readdir(dir)) {
                const std::string name = entry->d_name;
                if (name != "." && name != "..")
                    unlink((m_path + "/" + name).c_str());
            }
            closedir(dir);
        }
        rmdir(m_path.c_str());
    }

private:
    std::string m_path;
    pid_t m_owner = 0;
};

ScratchDir g_scratch;

} // namespace

std::string ScratchPath(const std::string& name) { return g_scratch.Path() + "/" + name; }

std::string WriteScratchFile(const std::string& name, const std::uint8_t* data, std::size_t size)
{
    const std::string path = ScratchPath(name);
    std::FILE* file = std::fopen(path.c_str(), "wb");
    // A short write and a failing fclose both abort; an empty input skips fwrite and leaves an
    // empty file.
    if (!file || (size && std::fwrite(data, 1, size, file) != size) || std::fclose(file) != 0) {
        std::perror(path.c_str());
        std::abort();
    }
    return path;
}

} // namespace Fuzz
