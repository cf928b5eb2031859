#ifndef QUILL_TESTS_TEMPFOLDER_H
#define QUILL_TESTS_TEMPFOLDER_H

// A folder of the test's own: made by mkdtemp under $TMPDIR (each test
// program runs with a TMPDIR of its own, see WriteGuard.h) and removed with
// all it holds when the object goes. A forked child that exits does not
// remove its parent's folder.

#include <sys/types.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <system_error>

class TempFolder {
public:
    explicit TempFolder(const std::string& prefix = "quill") : m_owner(getpid())
    {
        const char* root = std::getenv("TMPDIR");
        std::string pattern = std::string(root != nullptr && *root != '\0' ? root : "/tmp") + "/" + prefix + "_XXXXXX";
        if (mkdtemp(&pattern[0]) == nullptr) {
            std::perror(pattern.c_str());
            std::abort();
        }
        m_path = pattern;
    }
    ~TempFolder()
    {
        if (getpid() != m_owner)
            return;
        std::error_code ignored;
        std::filesystem::remove_all(m_path, ignored);
    }
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;

    const std::string& Path() const { return m_path; }
    // The path of `name` inside the folder.
    std::string File(const std::string& name) const { return m_path + "/" + name; }

private:
    std::string m_path;
    pid_t m_owner;
};

#endif
