/*
 * Answers directory questions through POSIX calls, first converting engine paths with
 * Core::ToNativePath. ListDirectory walks readdir and appends names without filtering or sorting.
 */
#include "pal/PAL_Directory.h"

#include "core/Core_Path.h"

#include <dirent.h>
#include <sys/stat.h>

namespace PAL {

bool IsDirectory(const char* path)
{
    if (!path)
        return false;
    struct stat info;
    if (stat(Core::ToNativePath(path).c_str(), &info) != 0)
        return false;
    return S_ISDIR(info.st_mode);
}

bool IsSystemFile(const char*)
{
    return false;
}

void ListDirectory(const char* directory, std::vector<Core::String>& list)
{
    if (!directory)
        return;
    std::string native = Core::ToNativePath(directory);
    // An empty native path lists the current directory.
    if (native.empty())
        native = ".";
    DIR* dir = opendir(native.c_str());
    if (!dir)
        return;
    while (dirent* entry = readdir(dir))
        list.push_back(Core::String(entry->d_name));
    closedir(dir);
}

} // namespace PAL
